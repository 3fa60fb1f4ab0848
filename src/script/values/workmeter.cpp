#include "script/values/workmeter.h"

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

std::uint64_t BytesCharged() { return charged; }

}  // namespace script
