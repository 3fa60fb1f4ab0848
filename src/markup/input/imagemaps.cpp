/*
 * TMaps holds named image maps owned through unique_ptr, so pointers returned by FindMap survive
 * later additions. DefineMap applies one command at a time. Create makes or resets a map for the
 * current layout, Width and Height size it, and AddArea parses an AREA tag's attributes into a
 * shape, a link and points. Commands naming an unknown map are ignored. HitTest searches a map's
 * areas from the last added to the first.
 */
#include "markup/input/imagemaps.h"

#include <optional>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/markupevents.h"
#include "markup/pagelengths.h"
#include "markup/parse/tagattributes.h"

namespace {

// Unknown shape names fall back to Default, so such an area acts as a catch-all in HitTest.
std::uint8_t shapeOf(std::string_view text) {
  std::string shape = gbk::upper(text);
  if (shape == "RECT") return TAreadefine::Rect;
  if (shape == "CIRCLE") return TAreadefine::Circle;
  if (shape == "POLY") return TAreadefine::Poly;
  return TAreadefine::Default;
}

// Consumes one comma-separated item and advances `coords` past it.
int nextNumber(std::string_view& coords) { return markup::ReadLength(CutItem(coords, ',')); }

std::vector<TAreadefine::Point> readCoords(std::uint8_t shape, std::string_view coords) {
  std::vector<TAreadefine::Point> points;
  if (shape == TAreadefine::Rect) {
    // A rectangle takes two corners, stored as two points.
    for (int corner = 0; corner < 2; ++corner) {
      int x = nextNumber(coords);
      points.push_back({x, nextNumber(coords)});
    }
  } else if (shape == TAreadefine::Circle) {
    int x = nextNumber(coords);
    points.push_back({x, nextNumber(coords)});
    std::string radius = CutItem(coords, ',');
    bool percent = false;
    if (std::size_t at = radius.find('%'); at != std::string::npos) {
      radius.erase(at, 1);
      percent = true;
    }
    // A circle stores its centre, then a point holding the radius and 100 when it was given with
    // "%", else 0. So "10,20,50%" gives {10,20} and {50,100}.
    points.push_back({markup::ReadLength(radius), percent ? 100 : 0});
  } else if (shape == TAreadefine::Poly) {
    // Pairs are read until only blanks remain in the coordinates.
    while (!TrimView(coords).empty()) {
      int x = nextNumber(coords);
      points.push_back({x, nextNumber(coords)});
    }
  }
  return points;
}

// The area of an AREA tag's attribute text; nothing for a shaped area
// without coordinates.
std::optional<TAreadefine> readArea(std::string_view attributes) {
  TAreadefine area;
  std::string coords;
  // Later attributes of the same name replace earlier ones.
  for (TTagAttribute& a : ReadAttributes(std::string(attributes))) {
    std::string name = gbk::upper(a.Name);
    if (name == "HREF") area.Href = std::move(a.Value);
    else if (name == "SHAPE") area.Shape = shapeOf(a.Value);
    else if (name == "COORDS") coords = std::move(a.Value);
  }
  // A Default area needs no coordinates, so it is accepted even without COORDS.
  if (area.Shape == TAreadefine::Default) return area;
  if (coords.empty()) return std::nullopt;
  area.Coords = readCoords(area.Shape, coords);
  return area;
}

}  // namespace

bool TSingleMap::HitTest(int x, int y, std::string& link) const {
  link.clear();
  // A map with no areas or with zero width or height never hits.
  if (Areas.empty() || Width == 0 || Height == 0) return false;
  for (auto it = Areas.rbegin(); it != Areas.rend(); ++it) {
    const TAreadefine& area = *it;
    // Because the search runs backwards, a Default area ends it at once. It returns true only if
    // its link is non-empty, and areas added before it are not reached.
    if (area.Shape == TAreadefine::Default) {
      link = area.Href;
      return !link.empty();
    }
    if (area.Shape == TAreadefine::Rect && area.Coords.size() == 2) {
      const auto& a = area.Coords[0];
      const auto& b = area.Coords[1];
      // Bounds are inclusive and assume the first corner is the top-left. A matching rectangle
      // with an empty link lets the search go on.
      if (x >= a.X && x <= b.X && y >= a.Y && y <= b.Y) {
        link = area.Href;
        if (!link.empty()) return true;
      }
    }
  }
  return false;
}

void TMaps::DefineMap(std::string_view mapName, int command, std::string_view value) {
  TSingleMap* map = FindMap(mapName);
  switch (command) {
    case mapcommand::Create:
      // New maps are stored under the upper-cased name. A map left from another layout is replaced
      // by an empty one, dropping its areas. A map from the same layout keeps them.
      if (!map) {
        Maps_.push_back(std::make_unique<TSingleMap>(gbk::upper(mapName)));
        map = Maps_.back().get();
      } else if (map->Layout != layout_) {
        *map = TSingleMap(gbk::upper(mapName));
      }
      map->Layout = layout_;
      break;
    case mapcommand::Width:
    // Both width commands set the same width.
    case mapcommand::WidthToo:
      if (map) map->Width = markup::ReadLength(value);
      break;
    case mapcommand::Height:
      if (map) map->Height = markup::ReadLength(value);
      break;
    case mapcommand::AddArea:
      if (map) {
        std::optional<TAreadefine> area = readArea(value);
        // A shaped area without coordinates is dropped.
        if (!area) break;
        for (const TAreadefine& old : map->Areas)
          if (!area->Href.empty() && old.Href == area->Href) return;
        map->Areas.push_back(std::move(*area));
      }
      break;
    default: break;
  }
}

TSingleMap* TMaps::FindMap(std::string_view name) const {
  // The first map whose name matches, ignoring case, is returned.
  for (const auto& map : Maps_)
    if (gbk::equalsNoCase(map->Name, name)) return map.get();
  return nullptr;
}
