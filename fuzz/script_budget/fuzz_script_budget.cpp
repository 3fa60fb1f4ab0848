// Runs arbitrary script text with the program's own step budget, as the
// reader runs pages: every call from the host must end within it, whatever
// the script does (a call that does not end shows as a timeout).
//
// The reader's budget is some seconds of the simplest points in a release
// build, minutes in this instrumented one, so the budget is set here, through
// the same setting the reader reads, to what ends within the fuzzer's
// timeout.
#include "base/limits/pagelimits.h"
#include "base/settings.h"
#include "common/script_run.h"

namespace {
constexpr const char* kFuzzStepBudget = "10000000";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  settings::Set(limits::kWorkStepsSetting, kFuzzStepBudget);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunScriptInput(data, size, std::nullopt);
  return 0;
}
