/*
 * Tests TMaps, which keeps image maps under upper-cased names and builds them from DefineMap
 * commands: 0 opens a map, 1 and 2 give its width and height, 4 adds an area read from attribute
 * text. HitTest answers only once both sizes are known, and the area defined latest that holds the
 * point and has a link gives the link. StartLayout marks where a page's own definition of a name
 * replaces the areas an earlier page left, while maps the page does not open stay.
 */
#include "markup/input/imagemaps.h"

#include <gtest/gtest.h>

#include <string>

#include "base/sysutils.h"

namespace {

// A map of a 100 x 100 picture with the given AREA attribute texts.
TMaps mapWith(std::initializer_list<const char*> areas) {
  TMaps maps;
  // Without both sizes HitTest never hits, so every map here gets 100 x 100 before its areas.
  maps.DefineMap("nav", 0, "");
  maps.DefineMap("nav", 1, "100");
  maps.DefineMap("nav", 2, "100");
  for (const char* area : areas) maps.DefineMap("nav", 4, area);
  return maps;
}

std::string hit(const TMaps& maps, int x, int y) {
  // Preset so the check below also proves that a miss empties the link rather than leaving it
  // untouched.
  std::string link = "stale";
  bool found = maps.FindMap("NAV")->HitTest(x, y, link);
  EXPECT_EQ(found, !link.empty());
  return link;
}

}  // namespace

TEST(ImageMaps, DefaultAreaDefinedLastAnswersEverywhere) {
  TMaps maps = mapWith({"HREF=\"in.htm\" SHAPE=RECT COORDS=\"10,10,20,20\"", "HREF=\"all.htm\" SHAPE=DEFAULT"});
  // Inside the rectangle, yet the DEFAULT area defined after it answers first.
  EXPECT_EQ(hit(maps, 15, 15), "all.htm");
  EXPECT_EQ(hit(maps, 90, 90), "all.htm");
}

TEST(ImageMaps, RectDefinedAfterDefaultWinsInside) {
  TMaps maps = mapWith({"HREF=all.htm", "SHAPE=rect COORDS=\"10,10,20,20\" HREF=in.htm ALT=\"x\""});
  // Rectangle edges count as inside: (10,10) and (20,20) hit, (21,20) and (9,15) fall to the first
  // area, which is DEFAULT because it gives no SHAPE.
  EXPECT_EQ(hit(maps, 10, 10), "in.htm");
  EXPECT_EQ(hit(maps, 20, 20), "in.htm");
  EXPECT_EQ(hit(maps, 21, 20), "all.htm");
  EXPECT_EQ(hit(maps, 9, 15), "all.htm");
}

TEST(ImageMaps, RectWithoutLinkLetsTheSearchGoOn) {
  TMaps maps = mapWith({"HREF=under.htm SHAPE=RECT COORDS=0,0,50,50", "SHAPE=RECT COORDS=0,0,30,30"});
  // The later rectangle without a link holds (5,5) but is passed over; outside both, the empty
  // link means no hit.
  EXPECT_EQ(hit(maps, 5, 5), "under.htm");
  EXPECT_EQ(hit(maps, 60, 60), "");
}

TEST(ImageMaps, MapWithoutReportedSizeNeverHits) {
  TMaps maps;
  maps.DefineMap("m", 0, "");
  maps.DefineMap("m", 4, "HREF=a SHAPE=DEFAULT");
  std::string link;
  EXPECT_FALSE(maps.FindMap("m")->HitTest(1, 1, link));
  maps.DefineMap("m", 3, "10");  // the same as command 1
  EXPECT_FALSE(maps.FindMap("m")->HitTest(1, 1, link));
  // Only with the height given as well does the DEFAULT area answer.
  maps.DefineMap("m", 2, "10");
  EXPECT_TRUE(maps.FindMap("m")->HitTest(1, 1, link));
  EXPECT_EQ(link, "a");
}

