// Vector shapes on a page view with the real page objects: the start book's
// shape page animates under the clock, shows its hover picture and obeys
// its links' scripts; script file names stay inside the data folder; the
// shape's requests reach the view's host and its answers come back.
#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/streams.h"
#include "package/packagewriter.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/shapes/shapeobject.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/form.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "support/docviewer_access.h"
#include "support/temp_folder.h"

namespace {

const std::filesystem::path kBook = GOREADER_START_BOOK;

bool Dark(TColor c) {
  const unsigned v = static_cast<unsigned>(c);
  return (v & 0xFF) < 0x60 && ((v >> 8) & 0xFF) < 0x60 && ((v >> 16) & 0xFF) < 0x60;
}

class ShapePage : public ::testing::Test {
protected:
  ShapePage() {
    form.SetBounds(0, 0, 700, 560);
    form.Show();
    viewer.SetParent(&form);
    viewer.SetBounds(0, 0, 700, 560);
    viewer.OnSendMessage = [this](std::string& msg) {
      host.push_back(msg);
      if (!answer.empty()) msg = answer;
    };
  }

  // The start book's shape page as the start page of a book, with a green
  // board picture.
  void OpenShapePage() {
    TBitmap board(64, 64);
    board.Canvas().Brush().Color = clLime;
    board.Canvas().FillRect({0, 0, 64, 64});
    TMemoryStream picture;
    board.SaveToStream(picture);
    {
      TFileStream out(install.path() / "data" / "s.zvk", FileMode::Create);
      TPackageWriter writer(out);
      for (const auto& entry : std::filesystem::directory_iterator(kBook))
        writer.AddMember(entry.path().filename().string(), ReadFileBytes(entry.path()));
      writer.AddMember("index.txt", ReadFileBytes(kBook / "shape.txt"));
      writer.AddMember("board.bmp", picture.Bytes());
      writer.Finish(3, {});
    }
    viewer.OpenBookFile(paths::AppDir() + "data\\s.zvk");
  }

  ShapeObject& PageShape(int index = 0) {
    auto* shape = dynamic_cast<ShapeObject*>(viewer.Page().Objects().Items(index).Shape());
    if (!shape) throw std::runtime_error("no real shape");
    return *shape;
  }

  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> useMakers{makers};
  TForm form;
  DocViewerAccess viewer;
  std::vector<std::string> host;
  std::string answer;
};

}  // namespace

TEST_F(ShapePage, TheStartBooksStoneWalksItsPathShowsItsPictureAndObeysItsLinks) {
  OpenShapePage();
  ASSERT_EQ(viewer.Page().Objects().Count(), 1);
  ASSERT_EQ(viewer.Page().Objects().Items(0).Name, "stoneshow");
  TVGShap& shape = PageShape().Shape();
  ASSERT_EQ(shape.Items().Count(), 3);
  TSingleDrawItem& stone = *shape.Items().Find("stone");
  ASSERT_EQ(stone.Frames.size(), 9u);
  EXPECT_TRUE(stone.Playing && stone.Looping);

  // The stone's steps along its path, one every 300 ms.
  const std::pair<int, int> path[] = {{70, 145}, {100, 145}, {130, 115}, {160, 115},
                                      {190, 85}, {220, 55},  {250, 55},  {250, 25}};
  const int left = viewer.Page().Objects().Items(0).X, top = viewer.Page().Objects().Items(0).Y;
  auto stoneAt = [&](int step) {
    auto [x, y] = path[step];
    auto shot = std::make_unique<TBitmap>(700, 560);
    viewer.PaintTo(shot->Canvas(), 0, 0);
    return Dark(shape.Bitmap().Pixel(x, y)) && Dark(shot->Pixel(left + x, top + y - viewer.ScrollY()));
  };
  EXPECT_TRUE(stoneAt(0));
  EXPECT_FALSE(stoneAt(1));
  for (int step = 1; step < 8; ++step) {
    clock.Advance(300);
    EXPECT_EQ(stone.CurrentFrame, step);
    EXPECT_TRUE(stoneAt(step)) << step;
    EXPECT_FALSE(stoneAt(step - 1)) << step;
  }
  // The last step rests, then the walk starts again.
  clock.Advance(300);
  EXPECT_TRUE(stoneAt(0));
  clock.Advance(20);
  EXPECT_EQ(stone.CurrentFrame, 0);

  // The links run the page's scripts, which drive the stone.
  std::string link = "RUN://StonePause";
  viewer.HandleLink(link);
  clock.Advance(1000);
  EXPECT_EQ(stone.CurrentFrame, 0);
  EXPECT_FALSE(stone.Playing);
  link = "RUN://StonePlay";
  viewer.HandleLink(link);
  clock.Advance(600);
  EXPECT_TRUE(stone.Playing);
  EXPECT_GT(stone.CurrentFrame, 0);
  link = "RUN://StoneRewind";
  viewer.HandleLink(link);
  clock.Advance(50);
  EXPECT_EQ(stone.CurrentFrame, 0);

  // The pointer over the small square shows the board picture in it.
  const int px = 300 + 32, py = 100 + 32;
  EXPECT_NE(shape.Bitmap().Pixel(px, py), clLime);
  viewer.PageMouseMove({}, left + px, top + py - viewer.ScrollY());
  EXPECT_EQ(shape.Bitmap().Pixel(px, py), clLime);
  viewer.PageMouseMove({}, left + 5, top + 5 - viewer.ScrollY());
  EXPECT_NE(shape.Bitmap().Pixel(px, py), clLime);
  EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
}

