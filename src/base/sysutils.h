#pragma once
// Run-time conversions with the class library's rules. Every failure throws
// the one EConvertError type, which callers catch where an operation ends.
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Optional leading blanks, optional sign, then decimal digits or "$" and
// hexadecimal digits. Hexadecimal values up to $FFFFFFFF wrap into the
// 32-bit range (so "$FFFFFFFF" is -1); anything else out of range throws.
int StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);
int StrToIntDef(std::string_view text, int fallback);

// Blanks around, optional sign, digits with an optional "." fraction (the
// separator is always "."), optional exponent "E" with optional sign.
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal with at least `digits` digits.
std::string IntToHex(std::uint64_t value, int digits);

// Rounds half to even, as the class library's Round does.
std::int64_t Round(double value);

// Remove bytes <= 0x20 at both ends / the start / the end.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string_view TrimView(std::string_view text);
std::string_view TrimLeftView(std::string_view text);

// 1-based position of `needle` in `text` (0 when absent), byte search.
std::size_t Pos(std::string_view needle, std::string_view text);
// Copy with 1-based start and a count, clamped as the class library does.
std::string Copy(std::string_view text, std::int64_t start, std::int64_t count);

// The local date and time of `when` written by a pattern of the fields
// yyyy, yy, MM, M, dd, d, HH, H, mm and ss (two-letter fields with a
// leading zero); any other character stands as it is.
std::string FormatDateTime(std::string_view format, std::time_t when);
// The system's default date and time form.
inline constexpr char kDefaultDateTimeFormat[] = "yyyy-M-d H:mm:ss";
// Now in the default form.
std::string NowText();
