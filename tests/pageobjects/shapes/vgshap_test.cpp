// The vector shape's text, items, bodies, frame lists, showing and hiding,
// geometry and painting.
#include "pageobjects/shapes/vgshap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/service.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "platform/drawbudget.h"
#include "platform/fakes/recordingvectorengine.h"
#include "script/values/textbudget.h"
#include "shapehost.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

// An item that fills the whole shape picture with `colour` ("#RRGGBB").
std::string Filler(const std::string& name, const std::string& colour) {
  return "<NEWITEM IDNAME=" + name + ">\n0 " + colour + "\n</NEWITEM>\n";
}

TEST(VGShap, OpeningLinesSetTheItemsAttributes) {
  ShapeHost host;
  host.Load(
      "<NEWITEM XPOS=10 IDNAME=\"a b\" VISIBLE=yes Y = 7 width=30 HEIGHT=40 SELFWIDTH=2.5 SELFHEIGHT=4 CANDRAG=1 "
      "ANIMATIONMODE=258 ANIMATIOND=100 ONCLICK=go MOUSEFOLLOWY=Yes MOUSEFOLLOWRATIO=0.5 other=1>\n"
      "2 #0000FF\n</NEWITEM>\n"
      "<newitem IDNAME=b VISIBLE=no CANDRAG=YES>\n2 #0000FF\n</newitem>");
  ASSERT_EQ(host.shape.Items().Count(), 2);
  TSingleDrawItem& a = host.shape.Items()[0];
  // A word that only begins with a key is that key; quotes stay.
  EXPECT_EQ(a.X, 10);
  EXPECT_EQ(a.IDNAME, "\"a b\"");
  EXPECT_TRUE(a.Visible());
  EXPECT_EQ(a.Y, 7);
  EXPECT_EQ(a.WIDTH, 30);
  EXPECT_EQ(a.HEIGHT, 40);
  EXPECT_DOUBLE_EQ(a.SELFWIDTH, 2.5);
  EXPECT_DOUBLE_EQ(a.SELFHEIGHT, 4);
  EXPECT_FALSE(a.CANDRAG);
  EXPECT_EQ(a.ANIMATIONMODE, 2);
  EXPECT_EQ(a.ANIMATIOND, 100);
  EXPECT_EQ(a.ONCLICK, "go");
  EXPECT_TRUE(a.MOUSEFOLLOWY);
  EXPECT_FALSE(a.MOUSEFOLLOWX);
  EXPECT_DOUBLE_EQ(a.MOUSEFOLLOWRATIO, 0.5);
  TSingleDrawItem& b = host.shape.Items()[1];
  EXPECT_FALSE(b.Visible());
  EXPECT_TRUE(b.CANDRAG);
  EXPECT_DOUBLE_EQ(b.MOUSEFOLLOWRATIO, 1.0);
}

TEST(VGShap, ItemsNeedABodyAndAClosingLine) {
  ShapeHost host;
  host.Load(
      "</NEWITEM>\n"                          // no item open: ignored
      "2 #FF0000\n"                           // outside an item: ignored
      "<NEWITEM IDNAME=empty>\n</NEWITEM>\n"  // no body: dropped
      "<NEWITEM IDNAME=first>\n2 #FF0000\n"   // dropped by the next opening line
      "<NEWITEM IDNAME=second>\n// note\n2 #00FF00\n</NEWITEM>\n"
      "<NEWITEM IDNAME=open>\n2 #0000FF\n");  // never closed: dropped
  ASSERT_EQ(host.shape.Items().Count(), 1);
  EXPECT_EQ(host.shape.Items()[0].IDNAME, "second");
  EXPECT_EQ(host.shape.Items()[0].MainProgram, "2 #00FF00");
}

TEST(VGShap, EmptyTextKeepsTheItemsAnyOtherTextReplacesThem) {
  ShapeHost host;
  host.shape.LoadFromText("<NEWITEM IDNAME=&quot;q&quot;>|2 #FF0000|</NEWITEM>");
  ASSERT_EQ(host.shape.Items().Count(), 1);
  EXPECT_EQ(host.shape.Items()[0].IDNAME, "\"q\"");
  host.shape.LoadFromText("");
  EXPECT_EQ(host.shape.Items().Count(), 1);
  TMemoryStream none;
  host.shape.LoadFromStream(none);
  EXPECT_EQ(host.shape.Items().Count(), 1);
  host.shape.LoadFromText("// no items");
  EXPECT_EQ(host.shape.Items().Count(), 0);
}

