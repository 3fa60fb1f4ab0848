#pragma once
// Lengths that pages give (sizes, margins, indents, line heights, widths)
// and the coordinates made from them. A page may write any number; read
// lengths are held within ±limits::kPageLength and coordinates within
// ±limits::kPageCoordinate, so that the sums layout makes stay far from the
// range of int (base/limits/pagelimits.h). The canvas draws nothing beyond
// ±2^28 anyway.
//
// The layout reads a page's numbers forgivingly: a value that does not read
// whole never ends the page. A number with something after its digits
// ("40px", "12pt") reads as its leading digits; a value without any takes
// what the attribute has when it is not written. Each such mend is told, in
// a sentence that names the attribute and the value as written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace markup {

int ClampLength(std::int64_t value);
int ClampCoordinate(std::int64_t value);

// A whole number of pixels, clamped; text that is no number is a
// conversion error, as StrToInt gives it.
int ReadLength(std::string_view text);
// "n%" of `whole` (n × whole div 100), or a number of pixels; clamped.
int ReadLengthOrPercent(std::string_view text, int whole);

// Hears of a value that was mended.
using TValueMend = std::function<void(const std::string& what)>;

// The sentence told for a value that did not read: NAME "text" is no whole
// number: read as `readAs`; or, with `readAs` empty, NAME "text" cannot be
// read and is passed over.
std::string MendedValueText(std::string_view name, std::string_view text, std::string_view readAs);

// A whole number as StrToInt reads it, or else its leading digits (after
// blanks and a sign, held to the range of int); nothing when there are
// none. `mend` hears of every value that does not read whole.
std::optional<int> ReadPageNumber(std::string_view name, std::string_view text, const TValueMend& mend);
// As ReadPageNumber, `fallback` when that gives nothing.
int ReadNumber(std::string_view name, std::string_view text, int fallback, const TValueMend& mend);
// As ReadNumber, clamped.
int ReadLength(std::string_view name, std::string_view text, int fallback, const TValueMend& mend);

// A length written as a number of pixels or as "n%", its number read as
// ReadPageNumber reads it.
struct TPageLength {
  int Number = 0;
  bool Percent = false;
};
std::optional<TPageLength> ReadPageLength(std::string_view name, std::string_view text, const TValueMend& mend);
// "n%" of `whole` (n × whole div 100), or a number of pixels, read as
// ReadPageLength reads it, `fallback` when that gives nothing; clamped.
int ReadLengthOrPercent(std::string_view name, std::string_view text, int whole, int fallback, const TValueMend& mend);

}  // namespace markup
