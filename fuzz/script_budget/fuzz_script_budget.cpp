// Runs arbitrary script text as one piece of page work at the reader's own
// step budget, as the reader runs a page's scripts: the run block and every
// routine call share one account, and every call from the host must end
// within it, whatever the script does (a call that does not end, or work
// that costs more than its steps, shows as a timeout).
//
// The budget is set through the same setting the reader reads, to the
// reader's default, so that a settings file on the fuzzing machine does not
// change it. The target's timeout (fuzz/script_budget/timeout) is what that
// budget may cost in the release reader times the sanitizers' factor
// (fuzz/run.sh).
#include <string>

#include "base/limits/pagelimits.h"
#include "base/settings.h"
#include "common/script_run.h"
#include "script/stepbudget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  settings::Set(limits::kWorkStepsSetting, std::to_string(limits::kWorkSteps));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptWorkScope work(ScriptWorkScope::RequestSteps());
  RunScriptInput(data, size, std::nullopt);
  return 0;
}
