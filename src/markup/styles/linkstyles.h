#pragma once
// The entries of a page's or text box's style list: link styles read from
// style sheets, and the text styles of rich-text boxes.
#include <cstdint>
#include <memory>
#include <string>

#include "base/colors.h"

// One entry of a TStyleList, found by its name.
struct TStyleEntry {
  virtual ~TStyleEntry() = default;
  std::string Name;
};

// The values of one link state, each exactly as the sheet wrote it after
// the colon (leading blanks kept); empty means not set.
struct TStyleFontItem {
  std::string FontFamily;
  std::string FontSize;
  std::string Color;
  std::string BackgroundColor;
  std::string FontStyle;
  std::string FontWeight;
  std::string TextDecoration;
  friend bool operator==(const TStyleFontItem&, const TStyleFontItem&) = default;
};

// A link style: "A" for plain links, otherwise the rule's class name in
// upper case.
struct TLinkStyle : TStyleEntry {
  TStyleFontItem Hover;
  TStyleFontItem Link;
  TStyleFontItem Active;
  TStyleFontItem Visited;
};

// The font of a rich-text style; Flags holds the style bits 2 bold,
// 4 italic, 8 underline, 16 strike-out.
struct TNewFontItem {
  std::string FontName;
  std::int32_t Size = 0;
  TColor Color = 0;
  TColor BackColor = 0;
  std::int32_t Flags = 0;
};

// A rich-text style.
struct TNewTextStyle : TStyleEntry {
  TNewFontItem Font;
  std::uint8_t Flag = 1;
};
using PNewTextStyle = std::unique_ptr<TNewTextStyle>;
