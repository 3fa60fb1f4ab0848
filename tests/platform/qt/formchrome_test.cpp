// A window's frame and title-bar buttons as pages set them on every load:
// asking for what the window has changes nothing, and a change leaves the
// window on the screen where it was.
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "platform/controls/form.h"
#include "platform/controls/formchrome.h"
#include "platform/qt/controls/controlimpl.h"

namespace {

// Counts the times the window was hidden.
class HideCounter : public QObject {
public:
  int hides = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

}  // namespace

TEST(FormChrome, ChangingTheFrameNeverHidesOrMovesAShownWindow) {
  TForm form;
  form.SetBounds(100, 120, 400, 300);
  form.Show();
  const auto place = std::make_pair(form.Left(), form.Top());
  HideCounter counter;
  QtWidget(form)->installEventFilter(&counter);
  const TBorderIcons fixedIcons{.Minimize = true, .Maximize = false};
  const TBorderIcons sizeIcons{.Minimize = true, .Maximize = true};
  // A page load asks for a fixed window and then a sizeable one, and the
  // next load asks for both again.
  const struct {
    const char* what;
    std::function<void()> set;
  } steps[] = {
      {"fixed", [&] { form.SetBorderStyle(bsSingle); }},
      {"fixed icons", [&] { SetBorderIcons(form, fixedIcons); }},
      {"fixed again", [&] { form.SetBorderStyle(bsSingle); }},
      {"fixed icons again", [&] { SetBorderIcons(form, fixedIcons); }},
      {"sizeable", [&] { form.SetBorderStyle(bsSizeable); }},
      {"sizeable icons", [&] { SetBorderIcons(form, sizeIcons); }},
      {"sizeable icons again", [&] { SetBorderIcons(form, sizeIcons); }},
      {"on top", [&] { SetStayOnTop(form, true); }},
      {"tool window", [&] { SetToolWindow(form, true); }},
      {"no border", [&] { form.SetBorderStyle(bsNone); }},
  };
  for (const auto& step : steps) {
    step.set();
    EXPECT_EQ(counter.hides, 0) << step.what;
    EXPECT_TRUE(form.Visible()) << step.what;
    EXPECT_EQ(std::make_pair(form.Left(), form.Top()), place) << step.what;
  }
  EXPECT_TRUE(BorderIcons(form) == sizeIcons);
  EXPECT_TRUE(StayOnTop(form));
  EXPECT_TRUE(ToolWindow(form));
  EXPECT_EQ(form.BorderStyle(), bsNone);
  EXPECT_TRUE(QtWidget(form)->windowFlags() & Qt::FramelessWindowHint);
}
