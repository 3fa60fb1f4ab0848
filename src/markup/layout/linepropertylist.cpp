/*
 * Keeps one record per line number in a hash map. The setters only raise a stored value, except
 * -1, which resets or overwrites it; the spaces change only for lines that already have a record.
 * The getters answer -1, or 0 and 0, for lines with no record.
 */
#include "markup/layout/linepropertylist.h"

const TLineProperty* TLinePropertyList::Find(int line) const {
  auto it = Lines_.find(line);
  return it == Lines_.end() ? nullptr : &it->second;
}

TLineProperty* TLinePropertyList::Find(int line) {
  auto it = Lines_.find(line);
  return it == Lines_.end() ? nullptr : &it->second;
}

void TLinePropertyList::SetLineHeight(int line, int height) {
  TLineProperty* p = Find(line);
  if (!p) {
    Lines_.emplace(line, TLineProperty{line, height, 0, 0});
  } else if (height == -1) {
    *p = TLineProperty{line, -1, 0, 0};
  } else if (height > p->Height) {
    p->Height = height;
  }
}

void TLinePropertyList::SetSpaceAbove(int line, int space) {
  if (TLineProperty* p = Find(line); p && (space == -1 || space > p->SpaceAbove)) p->SpaceAbove = space;
}

void TLinePropertyList::SetSpaceBelow(int line, int space) {
  if (TLineProperty* p = Find(line); p && (space == -1 || space > p->SpaceBelow)) p->SpaceBelow = space;
}

int TLinePropertyList::GetLineHeight(int line) const {
  const TLineProperty* p = Find(line);
  return p ? p->Height + p->SpaceAbove : -1;
}

void TLinePropertyList::GetLineSpaces(int line, int& above, int& below) const {
  const TLineProperty* p = Find(line);
  above = p ? p->SpaceAbove : 0;
  below = p ? p->SpaceBelow : 0;
}

int TLinePropertyList::GetLineWidth(int line) const {
  if (!Find(line) || !OnGetLineWidth) return -1;
  // The line number is put into `width` and the owner's callback replaces it; a callback that
  // leaves it alone makes the line number itself come back.
  int width = line;
  OnGetLineWidth(width);
  return width;
}

void TLinePropertyList::ForgetFrom(int line) {
  std::erase_if(Lines_, [line](const auto& entry) { return entry.first >= line; });
}
