#pragma once
// The work of scripts that their steps do not count: the bytes of text that
// operations make, copy, compare and search (joins, the values of
// expressions and their operands, the arguments and results of built-ins
// and of calls, index values, array files). A step covers a text of up to
// limits::kFreeBytes; a longer one costs a step for every
// limits::kBytesPerStep of its bytes, charged to the step budgets of the running script (the block run
// that installs its meter), so that one step over a long text, or many
// steps over many, end within the budget of the piece of work they belong
// to. What one piece of work can make, and so hold for a while besides its
// variables, is then at most its budget times limits::kBytesPerStep.
//
// Charges are made where the language's operations happen, with the sizes
// of their values, so that both expression engines charge alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "script/values/scriptvalue.h"

namespace script {

// What the running script spends its steps from, and its installer: the
// reader's one meter hook (base/limits/workaccount.h), so that the
// primitives below the scripts charge the running script too.
using WorkMeter = limits::Meter;
using MeterScope = limits::MeterScope;

void ChargeLongText(std::size_t bytes);

// Charges the work on a text of `bytes` bytes.
inline void ChargeBytes(std::size_t bytes) {
  if (bytes > limits::kFreeBytes) ChargeLongText(bytes);
}

// Charges making a text of `bytes` bytes anew, as a join does: taking its
// room and filling it costs, however short the text, as much as a text of
// limits::kFreeBytes is charged; a longer one costs as ChargeBytes counts.
void ChargeNewText(std::size_t bytes);

// The text of a number as script::FormatNumber writes it, charged
// limits::kFractionTextSteps when the number has a fraction, as every
// result of arithmetic and of the built-ins is written.
std::string NumberText(double value);

// Charges long texts whose steps were counted apart, a text at a time as
// ChargeBytes counts them: `bytes` in all, `steps` for them.
void ChargeCounted(std::uint64_t bytes, std::int64_t steps);

// Charges work that is no text, worth `steps` of the simplest steps.
inline void ChargeSteps(std::int64_t steps) { ChargeCounted(0, steps); }

// Charges cutting `text` into lines: its bytes, as ChargeBytes counts them,
// and limits::kStepsPerLine for each line.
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
