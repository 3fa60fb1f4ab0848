// Pointer, wheel and key input reach the handlers of the control under the
// pointer or with the keys, in the system's order and coordinates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/recordingcontrol.h"
#include "platform/controls/simulatedinput.h"
#include "platform/qt/controls/controlimpl.h"

using ::testing::ElementsAre;

namespace {

// Places a RecordingControl at (10, 20), 200 x 100, on a shown 300 x 200 form; the points passed
// to simulate are in the control's own client coordinates.
struct Host : ::testing::Test {
  Host() {
    form.SetBounds(0, 0, 300, 200);
    control.SetParent(&form);
    control.SetBounds(10, 20, 200, 100);
    form.Show();
  }
  TForm form;
  RecordingControl control;
};

}  // namespace

TEST_F(Host, ClickGivesDownUpAndClickInClientCoordinates) {
  simulate::Click(control, {5, 7});
  // Take returns the recorded calls and clears them, so each expectation sees only the calls since
  // the previous Take.
  EXPECT_THAT(control.Take(), ElementsAre("down b0 s8 5,7", "up b0 s0 5,7", "click"));
  simulate::Click(control, {5, 7}, mbRight, ssShift);
  // A right-button click records a press and a release but no click event.
  EXPECT_THAT(control.Take(), ElementsAre("down b1 s17 5,7", "up b1 s1 5,7"));
}

TEST_F(Host, DragMovesWithTheButtonHeldAndEndsWhereReleased) {
  simulate::Drag(control, {10, 10}, {50, 30});
  auto calls = control.Take();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front(), "down b0 s8 10,10");
  // The first move is at (20, 15), a quarter of the way from (10, 10) to (50, 30), so the drag
  // arrives as several intermediate moves.
  EXPECT_EQ(calls[1], "move s8 20,15");
  EXPECT_EQ(calls[calls.size() - 3], "move s8 50,30");
  EXPECT_EQ(calls[calls.size() - 2], "up b0 s0 50,30");
  EXPECT_EQ(calls.back(), "click");
}

TEST_F(Host, ReleaseOutsideIsNoClickAndDoubleClickComesBeforeItsPress) {
  simulate::Drag(control, {10, 10}, {250, 10});
  // (250, 10) lies outside the 200-wide control, so releasing there produces no click.
  EXPECT_NE(control.Take().back(), "click");
  simulate::DoubleClick(control, {3, 4});
  // The first click completes, then dblclick arrives before the second press, and that second
  // press carries a different shift value.
  EXPECT_THAT(control.Take(),
              ElementsAre("down b0 s8 3,4", "up b0 s0 3,4", "click", "dblclick", "down b0 s72 3,4", "up b0 s0 3,4"));
}

TEST_F(Host, WheelAndKeysReachTheirHandlers) {
  simulate::Wheel(control, {40, 50}, -120, ssCtrl);
  EXPECT_THAT(control.Take(), ElementsAre("wheel -120 40,50 s4"));
  simulate::Key(control, VK_RETURN);
  EXPECT_THAT(control.Take(), ElementsAre("keydown 13 s0", "press 13", "keyup 13"));
  simulate::Key(control, 'A', ssShift);
  EXPECT_THAT(control.Take(), ElementsAre("keydown 65 s1", "press 65", "keyup 65"));
  simulate::Text(control, "\xD6\xD0");  // 中: two bytes, as the system's keyboard gives them
  EXPECT_THAT(control.Take(), ElementsAre("press 214", "press 208"));
}

TEST_F(Host, TypedTextComesAsGbkBytesAndHeldKeysReleaseOnce) {
  // Sends raw Qt events to the widget behind the control, testing how Qt's Unicode text is turned
  // into byte presses.
  QWidget* widget = QtWidget(control);
  struct Case {
    QString text;
    std::vector<std::string> presses;
  };
  // 中 is D6 D0; U+0E01 (Thai) and U+1F600 (a pair of surrogates) have no
  // GBK form and are left out rather than typed as "?".
  const Case cases[] = {
      {QString::fromUtf16(u"\u4E2Da"), {"press 214", "press 208", "press 97"}},
      {QString::fromUtf16(u"x\u0E01\U0001F600?"), {"press 120", "press 63"}},
  };
  for (const Case& c : cases) {
    QInputMethodEvent commit;
    commit.setCommitString(c.text);
    QApplication::sendEvent(widget, &commit);
    EXPECT_EQ(control.Take(), c.presses);
    // The same text arriving as the text of a key press must give the same presses as the
    // input-method commit.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.text);
    QApplication::sendEvent(widget, &key);
    EXPECT_EQ(control.Take(), c.presses);
  }
  // Auto-repeat sends press/release pairs; only the last release is real.
  for (bool repeat : {true, true, false}) {
    // Three press/release pairs: every press is reported as a keydown, while the two releases
    // flagged as repeats are dropped, leaving a single keyup.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(widget, &release);
  }
  EXPECT_THAT(control.Take(), ElementsAre("keydown 37 s0", "keydown 37 s0", "keydown 37 s0", "keyup 37"));
}

TEST_F(Host, ChildUnderThePointerTakesTheClick) {
  TButton button;
  int clicks = 0;
  button.OnClick = [&] { ++clicks; };
  button.SetParent(&control);
  button.SetBounds(100, 50, 60, 30);
  // (110, 60) falls inside the button at (100, 50), 60 x 30, so the button takes the click and the
  // control records nothing.
  simulate::Click(control, {110, 60});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(control.Take().empty());
  button.Hide();
  // Once the button is hidden, the same click goes to the control underneath.
  simulate::Click(control, {110, 60});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(control.Take().front(), "down b0 s8 110,60");
}

TEST_F(Host, AControlFreedInItsOwnClickGoesSafely) {
  auto button = std::make_unique<TButton>();
  button->SetParent(&control);
  button->SetBounds(0, 0, 50, 20);
  bool clicked = false;
  button->OnClick = [&] {
    clicked = true;
    // Destroys the button while its own click is still being dispatched; afterwards the control
    // must have no children left.
    button.reset();
  };
  simulate::Click(control, {10, 10});
  EXPECT_TRUE(clicked);
  EXPECT_EQ(button, nullptr);
  EXPECT_EQ(control.ControlCount(), 0);
}
