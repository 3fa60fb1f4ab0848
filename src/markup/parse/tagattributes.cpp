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

std::vector<TTagAttribute> ReadAttributes(std::string text) {
  std::vector<TTagAttribute> attributes;
  text = Trim(text);
  while (!text.empty()) {
    TTagAttribute a;
    a.Name = CutAttributeName(text);
    a.Value = CutAttributeValue(text);
    attributes.push_back(std::move(a));
  }
  return attributes;
}

std::vector<TTagAttribute> ReadQuotedAttributes(std::string_view text) {
  std::vector<TTagAttribute> attributes;
  for (std::size_t eq = gbk::find(text, '='); eq != npos; eq = gbk::find(text, '=')) {
    TTagAttribute a;
    a.Name = Trim(text.substr(0, eq));
    text.remove_prefix(eq + 1);
    while (!text.empty() && static_cast<unsigned char>(text[0]) <= ' ') text.remove_prefix(1);
    const std::size_t close = !text.empty() && text[0] == '"' ? gbk::find(text, '"', 1) : npos;
    if (close == npos) {
      // Not in quotes (or never closed): not read; the rest goes on after
      // the next blank.
      const std::size_t blank = text.find(' ');
      text.remove_prefix(blank == npos ? text.size() : blank);
      continue;
    }
    a.Value = std::string(text.substr(1, close - 1));
    text.remove_prefix(close + 1);
    if (!text.empty() && text[0] == ';') text.remove_prefix(1);
    attributes.push_back(std::move(a));
  }
  return attributes;
}
