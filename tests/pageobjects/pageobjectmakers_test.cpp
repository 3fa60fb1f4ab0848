// The page-object maker of this library in a page view: boards and vector
// shapes are made, wired and loaded from the book; record grids are made
// and answer the page's scripts.
#include "pageobjects/pageobjectmakers.h"
#include "base/limits/pagelimits.h"
#include "base/paths.h"

#include <gtest/gtest.h>

#include "base/service.h"
#include "base/settings.h"
#include "base/workcount.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "platform/controls/form.h"
#include "platform/controls/popupmenu.h"
#include "platform/drawbudget.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakescreen.h"
#include "platform/fontprovider.h"
#include "platform/pixelbudget.h"
#include "support/book_file.h"
#include "support/docviewer_access.h"
#include "support/temp_folder.h"
#include "viewer/objects/defineditem.h"

TEST(PageObjectMakers, ShapesBoardsAndGridsOnAPageAreTheRealObjects) {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  const std::string page =
      "<SELFSVG NAME=s SRC=shape.txt WIDTH=60 HEIGHT=40 ONCLICK=hit>p=1</SELFSVG>"
      "<BOARDSHOW NAME=b WIDTH=100 HEIGHT=90></BOARDSHOW>"
      "<GRIDOBJECT NAME=g WIDTHSTRING=30&#5950 SHOWHEADER=yes MINROWS=7 ODDCOLOR=#00FF00></GRIDOBJECT>";
  WriteBook(
      install.path() / "data" / "b.zvk",
      {{"index.txt", page}, {"shape.txt", "<NEWITEM IDNAME=dot X=0 Y=0 WIDTH=10 HEIGHT=10>\n0 #FF0000\n</NEWITEM>\n"}});
  TForm form;
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  DocViewerAccess viewer;
  viewer.SetParent(&form);
  viewer.SetBounds(0, 0, 400, 300);
  viewer.OpenBookFile(paths::AppDir() + "data\\b.zvk");

  ASSERT_EQ(viewer.Page().Objects().Count(), 3);
  auto* shape = dynamic_cast<ShapeObject*>(viewer.Page().Objects().Items(0).Shape());
  ASSERT_NE(shape, nullptr);
  TVGShap& real = shape->Shape();
  EXPECT_EQ(real.Width(), 60);
  EXPECT_EQ(real.Height(), 40);
  EXPECT_EQ(real.OnClickHandler, "HIT");
  EXPECT_EQ(real.ArchiveName, paths::AppDir() + "data\\b.zvk");
  EXPECT_EQ(real.Items().Count(), 1);
  EXPECT_EQ(real.Canvas(), &viewer.Canvas());
  EXPECT_TRUE(real.OnGetScrollOffset && real.OnSendOut && real.OnLoadStream && real.OnImageRequest);
  auto* board = dynamic_cast<TXMLBoard*>(viewer.Page().Objects().Items(1).Board());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Name, "b");
  EXPECT_EQ(board->Left(), viewer.Page().Objects().Items(1).X);
  EXPECT_EQ(board->StartStep(), 1);
  EXPECT_TRUE(board->ReadOnly());
  ASSERT_NE(board->SpeedMenu(), nullptr);
  EXPECT_EQ(board->SpeedMenu()->Count(), 4);
  EXPECT_TRUE(board->OnSendOut && board->OnGetScrollOffset && board->OnImageRequest);
  auto* grid = dynamic_cast<TSelfDrawGrid*>(viewer.Page().Objects().Items(2).Window());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Parent(), &viewer);
  EXPECT_TRUE(grid->ShowHeader());
  EXPECT_EQ(grid->ShouldRows(), 7);
  EXPECT_EQ(grid->OddColor(), clLime);
  EXPECT_TRUE(grid->OnSendOut && grid->OnGetImage);
  // The page's scripts reach the real grid by its name.
  viewer.ScriptExternalCall("G.SETSORTNAME", "\"RANK\",");
  viewer.ScriptExternalCall("G.ADDDATA", "\"NAME=alice;RANK=3;\",");
  viewer.ScriptExternalCall("G.ADDDATA", "\"NAME=bob;RANK=5;\",");
  ASSERT_EQ(grid->Records().Count(), 2);
}

