#pragma once
// The work of scripts that their steps do not count: the bytes of text that
// operations make, copy, compare and search (joins, the values of
// expressions and their operands, the arguments and results of built-ins
// and of calls, index values, array files). A step covers a text of up to
// kFreeBytes; a longer one costs a step for every kBytesPerStep of its
// bytes, charged to the step budgets of the running script (the block run
// that installs its meter), so that one step over a long text, or many
// steps over many, end within the budget of the piece of work they belong
// to. What one piece of work can make, and so hold for a while besides its
// variables, is then at most its budget times kBytesPerStep.
//
// Charges are made where the language's operations happen, with the sizes
// of their values, so that both expression engines charge alike.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/values/scriptvalue.h"

namespace script {

// The reader runs some thirty million of the simplest steps a second; a
// step's own cost covers a text that fits a few cache lines. Four bytes a
// step lets an honest loop over texts of some hundred bytes run millions of
// times, while the default budget of a request makes at most 400 MB.
inline constexpr std::size_t kFreeBytes = 64;
inline constexpr std::int64_t kBytesPerStep = 4;

// What the running script spends its steps from.
class WorkMeter {
public:
  // Charges `steps`: a script error when a budget in force cannot pay them.
  virtual void Spend(std::int64_t steps) = 0;

protected:
  ~WorkMeter() = default;
};

// Installs a meter on the calling thread until the scope ends; the one in
// place before comes back then. Without a meter, charges are counted only.
class MeterScope {
public:
  explicit MeterScope(WorkMeter& meter);
  ~MeterScope();
  MeterScope(const MeterScope&) = delete;
  MeterScope& operator=(const MeterScope&) = delete;

private:
  WorkMeter* previous_;
};

void ChargeLongText(std::size_t bytes);

// Charges the work on a text of `bytes` bytes.
inline void ChargeBytes(std::size_t bytes) {
  if (bytes > kFreeBytes) ChargeLongText(bytes);
}

// Charges long texts whose steps were counted apart, a text at a time as
// ChargeBytes counts them: `bytes` in all, `steps` for them.
void ChargeCounted(std::uint64_t bytes, std::int64_t steps);

// Charges work that is no text, worth `steps` of the simplest steps.
inline void ChargeSteps(std::int64_t steps) { ChargeCounted(0, steps); }

// What cutting a text into lines costs besides its bytes, in steps per
// line made: each line is a text of its own, allocated, copied and later
// freed, which takes about as long as sixteen of the simplest steps.
inline constexpr std::int64_t kStepsPerLine = 16;
// Charges cutting `text` into lines: its bytes, as ChargeBytes counts them,
// and kStepsPerLine for each line.
void ChargeLines(std::string_view text);

// Charges a value's text; a whole number or a truth kept as such has none
// written, and its text would be short.
inline void ChargeValue(const ScriptValue& value) {
  if (!value.IsWhole() && !value.IsTruth()) ChargeBytes(value.Text().size());
}

// The bytes charged on the calling thread so far, ever growing: a run that
// sees it grow by much knows that it made long texts.
std::uint64_t BytesCharged();

}  // namespace script