// The items' programs come out of the scripts' text budget: a drawing whose
// programs would pass it is drawn empty and its load is a script error; a
// second shape gets only what is left, and a small drawing gives back.
TEST(VGShap, ProgramsHoldTheirBytesInTheTextBudget) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    ShapeHost first, second;
    std::string program;
    for (int i = 0; i < 20000; ++i) program += "2 #FF0000|";
    const std::string text = "<NEWITEM IDNAME=a>|" + program + "</NEWITEM>";
    first.shape.LoadFromText(text);
    EXPECT_EQ(first.shape.Items().Count(), 1);
    EXPECT_GT(budget.Held(), static_cast<std::int64_t>(program.size()));
    EXPECT_THROW(second.shape.LoadFromText(text + text + text), EConvertError);
    EXPECT_EQ(second.shape.Items().Count(), 0);
    EXPECT_LE(budget.Held(), budget.Limit());
    first.Load(Filler("b", "#00FF00"));
    second.shape.LoadFromText(text);
    EXPECT_EQ(second.shape.Items().Count(), 1);
  }
  EXPECT_EQ(budget.Held(), 0);
}

// What an item keeps of its program read for drawing counts with the text:
// a line of many short numbers holds far more than its text.
TEST(VGShap, TheReadProgramHoldsItsBytesInTheTextBudget) {
  TextBudget budget(1 << 24);
  ScopedService<TextBudget> installed(budget);
  ShapeHost host;
  std::string line = "210";
  for (int i = 0; i < 10000; ++i) line += " 1";
  host.shape.LoadFromText("<NEWITEM IDNAME=a>|" + line + "|</NEWITEM>");
  ASSERT_EQ(host.shape.Items().Count(), 1);
  EXPECT_GE(budget.Held(), static_cast<std::int64_t>(10000 * sizeof(PreparedDrawProgram::Word) + line.size()));
}

TEST(VGShap, BodiesKeepTheirSectionsAndBarsEndLines) {
  ShapeHost host;
  host.members["frames"] = "<LOOP>\n0 f0\n";
  host.members["f0"] = "2 #FF0000";
  host.Load(
      "<NEWITEM IDNAME=a>\n<mousein>\n2 #00FF00|207 0 0 5 5\n</MOUSEIN>\n<ANI>\nframes\n</ANI>\n"
      "2 #0000FF|207 0 0 9 9\n900 hover.wav\n</NEWITEM>");
  TSingleDrawItem& a = host.Item("a");
  EXPECT_EQ(a.MainProgram, "2 #0000FF\r\n207 0 0 9 9\r\n900 hover.wav");
  EXPECT_EQ(a.MouseInProgram, "2 #00FF00\r\n207 0 0 5 5");
  ASSERT_EQ(a.Frames.size(), 1u);
  EXPECT_EQ(a.Frames[0].Program, "2 #FF0000\r\n");
  EXPECT_TRUE(a.Looping);
  EXPECT_FALSE(a.Playing);
  // The first pass named the hover sound.
  EXPECT_EQ(a.MouseInSound, "hover.wav");
}

TEST(VGShap, AValueThatIsNoNumberEndsTheLoadKeepingWhatWasRead) {
  ShapeHost host;
  EXPECT_THROW(
      host.Load(Filler("a", "#FF0000") + "<NEWITEM IDNAME=b X=ten>\n2 #FF0000\n</NEWITEM>\n" + Filler("c", "#FF0000")),
      EConvertError);
  ASSERT_EQ(host.shape.Items().Count(), 1);
  EXPECT_EQ(host.shape.Items()[0].IDNAME, "a");
  EXPECT_FALSE(host.shape.TimerOn());

  // A first pass that meets a bad number keeps its item out as well.
  EXPECT_THROW(host.Load(Filler("a", "#FF0000") + Filler("b", "#ZZ0000")), EConvertError);
  EXPECT_EQ(host.shape.Items().Count(), 1);
}

TEST(VGShap, RepaintCopiesTheRenderedPictureToItsPlace) {
  // Left 10, top 20, scroll 5.
  ShapeHost host;
  host.scroll = 5;
  host.shape.SetWidth(10);
  host.shape.SetHeight(10);
  host.shape.SetLeft(10);
  host.shape.SetTop(20);
  host.Load(Filler("a", "#0000FF"));
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  const TBitmap& b = host.canvasBitmap;
  EXPECT_EQ(b.Pixel(10, 15), clBlue);
  EXPECT_EQ(b.Pixel(19, 24), clBlue);
  EXPECT_EQ(b.Pixel(9, 15), clWhite);
  EXPECT_EQ(b.Pixel(20, 25), clWhite);
  EXPECT_EQ(host.shape.Bitmap().ScanLine(0)[3], 255);
}

