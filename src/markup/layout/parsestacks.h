#pragma once
// The font and block-format stacks of the mark-up parser. FONT, B, I, U, S,
// SUP and SUB push fonts and their closing tags pop them; DIV pushes block
// formats and /DIV pops them. Unbalanced closing tags pop nothing once a
// stack is empty.
#include <optional>
#include <string>
#include <vector>

#include "base/colors.h"

struct Pfontnode {
  std::string FontName;
  int FontSize = 0;
  TColor FontColor = clBlack;
  int FontStyle = 0;
};

struct TBlockFormat {
  int MarginLeft = 0;
  int MarginRight = 0;
  int TextIndent = 0;
  int LineHeight = 0;
  TColor BackColor = clWhite;  // white: no background
};

template <typename Entry>
class TParseStack {
public:
  void Push(Entry entry) { entries_.push_back(std::move(entry)); }
  void Pop() {
    if (!entries_.empty()) entries_.pop_back();
  }
  std::optional<Entry> Top() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.back();
  }

private:
  std::vector<Entry> entries_;
};
