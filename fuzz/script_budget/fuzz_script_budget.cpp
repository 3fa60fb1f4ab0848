// Runs arbitrary script text with the program's own step budget, as the
// reader runs pages: every call from the host must end within it, whatever
// the script does (a call that does not end shows as a timeout).
#include "common/script_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunScriptInput(data, size, std::nullopt);
  return 0;
}