TEST(VGShap, PaintToCopiesOnlyWhenThePictureMeetsTheBand) {
  struct Case {
    int x, w, bandTop, bandHeight;
    bool drawn;
  };
  // The shape covers x 50..60 and, scrolled by 30, y 70..80.
  const Case cases[] = {
      {0, 200, 0, 200, true},  {61, 100, 0, 200, false}, {0, 50, 0, 200, true},  {0, 49, 0, 200, false},
      {0, 200, 81, 50, false}, {0, 200, 80, 50, true},   {0, 200, 0, 69, false}, {0, 200, 0, 70, true},
  };
  for (const Case& c : cases) {
    ShapeHost host;
    host.shape.SetWidth(10);
    host.shape.SetHeight(10);
    host.shape.SetLeft(50);
    host.shape.SetTop(100);
    host.Load(Filler("a", "#0000FF"));
    TBitmap target(200, 200, pf32bit);
    host.shape.PaintTo(c.x, c.w, c.bandTop, c.bandHeight, 30, target.Canvas());
    EXPECT_EQ(target.Pixel(55, 75) == clBlue, c.drawn) << c.x << " " << c.w << " " << c.bandTop;
    if (c.drawn) {
      // The shape's own picture is left with alpha 0, the host gets RGB.
      EXPECT_EQ(host.shape.Bitmap().ScanLine(0)[3], 0);
      EXPECT_EQ(target.ScanLine(75)[55 * 4 + 3], 255);
    }
  }
}

// Each item counts what it draws, clipped to the picture, not the whole
// picture: an 800 x 600 drawing of 1,000 small squares that cover it once
// shows every square within one paint, whether an item fits its program
// into a box or draws at the picture's own places; a square drawn half
// beyond the picture counts only its visible half.
TEST(VGShap, ManySmallItemsDrawInFullAndCountWhatTheyCover) {
  constexpr int kColumns = 40, kRows = 25, kSide = 20, kHigh = 24;
  ShapeHost host;
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  for (const bool boxed : {true, false}) {
    SCOPED_TRACE(boxed);
    std::string text;
    for (int i = 0; i < kColumns * kRows; ++i) {
      const int x = i % kColumns * kSide, y = i / kColumns * kHigh;
      char colour[8];
      std::snprintf(colour, sizeof colour, "%02X%02X%02X", i % 256, i / 256, boxed ? 7 : 9);
      const std::string place = boxed ? " X=" + IntToStr(x) + " Y=" + IntToStr(y) + " WIDTH=" + IntToStr(kSide) +
                                            " HEIGHT=" + IntToStr(kHigh) + " SELFWIDTH=" + IntToStr(kSide) +
                                            " SELFHEIGHT=" + IntToStr(kHigh)
                                      : "";
      const int left = boxed ? 0 : x, top = boxed ? 0 : y;
      text += "<NEWITEM IDNAME=s" + IntToStr(i) + place + ">\n2 #" + colour + "\n1 #" + colour + "\n207 " +
              IntToStr(left) + " " + IntToStr(top) + " " + IntToStr(left + kSide) + " " + IntToStr(top + kHigh) +
              "\n</NEWITEM>\n";
    }
    host.shape.SetWidth(kColumns * kSide);
    host.shape.SetHeight(kRows * kHigh);
    host.Load(text);
    for (int i = 0; i < kColumns * kRows; ++i) {
      const int x = i % kColumns * kSide + kSide / 2, y = i / kColumns * kHigh + kHigh / 2;
      ASSERT_EQ(host.shape.Bitmap().Pixel(x, y), RGB(i % 256, i / 256, boxed ? 7 : 9)) << i;
    }
    // Each square with the reach of its outline: a few times the drawing.
    ThreadWorkCount() = {};
    host.shape.RenderItems();
    EXPECT_LT(ThreadWorkCount().PixelsDrawn, std::uint64_t{3} * kColumns * kSide * kRows * kHigh);
  }

  host.shape.SetWidth(100);
  host.shape.SetHeight(100);
  host.Load("<NEWITEM IDNAME=edge>\n2 #0000FF\n1 #0000FF\n207 -50 0 50 100\n</NEWITEM>\n");
  ThreadWorkCount() = {};
  host.shape.RenderItems();
  EXPECT_EQ(host.shape.Bitmap().Pixel(25, 50), clBlue);
  EXPECT_GE(ThreadWorkCount().PixelsDrawn, 50u * 100);
  EXPECT_LT(ThreadWorkCount().PixelsDrawn, 60u * 100);
}

