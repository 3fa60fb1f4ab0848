#include "markup/parse/tagcutters.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/sysutils.h"

namespace {

constexpr auto npos = std::string_view::npos;

void dropLeading(std::string& text, char c) {
  if (!text.empty() && text[0] == c) text.erase(0, 1);
}

void dropTrailing(std::string& text, char c) {
  if (!text.empty() && text.back() == c) text.pop_back();
}

// gbk::find from `from`, which must be a character start; it does not walk
// the text from its beginning again, so repeated searches stay linear.
std::size_t findAt(std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) return npos;
  std::size_t at = gbk::find(text.substr(from), needle);
  return at == npos ? npos : at + from;
}

// The first whole tag name at or after `from` that starts before `before`;
// the search reads no further than such a name could reach.
std::size_t wholeTagNameAt(std::string_view name, std::string_view text, std::size_t from, std::size_t before = npos) {
  const std::string_view searched =
      before >= text.size() ? text : text.substr(0, std::min(text.size(), before - 1 + name.size()));
  for (std::size_t at = findAt(searched, name, from); at != npos;
       at = findAt(searched, name, gbk::nextChar(text, at))) {
    std::size_t after = at + name.size();
    if (after + 1 >= text.size()) return at;
    char c = text[after];
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '>') return at;
  }
  return npos;
}

std::size_t startIndex(std::string_view text, std::ptrdiff_t charsBefore) {
  return gbk::charStartFrom(text, charsBefore < 0 ? 0 : static_cast<std::size_t>(charsBefore));
}

}  // namespace

std::string CutAttributeName(std::string& text) {
  std::size_t eq = gbk::find(text, '=');
  if (eq == npos) return {};
  std::string spaced = gbk::replaceChar(text, ';', ' ');
  std::string name = Trim(std::string_view(spaced).substr(0, eq));
  text = Trim(std::string_view(spaced).substr(eq + 1));
  return name;
}

std::string CutAttributeValue(std::string& text) {
  text = gbk::replaceChar(text, ';', ' ');
  std::string value;
  if (!text.empty() && text[0] == '"') {
    std::size_t close = gbk::find(text, '"', 1);
    if (close == npos) {
      text.erase(0, 1);
    } else {
      value = text.substr(1, close - 1);
      text.erase(0, close + 1);
    }
  } else if (std::size_t blank = gbk::find(text, ' '); blank != npos) {
    value = text.substr(0, blank);
    text.erase(0, blank + 1);
  } else {
    value = std::move(text);
    text.clear();
  }
  text = Trim(text);
  return Trim(value);
}

std::string CutTextBeforeTag(std::string& text, std::string_view keyword) {
  std::size_t at = gbk::findNoCase(text, keyword);
  if (at == npos || keyword.empty()) return {};
  std::string before = Trim(std::string_view(text).substr(0, at));
  dropTrailing(before, '<');
  text = Trim(std::string_view(text).substr(at + keyword.size()));
  dropLeading(text, '>');
  return before;
}

bool IsTagNameAt(std::string_view text, std::size_t first, std::size_t last) {
  if (first <= 1 || last >= text.size()) return false;
  for (std::size_t i = first - 1; i > 0; --i) {
    char c = text[i - 1];
    if (c == '<') return true;
    if (c != ' ' && c != '/') return false;
  }
  return false;
}

std::string CutNestedTagContent(std::string& text, std::string_view elementName) {
  if (elementName.empty()) return {};
  const std::string upperText = gbk::upper(text);
  const std::string upperName = gbk::upper(elementName);
  // `cut` is where the text has been cut so far: everything before it has
  // gone into the content.
  std::size_t cut = 0;
  int depth = 1;
  for (;;) {
    std::size_t at = findAt(upperText, upperName, cut);
    if (at == npos) {
      text = Trim(std::string_view(text).substr(cut));
      dropLeading(text, '>');
      return {};
    }
    std::size_t end = at + upperName.size();
    std::string_view rest = std::string_view(text).substr(cut);
    if (IsTagNameAt(rest, at - cut + 1, end - cut)) {
      bool closing = text[at - 1] == '/';
      depth += closing ? -1 : 1;
      if (depth == 0) {
        std::string content = TrimRight(std::string_view(text).substr(0, at));
        dropTrailing(content, '/');
        dropTrailing(content, '<');
        text = Trim(std::string_view(text).substr(end));
        dropLeading(text, '>');
        return content;
      }
    }
    cut = end;
  }
}

std::size_t FindWholeTagName(std::string_view name, std::string_view text, std::ptrdiff_t start) {
  if (name.empty()) return 0;
  std::size_t at = wholeTagNameAt(name, text, startIndex(text, start));
  return at == npos ? 0 : at + 1;
}

std::size_t FindMatchingCloseTag(std::string_view openingText, std::string_view closingText, std::string_view text,
                                 std::ptrdiff_t start) {
  if (openingText.empty() || closingText.empty()) return 0;
  std::size_t from = startIndex(text, start - 1);
  // The next closing text is searched for again only once `from` has passed
  // it, and an opening text only up to it, so that the search reads each
  // byte a bounded number of times however deep or long the nesting.
  std::size_t close = findAt(text, closingText, from);
  int depth = 1;
  for (;;) {
    if (close == npos) return 0;
    if (std::size_t open = wholeTagNameAt(openingText, text, from, close); open != npos) {
      if (++depth > limits::kTagNesting) return 0;
      from = open + openingText.size();
      if (close < from) close = findAt(text, closingText, from);
      continue;
    }
    if (--depth == 0) return close + 1;
    from = close + closingText.size();
    close = findAt(text, closingText, from);
  }
}

std::string StripEnclosedText(std::string_view text, std::string_view openingMarker, std::string_view closingMarker) {
  std::string out(text);
  if (openingMarker.empty() || closingMarker.empty()) return out;
  std::size_t from = 0;
  for (;;) {
    std::size_t open = findAt(out, openingMarker, from);
    if (open == npos) return out;
    std::size_t close = findAt(out, closingMarker, gbk::nextChar(out, open));
    if (close == npos) return out;
    out.erase(open, close + closingMarker.size() - open);
    // The deletion may join the pieces of a new opening marker that starts
    // a little before `open`; nothing earlier can have changed.
    from = open;
    while (from > 0 && open - gbk::prevChar(out, from) < openingMarker.size()) from = gbk::prevChar(out, from);
  }
}