// A font size of 0 on a page object would draw its text one pixel high: the
// object keeps the size it has without one.
TEST(PageObjectMakers, AFontSizeOf0KeepsTheObjectsOwnSize) {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  TForm form;
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  DocViewerAccess viewer;
  viewer.SetParent(&form);
  viewer.SetBounds(0, 0, 400, 300);
  struct Sizes {
    int control, caption, grid;
  };
  const auto open = [&](const std::string& size) {
    std::string page;
    for (std::string tag : {"SELFCONTROL", "DEFINEITEM", "GRIDOBJECT"})
      page += "<" + tag + " NAME=" + tag + size + " WIDTH=50 HEIGHT=20>x</" + tag + ">";
    WriteBook(install.path() / "data" / "b.zvk", {{"index.txt", page}});
    viewer.OpenBookFile(paths::AppDir() + "data\\b.zvk");
    EXPECT_EQ(viewer.Page().Objects().Count(), 3);
    auto* control = dynamic_cast<TSelfControlItem*>(viewer.Page().Objects().Items(0).Control());
    auto* caption = dynamic_cast<TDefinedItem*>(viewer.Page().Objects().Items(1).CaptionBox());
    auto* grid = dynamic_cast<TSelfDrawGrid*>(viewer.Page().Objects().Items(2).Window());
    EXPECT_TRUE(control && caption && grid);
    if (!control || !caption || !grid) return Sizes{};
    return Sizes{control->FontSize, caption->FontSize, grid->Font().Size};
  };
  const Sizes own = open("");
  const Sizes zero = open(" FONT-SIZE=0");
  EXPECT_GT(own.control, 1);
  EXPECT_EQ(zero.control, own.control);
  EXPECT_EQ(zero.caption, own.caption);
  EXPECT_EQ(zero.grid, own.grid);
  const Sizes given = open(" FONT-SIZE=15");
  EXPECT_EQ(given.control, 15);
  EXPECT_EQ(given.caption, 15);
  EXPECT_EQ(given.grid, 15);
}

TEST(PageObjectMakers, LargeObjectsOnAPageTogetherKeepWithinThePixelBudget) {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  // Room for about five of the objects' pictures of 1000 x 1000.
  PixelBudget budget(5'000'000);
  ScopedService<PixelBudget> budgetGuard{budget};
  std::string page;
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    page += "<SELFCONTROL NAME=c" + n + " WIDTH=1000 HEIGHT=1000 SRC=paint.pas></SELFCONTROL>";
    page += "<SELFSVG NAME=s" + n + " SRC=shape.txt WIDTH=1000 HEIGHT=1000></SELFSVG>";
    page += "<BOARDSHOW NAME=b" + n + " WIDTH=1000 HEIGHT=1000></BOARDSHOW>";
    page += "<SELFCONTROL NAME=d" + n + " WIDTH=1000 HEIGHT=1000 SRC=doc.pas></SELFCONTROL>";
  }
  WriteBook(install.path() / "data" / "b.zvk",
            {{"index.txt", page},
             {"shape.txt", "<NEWITEM IDNAME=dot X=0 Y=0 WIDTH=10 HEIGHT=10>\n0 #FF0000\n</NEWITEM>\n"},
             {"paint.pas",
              "unit P;\ninterface\nvar a : integer;\nimplementation\nprocedure paint;\nbegin\n"
              "  RECTANGLE(0, 0, 1000, 1000);\nend;\nend.\n"},
             {"doc.pas",
              "unit D;\ninterface\nvar d : string;\nimplementation\nprocedure init;\nbegin\n"
              "  d := \"d\";\n  CREATEDOC(d, 0, 0, 1000, 1000);\n  ADDSTREAMTODOC(d, \"small.txt\");\n"
              "  SHOWDOC(d);\nend;\nend.\n"},
             {"small.txt", "<B>nested</B>"}});
  TForm form;
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  DocViewerAccess viewer;
  viewer.SetParent(&form);
  viewer.SetBounds(0, 0, 400, 300);
  ThreadWorkCount() = {};
  viewer.OpenBookFile(paths::AppDir() + "data\\b.zvk");
  for (int y = 0; y < 3; ++y) {
    viewer.SetScrollY(y * 5000);
    viewer.Repaint();
  }
  // The objects that found room are on the page; one that found none is
  // not made (or holds no picture) and its place stays empty.
  EXPECT_GT(viewer.Page().Objects().Count(), 0);
  EXPECT_LE(budget.Held(), budget.Limit());
  EXPECT_LE(ThreadWorkCount().PixelsAllocated, static_cast<std::uint64_t>(2 * budget.Limit()));
  // The page goes on: a new one is shown.
  viewer.StartLoad(":<B>next</B>");
  viewer.Repaint();
  EXPECT_EQ(viewer.Page().Objects().Count(), 0);
}

