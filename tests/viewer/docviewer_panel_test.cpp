// The view's own controls as scripts use them: the floating panel dragged
// with the mouse, items a script added to the popup menu, and the focus
// rule of self-drawn text boxes.
#include <gtest/gtest.h>

#include "fake_pageobjects.h"
#include "platform/controls/image.h"
#include "platform/controls/panel.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/simulatedinput.h"
#include "viewer_harness.h"

namespace {

constexpr char kNotePage[] =
    ":<SCRIPT>var t: string;</SCRIPT>"
    "<SCRIPT>procedure PanelUp(s: string); begin t := s; end;</SCRIPT>"
    "<SCRIPT>procedure OnMenuClick(s: string); begin t := s; end;</SCRIPT>page";

}  // namespace

TEST_F(ViewerTest, ThePanelFollowsTheMouseAndReportsWhereItWasLetGo) {
  viewer->StartLoad(kNotePage);
  viewer->Panel().SetBounds(20, 20, 30, 30);
  viewer->Panel().SetVisible(true);
  // The pointer moves over the view; the picture's own coordinates follow
  // the panel as it moves.
  simulate::Press(viewer->Panel().Image(), {5, 6});
  for (TPoint at : {TPoint{45, 36}, TPoint{65, 56}})
    simulate::Move(viewer->Panel().Image(), {at.X - viewer->Panel().Left(), at.Y - viewer->Panel().Top()});
  simulate::Release(viewer->Panel().Image(), {5, 6});
  EXPECT_EQ(viewer->Panel().Left(), 60);
  EXPECT_EQ(viewer->Panel().Top(), 50);
  EXPECT_EQ(Var("T"), "\"65_56\"");
}

TEST_F(ViewerTest, AScriptsMenuItemCallsTheMenuHandler) {
  viewer->StartLoad(kNotePage);
  viewer->AddMenuItem("Go on");
  TPopupMenu* menu = viewer->PopupMenu();
  ASSERT_NE(menu, nullptr);
  menu->Items(menu->Count() - 1).Click();
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT OnMenuClick(%Go on%)");
  clock.Advance(5);
  EXPECT_EQ(Var("T"), "\"Go on\"");
}

TEST_F(ViewerTest, ATextBoxThatTakesTheFocusTakesItFromTheOthers) {
  CallLog log;
  auto add = [&](const char* name, bool textBox) {
    auto control = std::make_unique<FakeControl>(name, log, 10, 10);
    control->textBox = textBox;
    auto entry = std::make_unique<TVCLBoard>(vkSelfControl);
    entry->TypeName = kTypeSelfControl;
    entry->Bind(name, "", std::unique_ptr<SelfDrawnControl>(std::move(control)));
    viewer->Page().Objects().AddItem(std::move(entry));
  };
  add("Edit1", true);
  add("Edit2", true);
  add("Button", false);
  std::string focused = "edit1";
  viewer->EditFocusChanged(focused);
  EXPECT_EQ(log, CallLog{"Edit2 unfocus"});
}
