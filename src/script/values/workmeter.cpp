#include "script/values/workmeter.h"
#include "base/limits/pagelimits.h"

namespace script {

namespace {

thread_local std::uint64_t charged = 0;

}  // namespace

void ChargeLongText(std::size_t bytes) {
  ChargeCounted(bytes, static_cast<std::int64_t>(bytes) / limits::kBytesPerStep);
}

void ChargeCounted(std::uint64_t bytes, std::int64_t steps) {
  charged += bytes;
  limits::Charge(steps);
}

std::uint64_t BytesCharged() { return charged; }

}  // namespace script
