// Painting, scrolling and input routing: bar ranges and scroll codes, the
// wheel, the scene beside a bar, mouse strokes, and a page without mouse.
#include <gtest/gtest.h>

#include <optional>

#include "platform/canvas.h"
#include "platform/controls/panel.h"
#include "platform/controls/scrollbars.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakecursor.h"
#include "support/gif_writer.h"
#include "support/pixels.h"
#include "viewer_harness.h"

namespace {

// A page far taller than the view, with a scene above it.
std::string TallPage() {
  std::string page = ":<SCENE>s</SCENE>top";
  for (int i = 0; i < 80; ++i) page += "<BR>line";
  return page;
}

int ScenePaints(const std::vector<std::string>& log) {
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.starts_with("paint"); }));
}

}  // namespace

TEST_F(ViewerTest, ScrollCodesMoveWithinThePage) {
  viewer->StartLoad(TallPage());
  viewer->Repaint();
  const int end = viewer->Page().Content().ContentHeight - kHeight;
  ASSERT_GT(end, 0);
  EXPECT_EQ(viewer->ScrollBars(), ssVertical);

  struct Case {
    TScrollCode code;
    int pos;
    int expected;
  } cases[] = {
      // An arrow moves a line, the wheel's step.
      {scBottom, 0, end},  {scLineDown, 0, end},  {scLineUp, 0, end - 20},  {scTop, 0, 0},    {scLineDown, 0, 20},
      {scLineUp, 0, 0},    {scLineUp, 0, 0},      {scPageDown, 0, kHeight}, {scPageUp, 0, 0}, {scTrack, end + 50, end},
      {scPosition, -5, 0}, {scTrack, 70000, end}, {scEndScroll, 3, end},
  };
  for (const Case& c : cases) {
    viewer->VScroll(c.code, c.pos);
    EXPECT_EQ(viewer->ScrollY(), c.expected) << c.code << " " << c.pos;
    EXPECT_EQ(viewer->ScrollPos(sbVertical), c.expected);
  }
}

TEST_F(ViewerTest, DraggingTheThumbPastTheEndStopsThere) {
  viewer->StartLoad(TallPage());
  viewer->Repaint();
  TPoint thumb = simulate::ScrollThumb(*viewer, sbVertical);
  simulate::Drag(*viewer, thumb, {thumb.X, kHeight + 400});
  EXPECT_EQ(viewer->ScrollY(), viewer->Page().Content().ContentHeight - kHeight);
  thumb = simulate::ScrollThumb(*viewer, sbVertical);
  simulate::Drag(*viewer, thumb, {thumb.X, -400});
  EXPECT_EQ(viewer->ScrollY(), 0);
}

TEST_F(ViewerTest, TheWheelStepsTwentyAndStopsAtBothEnds) {
  viewer->StartLoad(TallPage());
  viewer->Repaint();
  const int end = viewer->Page().Content().ContentHeight - kHeight;
  viewer->WheelDown();
  viewer->WheelDown();
  EXPECT_EQ(viewer->ScrollY(), 40);
  viewer->WheelUp();
  EXPECT_EQ(viewer->ScrollY(), 20);
  viewer->WheelUp();
  int paints = ScenePaints(parts.sceneLog);
  viewer->WheelUp();
  EXPECT_EQ(viewer->ScrollY(), 0);
  EXPECT_EQ(ScenePaints(parts.sceneLog), paints);

  viewer->VScroll(scBottom, 0);
  viewer->WheelUp();
  EXPECT_EQ(viewer->ScrollY(), end - 20);
  viewer->WheelDown();
  viewer->WheelDown();
  EXPECT_EQ(viewer->ScrollY(), end);
  paints = ScenePaints(parts.sceneLog);
  viewer->WheelDown();
  EXPECT_EQ(ScenePaints(parts.sceneLog), paints);
}

TEST_F(ViewerTest, APageThatFitsHasNoBarsEvenAfterScrolling) {
  viewer->StartLoad(TallPage());
  viewer->Repaint();
  viewer->VScroll(scPageDown, 0);
  ASSERT_GT(viewer->ScrollY(), 0);
  viewer->SetContent("short");
  viewer->SetScrollY(30);
  viewer->Repaint();
  EXPECT_EQ(viewer->ScrollBars(), ssNone);
  EXPECT_EQ(viewer->ScrollY(), 0);
}