// Thirty shapes and thirty self-drawn controls, each larger than a paint
// may draw: each is drawn empty and holds no pixels, and no paint of the
// page goes beyond the budget.
TEST(PageObjectMakers, ObjectsLargerThanAPaintAreDrawnEmpty) {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  std::string page;
  for (int i = 0; i < 30; ++i) {
    const std::string n = std::to_string(i);
    page += "<SELFSVG NAME=s" + n + " SRC=shape.txt WIDTH=8000 HEIGHT=8000></SELFSVG>";
    page += "<SELFCONTROL NAME=c" + n + " WIDTH=8000 HEIGHT=8000 SRC=paint.pas></SELFCONTROL>";
  }
  WriteBook(install.path() / "data" / "b.zvk",
            {{"index.txt", page},
             {"shape.txt", "<NEWITEM IDNAME=all>\n0 #FF0000\n</NEWITEM>\n"},
             {"paint.pas",
              "unit P;\ninterface\nvar a : integer;\nimplementation\nprocedure paint;\nbegin\n"
              "  RECTANGLE(0, 0, 8000, 8000);\nend;\nend.\n"}});
  TForm form;
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  DocViewerAccess viewer;
  viewer.SetParent(&form);
  viewer.SetBounds(0, 0, 400, 300);
  ThreadWorkCount() = {};
  viewer.OpenBookFile(paths::AppDir() + "data\\b.zvk");
  EXPECT_EQ(viewer.Page().Objects().Count(), 60);
  for (int y = 0; y < 3; ++y) {
    const std::uint64_t drawn = ThreadWorkCount().PixelsDrawn;
    viewer.SetScrollY(y * 8000);
    viewer.Repaint();
    EXPECT_LE(ThreadWorkCount().PixelsDrawn - drawn, static_cast<std::uint64_t>(limits::kPaintPixels));
  }
  EXPECT_LT(ThreadWorkCount().PixelsAllocated, static_cast<std::uint64_t>(limits::kPaintPixels));
}

namespace {

// Two views side by side on one shown window, with the services a page's
// objects need: the pages of the bounds below, one that appends an object
// at every tick of its timer and one that holds many at once.
struct TwoPages {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  TForm form;
  DocViewerAccess first, second;

  TwoPages() {
    form.SetBounds(0, 0, 400, 300);
    form.Show();
    for (DocViewerAccess* viewer : {&first, &second}) {
      viewer->SetParent(&form);
      viewer->SetBounds(0, 0, 400, 300);
    }
  }
};

// A page whose timer appends `object` every 10 ms, counting its ticks in N.
std::string AppendingPage(const std::string& object) {
  return ":<SCRIPT>var n: integer;</SCRIPT><SCRIPT>procedure more; begin n := n + 1; ADDSTR(\"" + object +
         "\"); end;</SCRIPT><SCRIPT>BEGIN CREATENEWTIMER(\"T1 10 RUN://more\"); STARTTIMER(\"T1\"); END;</SCRIPT>";
}

// A page of `count` copies of `object`, whose script after them sets AFTER
// to 1.
std::string ManyPage(const std::string& object, int count) {
  std::string page = ":<SCRIPT>var after: integer;</SCRIPT>";
  for (int i = 0; i < count; ++i) page += object;
  return page + "<SCRIPT>BEGIN after := 1; END;</SCRIPT>";
}

}  // namespace

// A board holds its rules, record, comment pane and button strip, some
// tens of kilobytes, far more than the text that places it; each piece of
// work pays for the boards it makes, but the boards stay. The boards that
// pages hold together are bounded: a page whose timer appends a board at
// every tick beside a second page of many makes no more past the bound,
// and the work that would pass it ends.
TEST(PageObjectMakers, TheBoardsThatPagesHoldTogetherAreBounded) {
  TwoPages pages;
  DocViewerAccess &first = pages.first, &second = pages.second;
  const std::string board = "<BOARDSHOW WIDTH=10 HEIGHT=10></BOARDSHOW>";
  first.StartLoad(AppendingPage(board));
  const std::string many = ManyPage(board, limits::kBoards / 2);
  second.StartLoad(many);
  ASSERT_EQ(second.Page().Objects().Count(), limits::kBoards / 2);
  EXPECT_EQ(second.GetScriptVariable("AFTER"), "1");
  for (int i = 0; i < limits::kBoards; ++i) pages.clock.Advance(10);
  const int ticks = std::stoi(first.GetScriptVariable("N"));
  EXPECT_LE(first.Page().Objects().Count() + second.Page().Objects().Count(), limits::kBoards);
  EXPECT_LT(ticks, limits::kBoards) << "the timer stops once its tick is refused";

  // A new page makes its own again: the boards of the page that went
  // count no more.
  first.StartLoad(":next");
  second.StartLoad(many);
  EXPECT_EQ(second.Page().Objects().Count(), limits::kBoards / 2);
  EXPECT_EQ(second.GetScriptVariable("AFTER"), "1");
}

