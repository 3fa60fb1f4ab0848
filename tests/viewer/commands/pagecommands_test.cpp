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

// The fixture installs recording dialogs and a fixed screen as the current services for every
// test; each guard is declared after the fake it takes, so it is built after that fake and
// destroyed before it.
class PageCommands : public CommandTest {
protected:
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  FixedScreen screen;
  ScopedService<ScreenService> screenGuard{screen};
};

}  // namespace

// With requests still waiting, DOCREWRITE only leaves itself as the view's follow-up and rewrites
// nothing; once nothing waits it rewrites at once and leaves no follow-up.
TEST_F(PageCommands, RewriteAndRepaintWaitForQueuedRequests) {
  view.requestsWaiting = true;
  Call("DOCREWRITE");
  EXPECT_EQ(view.followUp, "DOCREWRITE");
  EXPECT_TRUE(Take().empty());
  view.requestsWaiting = false;
  // The follow-up is cleared by hand so that the empty value after the second call shows that call
  // set none, rather than the first call's value surviving.
  view.followUp.clear();
  Call("DOCREWRITE");
  EXPECT_EQ(view.followUp, "");
  EXPECT_EQ(Take(), CallLog{"view rewrite"});

  // HIDEITEM passes the quoted name with its colon and case unchanged, and leaves a repaint as the
  // follow-up.
  Call("HIDEITEM", "\"a:B\",");
  EXPECT_EQ(Take(), CallLog{"view hide a:B"});
  EXPECT_EQ(view.followUp, "paint") << "repainted after the script, whatever was found";
  Call("SHOWITEM", "\"b\",");
  EXPECT_EQ(Take(), CallLog{"view show b"});
}

// With the paragraph at 900, 30 high, in a 200-high view: from scroll 0 it scrolls to 900 + 30 -
// 200 = 730, the least move that shows the bottom edge; from 1200, where the paragraph lies above
// the view, it scrolls back to 900. Names match without regard to case or surrounding blanks.
TEST_F(PageCommands, BringToViewScrollsAsLittleAsShowsTheParagraph) {
  const int top = 900;
  const int height = 30;
  Call("BRINGTOVIEW", "\"far\",");
  EXPECT_TRUE(Take().empty()) << "a page without text";
  view.paragraphs["far"] = {top, height};
  view.viewHeight = 200;

  Call("BRINGTOVIEW", "\"FAR\",");
  EXPECT_EQ(view.scrollY, top + height - 200) << "the bottom edges meet";
  EXPECT_EQ(Take(), CallLog{"view redraw"});
  // Scroll 1200 puts the paragraph's top at 900, above the view's top edge.
  view.scrollY = top + 300;
  view.requestsWaiting = true;
  Call("BRINGTOVIEW", "\" far \",");
  EXPECT_EQ(view.scrollY, top) << "the top edges meet";
  EXPECT_EQ(view.followUp, "paint") << "painted after the waiting requests";
  // At scroll 900 the view spans 900 to 1100, which holds 900 to 930, so nothing moves.
  Call("BRINGTOVIEW", "\"far\",");
  EXPECT_EQ(view.scrollY, top) << "a visible paragraph stays where it is";
  Call("BRINGTOVIEW", "\"none\",");
  EXPECT_EQ(view.scrollY, top);
  EXPECT_TRUE(Take().empty());
}

// SETPANELP applies its four numbers as left, top, width and height one at a time, so the bad
// second number in "30 x 5 5" throws only after the left has been set to 30.
TEST_F(PageCommands, PanelValuesApplyAsTheyAreRead) {
  Call("SETPANELP", "\"10 20 200 150\",");
  EXPECT_EQ(Take(),
            (CallLog{"view panel left 10", "view panel top 20", "view panel width 200", "view panel height 150"}));
  EXPECT_THROW(Call("SETPANELP", "\"30 x 5 5\","), EConvertError);
  EXPECT_EQ(Take(), CallLog{"view panel left 30"});
  // The single-value setters accept blanks around the number, as " 4 " shows.
  Call("SETPANELW", "\"70\",");
  Call("SETPANELY", "\" 4 \",");
  Call("SETPANELX", "\"5\",");
  Call("SETPANELH", "\"6\",");
  Call("SHOWPANEL");
  Call("HIDEPANEL");
  EXPECT_EQ(Take(), (CallLog{"view panel width 70", "view panel top 4", "view panel left 5", "view panel height 6",
                             "view panel shown", "view panel hidden"}));
}

// SETCURSORPOS takes two bare numbers as x and y; a quoted non-number throws EConvertError.
TEST_F(PageCommands, SetCursorPosMovesThePointerOnTheScreen) {
  Call("SETCURSORPOS", "300,400,");
  EXPECT_EQ(screen.cursor.x, 300);
  EXPECT_EQ(screen.cursor.y, 400);
  EXPECT_THROW(Call("SETCURSORPOS", "300,\"y\","), EConvertError);
}

TEST_F(PageCommands, MouseAndMenuReachTheView) {
  Call("DISABLEMOUSE");
  Call("ENABLEMOUSE");
  Call("ADDMENUITEM", "\"Go on\",");
  EXPECT_EQ(Take(), (CallLog{"view mouse off", "view mouse on", "view menu Go on"}));
}

// SENDOUTMSG turns &quot and &#38 back into a quote and an ampersand, even without a closing
// semicolon, before the view gets the link text.
TEST_F(PageCommands, LinksAndAppendedMarkup) {
  Call("SENDOUTMSG", "\"TITLE a &quotb&quot &#38 c\",");
  EXPECT_EQ(Take(), CallLog{"view link TITLE a \"b\" & c"});
  // Mark-up of blanks alone logs nothing; other mark-up reaches the view unchanged.
  Call("ADDSTR", "\"  \",");
  EXPECT_TRUE(Take().empty()) << "blank mark-up adds nothing";
  Call("ADDSTR", "\"<B>more</B>\",");
  EXPECT_EQ(Take(), CallLog{"view append <B>more</B>"});
}

// INPUTQUERY splits its text at % into the dialog's caption and prompt; without % the caption is
// empty and the whole text is the prompt. The answer comes back quoted with inner quotes written
// as &quot, and a cancelled dialog gives an empty quoted text.
TEST_F(PageCommands, InputQuerySplitsCaptionAndPrompt) {
  // The fake hands out these answers in call order; the second, nullopt, stands for the cancel.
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
