#pragma once
// Reading the attribute texts of mark-up tags. Two forms exist: the form
// of FORM, TABLE, FONT, ARBI_FONT and the object placeholders (values
// quoted or up to the next blank), and the form of MAP, A and HINT (only
// quoted values are read).
#include <string>
#include <string_view>
#include <vector>

struct TTagAttribute {
  std::string Name;  // as written
  std::string Value;
};

// The text after the tag word and its blank, trimmed ("" without a blank).
std::string TagAttributeText(std::string_view tagText);

// The tag text after its first blank, as written ("" without a blank).
std::string_view AfterFirstBlank(std::string_view tagText);

// Every "&#34" and "&#37" form, with or without a following ";", replaced by
// a quotation mark and a percent sign.
std::string DecodeQuoteAndPercent(std::string_view text);

// Name and value pairs cut with CutAttributeName and CutAttributeValue until
// the text is used up; a part without "=" gives an empty name.
std::vector<TTagAttribute> ReadAttributes(std::string text);

// Pairs read while a "=" remains: the name is the trimmed text before it,
// the value the quoted text that follows it, and a ";" right after the
// closing mark is dropped. A value not in quotes is not read: the pair is
// left out (so an earlier value stays), and reading goes on after it.
std::vector<TTagAttribute> ReadQuotedAttributes(std::string_view text);