// A paint draws no more pixels than its budget: each shape counts the two
// passes that show its picture, the three that note what the page shows
// under it, the one that draws that under its item and its item's pass, and
// the one that finds no room stays empty; a shape larger than any paint
// never draws and holds no pixels.
TEST(VGShap, APaintDrawsWithinItsBudgetAndATooLargeShapeDrawsNothing) {
  DrawBudget budget(2 * ((2 + 3 + 1 + 1) * 10 * 10));
  ScopedService<DrawBudget> installed(budget);
  ShapeHost host;
  std::vector<std::unique_ptr<TVGShap>> shapes;
  TBitmap target(200, 200);
  target.Canvas().Brush().Color = clWhite;
  target.Canvas().FillRect({0, 0, 200, 200});
  for (int i = 0; i < 3; ++i) {
    TVGShap& shape = *shapes.emplace_back(std::make_unique<TVGShap>());
    shape.SetWidth(10);
    shape.SetHeight(10);
    shape.SetLeft(20 * i);
    TMemoryStream text(Filler("a", "#0000FF"));
    shape.LoadFromStream(text);
  }
  ThreadWorkCount() = {};
  {
    DrawBudget::Paint paint;
    for (const auto& shape : shapes) shape->PaintTo(0, 200, 0, 200, 0, target.Canvas());
  }
  EXPECT_EQ(target.Pixel(5, 5), clBlue);
  EXPECT_EQ(target.Pixel(25, 5), clBlue);
  EXPECT_EQ(target.Pixel(45, 5), clWhite);
  EXPECT_EQ(ThreadWorkCount().PixelsDrawn, static_cast<std::uint64_t>(budget.Limit()));
  // The next paint has the whole budget again.
  shapes[2]->PaintTo(0, 200, 0, 200, 0, target.Canvas());
  EXPECT_EQ(target.Pixel(45, 5), clBlue);

  host.shape.SetWidth(budget.Limit());
  host.shape.SetHeight(2);
  host.Load(Filler("a", "#0000FF"));
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  host.shape.Refresh();
  EXPECT_TRUE(host.shape.Bitmap().Empty());
  EXPECT_EQ(host.canvasBitmap.Pixel(5, 1), clWhite);
}

TEST(VGShap, ItemsDrawInListOrderAndOnlyWhenVisible) {
  ShapeHost host;
  host.shape.SetWidth(20);
  host.shape.SetHeight(10);
  host.Load(
      "<NEWITEM IDNAME=back>\n0 #FFFFFF\n2 #0000FF\n302\n207 0 0 20 10\n</NEWITEM>\n"
      "<NEWITEM IDNAME=front>\n2 #FF0000\n302\n207 0 0 10 10\n</NEWITEM>");
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  EXPECT_EQ(host.canvasBitmap.Pixel(5, 5), clRed);
  EXPECT_EQ(host.canvasBitmap.Pixel(15, 5), clBlue);
  host.shape.HideItems("front");
  EXPECT_EQ(host.canvasBitmap.Pixel(5, 5), clBlue);
  host.shape.ShowItems("FRONT");
  EXPECT_EQ(host.canvasBitmap.Pixel(5, 5), clRed);
}

TEST(VGShap, ShowAndHideListsRepaintOnlyWhenAnItemWasFound) {
  ShapeHost host;
  host.Load(Filler("a", "#FF0000") + Filler("b", "#00FF00"));
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  int before = host.paints;
  host.shape.HideItems("[x][y]");
  host.shape.HideItems("nobody");
  host.shape.HideItems("  ");
  EXPECT_EQ(host.paints, before);
  host.shape.HideItems(" [x][b]");
  EXPECT_FALSE(host.Item("b").Visible());
  EXPECT_TRUE(host.Item("a").Visible());
  EXPECT_GT(host.paints, before);
}

TEST(VGShap, ReplaceItemProgramPairsNamesWithBodies) {
  ShapeHost host;
  host.Load(Filler("a", "#FF0000") + Filler("b", "#00FF00"));
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());

  int before = host.paints;
  // Two names, one body: a gets it and the shape stops, unpainted.
  host.shape.ReplaceItemProgram("[a][b]", "[0 #0000FF|207 0 0 1 1]");
  EXPECT_EQ(host.Item("a").MainProgram, "0 #0000FF\r\n207 0 0 1 1");
  EXPECT_EQ(host.Item("b").MainProgram, "0 #00FF00");
  EXPECT_EQ(host.paints, before);

  host.shape.ReplaceItemProgram("[b][a]", "[0 #000080][201 0 0 &quot;x y&quot;]");
  EXPECT_EQ(host.Item("b").MainProgram, "0 #000080");
  EXPECT_EQ(host.Item("a").MainProgram, "201 0 0 \"x y\"");
  EXPECT_GT(host.paints, before);

  host.shape.ReplaceItemProgram("B", "0 #FFFFFF|// grey");
  EXPECT_EQ(host.Item("b").MainProgram, "0 #FFFFFF");
  host.shape.ReplaceItemProgram("nobody", "0 #FFFFFF");
  host.shape.ReplaceItemProgram("a", "");
  EXPECT_EQ(host.Item("a").MainProgram, "201 0 0 \"x y\"");

  // From a stream: a line holding "|" is two program lines.
  TMemoryStream stream("2 #FF0000|207 0 0 1 1\r\n202 0 0 1 1");
  host.shape.ReplaceItemProgramFromStream("a", stream);
  EXPECT_EQ(host.Item("a").MainProgram, "2 #FF0000\r\n207 0 0 1 1\r\n202 0 0 1 1");
}

