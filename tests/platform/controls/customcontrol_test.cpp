// Self-drawn controls: Paint draws on the back buffer that the window
// shows; children paint into any canvas; the scroll bars report codes and
// leave the moving to the handler, with positions far past 16 bits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/controls/recordingcontrol.h"
#include "platform/controls/simulatedinput.h"
#include "support/pixels.h"

namespace {

// Paints itself red with a blue square at (2, 2), then what `more` adds;
// `first` runs before any drawing.
class Painted : public TCustomControl {
public:
  int paints = 0;
  std::function<void()> first;
  std::function<void(TCanvas&)> more;

protected:
  void Paint() override {
    ++paints;
    if (first) first();
    Canvas().Brush().Color = clRed;
    Canvas().FillRect({0, 0, ClientWidth(), ClientHeight()});
    Canvas().Brush().Color = clBlue;
    Canvas().FillRect({2, 2, 6, 6});
    if (more) more(Canvas());
  }
};

struct SelfDrawn : ::testing::Test {
  SelfDrawn() {
    form.SetBounds(0, 0, 300, 200);
    form.Show();
  }
  // Shows `control` on the form at width x height, painted once, its count
  // of paints back at 0.
  void Shown(Painted& control, int width, int height) {
    control.SetParent(&form);
    control.SetBounds(0, 0, width, height);
    control.Show();
    ProcessMessages();
    control.paints = 0;
  }
  // Puts `control` on the form, 200 x 150, with a vertical bar over `info`.
  void WithVerticalBar(TCustomControl& control, TScrollInfo info) {
    control.SetParent(&form);
    control.SetBounds(0, 0, 200, 150);
    control.SetScrollBars(ssVertical);
    control.SetScrollInfo(sbVertical, info);
  }
  TForm form;
};

}  // namespace

TEST_F(SelfDrawn, PaintDrawsTheBackBufferThatTheWindowShows) {
  Painted control;
  control.SetParent(&form);
  control.SetBounds(0, 0, 20, 10);
  control.Repaint();
  EXPECT_EQ(control.paints, 1);

  auto shot = FilledBitmap(24, 14, clWhite);
  control.PaintTo(shot->Canvas(), 1, 1);
  EXPECT_EQ(shot->Pixel(0, 0), clWhite);
  EXPECT_EQ(shot->Pixel(1, 1), clRed);
  EXPECT_EQ(shot->Pixel(3, 3), clBlue);
  EXPECT_EQ(shot->Pixel(20, 10), clRed);
  EXPECT_EQ(shot->Pixel(21, 11), clWhite);

  // Drawing outside Paint shows as it is; no Paint runs for it.
  control.Canvas().Brush().Color = clLime;
  control.Canvas().FillRect({0, 0, 1, 1});
  control.PaintTo(shot->Canvas(), 1, 1);
  EXPECT_EQ(shot->Pixel(1, 1), clLime);
  EXPECT_EQ(control.paints, 1);
}

TEST_F(SelfDrawn, APaintThatResizesItsBufferRunsAgainOnlyWhenItHadDrawnBefore) {
  // A page view sets its scroll bars, which narrow its buffer, and then
  // draws: its one Paint has drawn for the new size.
  struct Case {
    bool barsBeforeDrawing;
    int paints;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    Painted control;
    Shown(control, 40, 30);
    auto bars = [&] {
      if (control.paints == 1) control.SetScrollBars(ssVertical);
    };
    if (c.barsBeforeDrawing) control.first = bars;
    else control.more = [&](TCanvas&) { bars(); };
    control.Repaint();
    ProcessMessages();
    EXPECT_EQ(control.paints, c.paints) << c.barsBeforeDrawing;
    auto shot = FilledBitmap(40, 30, clWhite);
    control.PaintTo(shot->Canvas(), 0, 0);
    EXPECT_EQ(shot->Pixel(3, 3), clBlue) << c.barsBeforeDrawing;
  }
}

TEST_F(SelfDrawn, APaintThatTheWindowResizesBeforeItDrawsRunsAgainAtTheNewSize) {
  // The window system may hand the control its final size while a paint
  // laid out for the first one is still running.
  Painted control;
  Shown(control, 40, 30);
  control.first = [&] {
    if (control.paints == 1) control.SetBounds(0, 0, 80, 50);
  };
  control.Repaint();
  ProcessMessages();
  EXPECT_EQ(control.paints, 2);
  auto shot = FilledBitmap(80, 50, clWhite);
  control.PaintTo(shot->Canvas(), 0, 0);
  EXPECT_EQ(shot->Pixel(79, 49), clRed);
}

