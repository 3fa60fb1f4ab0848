#include "markup/styles/stylelist.h"

#include <optional>
#include <string>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/dialogs.h"

namespace {

struct Selector {
  std::string styleName;
  TStyleFontItem TLinkStyle::*state;
};

// The state named by `name` (upper case), LINK for no name, or nothing for
// a state the sheets do not know.
std::optional<TStyleFontItem TLinkStyle::*> stateNamed(std::string_view name) {
  if (name.empty() || name == "LINK") return &TLinkStyle::Link;
  if (name == "HOVER") return &TLinkStyle::Hover;
  if (name == "ACTIVE") return &TLinkStyle::Active;
  if (name == "VISITED") return &TLinkStyle::Visited;
  return std::nullopt;
}

// "A" with an optional ":" and state: the state, or nothing when the
// element is not A or the state is unknown.
std::optional<TStyleFontItem TLinkStyle::*> linkElement(std::string_view text) {
  std::size_t colon = gbk::find(text, ':');
  std::string element = gbk::upper(text.substr(0, colon));
  if (element != "A") return std::nullopt;
  return stateNamed(colon == std::string_view::npos ? "" : gbk::upper(text.substr(colon + 1)));
}

// The forms a.class[:state], .class a[:state], a:state and a; any other
// selector gives nothing.
std::optional<Selector> readSelector(std::string_view selector) {
  if (!selector.empty() && selector[0] == '.') {
    std::size_t blank = gbk::find(selector, ' ');
    if (blank == std::string_view::npos) return std::nullopt;
    auto state = linkElement(selector.substr(blank + 1));
    if (!state) return std::nullopt;
    return Selector{gbk::upper(selector.substr(1, blank - 1)), *state};
  }
  std::size_t dot = gbk::find(selector, '.');
  if (dot != std::string_view::npos) {
    if (gbk::upper(selector.substr(0, dot)) != "A") return std::nullopt;
    std::string_view rest = selector.substr(dot + 1);
    std::size_t colon = gbk::find(rest, ':');
    auto state = stateNamed(colon == std::string_view::npos ? "" : gbk::upper(rest.substr(colon + 1)));
    if (!state) return std::nullopt;
    return Selector{gbk::upper(rest.substr(0, colon)), *state};
  }
  auto state = linkElement(selector);
  if (!state) return std::nullopt;
  return Selector{"A", *state};
}

// The values of a declaration text, or nothing after showing the error of
// a declaration without ":". A blank declaration text gives nothing too
// and shows no error, so that an empty rule changes nothing.
std::optional<TStyleFontItem> readDeclarations(std::string_view text, const markup::TValueMend& mend) {
  std::string ended = Trim(text);
  if (ended.empty()) return std::nullopt;
  if (ended.back() != ';') ended += ';';
  std::string_view rest = ended;
  TStyleFontItem values;
  while (!rest.empty()) {
    std::string declaration = Trim(CutItem(rest, ';'));
    std::size_t colon = gbk::find(declaration, ':');
    if (colon == std::string::npos) {
      Current<DialogService>().ShowMessage("error style string without :");
      return std::nullopt;
    }
    std::string key = gbk::upper(std::string_view(declaration).substr(0, colon));
    std::string value = declaration.substr(colon + 1);
    if (key == "FONT-FAMILY") values.FontFamily = value;
    else if (key == "FONT-SIZE") values.FontSize = value;
    else if (key == "FONT-COLOR" || key == "COLOR") values.Color = value;
    else if (key == "BACKGROUND-COLOR") values.BackgroundColor = value;
    else if (key == "FONT-STYLE") values.FontStyle = value;
    else if (key == "FONT-WEIGHT") values.FontWeight = value;
    else if (key == "TEXT-DECORATION") values.TextDecoration = value;
    else if (mend) mend("the style sheet's property \"" + key + "\" is not read and is passed over");
  }
  return values;
}

}  // namespace

TLinkStyle& TStyleList::LinkStyleNamed(const std::string& name) {
  for (const auto& entry : entries_) {
    auto* style = dynamic_cast<TLinkStyle*>(entry.get());
    if (style && style->Name == name) return *style;
  }
  auto style = std::make_unique<TLinkStyle>();
  style->Name = name;
  TLinkStyle& added = *style;
  entries_.push_back(std::move(style));
  return added;
}

void TStyleList::ParseStyleSheet(std::string_view sheet, const markup::TValueMend& mend) {
  std::string_view text = sheet;
  while (!text.empty()) {
    std::size_t open = gbk::find(text, '{');
    if (open == std::string_view::npos || open == 0) return;
    std::string_view selectors = TrimView(text.substr(0, open));
    text.remove_prefix(open + 1);
    std::size_t close = gbk::find(text, '}');
    if (close == std::string_view::npos) {
      Current<DialogService>().ShowMessage("error style string");
      return;
    }
    std::string_view declarations = text.substr(0, close);
    text.remove_prefix(close + 1);
    // The declarations are read once a selector needs them, and then
    // once only, so that a faulty rule is reported once.
    bool read = false;
    std::optional<TStyleFontItem> values;
    while (!selectors.empty()) {
      const std::string written = Trim(CutItem(selectors, ','));
      std::optional<Selector> selector = readSelector(written);
      if (!selector) {
        if (mend && !written.empty())
          mend("the style sheet's selector \"" + written + "\" styles no link and is passed over");
        continue;
      }
      TLinkStyle& style = LinkStyleNamed(selector->styleName);
      if (!read) {
        values = readDeclarations(declarations, mend);
        read = true;
      }
      if (values) style.*(selector->state) = *values;
    }
  }
}

TLinkStyle* TStyleList::FindStyle(std::string_view name) const {
  for (const auto& entry : entries_) {
    auto* style = dynamic_cast<TLinkStyle*>(entry.get());
    if (style && gbk::equalsNoCase(style->Name, name)) return style;
  }
  return nullptr;
}

TNewTextStyle* TStyleList::FindTextStyle(std::string_view name) const {
  for (const auto& entry : entries_) {
    auto* style = dynamic_cast<TNewTextStyle*>(entry.get());
    if (style && gbk::equalsNoCase(style->Name, name)) return style;
  }
  return nullptr;
}

int AddTextStyle(TStyleList& list, PNewTextStyle style) {
  if (!style) return -1;
  list.entries_.push_back(std::move(style));
  return list.Count() - 1;
}
