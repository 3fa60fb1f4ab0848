// The commands on the page and the view's own controls: deferred layout
// and painting, links, appended mark-up, self-drawn controls, marked
// paragraphs, the floating panel, the mouse, the menu and the dialogs.
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "command_fixture.h"
#include "platform/controls/panel.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakescreen.h"

namespace {

class PageCommands : public CommandTest {
protected:
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  FixedScreen screen;
  ScopedService<ScreenService> screenGuard{screen};
};

}  // namespace

TEST_F(PageCommands, RewriteAndRepaintWaitForQueuedRequests) {
  viewer->Requests().Append("RUNSCRIPT a");
  viewer->Requests().Append("RUNSCRIPT b");
  Call("DOCREWRITE");
  EXPECT_EQ(viewer->Requests().FollowUp(), "DOCREWRITE");
  viewer->Requests().ClearWaiting();
  viewer->Requests().SetFollowUp("");
  Call("DOCREWRITE");
  EXPECT_EQ(viewer->Requests().FollowUp(), "");

  for (const char* name : {"a", "b", "c"}) Control(name);
  Take();
  Call("HIDEITEM", "\"a:B\",");
  EXPECT_EQ(Take(), (CallLog{"a hide", "b hide"}));
  EXPECT_EQ(viewer->Requests().FollowUp(), "paint") << "repainted after the script, whatever was found";
  Call("SHOWITEM", "\"b\",");
  EXPECT_EQ(Take(), CallLog{"b show"});
}

TEST_F(PageCommands, BringToViewScrollsAsLittleAsShowsTheParagraph) {
  std::string page = ":";
  for (int i = 0; i < 60; ++i) page += "line<BR>";
  page += "<SETID \"far\">the marked words</SETID><BR>";
  for (int i = 0; i < 60; ++i) page += "line<BR>";
  viewer->StartLoad(page);
  int height = 0;
  const int top = viewer->Page().Content().FindIdRange("far", height);
  ASSERT_GT(top, kHeight);

  Call("BRINGTOVIEW", "\"FAR\",");
  EXPECT_EQ(viewer->ScrollY(), top + height - kHeight) << "the bottom edges meet";
  viewer->SetScrollY(top + 300);
  Call("BRINGTOVIEW", "\" far \",");
  EXPECT_EQ(viewer->ScrollY(), top) << "the top edges meet";
  Call("BRINGTOVIEW", "\"far\",");
  EXPECT_EQ(viewer->ScrollY(), top) << "a visible paragraph stays where it is";
  Call("BRINGTOVIEW", "\"none\",");
  EXPECT_EQ(viewer->ScrollY(), top);
}

TEST_F(PageCommands, PanelValuesApplyAsTheyAreRead) {
  FloatingPanel& panel = viewer->Panel();
  Call("SETPANELP", "\"10 20 200 150\",");
  EXPECT_EQ((std::vector<int>{panel.Left(), panel.Top(), panel.Width(), panel.Height()}),
            (std::vector<int>{10, 20, 200, 150}));
  EXPECT_THROW(Call("SETPANELP", "\"30 x 5 5\","), EConvertError);
  EXPECT_EQ(panel.Left(), 30);
  EXPECT_EQ(panel.Top(), 20);
  Call("SETPANELW", "\"70\",");
  Call("SETPANELY", "\" 4 \",");
  EXPECT_EQ(panel.Width(), 70);
  EXPECT_EQ(panel.Top(), 4);
  Call("SHOWPANEL");
  EXPECT_TRUE(panel.Visible());
  Call("HIDEPANEL");
  EXPECT_FALSE(panel.Visible());
}

TEST_F(PageCommands, PointerMouseAndMenu) {
  Call("SETCURSORPOS", "300,400,");
  EXPECT_EQ(screen.cursor.x, 300);
  EXPECT_EQ(screen.cursor.y, 400);
  EXPECT_THROW(Call("SETCURSORPOS", "300,\"y\","), EConvertError);
  viewer->StartLoad(":<SCENE>s</SCENE>page");
  viewer->Repaint();
  Call("DISABLEMOUSE");
  parts.sceneLog.clear();
  simulate::Click(*viewer, {20, 20});
  EXPECT_TRUE(parts.sceneLog.empty());
  Call("ENABLEMOUSE");
  simulate::Click(*viewer, {20, 20});
  EXPECT_FALSE(parts.sceneLog.empty());

  viewer->StartLoad(":<SCRIPT>procedure OnMenuClick(s: string); begin end;</SCRIPT>page");
  Call("ADDMENUITEM", "\"Go on\",");
  TPopupMenu* menu = viewer->PopupMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Count(), 1);
  menu->Items(0).Click();
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT OnMenuClick(%Go on%)");
}

TEST_F(PageCommands, LinksAndAppendedMarkup) {
  Call("SENDOUTMSG", "\"TITLE a &quotb&quot &#38 c\",");
  EXPECT_EQ(host, std::vector<std::string>{"TITLE a \"b\" & c"});
  viewer->StartLoad(":first");
  Call("ADDSTR", "\"  \",");
  EXPECT_EQ(viewer->Page().Content().Count(), 1);
  Call("ADDSTR", "\"<B>more</B>\",");
  EXPECT_EQ(viewer->Page().Content().Count(), 2);
}

TEST_F(PageCommands, InputQuerySplitsCaptionAndPrompt) {
  dialogs.textAnswers = {std::string("abc \"d\""), std::nullopt, std::string("x")};
  // 新建%名称
  EXPECT_EQ(Call("INPUTQUERY", "\"\xD0\xC2\xBD\xA8%\xC3\xFB\xB3\xC6\","), "\"abc &quotd&quot\"");
  EXPECT_EQ(dialogs.calls[0].caption, "\xD0\xC2\xBD\xA8");
  EXPECT_EQ(dialogs.calls[0].text, "\xC3\xFB\xB3\xC6");
  EXPECT_EQ(Call("INPUTQUERY", "\"a%b\","), "\"\"") << "cancelled";
  EXPECT_EQ(Call("INPUTQUERY", "\"only a prompt\","), "\"x\"");
  EXPECT_EQ(dialogs.calls[2].caption, "");
  EXPECT_EQ(dialogs.calls[2].text, "only a prompt");
  Call("SHOWMESSAGE", "\"hello\",");
  EXPECT_EQ(dialogs.boxTexts().back(), "hello");
}
