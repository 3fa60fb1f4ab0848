// A self-drawn control that puts its child controls in place while it
// paints, as a page puts its form fields, and repaints them there: the
// window still shows the whole paint, whenever the system asks for it.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/controls/button.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/controls/radiobutton.h"
#include "platform/qt/controls/controlimpl.h"

namespace {

// Paints itself red and shows `child` at (10, 10), repainted.
class PlacesAChild : public TCustomControl {
public:
  explicit PlacesAChild(TWinControl& child) : child_(child) {}

protected:
  void Paint() override {
    Canvas().Brush().Color = clRed;
    Canvas().FillRect({0, 0, ClientWidth(), ClientHeight()});
    child_.SetBounds(10, 10, child_.Width(), child_.Height());
    child_.Show();
    child_.Repaint();
  }

private:
  TWinControl& child_;
};

// What the screen shows of the form.
QImage Shown(TForm& form) {
  QWidget* window = QtWidget(form);
  return window->screen()->grabWindow(window->winId()).toImage();
}

}  // namespace

TEST(ChildRepaint, AChildRepaintedWhileTheWindowPaintsLeavesThePaintWhole) {
  TRadioButton radio;
  TButton button;
  for (TWinControl* child : {static_cast<TWinControl*>(&radio), static_cast<TWinControl*>(&button)}) {
    SCOPED_TRACE(child == &radio ? "radio" : "button");
    TForm form;
    form.SetBounds(0, 0, 200, 120);
    PlacesAChild control(*child);
    control.SetParent(&form);
    child->SetParent(&control);
    control.SetBounds(0, 0, 200, 120);
    form.Show();
    ProcessMessages();
    // A new size is painted when the system asks the window for it, as
    // when the person drags the window's edge.
    form.SetBounds(0, 0, 240, 150);
    control.SetBounds(0, 0, 240, 150);
    ProcessMessages();
    const QImage shown = Shown(form);
    ASSERT_GE(shown.width(), 230);
    ASSERT_GE(shown.height(), 140);
    for (const QPoint at : {QPoint(150, 100), QPoint(230, 140), QPoint(5, 5)})
      EXPECT_EQ(shown.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    // The child shows over it.
    if (child == &button) {
      EXPECT_NE(shown.pixelColor(10 + button.Width() / 2, 10 + button.Height() / 2), QColor(Qt::red));
    }
    child->SetParent(nullptr);
  }
}
