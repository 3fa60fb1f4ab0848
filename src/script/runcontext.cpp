/*
 * Adds one to the shared nesting depth, calling ScriptError with a refusal once the depth has
 * reached kCallNesting.
 */
#include "script/runcontext.h"

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "script/values/numbertext.h"

NestingGuard::NestingGuard(RunContext& context) : context_(context) {
  if (context_.depth >= limits::kCallNesting)
    script::ScriptError(limits::Refuse("the calls that may nest in each other"));
  ++context_.depth;
}