TEST(ImageMaps, ShapesAndCoordinatesAreReadAsWritten) {
  // Keyword case does not matter, and an unknown SHAPE such as oval becomes DEFAULT with no
  // coordinates kept.
  TMaps maps = mapWith({"HREF=r SHAPE=rect COORDS=\"1,2,3,4\"", "HREF=c SHAPE=CIRCLE COORDS=\"10,10,50%\"",
                        "HREF=k SHAPE=circle COORDS=5,6,7", "HREF=p SHAPE=POLY COORDS=\"0,0,9,0,9,9\"",
                        "HREF=o SHAPE=oval COORDS=1,2,3,4"});
  const auto& areas = maps.FindMap("nav")->Areas;
  ASSERT_EQ(areas.size(), 5u);
  // A circle's radius is stored as a second pair: written with % it comes out as (50, 100), plain
  // as (7, 0).
  struct Expected {
    std::uint8_t shape;
    std::vector<std::pair<int, int>> coords;
  } expected[] = {
      {TAreadefine::Rect, {{1, 2}, {3, 4}}},
      {TAreadefine::Circle, {{10, 10}, {50, 100}}},
      {TAreadefine::Circle, {{5, 6}, {7, 0}}},
      {TAreadefine::Poly, {{0, 0}, {9, 0}, {9, 9}}},
      {TAreadefine::Default, {}},
  };
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(areas[i].Shape, expected[i].shape) << i;
    std::vector<std::pair<int, int>> coords;
    for (const auto& p : areas[i].Coords) coords.emplace_back(p.X, p.Y);
    EXPECT_EQ(coords, expected[i].coords) << i;
  }
}

TEST(ImageMaps, CircleAndPolyNeverHit) {
  TMaps maps = mapWith({"HREF=c SHAPE=CIRCLE COORDS=\"50,50,50\"", "HREF=p SHAPE=POLY COORDS=\"0,0,99,0,99,99,0,99\""});
  // Even the circle's centre, also inside the square polygon, gives no link.
  EXPECT_EQ(hit(maps, 50, 50), "");
}

TEST(ImageMaps, EachLinkIsStoredOnceAndNewAreasGoBehind) {
  TMaps maps = mapWith({"HREF=a SHAPE=RECT COORDS=0,0,10,10", "HREF=a SHAPE=RECT COORDS=20,20,30,30"});
  // The second area repeats the link "a", so it is not kept.
  ASSERT_EQ(maps.FindMap("nav")->Areas.size(), 1u);
  // The map defined again in the same layout, with one new area.
  maps.DefineMap("Nav", 0, "");
  // Opening the map again in the same layout keeps its areas; this repeated link is not added,
  // while "b" goes behind and, as the latest, wins at (5,5).
  maps.DefineMap("Nav", 4, "HREF=a SHAPE=RECT COORDS=0,0,10,10");
  maps.DefineMap("NAV", 4, "HREF=b SHAPE=RECT COORDS=0,0,10,10");
  const auto& areas = maps.FindMap("nav")->Areas;
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[1].Href, "b");
  EXPECT_EQ(hit(maps, 5, 5), "b");
  // Areas without a link are never taken for duplicates.
  maps.DefineMap("nav", 4, "SHAPE=RECT COORDS=0,0,1,1");
  maps.DefineMap("nav", 4, "SHAPE=RECT COORDS=0,0,1,1");
  EXPECT_EQ(maps.FindMap("nav")->Areas.size(), 4u);
}

