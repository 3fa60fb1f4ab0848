#pragma once
// The call-argument format between a script and the commands it calls: how
// the commands cut their argument texts and write their results.
// Arguments arrive as "v1,v2," with text values in double quotes; results
// are read back by the interpreter as expression texts.
#include <string>
#include <string_view>

#include "base/colors.h"

namespace commands {

// Every double quote deleted.
std::string Unquoted(std::string_view args);
// Every double quote deleted, then one comma at the end.
std::string Cleaned(std::string_view args);
// A text argument: cleaned, then its "&quot;" forms decoded.
std::string TextArgument(std::string_view args);
// Every double quote and every comma deleted.
std::string CleanedFully(std::string_view args);
// Trimmed; a leading double quote, a trailing comma and a trailing double
// quote deleted, trimming after each step. Inner quotes and commas stay.
std::string OuterCleaned(std::string_view args);
// The text before the first comma (Index 0), between the first and the
// second (Index 1), ...; empty when there are not so many commas.
std::string Item(std::string_view text, int Index);
// Item Index with its double quotes deleted.
std::string UnquotedItem(std::string_view text, int Index);
// Item Index as a number (trimmed); a text that is none ends the call
// (EConvertError).
int IntItem(std::string_view text, int Index);
// The text after the first `Count` commas; empty when there are fewer.
std::string AfterItems(std::string_view text, int Count);
// The same without one comma at the end.
std::string ItemsAfter(std::string_view text, int Count);
// A line given after the first `Count` items, which may hold commas:
// trimmed, a final comma made a blank, trimmed again, its double quotes
// deleted.
std::string LineAfterItems(std::string_view args, int Count);
// The next item cut at blanks (trimmed); `text` keeps the rest.
std::string CutBlankItem(std::string& text);
// The shape item marker: a cleaned, trimmed argument that begins with "!"
// gives the rest; any other argument gives the empty text.
std::string Marked(std::string_view args);
// A colour as the scripts write it, trimmed: "#" reads as "$".
TColor ColourOf(std::string_view text);
// The command entities of a text argument decoded: "&#40;", "&#41;",
// "&quot;", "&#37;", "&#13&#10", in this order.
std::string DecodedText(std::string_view text);

// A sound's name as the page reads it (and SOUNDJUMP its percentage):
// every double quote deleted, the first item, then its "&quot;" and its
// "&#38" forms decoded, in this order.
std::string SoundName(std::string_view args);

// What ECHO puts into the page for its argument text: cleaned, with the
// entities of quotes, "&", "(" and ")" decoded.
std::string EchoedText(std::string_view args);

// A text value as a quoted result. Inner double quotes are written as
// "&quot" so that the value stays one text for the interpreter.
std::string Quoted(std::string_view value);
// The same, except that a value already enclosed in double quotes keeps
// them (its inner quotes are encoded); the empty value is the empty text.
std::string QuotedOnce(std::string_view value);
// The empty quoted text.
inline constexpr std::string_view kEmptyQuoted = "\"\"";

}  // namespace commands
