// FastExp: letting go of what evaluations keep for the next one (kept apart
// from the evaluation itself, whose hot paths the compiler inlines).
#include "script/eval/fastexp.h"

void FastExp::ReleaseScratch() {
  held_.reset();
  itemValues_ = {};
  filled_ = {};
  filledReady_ = {};
  results_ = {};
  leftElement_ = ScriptValue();
  rightElement_ = ScriptValue();
  arguments_ = {};
  if (valueDepth_ == 0) valueLists_.clear();
}
