#pragma once
// Numbers as the script language writes and reads them. Every value is a
// text, so each operation reads its operands from text and writes its
// result back with at most 15 significant digits.
#include <string>
#include <string_view>

namespace script {

// At most 15 significant digits, no trailing zeros, "." as the point;
// exponent form (1E15, 1.5E-6) from 1E15 up and below 0.00001. A result
// that is not finite is a conversion error.
std::string FormatNumber(double value);

// Conversions that fail with EConvertError, the script error.
double ToFloat(std::string_view text);
int ToInt(std::string_view text);

// The negative marker: a leading "-" becomes "~" inside token texts.
std::string WithNegativeMarker(std::string text);

[[noreturn]] void ScriptError(const std::string& message);

}  // namespace script
