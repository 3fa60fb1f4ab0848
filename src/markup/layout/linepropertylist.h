#pragma once
// Metrics of the lines of one laid-out flow, by line number: the height
// the tallest piece demands and the extra space above and below. The layout
// raises them while it places pieces and reads them when it places lines.
#include <functional>
#include <unordered_map>

struct TLineProperty {
  int LineNo = 0;
  int Height = 0;  // -1: the line's height was reset
  int SpaceAbove = 0;
  int SpaceBelow = 0;
};

class TLinePropertyList {
public:
  // Asked for the width a line has used: the line number goes in, the
  // owner replaces it with the width.
  std::function<void(int& Line)> OnGetLineWidth;

  // A new line gets a record with this height (also -1). A known line: -1
  // resets it (height -1, no spaces); a larger height raises it.
  void SetLineHeight(int line, int height);
  // Only for a known line: -1 or a larger space replaces the stored one.
  void SetSpaceAbove(int line, int space);
  void SetSpaceBelow(int line, int space);
  // Height plus the space above; -1 for an unknown line.
  int GetLineHeight(int line) const;
  // The two spaces; 0 and 0 for an unknown line.
  void GetLineSpaces(int line, int& above, int& below) const;
  // The owner's answer for a known line; -1 when the line is unknown or no
  // owner answers.
  int GetLineWidth(int line) const;
  // The layout reports every placed run; widths come from the owner, so
  // nothing is stored.
  void SetLineWidth(int, int) {}
  void Clear() { Lines_.clear(); }
  // Forgets the lines from `line` on, as if they had never been laid out.
  void ForgetFrom(int line);

private:
  const TLineProperty* Find(int line) const;
  TLineProperty* Find(int line);

  std::unordered_map<int, TLineProperty> Lines_;
};
