#include "base/sysutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/gbk.h"

namespace {

[[noreturn]] void invalidInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

bool parseInt64(std::string_view text, std::int64_t& out, bool wrapHex32) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return false;
  std::uint64_t value = 0;
  if (text[i] == '$') {
    ++i;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
      char c = text[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) return false;
      value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    if (wrapHex32) {
      if (value > 0xFFFFFFFFull) return false;
      std::int64_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
      out = negative ? -v : v;
      return true;
    }
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    out = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return true;
  }
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    if (value > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  constexpr std::uint64_t maxPos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (value > maxPos + 1) return false;
    out = value == maxPos + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
  } else {
    if (value > maxPos) return false;
    out = static_cast<std::int64_t>(value);
  }
  return true;
}

// A plain decimal of at most 15 digits ("-12.5"): both the digits as a
// whole number and the power of ten below them are exact doubles, so one
// division gives the correctly rounded value, as the general conversion
// would, without building its text.
bool shortDecimal(std::string_view t, double& value) {
  constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::uint64_t digits = 0;
  int count = 0, fraction = -1;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (t[i] < '0' || t[i] > '9' || ++count > 15) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(t[i] - '0');
    if (fraction >= 0) ++fraction;
  }
  if (count == 0) return false;
  const double v = static_cast<double>(digits) / kTens[std::max(fraction, 0)];
  value = negative ? -v : v;
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view text, int& value) {
  std::int64_t v;
  if (!parseInt64(text, v, true)) return false;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view text) {
  int v;
  if (!TryStrToInt(text, v)) invalidInteger(text);
  return v;
}

std::int64_t StrToInt64(std::string_view text) {
  std::int64_t v;
  if (!parseInt64(text, v, false)) invalidInteger(text);
  return v;
}

int StrToIntDef(std::string_view text, int fallback) {
  int v;
  return TryStrToInt(text, v) ? v : fallback;
}

bool TryStrToFloat(std::string_view text, double& value) {
  std::string_view t = TrimView(text);
  if (shortDecimal(t, value)) return true;
  std::string clean;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') clean.push_back('-');
    ++i;
  }
  bool digits = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    clean.push_back(t[i++]);
    digits = true;
  }
  if (i < t.size() && t[i] == '.') {
    clean.push_back(t[i++]);
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      clean.push_back(t[i++]);
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    clean.push_back('e');
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean.push_back(t[i++]);
    bool expDigits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      clean.push_back(t[i++]);
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  if (i != t.size()) return false;
  double v = 0;
  auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
  if (ec != std::errc() || ptr != clean.data() + clean.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double StrToFloat(std::string_view text) {
  double v;
  if (!TryStrToFloat(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string IntToHex(std::uint64_t value, int digits) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), hex[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  while (static_cast<int>(out.size()) < digits) out.insert(out.begin(), '0');
  return out;
}

std::int64_t Round(double value) {
  double r = std::nearbyint(value);
  if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
    throw EConvertError("Invalid floating point operation");
  return static_cast<std::int64_t>(r);
}

std::string_view TrimView(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string_view TrimLeftView(std::string_view text) {
  std::size_t b = 0;
  while (b < text.size() && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  return text.substr(b);
}

std::string TrimLeft(std::string_view text) { return std::string(TrimLeftView(text)); }

std::string TrimRight(std::string_view text) {
  std::size_t e = text.size();
  while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return std::string(text.substr(0, e));
}

std::size_t Pos(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  std::size_t p = text.find(needle);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::string Copy(std::string_view text, std::int64_t start, std::int64_t count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > static_cast<std::int64_t>(text.size())) return {};
  std::size_t s = static_cast<std::size_t>(start - 1);
  std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(text.size() - s)));
  return std::string(text.substr(s, n));
}

std::string FormatDateTime(std::string_view format, std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  struct Field {
    std::string_view code;
    int value;
    int width;
  };
  const Field fields[] = {{"yyyy", t.tm_year + 1900, 4}, {"yy", (t.tm_year + 1900) % 100, 2},
                          {"MM", t.tm_mon + 1, 2},       {"M", t.tm_mon + 1, 1},
                          {"dd", t.tm_mday, 2},          {"d", t.tm_mday, 1},
                          {"HH", t.tm_hour, 2},          {"H", t.tm_hour, 1},
                          {"mm", t.tm_min, 2},           {"ss", t.tm_sec, 2}};
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    const Field* match = nullptr;
    for (const Field& f : fields) {
      if (format.substr(i, f.code.size()) == f.code) {
        match = &f;
        break;
      }
    }
    if (!match) {
      out += format[i++];
      continue;
    }
    std::string digits = std::to_string(match->value);
    if (static_cast<int>(digits.size()) < match->width)
      digits.insert(0, static_cast<std::size_t>(match->width) - digits.size(), '0');
    out += digits;
    i += match->code.size();
  }
  return out;
}

std::string NowText() { return FormatDateTime(kDefaultDateTimeFormat, std::time(nullptr)); }