TEST(VGShap, LongProgramsAndLongLinesAreCutInOnePass) {
  constexpr int kLines = 20000;
  std::string lines, words;
  for (int i = 0; i < kLines; ++i) {
    lines += "2 #0000FF\n";
    words += " OTHER" + std::to_string(i) + "=1";
  }
  const std::string item = "<NEWITEM IDNAME=a" + words + " X=5>\n" + lines + "</NEWITEM>\n";
  ShapeHost host;
  ThreadWorkCount() = {};
  host.Load(item);
  const WorkCount stream = ThreadWorkCount();
  ThreadWorkCount() = {};
  std::string barred = item;
  std::replace(barred.begin(), barred.end(), '\n', '|');
  host.shape.LoadFromText(barred);
  const WorkCount bars = ThreadWorkCount();
  for (const WorkCount& work : {stream, bars}) {
    EXPECT_LT(work.BytesMoved + work.BytesSearched, 8 * item.size());
    ASSERT_EQ(host.shape.Items().Count(), 1);
    EXPECT_EQ(host.Item("a").X, 5);
    TStringList program;
    program.SetText(host.Item("a").MainProgram);
    EXPECT_EQ(program.Count(), kLines);
  }
}

TEST(VGShap, FilesAreReadOnlyBelowDataOrSystem) {
  TempFolder folder;
  paths::ScopedExeDir exe(folder.path());
  folder.write("data/shape.txt", Filler("a", "#FF0000"));
  folder.write("data/body.txt", "0 #00FF00");
  folder.write("outside.txt", Filler("z", "#FF0000"));
  ShapeHost host;
  host.shape.LoadFromFile("data\\shape.txt");
  ASSERT_EQ(host.shape.Items().Count(), 1);
  for (const char* refused : {"outside.txt", "data\\..\\outside.txt", "data\\missing.txt"}) {
    host.shape.LoadFromFile(refused);
    EXPECT_EQ(host.shape.Items()[0].IDNAME, "a") << refused;
  }
  host.shape.LoadFromFile((folder.path() / "outside.txt").string());
  EXPECT_EQ(host.shape.Items()[0].IDNAME, "a");

  host.shape.ReplaceItemProgramFromFile("a", "DATA/body.txt", 0);
  EXPECT_EQ(host.Item("a").MainProgram, "0 #00FF00");
  host.shape.ReplaceItemProgramFromFile("a", "outside.txt", 0);
  EXPECT_EQ(host.Item("a").MainProgram, "0 #00FF00");
}

TEST(VGShap, ANewWidthDrawsTheItemsAgainOnANewPicture) {
  ShapeHost host;
  host.Load("<NEWITEM IDNAME=a>\n2 #0000FF\n302\n207 0 0 10 10\n</NEWITEM>");
  host.shape.SetCanvas(&host.canvasBitmap.Canvas());
  TBitmap* first = &host.shape.Bitmap();
  int before = host.paints;
  host.shape.SetWidth(50);
  EXPECT_EQ(&host.shape.Bitmap(), first);
  EXPECT_EQ(host.paints, before);
  host.shape.SetWidth(30);
  EXPECT_EQ(host.shape.Bitmap().Width(), 30);
  EXPECT_EQ(host.shape.Bitmap().Pixel(5, 5), clBlue);
  // A new picture starts black: only the items are drawn on it.
  EXPECT_EQ(host.shape.Bitmap().Pixel(20, 5), clBlack);
  EXPECT_EQ(host.canvasBitmap.Pixel(20, 5), clBlack);
}

