/*
 * Converts between numbers and the language's number texts. FormatNumber prints whole numbers
 * below 1E15 exactly and others with fifteen significant digits, in plain or exponent form chosen
 * by the decimal exponent. ToFloat and ToInt read plain digit texts directly and leave every other
 * text to StrToFloat and StrToInt, whose EConvertError failures are the script's errors.
 */
#include "script/values/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/sysutils.h"

namespace script {

void ScriptError(const std::string& message) { throw EConvertError(message); }

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) ScriptError("Floating point overflow");
  // Whole numbers below 1E15 have at most 15 digits: they print exactly.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return std::string(buf, end);
  }
  // Fifteen significant digits, rounded once; the exponent is that of the
  // rounded value, so 999999999999999.9 prints as 1E15.
  char buf[40];
  // Gives one digit, a point and fourteen more. For 0.1 that is 1.00000000000000e-01, so digits
  // trims to "1" and the exponent is -1.
  std::snprintf(buf, sizeof buf, "%.14e", value);
  std::string_view text(buf);
  std::size_t ePos = text.find('e');
  int exponent = std::atoi(buf + ePos + 1);
  bool negative = text[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (negative) out += '-';
  if (exponent >= 15 || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exponent);
  } else if (exponent >= 0) {
    // An exponent e leaves e+1 digits before the point: 123.45 has digits "12345" and exponent 2,
    // so it prints "123" then ".45".
    std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out += '.';
      out.append(digits, whole);
    }
  } else {
    out += "0.";
    // After the point come -exponent-1 zeros: 0.00012 has exponent -4, giving "0.000" followed by
    // "12".
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
  return out;
}

double ToFloat(std::string_view text) {
  // Plain integers of up to 15 digits, the common case, read exactly.
  std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // A lone sign or the empty text has a count of 0 and goes to StrToFloat. Fifteen digits always
  // fit a double exactly.
  std::size_t count = text.size() - i;
  if (count >= 1 && count <= 15) {
    long long v = 0;
    std::size_t k = i;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) v = v * 10 + (text[k] - '0');
    if (k == text.size()) return text[0] == '-' ? -static_cast<double>(v) : static_cast<double>(v);
  }
  return StrToFloat(text);
}

int ToInt(std::string_view text) {
  // Plain integers of up to 9 digits, the common case, read directly.
  std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  std::size_t count = text.size() - i;
  // Nine digits stay at or below 999999999, inside int. A tenth digit could overflow, so longer
  // texts go to StrToInt.
  if (count >= 1 && count <= 9) {
    int v = 0;
    std::size_t k = i;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) v = v * 10 + (text[k] - '0');
    if (k == text.size()) return text[0] == '-' ? -v : v;
  }
  return StrToInt(text);
}

std::string WithNegativeMarker(std::string text) {
  if (!text.empty() && text[0] == '-') text[0] = '~';
  return text;
}

}  // namespace script
