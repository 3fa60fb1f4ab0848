// The frameset model: reading the frameset text, the sizes of rows,
// columns and frames, the order frames fill, nested sets and names.
#include <gtest/gtest.h>

#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "platform/fakes/fakedialogs.h"
#include "shell/frames.h"

namespace {

struct SizeCase {
  std::string spec;
  int count;
  int extent;
  std::vector<int> sizes;
};

class FramesTest : public ::testing::Test {
protected:
  std::unique_ptr<Tframes> Parsed(const std::string& text, int width = 700, int height = 301) {
    auto set = std::make_unique<Tframes>();
    set->Width = width;
    set->Height = height;
    set->Parse(text);
    set->Layout();
    return set;
  }
  // Frames made in all, nested sets' included.
  static int FrameCount(const Tframes& set) {
    int count = 0;
    for (const auto& group : set.Groups)
      for (const auto& frame : group->Frames) count += 1 + (frame->HasChild ? FrameCount(*frame->Child) : 0);
    return count;
  }
  static std::vector<std::string> FillOrder(Tframes& set) {
    std::vector<std::string> names;
    for (auto& group : set.Groups)
      for (auto& frame : group->Frames) names.push_back(frame->Name);
    return names;
  }
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
};

TEST_F(FramesTest, SizesGiveFixedItemsFirstAndShareTheRest) {
  const SizeCase cases[] = {
      {"100,*,2*", 3, 700, {100, 200, 400}},
      {"25%,*", 2, 301, {75, 226}},
      {" 100 , , 3* ,", 2, 400, {100, 300}},  // empty items dropped
      {"100", 3, 400, {100, 0, 0}},           // slots without an item get nothing
      {"*,*", 1, 90, {90}},                   // one slot takes the whole extent
      {"500,*", 2, 300, {500, -200}},         // the model keeps what the text asks
  };
  for (const SizeCase& c : cases) EXPECT_EQ(FrameSizes(c.spec, c.count, c.extent), c.sizes) << c.spec;
  EXPECT_THROW(FrameSizes("1x,*", 2, 100), EConvertError);
}

TEST_F(FramesTest, ColumnsAndRowsArePlacedOneAfterAnother) {
  auto cols = Parsed(R"(FRAMESET COLS="100,*,2*"><FRAME NAME=a><FRAME NAME=b><FRAME NAME=c>)");
  ASSERT_EQ(cols->Groups.size(), 1u);
  EXPECT_EQ(cols->ColsCount, 3);
  EXPECT_EQ(cols->Groups[0]->ColsSpec, "100,*,2*,");
  std::vector<std::pair<int, int>> placed;
  for (auto& frame : cols->Groups[0]->Frames) placed.emplace_back(frame->Left, frame->Width);
  EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{0, 100}, {100, 200}, {300, 400}}));
  EXPECT_EQ(cols->Groups[0]->Frames[2]->Height, 301);

  auto rows = Parsed("FRAMESET SCROLLING=x;ROWS=\"25%,*\";ROWS=\"1,2\"><FRAME NAME=top><FRAME NAME=rest>");
  EXPECT_EQ(rows->RowsSpec, "25%,*");
  auto& frames = rows->Groups[0]->Frames;
  EXPECT_EQ(std::make_pair(frames[0]->Top, frames[0]->Height), std::make_pair(0, 75));
  EXPECT_EQ(std::make_pair(frames[1]->Top, frames[1]->Height), std::make_pair(75, 226));
}

TEST_F(FramesTest, TheFirstOfColsAndRowsDecidesTheFillOrder) {
  const std::string body = "><frame name=tl><frame name=two><frame name=three><frame name=br><frame name=fifth>";
  auto colsFirst = Parsed("frameset cols=\"50%,*\" rows=\"50%,*\"" + body);
  EXPECT_EQ(FillOrder(*colsFirst), (std::vector<std::string>{"TL", "TWO", "THREE", "BR"}));
  // Columns first: groups are rows, so the second frame is the top right.
  EXPECT_EQ(colsFirst->Groups[0]->Frames[1]->Left, 350);
  EXPECT_EQ(colsFirst->Groups[0]->Frames[1]->Top, 0);
  auto rowsFirst = Parsed("frameset rows=\"50%,*\" cols=\"50%,*\"" + body);
  // Rows first: groups are columns, so the second frame is the bottom left.
  EXPECT_EQ(rowsFirst->Groups[0]->Frames[1]->Left, 0);
  EXPECT_EQ(rowsFirst->Groups[0]->Frames[1]->Top, 150);
  EXPECT_EQ(rowsFirst->FindFrame("fifth"), nullptr);
}