TEST(VGShap, FrameListsLoadTheirFramesOrFailAsAWhole) {
  ShapeHost host;
  host.members = {{"list", "// frames\n<AUTOPLAY>\n<loop>\n0 f0\n100  f1\n"},
                  {"f0", "2 #FF0000\n207 0 0 1 1"},
                  {"f1", "2 #00FF00"},
                  {"broken", "0 f0\n100 missing\n200 f1"}};
  host.Load("<NEWITEM IDNAME=a>\n<ANI>\nlist\n</ANI>\n</NEWITEM>");
  TSingleDrawItem& a = host.Item("a");
  ASSERT_EQ(a.Frames.size(), 2u);
  EXPECT_EQ(a.Frames[1].StartTime, 100);
  EXPECT_EQ(a.Frames[0].Program, "2 #FF0000\r\n207 0 0 1 1\r\n");
  EXPECT_TRUE(a.Looping);
  EXPECT_TRUE(a.AutoPlay);
  EXPECT_TRUE(a.Playing);

  host.shape.ReplaceItemProgram("a", "<ANI>|broken|</ANI>|2 #0000FF");
  EXPECT_EQ(host.dialogs.boxTexts(), std::vector<std::string>{"Animate data error @ frame1, load process exit!"});
  EXPECT_TRUE(host.Item("a").Frames.empty());
  EXPECT_EQ(host.Item("a").MainProgram, "2 #0000FF");

  // Frames that together hold more program text than an item may keep
  // fail as a broken frame does, at the frame that goes beyond.
  host.members["large"] = std::string(limits::kFrameProgramBytes / 2, '2');
  host.members["many"] = "0 large\n1 large\n2 large\n3 large\n";
  host.shape.ReplaceItemProgram("a", "<ANI>|many|</ANI>|2 #0000FF");
  EXPECT_EQ(host.dialogs.boxTexts().back(), "Animate data error @ frame2, load process exit!");
  EXPECT_TRUE(host.Item("a").Frames.empty());

  // An item on its own has no way to load frames.
  TSingleDrawItem lone;
  lone.SetProgram("<ANI>|list|</ANI>");
  EXPECT_EQ(host.dialogs.boxTexts().back(), "No path to load the animate data!");
}

// An item that draws on a recording engine into a picture of its own.
class RecordedItem {
public:
  RecordedItem(int width, int height) : item(NewEngine()), picture(width, height, pf32bit) {
    item.AttachBitmap(picture);
  }
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  RecordingVectorEngine* engine = nullptr;  // the item's
  TSingleDrawItem item;
  TBitmap picture;

private:
  std::unique_ptr<VectorEngine> NewEngine() {
    auto made = std::make_unique<RecordingVectorEngine>();
    engine = made.get();
    return made;
  }
};

TEST(SingleDrawItem, APassFitsTheItemsSpaceIntoItsBoxAndTurnsIt) {
  RecordedItem recorded(200, 100);
  TSingleDrawItem& item = recorded.item;
  RecordingVectorEngine& calls = *recorded.engine;
  item.X = 10, item.Y = 20, item.WIDTH = 31, item.HEIGHT = 40, item.SELFWIDTH = 3, item.SELFHEIGHT = 4;
  item.MasterAlpha = 0.5;
  item.Rotation = 90;
  item.SetProgram("207 0 0 1 1");
  EXPECT_EQ(calls.calls,
            (std::vector<std::string>{"Attach 200x100", "ResetTransformations", "Viewport 0 0 3 4 10 20 41 60 XMidYMid",
                                      "MasterAlpha 0.5", "Translate -25 -40", "Rotate 1.5707963267949",
                                      "Translate 25 40", "Rectangle 0 0 1 1"}));

  // Without a box: no viewport, turned about the picture's centre.
  calls.calls.clear();
  item.WIDTH = item.HEIGHT = 0;
  item.Render();
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"ResetTransformations", "MasterAlpha 0.5", "Translate -100 -50",
                                                   "Rotate 1.5707963267949", "Translate 100 50", "Rectangle 0 0 1 1"}));
}

TEST(SingleDrawItem, APassDrawsTheFrameWhilePlayingElseTheMouseInProgram) {
  RecordedItem recorded(10, 10);
  TSingleDrawItem& item = recorded.item;
  RecordingVectorEngine& calls = *recorded.engine;
  item.SetProgram("<MOUSEIN>|302|</MOUSEIN>|301");
  auto last = [&] { return calls.calls.back(); };
  EXPECT_EQ(last(), "NoFill");
  item.SetMouseIn(true);
  item.Render();
  EXPECT_EQ(last(), "NoLine");

  // The frame drawn becomes the main program.
  item.Frames = {{0, "305\r\n"}, {100, "303\r\n"}};
  item.Playing = true;
  item.CurrentFrame = 1;
  item.Render();
  EXPECT_EQ(last(), "ClosePolygon");
  EXPECT_EQ(item.MainProgram, "303");
  std::size_t count = calls.calls.size();
  item.CurrentFrame = 2;
  item.Render();
  EXPECT_EQ(calls.calls.size(), count);
}

