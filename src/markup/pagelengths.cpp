#include "markup/pagelengths.h"

#include <algorithm>

#include "base/sysutils.h"

namespace markup {

int ClampLength(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxPageLength, kMaxPageLength));
}

int ClampCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxPageCoordinate, kMaxPageCoordinate));
}

int ReadLength(std::string_view text) { return ClampLength(StrToInt(text)); }

int ReadLengthOrPercent(std::string_view text, int whole) {
  std::string_view v = TrimView(text);
  if (!v.empty() && v.back() == '%')
    return ClampLength(std::int64_t{StrToInt(v.substr(0, v.size() - 1))} * whole / 100);
  return ReadLength(v);
}

}  // namespace markup
