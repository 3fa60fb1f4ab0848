// TSimpleTextItem: hit testing of a text run: the area the run covers for the mouse, its
// link, and the areas of its image map.
#include "markup/input/imagemaps.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simpletextitem.h"

struct TSimpleTextItem::Shape {
  int left, top, right, bottom;
  int firstLineBottom;  // the first line, left of the start, is outside
  int lastTop;          // the last line, right of the end, is outside

  bool contains(int X, int Y) const {
    if (Y < top || Y > bottom) return false;
    if (X < left && Y <= firstLineBottom) return false;
    if (X > right && Y >= lastTop) return false;
    return true;
  }
};

// From the first piece's top-left to the last piece's end and the bottom of
// its line, without the first line left of the run's start and the last
// line right of its end.
TSimpleTextItem::Shape TSimpleTextItem::CoveredShape() const {
  const PNewStringItem& first = pieces_.front();
  const PNewStringItem& last = pieces_.back();
  auto height = [&](int line) { return LineList ? LineList->GetLineHeight(line) : 0; };
  Shape s;
  s.top = first.Y;
  s.left = first.X + CentreShift(first.Line);
  s.right = last.X + last.Width + CentreShift(last.Line);
  s.bottom = last.Y + height(last.Line);
  s.firstLineBottom = s.top + height(first.Line) + lineHeight_;
  s.lastTop = last.Y;
  return s;
}

// Asks the owner for the run's map, tells it the size the picture shows at,
// and tests the point relative to the run's top-left corner.
bool TSimpleTextItem::HitMap(int X, int Y, std::string& link) {
  Shape s = CoveredShape();
  std::string name = UseMap;
  if (!name.empty() && name[0] == '#') name.erase(0, 1);
  if (Events && Events->OnDefineMap) {
    Events->OnDefineMap(name, mapcommand::Width, std::to_string(s.right - s.left));
    Events->OnDefineMap(name, mapcommand::Height, std::to_string(s.bottom - s.top));
  }
  TSingleMap* map = nullptr;
  if (Events && Events->OnFindMap) Events->OnFindMap(name, map);
  return map && map->HitTest(X - s.left, Y - s.top, link);
}

bool TSimpleTextItem::HitForHover(int X, int Y) {
  Hover = 0;
  if (pieces_.empty() || (Href.empty() && UseMap.empty() && Hint.empty())) return false;
  if (!CoveredShape().contains(X, Y)) return false;
  if (UseMap.empty()) {
    Hover = 1;
    return true;
  }
  std::string link;
  return HitMap(X, Y, link);
}

bool TSimpleTextItem::HitForClick(int X, int Y) {
  if (pieces_.empty() || (Href.empty() && UseMap.empty())) return false;
  if (!CoveredShape().contains(X, Y)) return false;
  if (UseMap.empty()) return true;
  std::string link;
  if (!HitMap(X, Y, link)) return false;
  Href = link;
  return !link.empty();
}
