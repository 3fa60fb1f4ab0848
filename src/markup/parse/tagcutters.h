#pragma once
// Attribute and tag helpers of the mark-up parser, the scene reader and the
// viewer. The cutters take the text by reference and shorten it; the search
// routines leave it unchanged and give 1-based positions (0: not found).
// Names are matched without regard to ASCII case unless stated otherwise.
#include <cstddef>
#include <string>
#include <string_view>

// When the text holds a "=": every ";" becomes a blank, the name is the
// trimmed text before the first "=" and the text the trimmed rest after it.
// Without "=", gives an empty name and leaves the text alone.
std::string CutAttributeName(std::string& text);

// Every ";" becomes a blank. A value in quotation marks runs to the next
// mark (none: the value is empty and only the opening mark goes); otherwise
// the value runs to the first blank or the end. Value and rest are trimmed.
std::string CutAttributeValue(std::string& text);

// Cuts the raw content before a closing tag such as "/script": gives the
// trimmed text before `keyword` without one trailing "<", and leaves the text
// after the keyword, trimmed and without one leading ">". Without the
// keyword, gives an empty text and leaves the text alone.
std::string CutTextBeforeTag(std::string& text, std::string_view keyword);

// Whether the characters first..last (1-based) stand as a tag name: a
// character follows them, and going back from `first` over blanks and "/"
// reaches a "<".
bool IsTagNameAt(std::string_view text, std::size_t first, std::size_t last);

// The text begins right after an element's opening tag. Gives the element's
// content up to its matching closing tag, nested elements of the same name
// included, and leaves the text after that closing tag (trimmed, without one
// leading ">"). Without a matching closing tag the content is empty and the
// text keeps what follows the last tag name passed.
std::string CutNestedTagContent(std::string& text, std::string_view elementName);

// Position of the first occurrence of `name` after the first `start`
// characters of `text` that is followed by a tab, line feed, carriage
// return, blank or ">", by the text's last character, or by nothing.
// Case-sensitive.
std::size_t FindWholeTagName(std::string_view name, std::string_view text, std::ptrdiff_t start);

// Position of the closing text that matches an element whose content starts
// at the 1-based position `start`, counting nested opening texts; 0 when
// the closing texts run out or the nesting goes deeper than limits::kTagNesting.
// Case-sensitive.
std::size_t FindMatchingCloseTag(std::string_view openingText, std::string_view closingText, std::string_view text,
                                 std::ptrdiff_t start);

// Deletes every opening marker through the first closing marker after it,
// again and again until nothing changes ("/*" ... "*/" comments).
std::string StripEnclosedText(std::string_view text, std::string_view openingMarker, std::string_view closingMarker);
