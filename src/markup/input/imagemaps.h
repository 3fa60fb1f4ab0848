#pragma once
// Client-side image maps: a MAP element names a map, its AREA elements add
// shapes with links, and a picture that uses the map turns a mouse position
// into a link. A viewer keeps its maps from page to page, so that a book
// may define a map once for its later pages; a page that defines a map
// itself replaces the older map of that name, and within one layout of a
// page a map defined again gains only the areas whose links are new.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TAreadefine {
public:
  enum : std::uint8_t { Default = 0, Rect = 1, Circle = 2, Poly = 3 };
  struct Point {
    int X = 0;
    int Y = 0;
  };

  std::string Href;
  std::uint8_t Shape = Default;
  // RECT: left-top and right-bottom corners. CIRCLE: the centre, then the
  // radius and 100 when it was written with "%" (else 0). POLY: one point
  // per pair of numbers. DEFAULT: none.
  std::vector<Point> Coords;
};

class TSingleMap {
public:
  explicit TSingleMap(std::string name) : Name(std::move(name)) {}

  // Whether the point (in the picture's own coordinates) hits an area, and
  // that area's link. Areas are tried from the last defined: a DEFAULT area
  // answers at once, a RECT (edges included) answers when its link is not
  // empty; CIRCLE and POLY areas never hit. A map whose picture size was
  // never reported gives no hit.
  bool HitTest(int x, int y, std::string& link) const;

  std::string Name;  // upper case
  // The layout of the page text that defined it (TMaps::StartLayout).
  std::uint64_t Layout = 0;
  int Width = 0;
  int Height = 0;
  std::vector<TAreadefine> Areas;
};

class TMaps {
public:
  // Commands (mapcommand): Create makes the map (named in upper case)
  // unless this layout made it already, replacing a map of that name that an
  // earlier layout left; Width and Height set its size to `value`; AddArea
  // adds an area read from `value`, an AREA tag's attribute text. Maps are
  // found without regard to case; commands for a missing map are ignored.
  // Numbers that do not read as integers throw EConvertError and add
  // nothing.
  void DefineMap(std::string_view mapName, int command, std::string_view value);
  TSingleMap* FindMap(std::string_view name) const;
  // A layout of a page's text from its start begins: what it defines
  // replaces what an earlier page or layout defined under the same names.
  void StartLayout() { ++layout_; }
  // Every map, in the order they were made.
  const std::vector<std::unique_ptr<TSingleMap>>& All() const { return Maps_; }
  void Clear() { Maps_.clear(); }

private:
  std::vector<std::unique_ptr<TSingleMap>> Maps_;
  std::uint64_t layout_ = 0;
};
