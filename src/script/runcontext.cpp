#include "script/runcontext.h"

#include "script/values/numbertext.h"

namespace {
constexpr int kMaxNesting = 150;
}

NestingGuard::NestingGuard(RunContext& context) : context_(context) {
  if (context_.depth >= kMaxNesting) script::ScriptError("Too many nested calls");
  ++context_.depth;
}