TEST_F(SelfDrawn, ChildPictureAppearsInTheParentsCanvasAlsoWhenHidden) {
  Painted parent;
  parent.SetParent(&form);
  parent.SetBounds(0, 0, 60, 40);
  TPanel child;
  child.SetColor(clYellow);
  child.SetParent(&parent);
  child.SetBounds(30, 20, 10, 8);
  child.Hide();
  parent.more = [&](TCanvas& canvas) { child.PaintTo(canvas, 5, 6); };
  parent.Repaint();
  auto shot = FilledBitmap(60, 40, clWhite);
  parent.PaintTo(shot->Canvas(), 0, 0);
  EXPECT_EQ(shot->Pixel(5, 6), clYellow);
  EXPECT_EQ(shot->Pixel(14, 13), clYellow);
  EXPECT_EQ(shot->Pixel(15, 14), clRed);
}

TEST_F(SelfDrawn, ScrollBarsTakeTheirRoomAndReportCodesWithoutMoving) {
  RecordingControl control;
  control.SetParent(&form);
  control.SetBounds(0, 0, 200, 150);
  control.SetScrollBars(ssVertical);
  EXPECT_EQ(control.ClientWidth(), 200 - kScrollBarExtent);
  EXPECT_EQ(control.ClientHeight(), 150);
  control.SetScrollInfo(sbVertical, {0, 1000, 150, 40, true});
  control.Take();

  struct Case {
    TPoint at;
    const char* call;
  };
  const Case cases[] = {
      {{190, 4}, "vscroll 0 40"},    // the arrow at the top
      {{190, 146}, "vscroll 1 40"},  // the arrow at the bottom
      {{190, 130}, "vscroll 3 40"},  // the track below the thumb
  };
  for (const Case& c : cases) {
    simulate::Click(control, c.at);
    EXPECT_THAT(control.Take(), ::testing::ElementsAre(c.call)) << c.at.Y;
    EXPECT_EQ(control.ScrollPos(sbVertical), 40);
  }
}

TEST_F(SelfDrawn, TheWheelOverAScrollBarIsTheControlsWheel) {
  RecordingControl control;
  WithVerticalBar(control, {0, 1000, 150, 40, true});
  control.Take();
  // The control steps the page as it does under the pointer anywhere else;
  // the bar does not move a few positions on its own.
  simulate::Wheel(control, {190, 60}, -120);
  EXPECT_THAT(control.Take(), ::testing::ElementsAre("wheel -120 190,60 s0"));
  EXPECT_EQ(control.ScrollPos(sbVertical), 40);

  // A control that leaves the wheel leaves it to its window, as elsewhere.
  Painted plain;
  WithVerticalBar(plain, {0, 1000, 150, 40, true});
  std::vector<std::string> seen;
  plain.OnMouseWheel = [&](TShiftState, int delta, TPoint at, bool&) {
    seen.push_back("control " + std::to_string(delta) + " " + std::to_string(at.X) + "," + std::to_string(at.Y));
  };
  form.OnMouseWheel = [&](TShiftState, int delta, TPoint, bool& handled) {
    seen.push_back("form " + std::to_string(delta));
    handled = true;
  };
  simulate::Wheel(plain, {190, 60}, 120);
  EXPECT_THAT(seen, ::testing::ElementsAre("control 120 190,60", "form 120"));
  EXPECT_EQ(plain.ScrollPos(sbVertical), 40);
}

TEST_F(SelfDrawn, ThumbDraggedPast32767LandsOnTheLastPosition) {
  RecordingControl control;
  WithVerticalBar(control, {0, 100000, 150, 0, true});
  control.Take();
  TPoint thumb = simulate::ScrollThumb(control, sbVertical);
  simulate::Drag(control, thumb, {thumb.X, 400});
  auto calls = control.Take();
  ASSERT_GE(calls.size(), 2u);
  // Last position: Max - Page + 1.
  EXPECT_EQ(calls[calls.size() - 3], "vscroll 5 99851");
  EXPECT_EQ(calls[calls.size() - 2], "vscroll 4 99851");
  EXPECT_EQ(calls.back().substr(0, 10), "vscroll 8 ");
}