TEST_F(ShapePage, ScriptFileNamesCountFromTheDataFolderAndStayInside) {
  install.write("data/shapes/a.vg", "<NEWITEM IDNAME=dot WIDTH=10 HEIGHT=10>\n0 #FF0000\n</NEWITEM>\n");
  install.write("data/shapes/b.vg", "0 #00FF00\n");
  install.write("outside.vg", "<NEWITEM IDNAME=out>\n0 #0000FF\n</NEWITEM>\n");
  viewer.StartLoad(
      ":<SCRIPT>procedure Load; begin S.LOADFROMFILE(\"shapes\\a.vg\"); end;</SCRIPT>"
      "<SCRIPT>procedure Body; begin S.LOADFROMFILE(\"!dot shapes\\b.vg\"); end;</SCRIPT>"
      "<SELFSVG NAME=s WIDTH=40 HEIGHT=30></SELFSVG>");
  ASSERT_EQ(viewer.Page().Objects().Count(), 1);
  ShapeObject& object = PageShape();
  const TVGShap& shape = object.Shape();
  viewer.RunScriptCall("Load");
  ASSERT_EQ(shape.Items().Count(), 1);
  viewer.RunScriptCall("Body");
  EXPECT_EQ(shape.Items().Find("dot")->MainProgram, "0 #00FF00");

  ScriptShape& script = object;
  for (const char* refused : {"..\\outside.vg", "../outside.vg", "shapes\\..\\..\\outside.vg", "missing.vg"}) {
    script.LoadFromFile(refused);
    EXPECT_NE(shape.Items().Find("dot"), nullptr) << refused;
    script.ReplaceItemProgramFromFile("dot", refused);
    EXPECT_EQ(shape.Items().Find("dot")->MainProgram, "0 #00FF00") << refused;
  }
  script.LoadFromFile((install.path() / "outside.vg").string());
  EXPECT_NE(shape.Items().Find("dot"), nullptr);
}

TEST_F(ShapePage, AShapesRequestsReachTheViewsHostAndItsAnswerMovesTheItem) {
  viewer.StartLoad(":<SELFSVG NAME=s WIDTH=60 HEIGHT=60></SELFSVG>");
  ASSERT_EQ(viewer.Page().Objects().Count(), 1);
  ScriptShape& shape = PageShape();
  shape.LoadFromText(
      "<NEWITEM IDNAME=b X=10 Y=20 WIDTH=30 HEIGHT=40 ANIMATIONMODE=1 ANIMATIOND=20>|0 #FFFFFF|</NEWITEM>");
  answer = "b 5 6 30 40";
  host.clear();
  clock.Advance(10);
  ASSERT_EQ(host, (std::vector<std::string>{"CHANGE NONAME b 1 10 20 30 40"}));
  const TSingleDrawItem& item = *PageShape().Shape().Items().Find("b");
  EXPECT_EQ(item.X, 5);
  EXPECT_EQ(item.Y, 6);
}