TEST_F(ViewerTest, AViewThatGrowsAtTheEndOfThePageShowsNoSpaceBelowIt) {
  // Long paragraphs between line breaks: a wider view takes fewer lines.
  std::string page = ":";
  for (int i = 0; i < 30; ++i) page += "word word word word word word word word word word word word<BR>";
  struct Case {
    const char* what;
    int width, height;
  } cases[] = {
      {"taller", kWidth, kHeight + 120}, {"wider", kWidth + 300, kHeight}, {"both", kWidth + 300, kHeight + 120}};
  for (const Case& c : cases) {
    viewer->SetBounds(0, 0, kWidth, kHeight);
    viewer->StartLoad(page);
    viewer->Repaint();
    viewer->VScroll(scBottom, 0);
    ASSERT_GT(viewer->ScrollY(), 0) << c.what;
    viewer->SetBounds(0, 0, c.width, c.height);
    viewer->Repaint();
    const int end = viewer->Page().Content().ContentHeight - c.height;
    ASSERT_GT(end, 0) << c.what;
    EXPECT_EQ(viewer->ScrollY(), end) << c.what;
    EXPECT_EQ(viewer->ScrollPos(sbVertical), end) << c.what;
  }
  // A view that shrinks keeps its place on the page.
  viewer->VScroll(scTop, 0);
  viewer->VScroll(scLineDown, 0);
  viewer->SetBounds(0, 0, kWidth + 300, kHeight - 50);
  viewer->Repaint();
  EXPECT_EQ(viewer->ScrollY(), 20);
}

TEST_F(ViewerTest, TheSceneKeepsClearOfAShownBar) {
  viewer->StartLoad(":<SCENE>s</SCENE>short");
  viewer->Repaint();
  EXPECT_EQ(parts.scene->width, kWidth);
  viewer->StartLoad(TallPage());
  viewer->Repaint();
  EXPECT_EQ(parts.scene->width, kWidth - 18);
  // The scene paints in control coordinates; the page scrolls under it.
  viewer->VScroll(scLineDown, 0);
  EXPECT_EQ(parts.sceneLog.back(), "paint 0");
}

TEST_F(ViewerTest, TheFloatingPanelScrollsWithTheBarButNotWithTheWheel) {
  viewer->StartLoad(TallPage());
  viewer->Repaint();
  viewer->Panel().SetVisible(true);
  int top = viewer->Panel().Top();
  viewer->VScroll(scPageDown, 0);
  EXPECT_EQ(viewer->Panel().Top(), top - kHeight);
  viewer->WheelDown();
  EXPECT_EQ(viewer->Panel().Top(), top - kHeight);
  EXPECT_EQ(viewer->ScrollY(), kHeight + 20);
}

TEST_F(ViewerTest, WhileRecordingALeftDragDrawsARedStrokeAndReachesNoLayer) {
  viewer->StartLoad(":<SCENE>s</SCENE>page");
  viewer->Repaint();
  viewer->Media().StartMouseRecording();
  parts.sceneLog.clear();
  simulate::Drag(*viewer, {10, 100}, {90, 100});
  EXPECT_TRUE(std::none_of(parts.sceneLog.begin(), parts.sceneLog.end(),
                           [](const std::string& s) { return s.starts_with("down") || s.starts_with("up"); }));
  const TActionRecorder& strokes = viewer->Media().Strokes();
  ASSERT_GT(strokes.Count(), 1);
  auto point = [](const TActionEntry& e) {
    return std::to_string(e.Kind) + " " + std::to_string(e.X) + "," + std::to_string(e.Y);
  };
  EXPECT_EQ(point(strokes.Entries(0)), "0 10,100");
  EXPECT_EQ(point(strokes.Entries(strokes.Count() - 1)), "1 90,100");
  EXPECT_FALSE(viewer->Media().StrokeActive());

  auto shot = FilledBitmap(kWidth, kHeight, clWhite);
  viewer->PaintTo(shot->Canvas(), 0, 0);
  int red = 0;
  for (int y = 95; y < 105; ++y) red += shot->Pixel(50, y) == clRed;
  EXPECT_EQ(red, 2);
  EXPECT_EQ(shot->Pixel(50, 100), clRed);
  EXPECT_EQ(viewer->Canvas().Pen().Color, clBlack);

  // Other buttons still reach the page.
  parts.sceneLog.clear();
  simulate::Click(*viewer, {20, 20}, mbRight);
  EXPECT_EQ(parts.sceneLog.front(), "down 1 20,20");
}

