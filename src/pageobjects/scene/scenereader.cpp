/*
 * Turns scene text into elements and reads each element's tag. ScanSceneText moves from one "<" to
 * the next, passing over declarations, comments, character data and document-type lines, and hands
 * each self-closed tag or pair to its callback. ReadSceneTag then splits one such element into its
 * kind, its ";"-separated attributes and its leading content. In both the kind ends at the first
 * blank.
 */
#include "pageobjects/scene/scenereader.h"

#include "base/sysutils.h"
#include "markup/attributelist.h"
#include "markup/parse/tagcutters.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t firstBlank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (isBlank(text[i])) return i;
  return npos;
}

// The kind and, after the first blank, the attributes of a tag's inner text.
void readKindAndAttributes(std::string_view inner, TSceneTag& tag) {
  // E.g. "IMAGE src=a.png" gives kind IMAGE and attribute text "src=a.png"; "IMAGE" alone, or
  // followed only by blanks, leaves Attributes null.
  std::size_t blank = firstBlank(inner);
  if (blank == npos) {
    tag.Kind = std::string(inner);
    return;
  }
  tag.Kind = Trim(inner.substr(0, blank));
  std::string attributes = Trim(inner.substr(blank + 1));
  if (attributes.empty()) return;
  tag.Attributes = std::make_unique<TAttributeList>();
  tag.Attributes->ParseAttributes(attributes, ';');
}

}  // namespace

TSceneError ScanSceneText(std::string_view text, const std::function<void(std::string_view element)>& add) {
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t open = text.find('<', p);
    if (open == npos) break;
    p = open + 1;
    // A "<" as the last character is an open tag without ">".
    if (p >= text.size()) return seOpenTag;
    const std::string_view rest = text.substr(p);
    if (rest[0] == '?') {
      std::size_t end = text.find("?>", p);
      if (end == npos) return seDeclaration;
      p = end + 2;
      continue;
    }
    if (rest[0] == '!') {
      if (rest.substr(1, 2) == "--") {
        std::size_t end = text.find("-->", p);
        if (end == npos) return seComment;
        p = end + 3;
      } else if (rest.substr(1, 6) == "[CDATA") {
        std::size_t end = text.find("]]>", p);
        if (end == npos) return seCData;
        p = end + 3;
      } else if (rest.substr(1, 7) == "DOCTYPE") {
        std::size_t end = text.find('>', p);
        if (end == npos) return seDocType;
        p = end + 1;
      } else {
        return seUnknownBang;
      }
      continue;
    }
    const std::size_t close = text.find('>', p);
    if (close == npos) return seOpenTag;
    // A tag ending in "/>" is handed on whole, brackets included; "<>" has its ">" right after the
    // "<" and falls through to the empty-tag check.
    if (close > open + 1 && text[close - 1] == '/') {
      add(text.substr(open, close - open + 1));
      p = close + 1;
      continue;
    }
    std::string name = Trim(text.substr(open + 1, close - open - 1));
    if (name.empty()) return seEmptyTag;
    p = close + 1;
    // A close tag without its element: nothing to make.
    if (name[0] == '/') continue;
    // The name is cut at its first blank, leaving the kind alone to match the close tag against.
    if (std::size_t blank = firstBlank(name); blank != npos) name.resize(blank);
    const std::string closing = "</" + name + ">";
    // The result is used with one taken off as the close tag's start, and 0 as not found; the
    // search starts at two past the open tag's ">".
    const std::size_t match = FindMatchingCloseTag("<" + name, closing, text, static_cast<std::ptrdiff_t>(close + 2));
    if (match == 0) {
      // No close tag: the element runs to the end of the text.
      add(text.substr(open));
      break;
    }
    // The pair is handed on without its close tag: "<TEXT>hi</TEXT>" hands "<TEXT>hi", and the
    // scan resumes after "</TEXT>".
    add(text.substr(open, match - 1 - open));
    p = match - 1 + closing.size();
  }
  return seNone;
}

TSceneTag ReadSceneTag(std::string_view element) {
  TSceneTag tag;
  const std::string text = Trim(element);
  const std::size_t close = text.find('>');
  if (text.empty() || text[0] != '<' || close == npos) return tag;
  const std::string head = Trim(std::string_view(text).substr(0, close));
  // A head ending in "/" is self-closed: "<RECT x=1/" gives inner "RECT x=1", while "</" gives
  // nothing.
  if (head.size() > 1 && head.back() == '/') {
    const std::string inner = Trim(std::string_view(head).substr(1, head.size() - 2));
    if (!inner.empty()) readKindAndAttributes(inner, tag);
    return tag;
  }
  readKindAndAttributes(std::string_view(head).substr(1), tag);
  std::string_view rest = std::string_view(text).substr(close + 1);
  // Content stops at the next "<": "<TEXT>Hi<b>x</b>" gives "Hi"; with no "<" it runs to the end.
  tag.Content = std::string(rest.substr(0, rest.find('<')));
  return tag;
}
