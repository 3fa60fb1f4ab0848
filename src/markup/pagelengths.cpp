/*
 * Reads lengths and numbers that pages write and holds the results within the page limits. The
 * forgiving readers first try a whole number. If that fails they fall back on the leading digits
 * and tell `mend` a sentence built by MendedValueText. When there are no leading digits either,
 * they give nothing or the fallback. A percentage is scaled by `whole` in 64 bits before it is
 * clamped.
 */
#include "markup/pagelengths.h"

#include <algorithm>
#include <limits>

#include "base/limits/pagelimits.h"
#include "base/sysutils.h"

namespace markup {

namespace {

// The number that the digits at the start of `text` write, held to the
// range of int; nothing without a digit there.
std::optional<int> leadingDigits(std::string_view text) {
  std::string_view t = TrimView(text);
  std::size_t i = 0;
  bool negative = false;
  // Only a sign may come before the digits, so "-12px" reads as -12.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  constexpr std::int64_t kMost = std::numeric_limits<int>::max();
  std::int64_t value = 0;
  bool digits = false;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    // Capping at every step keeps the int64 from overflowing: "99999999999" reads as 2147483647,
    // and with a minus sign as -2147483647.
    value = std::min(value * 10 + (t[i] - '0'), kMost);
    digits = true;
  }
  if (!digits) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

int ClampLength(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -limits::kPageLength, limits::kPageLength));
}

int ClampCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -limits::kPageCoordinate, limits::kPageCoordinate));
}

int ReadLength(std::string_view text) { return ClampLength(StrToInt(text)); }

int ReadLengthOrPercent(std::string_view text, int whole) {
  std::string_view v = TrimView(text);
  if (!v.empty() && v.back() == '%')
    return ClampLength(std::int64_t{StrToInt(v.substr(0, v.size() - 1))} * whole / 100);
  return ReadLength(v);
}

std::string MendedValueText(std::string_view name, std::string_view text, std::string_view readAs) {
  std::string what = std::string(name) + " \"" + std::string(text) + "\" ";
  if (readAs.empty()) return what + "cannot be read and is passed over";
  return what + "is no whole number: read as " + std::string(readAs);
}

std::optional<int> ReadPageNumber(std::string_view name, std::string_view text, const TValueMend& mend) {
  int value;
  // A value that reads whole is returned without telling `mend`.
  if (TryStrToInt(text, value)) return value;
  std::optional<int> leading = leadingDigits(text);
  // "40px" is told as WIDTH "40px" is no whole number: read as 40, and gives 40; "abc" is told as
  // passed over and gives nothing.
  if (mend) mend(MendedValueText(name, text, leading ? IntToStr(*leading) : ""));
  return leading;
}

int ReadNumber(std::string_view name, std::string_view text, int fallback, const TValueMend& mend) {
  return ReadPageNumber(name, text, mend).value_or(fallback);
}

int ReadLength(std::string_view name, std::string_view text, int fallback, const TValueMend& mend) {
  return ClampLength(ReadNumber(name, text, fallback, mend));
}

std::optional<TPageLength> ReadPageLength(std::string_view name, std::string_view text, const TValueMend& mend) {
  std::string_view v = TrimView(text);
  // Without a trailing "%", the text is a number of pixels.
  if (v.empty() || v.back() != '%') {
    std::optional<int> pixels = ReadPageNumber(name, v, mend);
    return pixels ? std::optional<TPageLength>({*pixels, false}) : std::nullopt;
  }
  std::string_view number = v.substr(0, v.size() - 1);
  int percent;
  if (TryStrToInt(number, percent)) return TPageLength{percent, true};
  std::optional<int> leading = leadingDigits(number);
  // "12.5%" reads as 12 percent and is told as read as "12%". The percent itself is not clamped
  // here.
  if (mend) mend(MendedValueText(name, v, leading ? IntToStr(*leading) + "%" : ""));
  return leading ? std::optional<TPageLength>({*leading, true}) : std::nullopt;
}

int ReadLengthOrPercent(std::string_view name, std::string_view text, int whole, int fallback, const TValueMend& mend) {
  std::optional<TPageLength> length = ReadPageLength(name, text, mend);
  if (!length) return fallback;
  // "25%" with a whole of 800 gives 200, and a plain "900" gives 900; both are then clamped.
  return ClampLength(length->Percent ? std::int64_t{length->Number} * whole / 100 : length->Number);
}

}  // namespace markup
