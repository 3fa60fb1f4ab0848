/*
 * Counts the text work of scripts: each charge adds its bytes to a total kept per thread and hands
 * its steps to limits::Charge, which bills the running script. A long text costs a step per
 * limits::kBytesPerStep bytes; a short one adds no bytes to the total.
 */
#include "script/values/workmeter.h"

#include <algorithm>
#include <utility>

#include "base/limits/pagelimits.h"
#include "script/values/numbertext.h"

namespace script {

namespace {

// Only ever grows, and only ChargeCounted adds to it; BytesCharged reads it.
thread_local std::uint64_t charged = 0;

}  // namespace

void ChargeLongText(std::size_t bytes) {
  // A text of 10 times limits::kBytesPerStep bytes costs 10 steps, any remainder below one step
  // being dropped.
  ChargeCounted(bytes, static_cast<std::int64_t>(bytes) / limits::kBytesPerStep);
}

void ChargeNewText(std::size_t bytes) {
  // A short text is charged the steps of a limits::kFreeBytes text but adds no bytes to the
  // thread's total.
  if (bytes > limits::kFreeBytes) ChargeLongText(bytes);
  else ChargeSteps(static_cast<std::int64_t>(limits::kFreeBytes) / limits::kBytesPerStep);
}

std::string NumberText(double value) {
  if (!ScriptValue::IsWholeNumber(value)) ChargeSteps(limits::kFractionTextSteps);
  return FormatNumber(value);
}

void ChargeCounted(std::uint64_t bytes, std::int64_t steps) {
  charged += bytes;
  limits::Charge(steps);
}

void ChargeLines(std::string_view text) {
  // A text with no newline, the empty one included, counts as one line.
  const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const std::size_t bytes = text.size() > limits::kFreeBytes ? text.size() : 0;
  ChargeCounted(bytes, static_cast<std::int64_t>(bytes) / limits::kBytesPerStep + lines * limits::kStepsPerLine);
}

std::uint64_t BytesCharged() { return charged; }

}  // namespace script