TEST_F(ViewerTest, WithoutTheMouseKeysStillReachThePage) {
  viewer->StartLoad(":<SCENE>s</SCENE>page");
  viewer->Repaint();
  viewer->SetMouseDisabled(true);
  parts.sceneLog.clear();
  simulate::Click(*viewer, {20, 20});
  simulate::DoubleClick(*viewer, {20, 20});
  viewer->PageMouseMove(0, 5, 5);
  EXPECT_TRUE(parts.sceneLog.empty());
  char key = 'k';
  viewer->PageKeyPress(key);
  EXPECT_EQ(parts.sceneLog, std::vector<std::string>{"key k"});
}

// The pointer that goes off a link to where no text of the page is under
// it - out of the view, below the page's text, or onto a scene node that
// takes the move - takes the link's tip down: the hand showed over every
// window of the program, and below the text or over the node the tip
// stayed up.
TEST_F(ViewerTest, ThePointerOffALinkToNoTextTakesDownItsTipAndHand) {
  RecordingCursor cursor;
  ScopedService<CursorService> cursorGuard{cursor};
  struct Road {
    const char* what;
    void (*leave)(TestViewer&, RecordingScene&);
    // A scene node sets the cursor it shows itself.
    bool defaultCursor;
  };
  const Road roads[] = {
      {"out of the view", [](TestViewer& v, RecordingScene&) { v.PageMouseLeave(); }, true},
      {"below the text", [](TestViewer& v, RecordingScene&) { v.PageMouseMove(0, 20, kHeight - 5); }, true},
      {"onto a scene node",
       [](TestViewer& v, RecordingScene& scene) {
         scene.takesMouse = true;
         v.PageMouseMove(0, 20, 5);
         scene.takesMouse = false;
       },
       false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    viewer->StartLoad(":<HINT CONTENT=\"tip\"><A HREF=\"x\">linklinklinklink</A></HINT>");
    viewer->Repaint();
    ASSERT_LT(viewer->Page().Content().ContentHeight, kHeight - 5);
    cursor.SetCursor(crDefault);
    std::optional<TPoint> onLink;
    for (int y = 0; !onLink && y < 40; ++y)
      for (int x = 0; !onLink && x < 100; ++x) {
        viewer->PageMouseMove(0, x, y);
        if (cursor.Cursor() == crHandPoint) onLink = TPoint{x, y};
      }
    ASSERT_TRUE(onLink);
    ASSERT_EQ(host.back(), "HINT tip");
    road.leave(*viewer, *parts.scene);
    EXPECT_EQ(host.back(), "HINT ");
    if (road.defaultCursor) {
      EXPECT_EQ(cursor.Cursor(), crDefault);
    }
  }
}

// The pointer that goes from a link onto the view's own scroll bar has
// left the page: the link's tip and hand went on showing over the bar.
TEST_F(ViewerTest, ThePointerOntoTheScrollBarLetsTheLinkGo) {
  RecordingCursor cursor;
  ScopedService<CursorService> cursorGuard{cursor};
  std::string page = ":<HINT CONTENT=\"tip\"><A HREF=\"x\">linklinklinklink</A></HINT>";
  for (int i = 0; i < 40; ++i) page += "<BR>line";
  viewer->StartLoad(page);
  viewer->Repaint();
  ASSERT_EQ(viewer->ScrollBars(), ssVertical);
  std::optional<TPoint> onLink;
  for (int x = 0; !onLink && x < 100; ++x) {
    simulate::Move(*viewer, {x, 5});
    if (cursor.Cursor() == crHandPoint) onLink = TPoint{x, 5};
  }
  ASSERT_TRUE(onLink);
  ASSERT_EQ(host.back(), "HINT tip");
  simulate::Enter(*viewer, {kWidth - kScrollBarExtent / 2, 5});
  EXPECT_EQ(host.back(), "HINT ");
  EXPECT_EQ(cursor.Cursor(), crDefault);
  EXPECT_EQ(viewer->Page().Content().HoveredRun(), nullptr);
}

// A playing picture that the page is painted anew around - scrolled by the
// wheel, or repainted for a link's hover look - shows the page through its
// see-through parts, not the frame it showed before the paint.
TEST_F(ViewerTest, APlayingPictureKeepsThePageBehindItWhenThePageIsPaintedAgain) {
  // Two frames: red with a see-through corner, then all blue.
  const std::string gif = GifBytes(2, 2, {clBlack, clRed, clBlue, clLime}, {{{0, 1, 1, 1}, 50}, {{2, 2, 2, 2}, 30}}, 0);
  std::string page = "<A HREF=\"x\">linklinklinklink</A><BR><BR><BR><BR><IMG SRC=\"a.gif\">";
  for (int i = 0; i < 40; ++i) page += "<BR>line";
  WriteBook(install.path() / "data/g.zvk", {{"index.txt", page}, {"a.gif", gif}});
  struct Road {
    const char* what;
    void (*repaint)(TestViewer&);
  };
  const Road roads[] = {
      {"scrolled by the wheel", [](TestViewer& v) { v.WheelDown(); }},
      {"a link's hover look",
       [](TestViewer& v) {
         for (int x = 0; x < 60 && v.Page().Content().HoveredRun() == nullptr; ++x) v.PageMouseMove(0, x, 5);
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    viewer->OpenBookFile(Path("data\\g.zvk"));
    viewer->Repaint();
    ASSERT_EQ(viewer->Page().Objects().Count(), 1);
    clock.Advance(50);  // the blue frame
    road.repaint(*viewer);
    clock.Advance(30);  // the red frame, with its see-through corner
    const TVCLBoard& entry = viewer->Page().Objects().Items(0);
    const int top = entry.Y - viewer->ScrollY();
    auto shown = FilledBitmap(kWidth, kHeight, clLime);
    shown->Canvas().CopyRect({0, 0, kWidth, kHeight}, viewer->Canvas(), {0, 0, kWidth, kHeight});
    EXPECT_EQ(shown->Pixel(entry.X + 1, top), clRed);
    EXPECT_EQ(shown->Pixel(entry.X, top), clWhite);
  }
}

TEST_F(ViewerTest, TheSceneTakesTheMouseBeforeTheTextAndClicksComeFromThePlatform) {
  viewer->StartLoad(":<SCENE>s</SCENE>page");
  viewer->Repaint();
  parts.sceneLog.clear();
  simulate::Click(*viewer, {20, 30});
  EXPECT_EQ(parts.sceneLog, (std::vector<std::string>{"down 0 20,30", "up 0", "click"}));
}

TEST_F(ViewerTest, TextIsLaidOutBesideTheBarNotUnderIt) {
  // One long paragraph: its lines fill whatever width the text gets.
  std::string words;
  for (int i = 0; i < 400; ++i) words += "word ";
  struct Case {
    const char* what;
    std::string page;
    TScrollStyle bars;
  } cases[] = {{"appended", "", ssVertical}, {"short", "short", ssNone}, {"tall", words, ssVertical}};
  for (const Case& c : cases) {
    // Text appended to a view without a page starts the page.
    if (c.page.empty()) viewer->AppendPageText(words);
    else viewer->SetContent(c.page);
    viewer->Repaint();
    EXPECT_EQ(viewer->ScrollBars(), c.bars) << c.what;
    EXPECT_EQ(viewer->Page().Content().Width, kWidth - kScrollBarExtent) << c.what;
  }
  viewer->SetBounds(0, 0, kWidth + 40, kHeight);
  viewer->Repaint();
  EXPECT_EQ(viewer->Page().Content().Width, kWidth + 40 - kScrollBarExtent);
}