// A window control stays with its page with a native widget of its own,
// and Qt passes over every widget of the window whenever it draws one. The
// window controls alive together are bounded, whichever road makes them (a
// page's edit, a form's fields, a record grid): a page whose timer appends
// them at every tick beside a second page of many edits makes none past the
// bound, and the work that would pass it ends; a new page makes its own
// again.
TEST(PageObjectMakers, TheWindowControlsThatPagesHoldTogetherAreBounded) {
  const std::string many = ManyPage("<INPUT SIZE=2>", limits::kWindowControls / 2);
  for (const char* appended :
       {"<INPUT SIZE=2>", "<FORM NAME=f><TEXTAREA COLS=2 ROWS=1></TEXTAREA></FORM>",
        "<FORM NAME=f><INPUT TYPE=file SIZE=2></FORM>", "<GRIDOBJECT WIDTH=20 HEIGHT=10></GRIDOBJECT>"}) {
    SCOPED_TRACE(appended);
    TwoPages pages;
    DocViewerAccess &first = pages.first, &second = pages.second;
    second.StartLoad(many);
    ASSERT_EQ(second.Page().Objects().Count(), limits::kWindowControls / 2);
    EXPECT_EQ(second.GetScriptVariable("AFTER"), "1");
    first.StartLoad(AppendingPage(appended));
    for (int i = 0; i < 2 * limits::kWindowControls; ++i) pages.clock.Advance(10);
    // A file field makes two controls, and stops one short when one is left.
    EXPECT_LE(TControl::Counted(), limits::kWindowControls);
    EXPECT_GE(TControl::Counted(), limits::kWindowControls - 1);
    EXPECT_LT(std::stoi(first.GetScriptVariable("N")), limits::kWindowControls)
        << "the timer stops once its tick is refused";

    first.StartLoad(":next");
    second.StartLoad(many);
    EXPECT_EQ(second.Page().Objects().Count(), limits::kWindowControls / 2);
    EXPECT_EQ(second.GetScriptVariable("AFTER"), "1");
  }
}

// A page may move the mouse pointer, and the window system answers with the
// events a person's hand makes: the pointer moves over the view and leaves
// it. The events that follow the page's move are work the page posted: the
// handlers a self-drawn control has for them run on the account of the tick
// that moved the pointer, so that a timer that moves the pointer to and fro
// has no handler run with a person's budget. Once the pointer is found
// elsewhere the person moved it: that move's handlers run as the person's
// work again.
TEST(PageObjectMakers, PointerEventsThatAPageCausesRunOnItsWork) {
  TwoPages pages;
  FixedScreen screen;
  ScopedService<ScreenService> screenGuard{screen};
  DocViewerAccess& viewer = pages.first;
  WriteBook(pages.install.path() / "data" / "b.zvk",
            {{"index.txt",
              "<SELFCONTROL NAME=c WIDTH=200 HEIGHT=100 SRC=spin.pas></SELFCONTROL>"
              "<SCRIPT>var k: integer;</SCRIPT><SCRIPT>procedure warp; begin k := 1 - k; "
              "if k = 1 then SETCURSORPOS(500, 400) else SETCURSORPOS(520, 400); end;</SCRIPT>"
              "<SCRIPT>BEGIN CREATENEWTIMER(\"T1 100 RUN://warp\"); STARTTIMER(\"T1\"); END;</SCRIPT>"},
             {"spin.pas",
              "unit P;\ninterface\nvar i, runs, done : integer;\nimplementation\n"
              "procedure spin;\nbegin\n  runs := runs + 1;\n  i := 0;\n"
              "  while i < 5000 do begin i := i + 1; end;\n  done := done + 1;\nend;\n"
              "procedure mousemove(s, x, y : integer);\nbegin\n  spin;\nend;\n"
              "procedure MouseIn;\nbegin\n  spin;\nend;\n"
              "procedure MouseOut;\nbegin\n  spin;\nend;\nend.\n"}});
  // A tick has a fiftieth of a piece of work's steps: a handler's loop fits
  // the steps of a person's move, not those of a tick.
  struct ResetSettings {
    ~ResetSettings() { settings::Reset(); }
  } resetSettings;
  settings::Set(limits::kWorkStepsSetting, "200000");
  viewer.OpenBookFile(paths::AppDir() + "data\\b.zvk");
  auto* control = dynamic_cast<TSelfControlItem*>(viewer.Page().Objects().Items(0).Control());
  ASSERT_NE(control, nullptr);
  // The first tick comes an interval after the load.
  for (int ms = 0; screen.cursor.x == 0 && ms < 1000; ms += 10) pages.clock.Advance(10);
  ASSERT_NE(screen.cursor.x, 0);
  for (int i = 0; i < 10; ++i) {
    viewer.PageMouseMove(0, 50 + i % 2, 40);
    viewer.PageMouseLeave();
    pages.clock.Advance(100);
  }
  EXPECT_NE(control->GetScriptVar("RUNS"), "0");
  EXPECT_EQ(control->GetScriptVar("DONE"), "0") << "an event ran as a fresh piece of work";

  screen.cursor = {10, 10};
  viewer.PageMouseMove(0, 60, 40);
  EXPECT_NE(control->GetScriptVar("DONE"), "0");
}