// The program is read once and drawn from what was read: every way the
// text of a pass changes draws the new text, not the one read before.
TEST(SingleDrawItem, APassDrawsTheTextAsItIsNowAfterEveryChange) {
  RecordedItem recorded(10, 10);
  TSingleDrawItem& item = recorded.item;
  RecordingVectorEngine& calls = *recorded.engine;
  auto last = [&] { return calls.calls.back(); };
  item.SetProgram("<MOUSEIN>|302|</MOUSEIN>|301");
  item.Render();
  EXPECT_EQ(last(), "NoFill");
  item.SetMouseIn(true);
  item.Render();
  EXPECT_EQ(last(), "NoLine");
  item.SetMouseIn(false);
  item.Render();
  EXPECT_EQ(last(), "NoFill");

  // A new body of the same length, then frames: the one playing, the
  // main program it leaves behind, and the first frame shown again.
  item.SetProgram("303");
  EXPECT_EQ(last(), "ClosePolygon");
  item.Frames = {{0, "305\r\n"}, {100, "2 #00FF00\r\n"}};
  item.Playing = true;
  item.CurrentFrame = 1;
  item.Render();
  EXPECT_EQ(last(), "FillColor 0,255,0,255");
  item.Playing = false;
  item.Render();
  EXPECT_EQ(last(), "FillColor 0,255,0,255");
  item.Rewind();
  item.Render();
  EXPECT_EQ(last(), "ResetPath");
}

// An item drawn pass after pass into a picture of its own, which is
// cleared before each pass.
class PaintedItem {
public:
  PaintedItem() { item.AttachBitmap(*picture); }
  void Render() {
    picture->Canvas().Brush().Color = clWhite;
    picture->Canvas().FillRect({0, 0, picture->Width(), picture->Height()});
    item.Render();
  }
  TColor Pixel(TPoint p) const { return picture->Pixel(p.X, p.Y); }

  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  std::unique_ptr<TBitmap> picture = std::make_unique<TBitmap>(40, 40, pf32bit);
  TSingleDrawItem item;
};

// However often an item is drawn unchanged, a change of anything its
// drawing depends on draws the new drawing at the next pass and at every
// pass after it.
TEST(SingleDrawItem, EveryPassDrawsWhatTheItemIsNow) {
  const std::string redLeftHalf = "2 #FF0000|302|207 0 0 10 20";
  const std::string redRightHalf = "2 #FF0000\r\n302\r\n207 10 0 20 20\r\n";
  struct Case {
    const char* change;
    std::function<void(PaintedItem&)> apply;
    std::optional<TPoint> red;
    TPoint white;
  };
  const Case cases[] = {
      {"box moves right", [](PaintedItem& p) { p.item.X = 20; }, TPoint{25, 10}, {5, 10}},
      {"box moves down", [](PaintedItem& p) { p.item.Y = 20; }, TPoint{5, 30}, {5, 10}},
      {"box shrinks", [](PaintedItem& p) { p.item.WIDTH = p.item.HEIGHT = 10; }, TPoint{2, 5}, {7, 15}},
      {"space grows", [](PaintedItem& p) { p.item.SELFWIDTH = p.item.SELFHEIGHT = 40; }, TPoint{2, 5}, {7, 15}},
      {"item turns", [](PaintedItem& p) { p.item.Rotation = 180; }, TPoint{15, 10}, {5, 10}},
      {"item fades out", [](PaintedItem& p) { p.item.MasterAlpha = 0; }, std::nullopt, {5, 10}},
      {"new program",
       [](PaintedItem& p) { p.item.SetProgram("2 #FF0000|302|207 10 0 20 20"); },
       TPoint{15, 10},
       {5, 10}},
      {"pointer comes in", [](PaintedItem& p) { p.item.SetMouseIn(true); }, TPoint{15, 10}, {5, 10}},
      {"frame plays",
       [&](PaintedItem& p) {
         p.item.Frames = {{0, redRightHalf}};
         p.item.Playing = true;
       },
       TPoint{15, 10},
       {5, 10}},
      {"new picture",
       [](PaintedItem& p) {
         p.picture = std::make_unique<TBitmap>(40, 40, pf32bit);
         p.item.AttachBitmap(*p.picture);
       },
       TPoint{5, 10},
       {15, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    PaintedItem painted;
    TSingleDrawItem& item = painted.item;
    item.WIDTH = item.HEIGHT = 20;
    item.SELFWIDTH = item.SELFHEIGHT = 20;
    item.SetProgram(redLeftHalf + "|<MOUSEIN>|2 #FF0000|302|207 10 0 20 20|</MOUSEIN>");
    for (int pass = 0; pass < 3; ++pass) {
      painted.Render();
      ASSERT_EQ(painted.Pixel({5, 10}), clRed);
      ASSERT_EQ(painted.Pixel({15, 10}), clWhite);
    }
    c.apply(painted);
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(pass);
      painted.Render();
      if (c.red) {
        EXPECT_EQ(painted.Pixel(*c.red), clRed);
      }
      EXPECT_EQ(painted.Pixel(c.white), clWhite);
    }
  }
}

// A pass starts from what the pass before left: a path that no pass resets
// grows by a square every pass, and each pass draws all of it.
TEST(SingleDrawItem, APassDrawsFromWhatThePassBeforeLeft) {
  PaintedItem painted;
  painted.item.SetProgram("2 #FF0000|302|502 5 0|504 5 0|504 0 10|504 -5 0|303|304 2");
  for (int pass = 2; pass < 7; ++pass) {
    SCOPED_TRACE(pass);
    painted.Render();
    for (int square = 1; square <= pass; ++square) EXPECT_EQ(painted.Pixel({5 * square + 2, 5}), clRed);
    EXPECT_EQ(painted.Pixel({5 * pass + 7, 5}), clWhite);
  }
}

// A pass that clears the picture or draws a picture besides its figures
// draws all of it at every pass.
TEST(SingleDrawItem, EveryPassDrawsItsClearsAndPictures) {
  const std::string square = "|2 #FF0000|302|207 0 0 10 20";
  struct Case {
    const char* program;
    TPoint at;
    TColor colour;
  };
  const Case cases[] = {
      {"0 #00FF00", {30, 30}, clLime},
      {"600 pic \"20 0 40 20\"", {30, 10}, clBlue},
      {"602 pic 20 20", {21, 21}, clBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    PaintedItem painted;
    painted.item.OnImageRequest = [](TBitmap& picture, const std::string&) {
      picture.SetSize(4, 4);
      picture.Canvas().Brush().Color = clBlue;
      picture.Canvas().FillRect({0, 0, 4, 4});
    };
    painted.item.SetProgram(c.program + square);
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(pass);
      painted.Render();
      EXPECT_EQ(painted.Pixel(c.at), c.colour);
      EXPECT_EQ(painted.Pixel({5, 10}), clRed);
    }
  }
}

// Every pass counts what it draws against the paint, and draws nothing
// once the paint has no room for it.
TEST(SingleDrawItem, EveryPassTakesWhatItDrawsFromThePaint) {
  PaintedItem painted;
  painted.item.SetProgram("2 #FF0000|302|207 0 0 10 20");
  // The square with the one pixel of its edge, clipped to the picture.
  constexpr std::uint64_t kPass = 11 * 21;
  DrawBudget budget(kPass * 3 / 2);
  ScopedService<DrawBudget> useBudget(budget);
  for (int paint = 0; paint < 3; ++paint) {
    SCOPED_TRACE(paint);
    DrawBudget::Paint one;
    ThreadWorkCount() = {};
    painted.Render();
    EXPECT_EQ(painted.Pixel({5, 10}), clRed);
    EXPECT_EQ(ThreadWorkCount().PixelsDrawn, kPass);
    painted.Render();
    EXPECT_EQ(painted.Pixel({5, 10}), clWhite);
    EXPECT_EQ(ThreadWorkCount().PixelsDrawn, kPass);
  }
}

// A message box that opens while a pass runs lets the host paint again;
// the same item's pass is not entered a second time.
class RepaintingDialogs : public RecordingDialogs {
public:
  TSingleDrawItem* item = nullptr;
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    if (item) item->Render();
    return RecordingDialogs::MessageBox(text, caption, flags);
  }
};