TEST(ImageMaps, NamesAreFoundWithoutRegardToCase) {
  TMaps maps;
  maps.DefineMap("Nav", 0, "");
  ASSERT_NE(maps.FindMap("NAV"), nullptr);
  EXPECT_EQ(maps.FindMap("nav")->Name, "NAV");
  EXPECT_EQ(maps.FindMap("other"), nullptr);
  // Area and size commands for an unknown name neither create the map nor throw, even when the
  // size text is no number.
  maps.DefineMap("other", 4, "HREF=x");  // no such map: ignored
  maps.DefineMap("other", 1, "not a number");
  EXPECT_EQ(maps.FindMap("other"), nullptr);
  // An unknown command adds nothing.
  maps.DefineMap("nav", 9, "HREF=x");
  EXPECT_TRUE(maps.FindMap("nav")->Areas.empty());
}

TEST(ImageMaps, BadNumbersThrowAndAddNothing) {
  TMaps maps = mapWith({});
  // A rectangle one number short, a coordinate that is no number, a polygon with an odd count and
  // a bad percentage radius each throw.
  for (const char* bad : {"HREF=a SHAPE=RECT COORDS=1,2,3", "HREF=a SHAPE=RECT COORDS=1,x,3,4",
                          "HREF=a SHAPE=POLY COORDS=1,2,3", "HREF=a SHAPE=CIRCLE COORDS=1,2,r%"}) {
    EXPECT_THROW(maps.DefineMap("nav", 4, bad), EConvertError) << bad;
  }
  EXPECT_TRUE(maps.FindMap("nav")->Areas.empty());
  // Width and height texts must be numbers; an empty one throws too.
  EXPECT_THROW(maps.DefineMap("nav", 1, "wide"), EConvertError);
  EXPECT_THROW(maps.DefineMap("nav", 2, ""), EConvertError);
  // A shaped area without coordinates is not added; a DEFAULT one needs none.
  maps.DefineMap("nav", 4, "HREF=a SHAPE=RECT");
  EXPECT_TRUE(maps.FindMap("nav")->Areas.empty());
  maps.DefineMap("nav", 4, "HREF=a");
  EXPECT_EQ(maps.FindMap("nav")->Areas.size(), 1u);
}

TEST(ImageMaps, APagesOwnMapReplacesTheOlderOneOfItsNameAndOthersStay) {
  TMaps maps;
  // An earlier page's maps: "board" as another book's page defined it, and
  // "nav", which a book defines once for its later pages.
  maps.DefineMap("board", 0, "");
  maps.DefineMap("board", 4, "HREF=words.htm SHAPE=RECT COORDS=83,83,101,101");
  maps.DefineMap("board", 4, "HREF=ko.txt SHAPE=RECT COORDS=83,102,101,120");
  maps.DefineMap("nav", 0, "");
  maps.DefineMap("nav", 4, "HREF=next.txt");
  // Each pass starts a layout, so opening "board" drops the areas defined before it; both passes
  // end with exactly the page's two areas.
  for (int layout = 0; layout < 2; ++layout) {
    // The page's own "board", laid out once and then again.
    maps.StartLayout();
    maps.DefineMap("Board", 0, "");
    maps.DefineMap("board", 4, "HREF=board.txt SHAPE=DEFAULT");
    maps.DefineMap("board", 4, "HREF=atari.txt SHAPE=RECT COORDS=83,83,101,101");
    maps.DefineMap("board", 1, "190");
    maps.DefineMap("board", 2, "190");
    const TSingleMap& board = *maps.FindMap("BOARD");
    ASSERT_EQ(board.Areas.size(), 2u) << layout;
    std::string link;
    EXPECT_TRUE(board.HitTest(90, 90, link));
    EXPECT_EQ(link, "atari.txt") << layout;
    // (90,110) lay in the other book's second rectangle; with that area gone the DEFAULT area
    // answers.
    EXPECT_TRUE(board.HitTest(90, 110, link));
    EXPECT_EQ(link, "board.txt") << "the other book's area is gone";
  }
  // "nav" was not opened in these layouts, so it keeps its one area.
  ASSERT_NE(maps.FindMap("NAV"), nullptr);
  EXPECT_EQ(maps.FindMap("NAV")->Areas.size(), 1u);
}
