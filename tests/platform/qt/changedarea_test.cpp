// What is drawn on a self-drawn control's canvas outside its paint shows in
// the window at once, and the window shows again only the part that the
// drawing changed: a small drawing that changes at every tick of a timer
// costs the window its own pixels, not the whole window's.
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/qtgraphics.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

void White(TCanvas& canvas) {
  canvas.Brush().Color = clWhite;
  canvas.Brush().Style = bsSolid;
  canvas.FillRect({0, 0, kWidth, kHeight});
}

class WhiteControl : public TCustomControl {
protected:
  void Paint() override { White(Canvas()); }
};

// The regions of the paint events that a widget gets.
struct PaintedRegions : QObject {
  QRegion region;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

}  // namespace

TEST(ChangedArea, EachDrawingShowsInTheWindowAndOnlyWhatItChangedIsShownAgain) {
  TBitmap picture(8, 8);
  picture.Canvas().Brush().Color = clBlue;
  picture.Canvas().FillRect({0, 0, 8, 8});
  struct Case {
    const char* name;
    std::function<void(TCanvas&)> draw;
  } cases[] = {
      {"fill",
       [](TCanvas& c) {
         c.Brush().Color = clRed, c.FillRect({20, 20, 30, 30});
       }},
      {"wide line",
       [](TCanvas& c) {
         c.Pen().Width = 5;
         c.MoveTo(60, 10);
         c.LineTo(40, 40);
       }},
      {"thin line backwards",
       [](TCanvas& c) {
         c.MoveTo(90, 40);
         c.LineTo(70, 10);
       }},
      {"outlined rectangle",
       [](TCanvas& c) {
         c.Pen().Width = 4;
         c.Rectangle(100, 10, 120, 30);
       }},
      {"ellipse", [](TCanvas& c) { c.Ellipse(130, 10, 160, 30); }},
      {"arc", [](TCanvas& c) { c.Arc(170, 10, 200, 40, 200, 10, 170, 40); }},
      {"polygon",
       [](TCanvas& c) {
         const TPoint points[] = {{210, 10}, {240, 20}, {215, 40}};
         c.Pen().Width = 3;
         c.Polygon(points);
       }},
      {"italic text",
       [](TCanvas& c) {
         c.Font().Size = 16;
         c.Font().Set(fsItalic, true);
         c.Font().Set(fsBold, true);
         c.Brush().Style = bsClear;
         c.TextOut(20, 60, "WAVY");
       }},
      {"rows", [](TCanvas& c) { c.ParallelLines(20, 60, 110, 4, false, [](int) { return clGreen; }); }},
      {"picture", [&](TCanvas& c) { c.Draw(100, 110, picture); }},
      {"stretched picture",
       [&](TCanvas& c) {
         c.StretchDraw({120, 110, 140, 130}, picture);
       }},
      {"half outside", [](TCanvas& c) { c.Ellipse(kWidth - 10, kHeight - 10, kWidth + 10, kHeight + 10); }},
  };
  TForm form;
  form.SetBounds(0, 0, kWidth, kHeight);
  WhiteControl control;
  control.SetParent(&form);
  control.SetBounds(0, 0, kWidth, kHeight);
  form.Show();
  ProcessMessages();
  PaintedRegions painted;
  QtWidget(control)->installEventFilter(&painted);
  // The same drawings on a bitmap of their own: what the window must show.
  TBitmap expected(kWidth, kHeight);
  White(expected.Canvas());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    painted.region = QRegion();
    c.draw(control.Canvas());
    c.draw(expected.Canvas());
    ProcessMessages();
    QWidget* window = QtWidget(form);
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage wanted = QtImage(expected).convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), kWidth);
    ASSERT_GE(shown.height(), kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) wrong += shown.pixel(x, y) != wanted.pixel(x, y);
    EXPECT_EQ(wrong, 0) << "pixels the window does not show as drawn";
    const QRect again = painted.region.boundingRect();
    EXPECT_FALSE(again.isEmpty());
    EXPECT_LE(again.width() * again.height(), kWidth * kHeight / 4)
        << "shown again: " << again.x() << "," << again.y() << " " << again.width() << "x" << again.height();
  }
}
