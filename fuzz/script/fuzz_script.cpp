// Runs arbitrary script text with a small step limit per call, so that
// endless loops end quickly and the fuzzer moves on.
#include "common/script_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunScriptInput(data, size, 20000);
  return 0;
}