TEST_F(FramesTest, FrameTagsKeepTheirAttributes) {
  auto set = Parsed(
      R"(FRAMESET COLS="*"><FRAME name = "Main" src="FILE://a.txt" target=Menu FRAMEBORDER=1 NORESIZE SCROLLING=no x=y>)");
  Tframenode* frame = set->FindFrame("main");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Name, "MAIN");
  EXPECT_EQ(frame->Src, "FILE://a.txt");
  EXPECT_EQ(frame->Target, "MENU");
  EXPECT_EQ(frame->FrameBorder, 1);
  EXPECT_TRUE(frame->NoResize);
}

TEST_F(FramesTest, NestedSetsFillTheirSlotAndAreSearched) {
  auto set = Parsed(
      "FRAMESET COLS=\"200,*\"><NOFRAME>no frames here</noframe>"
      "<FRAMESET ROWS=\"*,*\"><FRAMESET COLS=\"*\"></FRAMESET><FRAME NAME=Up><FRAME NAME=Down></FrameSet>"
      "<FRAMESET COLS=\"*\"></FRAMESET><FRAME NAME=Right>");
  EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{"no frames here", std::string(Tframes::kFrameError),
                                                          std::string(Tframes::kFrameError)}));
  Tframenode* down = set->FindFrame("DOWN");
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->Group->Owner->ParentNode, set->Groups[0]->Frames[0].get());
  EXPECT_EQ(std::make_tuple(down->Left, down->Top, down->Width, down->Height), std::make_tuple(0, 150, 200, 150));
  EXPECT_EQ(set->FindFrame("right")->Left, 200);

  set->ReplaceSpec("200,*", "300,*");
  set->Layout();
  EXPECT_EQ(set->FindFrame("right")->Left, 300);
  EXPECT_EQ(set->FindFrame("down")->Width, 300);

  EXPECT_TRUE(Parsed("FRAMESET><FRAME NAME=a>")->Groups.empty());
}

TEST_F(FramesTest, CountsAndDepthAreBounded) {
  std::string many = "FRAMESET COLS=\"";
  for (int i = 0; i < 300; ++i) many += "1,";
  auto wide = Parsed(many + "\">");
  EXPECT_EQ(wide->Groups[0]->Frames.size(), static_cast<std::size_t>(Tframes::kMaxItems));

  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<FRAMESET COLS=\"*\">";
  deep += "<FRAME NAME=bottom>";
  for (int i = 0; i < 40; ++i) deep += "</FRAMESET>";
  auto nested = Parsed("FRAMESET COLS=\"*\">" + deep);
  int depth = 0;
  for (Tframes* set = nested.get(); set->Groups[0]->Frames[0]->HasChild; set = set->Groups[0]->Frames[0]->Child.get())
    ++depth;
  EXPECT_EQ(depth, limits::kFramesetNesting - 1);
  EXPECT_EQ(nested->FindFrame("bottom"), nullptr);

  // A whole frameset makes a bounded number of frames: 255 rows of 255
  // columns, or a row of sets that each ask for as many.
  std::string items;
  for (int i = 0; i < 255; ++i) items += "*,";
  auto grid = Parsed("FRAMESET COLS=\"" + items + "\" ROWS=\"" + items + "\"><FRAME NAME=first>");
  EXPECT_EQ(FrameCount(*grid), Tframes::kMaxItems);
  EXPECT_EQ(grid->FindFrame("first")->Width, 700 / 255) << "the rows that are made share the box";
  EXPECT_EQ(grid->Groups[0]->Height, 301);
  std::string row = "FRAMESET COLS=\"*,*,*\">";
  for (int i = 0; i < 3; ++i)
    row += "<FRAMESET COLS=\"" + items.substr(0, 400) + "\"><FRAME NAME=f" + std::to_string(i) + "></FRAMESET>";
  auto sets = Parsed(row);
  EXPECT_EQ(FrameCount(*sets), 3 + 200);
  EXPECT_NE(sets->FindFrame("f0"), nullptr);
  EXPECT_EQ(sets->FindFrame("f1"), nullptr) << "beyond the count a set makes no frames";
  // A set parsed again has its whole count again.
  sets->Parse(row);
  EXPECT_NE(sets->FindFrame("f0"), nullptr);
}

}  // namespace