TEST(SingleDrawItem, APassIsNotEnteredAgainFromItsOwnMessageBox) {
  RepaintingDialogs dialogs;
  ScopedService<DialogService> useDialogs(dialogs);
  TSingleDrawItem item;
  TBitmap picture(10, 10, pf32bit);
  item.AttachBitmap(picture);
  dialogs.item = &item;
  item.SetProgram("207 0 0 1");
  item.Render();
  EXPECT_EQ(dialogs.boxTexts(),
            (std::vector<std::string>{"Rectangle y2 not defined! at line 0", "Rectangle y2 not defined! at line 0"}));
}

}  // namespace

// Around what its items draw, a shape shows what its host painted under it,
// and draws its items again over a new page there; a host that paints its
// objects a second time in one paint finds the picture in place.
TEST(VGShap, AroundItsItemsAShapeShowsWhatItsHostPaintedUnderIt) {
  TVGShap shape;
  shape.SetWidth(30);
  shape.SetHeight(20);
  shape.SetLeft(10);
  shape.SetTop(5);
  shape.LoadFromText("<NEWITEM IDNAME=dot>|2 #FF0000|302|207 0 0 10 10|</NEWITEM>");
  TBitmap page(60, 40);
  for (TColor under : {clLime, clYellow}) {
    SCOPED_TRACE(under);
    page.Canvas().Brush().Color = under;
    page.Canvas().FillRect({0, 0, 60, 40});
    for (int pass = 0; pass < 2; ++pass) shape.PaintTo(0, 60, 0, 40, 0, page.Canvas());
    EXPECT_EQ(page.Pixel(15, 10), clRed);
    EXPECT_EQ(page.Pixel(30, 20), under);
    EXPECT_EQ(page.Pixel(5, 20), under);
  }
}
