#include "markup/parse/tagattributes.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/parse/tagcutters.h"

namespace {

constexpr auto npos = std::string_view::npos;

std::string replaceForms(std::string_view text, std::string_view code, char by) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(code); at != npos; at = text.find(code, from)) {
    out.append(text.substr(from, at - from));
    out.push_back(by);
    from = at + code.size();
    if (from < text.size() && text[from] == ';') ++from;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

std::string_view AfterFirstBlank(std::string_view tagText) {
  std::size_t blank = gbk::find(tagText, ' ');
  return blank == npos ? std::string_view{} : tagText.substr(blank + 1);
}

std::string TagAttributeText(std::string_view tagText) { return Trim(AfterFirstBlank(tagText)); }

std::string DecodeQuoteAndPercent(std::string_view text) {
  // A replaced form cannot build a new one: the codes start with "&", which
  // neither replacement writes.
  return replaceForms(replaceForms(text, "&#34", '"'), "&#37", '%');
}

namespace {

// The next position of a byte at or after a position that only grows,
// remembered until it is passed, so that repeated searches through one text
// stay linear. Only for bytes that are never the second byte of a
// character ("=", quotation mark, blank), where a byte search is the GBK
// search.
class NextByte {
public:
  NextByte(std::string_view text, char c) : text_(text), c_(c), at_(text.find(c)) {}
  std::size_t From(std::size_t pos) {
    if (at_ != npos && at_ < pos) at_ = text_.find(c_, pos);
    return at_;
  }

private:
  std::string_view text_;
  char c_;
  std::size_t at_;
};

}  // namespace

// As cutting with CutAttributeName and CutAttributeValue until the text is
// used up: the first cut replaces every ";" by a blank, and the cuts walk
// through the text instead of copying its rest each time.
std::vector<TTagAttribute> ReadAttributes(std::string text) {
  std::vector<TTagAttribute> attributes;
  text = gbk::replaceChar(TrimView(text), ';', ' ');
  const std::string_view all = text;
  NextByte equals(all, '='), quote(all, '"'), blank(all, ' ');
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < all.size() && static_cast<unsigned char>(all[pos]) <= 0x20) ++pos;
  };
  while (pos < all.size()) {
    TTagAttribute a;
    if (std::size_t eq = equals.From(pos); eq != npos) {
      a.Name = Trim(all.substr(pos, eq - pos));
      pos = eq + 1;
      skipBlanks();
    }
    if (pos < all.size() && all[pos] == '"') {
      std::size_t close = quote.From(pos + 1);
      if (close == npos) {
        ++pos;
      } else {
        a.Value = Trim(all.substr(pos + 1, close - pos - 1));
        pos = close + 1;
      }
    } else if (std::size_t b = blank.From(pos); b != npos) {
      a.Value = Trim(all.substr(pos, b - pos));
      pos = b + 1;
    } else {
      a.Value = Trim(all.substr(pos));
      pos = all.size();
    }
    skipBlanks();
    attributes.push_back(std::move(a));
  }
  return attributes;
}

std::vector<TTagAttribute> ReadQuotedAttributes(std::string_view text) {
  // "=", quotation marks and blanks are never the second byte of a
  // character: byte searches are the GBK searches. Each search starts where
  // the last one ended, so the text is walked once.
  std::vector<TTagAttribute> attributes;
  std::size_t pos = 0;
  for (std::size_t eq = text.find('=', pos); eq != npos; eq = text.find('=', pos)) {
    TTagAttribute a;
    a.Name = Trim(text.substr(pos, eq - pos));
    pos = eq + 1;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= ' ') ++pos;
    const std::size_t close = pos < text.size() && text[pos] == '"' ? text.find('"', pos + 1) : npos;
    if (close == npos) {
      // Not in quotes (or never closed): not read; the rest goes on after
      // the next blank.
      const std::size_t blank = text.find(' ', pos);
      pos = blank == npos ? text.size() : blank;
      continue;
    }
    a.Value = std::string(text.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    if (pos < text.size() && text[pos] == ';') ++pos;
    attributes.push_back(std::move(a));
  }
  return attributes;
}