// A shape that has nothing to draw, because its page gives it no drawing,
// names a member the book does not hold or hides every item it has, leaves
// the page under it as it is.
TEST_F(ShapePage, AShapeWithNothingToDrawLeavesThePageUnderIt) {
  const struct {
    const char* what;
    const char* page;
    const char* drawing;
  } cases[] = {
      {"empty", ":<SELFSVG NAME=s WIDTH=120 HEIGHT=40></SELFSVG>", ""},
      {"missing member", ":<SELFSVG NAME=s WIDTH=120 HEIGHT=40 SRC=\"nothere.vg\"></SELFSVG>", ""},
      {"every item hidden", ":<SELFSVG NAME=s WIDTH=120 HEIGHT=40></SELFSVG>",
       "<NEWITEM IDNAME=a VISIBLE=NO WIDTH=30 HEIGHT=30>|0 #FF0000|</NEWITEM>|"
       "<NEWITEM IDNAME=b VISIBLE=NO WIDTH=30 HEIGHT=30>|0 #0000FF|</NEWITEM>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    viewer.StartLoad(c.page);
    if (*c.drawing) {
      ScriptShape& shape = PageShape();
      shape.LoadFromText(c.drawing);
      ASSERT_EQ(PageShape().Shape().Items().Count(), 2);
    }
    auto shot = std::make_unique<TBitmap>(700, 560);
    shot->Canvas().Brush().Color = clLime;
    shot->Canvas().FillRect({0, 0, 700, 560});
    viewer.PaintTo(shot->Canvas(), 0, 0);
    int dark = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 200; ++x) dark += Dark(shot->Pixel(x, y));
    EXPECT_EQ(dark, 0);
  }
}

// Where no item of a shape draws, the page under the shape shows: in the
// view's paint, after the page scrolled, and when the shape draws itself
// again between the view's paints (an item moved away leaves the page, not
// its old picture, behind).
TEST_F(ShapePage, WhereNoItemDrawsThePageUnderTheShapeShows) {
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "line<BR>";
  viewer.StartLoad(":text<BR><SELFSVG NAME=s WIDTH=120 HEIGHT=40></SELFSVG><BR>" + lines);
  ASSERT_EQ(viewer.Page().Objects().Count(), 1);
  ScriptShape& shape = PageShape();
  shape.LoadFromText(
      "<NEWITEM IDNAME=a WIDTH=20 HEIGHT=20 SELFWIDTH=20 SELFHEIGHT=20>|2 #FF0000|207 0 0 20 20|</NEWITEM>");
  const int left = viewer.Page().Objects().Items(0).X, top = viewer.Page().Objects().Items(0).Y;
  auto shot = std::make_unique<TBitmap>(700, 560);
  // The view's face as it is now, without a paint of its own.
  auto face = [&](int x, int y) {
    shot->Canvas().CopyRect({0, 0, 700, 560}, viewer.Canvas(), {0, 0, 700, 560});
    return shot->Pixel(left + x, top + y - viewer.ScrollY());
  };
  const TColor page = clWhite;
  ASSERT_GE(top, 12);
  for (int scroll : {0, 12}) {
    SCOPED_TRACE(scroll);
    if (scroll) viewer.SetScrollY(scroll);
    viewer.Repaint();
    EXPECT_EQ(face(10, 10), clRed);
    EXPECT_EQ(face(60, 30), page);
  }
  shape.SetItemParams("a", 60, -1, -1, -1, -1, -1, -1, -1.0);
  EXPECT_EQ(face(70, 10), clRed);
  EXPECT_EQ(face(10, 10), page);
  EXPECT_EQ(face(100, 30), page);
}
