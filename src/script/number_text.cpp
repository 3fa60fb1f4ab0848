/*
 * Converts between numbers and script text. FormatNumber writes a double as the script shows it,
 * ToFloat and ToInt read text through the platform parsers, and ScriptError raises EConvertError.
 */
#include "script/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/sysutils.h"

namespace script {

void ScriptError(const std::string& message) { throw EConvertError(message); }

std::string FormatNumber(double value) {
  // Infinity and NaN are errors; both 0 and -0 print as "0".
  if (!std::isfinite(value)) ScriptError("Floating point overflow");
  if (value == 0) return "0";
  // Fifteen significant digits, rounded once; the exponent is that of the
  // rounded value, so 999999999999999.9 prints as 1E15.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", value);
  std::string text(buf);
  std::size_t ePos = text.find('e');
  // The exponent follows the 'e', and the digits are the mantissa without sign or point, trailing
  // zeros dropped. 123.45 gives digits 12345 and exponent 2.
  int exponent = std::atoi(text.c_str() + ePos + 1);
  bool negative = text[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // Exponents of 15 and up, or below -5, print as d.dddE<n>, for example 1.5E20 or 1E-6.
  if (exponent >= 15 || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    // whole digits go before the point, with zeros filling out. 123.45 prints as 123.45, and 1200
    // (digits 12, exponent 3) as 1200.
    std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    // Exponents from -1 to -5 get zeros after the point. 0.00123 has exponent -3, so two zeros
    // come before 123.
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

double ToFloat(std::string_view text) { return StrToFloat(text); }

int ToInt(std::string_view text) { return StrToInt(text); }

std::string WithNegativeMarker(std::string text) {
  // Only a leading minus becomes '~', and an empty text stays empty.
  if (!text.empty() && text[0] == '-') text[0] = '~';
  return text;
}

}  // namespace script
