/*
 * Implements the script argument helpers by deleting characters, trimming and counting commas, and
 * chains the base entity decoders in fixed orders. Item, AfterItems and the helpers built on them
 * search for commas with gbk::find rather than a plain byte search.
 */
#include "script/callarguments.h"

#include "base/entities.h"
#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"

namespace commands {

std::string Unquoted(std::string_view args) {
  std::string text(args);
  std::erase(text, '"');
  return text;
}

std::string Cleaned(std::string_view args) {
  std::string text(args);
  std::erase(text, '"');
  // Only one trailing comma goes: "a,b,," becomes "a,b,".
  if (text.ends_with(',')) text.pop_back();
  return text;
}

std::string TextArgument(std::string_view args) { return DecodeQuotEntity(Cleaned(args)); }

std::string CleanedFully(std::string_view args) {
  std::string text(args);
  std::erase_if(text, [](char c) { return c == '"' || c == ','; });
  return text;
}

std::string OuterCleaned(std::string_view args) {
  std::string text = Trim(args);
  // For a blank, "abc", and a blank, the steps give abc", then abc" and finally abc.
  if (text.starts_with('"')) text = Trim(std::string_view(text).substr(1));
  if (text.ends_with(',')) text = Trim(std::string_view(text).substr(0, text.size() - 1));
  if (text.ends_with('"')) text = Trim(std::string_view(text).substr(0, text.size() - 1));
  return text;
}

std::string Item(std::string_view text, int Index) {
  std::size_t start = 0;
  // Each pass skips one comma: Item("a,b,c", 1) starts after the first comma and stops at the
  // second, giving b. Item("a,b", 2) runs out of commas and is empty, while Item("a,b", 1) runs to
  // the end and gives b.
  for (int i = 0; i < Index; ++i) {
    std::size_t comma = gbk::find(text, ',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  std::size_t end = gbk::find(text, ',', start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string UnquotedItem(std::string_view text, int Index) { return Unquoted(Item(text, Index)); }

int IntItem(std::string_view text, int Index) { return StrToInt(Trim(Item(text, Index))); }

std::string AfterItems(std::string_view text, int Count) {
  std::size_t start = 0;
  for (int i = 0; i < Count; ++i) {
    std::size_t comma = gbk::find(text, ',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  return std::string(text.substr(start));
}

std::string ItemsAfter(std::string_view text, int Count) {
  std::string rest = AfterItems(text, Count);
  if (rest.ends_with(',')) rest.pop_back();
  return rest;
}

std::string LineAfterItems(std::string_view args, int Count) {
  std::string text = Trim(AfterItems(args, Count));
  // For " x, y ," the steps give "x, y ,", then "x, y  " and finally "x, y".
  if (text.ends_with(',')) text.back() = ' ';
  text = Trim(text);
  std::erase(text, '"');
  return text;
}

std::string CutBlankItem(std::string& text) {
  std::string item = Trim(CutItem(text, ' '));
  text = Trim(text);
  return item;
}

std::string Marked(std::string_view args) {
  std::string text = Trim(Cleaned(args));
  // A lone "!" gives the empty text, like an unmarked argument.
  return text.starts_with('!') ? text.substr(1) : std::string();
}

TColor ColourOf(std::string_view text) { return StringToColor(gbk::replaceChar(Trim(text), '#', '$')); }

std::string DecodedText(std::string_view text) {
  return DecodeLineBreaks(DecodePercent(DecodeQuotEntity(DecodeCloseParen(DecodeOpenParen(text)))));
}

// Quotes go from the whole argument before the first item is cut, so a comma inside quotes still
// ends the name.
std::string SoundName(std::string_view args) { return DecodeAmpersand(DecodeQuotEntity(Item(Unquoted(args), 0))); }

std::string EchoedText(std::string_view args) {
  return DecodeCloseParen(DecodeOpenParen(DecodeAmpersand(DecodeQuotEntity(Cleaned(args)))));
}

std::string Quoted(std::string_view value) { return "\"" + EncodeQuotEntity(value) + "\""; }

std::string QuotedOnce(std::string_view value) {
  // A lone double quote is not taken as enclosing itself; it is encoded inside new quotes.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return Quoted(value.substr(1, value.size() - 2));
  return Quoted(value);
}

}  // namespace commands
