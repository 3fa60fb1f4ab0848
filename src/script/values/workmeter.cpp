#include "script/values/workmeter.h"

#include <algorithm>
#include <utility>

namespace script {

namespace {

thread_local WorkMeter* currentMeter = nullptr;
thread_local std::uint64_t charged = 0;

}  // namespace

MeterScope::MeterScope(WorkMeter& meter) : previous_(std::exchange(currentMeter, &meter)) {}

MeterScope::~MeterScope() { currentMeter = previous_; }

void ChargeLongText(std::size_t bytes) { ChargeCounted(bytes, static_cast<std::int64_t>(bytes) / kBytesPerStep); }

void ChargeCounted(std::uint64_t bytes, std::int64_t steps) {
  charged += bytes;
  if (currentMeter) currentMeter->Spend(steps);
}

void ChargeLines(std::string_view text) {
  const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const std::size_t bytes = text.size() > kFreeBytes ? text.size() : 0;
  ChargeCounted(bytes, static_cast<std::int64_t>(bytes) / kBytesPerStep + lines * kStepsPerLine);
}

std::uint64_t BytesCharged() { return charged; }

}  // namespace script
