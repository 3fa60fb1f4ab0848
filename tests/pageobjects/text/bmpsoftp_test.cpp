// The rich-text document: paragraphs read and written, Return, Backspace
// and Delete across paragraph borders, the selection with its clipboard
// and the scrolling that keeps the caret's line in the box.
#include "pageobjects/text/bmpsoftp.h"

#include <gtest/gtest.h>

#include "boxharness.h"

namespace {
class Document : public ::testing::Test, public BoxHarness {};
constexpr char kDef[] = "<div style=\"margin-right:15;\"><STYLE_0>def</STYLE_0></div>";
}  // namespace

TEST(DocumentText, BreaksMakeParagraphsAndAnEmptyOneGivesTwoReturns) {
  BoxHarness h;
  h.box.SetText("a<BR><BR>b");
  ASSERT_EQ(h.Doc().Count(), 3);
  EXPECT_TRUE(h.Doc().Paragraphs(1).Empty());
  EXPECT_EQ(h.Text(), "\ra\r\r\rb");
  EXPECT_EQ(h.Doc().Paragraphs(2).FirstLine(), 2);
  EXPECT_EQ(h.Doc().Paragraphs(2).Top(), 34);
  h.box.SetText("");
  EXPECT_EQ(h.Text(), "\r\r");
  h.box.SetText("<S1></S1><BR>a&#LT");  // tags only: an Empty paragraph
  EXPECT_EQ(h.Text(), "\r\r\ra&#LT");
  EXPECT_EQ(h.Doc().GetMarkup(), "<BR><div style=\"margin-right:15;\"><STYLE_0>a&#LT</STYLE_0></div>");
}

TEST_F(Document, ReturnSplitsTheParagraphOrOpensOneAbove) {
  box.SetText("abcd");
  Key(VK_RIGHT, 0, 2);
  Type("\r");
  EXPECT_EQ(Text(), "\rab\rcd");
  EXPECT_EQ(ParagraphIndex(), 1);
  EXPECT_EQ(Caret(), 0);
  Type("\r");  // at the very start: an Empty paragraph above
  EXPECT_EQ(Text(), "\rab\r\r\rcd");
  EXPECT_EQ(ParagraphIndex(), 2);
  EXPECT_EQ(Doc().Paragraphs(2).FirstLine(), 2);
  EXPECT_EQ(Doc().Paragraphs(2).Top(), 34);
  Key(VK_END);
  Type("\r");  // at the end: a new line without runs, which adds one return
  EXPECT_EQ(Text(), "\rab\r\r\rcd\r");
  EXPECT_EQ(ParagraphIndex(), 3);
  EXPECT_EQ(Doc().Paragraphs(3).Count(), 0);
  EXPECT_FALSE(Doc().Paragraphs(3).Empty());
  Type("x");
  EXPECT_EQ(Text(), "\rab\r\r\rcd\rx");

  box.SetText("abc");
  Key(VK_END);
  Type("\r");
  EXPECT_EQ(Text(), "\rabc\r");
  Type("\r");  // the line left behind without runs becomes Empty
  EXPECT_EQ(Text(), "\rabc\r\r\r");
  EXPECT_TRUE(Doc().Paragraphs(1).Empty());
  EXPECT_EQ(Doc().Paragraphs(2).Count(), 0);
  EXPECT_EQ(Doc().Paragraphs(2).FirstLine(), 2);

  // In the middle the new line takes a line's height before it holds text.
  box.SetText("ab<BR>cd");
  Key(VK_END);
  Type("\r");
  EXPECT_EQ(Text(), "\rab\r\rcd");
  EXPECT_EQ(Doc().Paragraphs(1).Count(), 0);
  EXPECT_EQ(Doc().Paragraphs(2).FirstLine(), 2);
  EXPECT_EQ(Doc().Paragraphs(2).Top(), 34);
}

TEST(DocumentTyping, AWaitingLeadByteGoesWithAnyOtherKeyOrAClick) {
  struct Case {
    const char* between;  // what happens after the lead byte D6
    std::string text;     // after "A" (a byte that completes D6) is typed
  } cases[] = {
      {"nothing", "\rab\xD6\x41"}, {"the key of a letter", "\rab\xD6\x41"},  // its byte follows
      {"Backspace", "\raA"},       {"Delete", "\rabA"},
      {"Left", "\raAb"},           {"Shift", "\rabA"},
      {"Ctrl+V", "\rabA"},         {"Return", "\rab\rA"},
      {"a click", "\rAab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    BoxHarness h;
    h.box.SetText("ab");
    h.Key(VK_END);
    h.Type("\xD6");
    const std::string between = c.between;
    if (between == "the key of a letter") h.Key('A', ssShift);
    if (between == "Backspace") h.Type("\b");
    if (between == "Delete") h.Key(VK_DELETE);
    if (between == "Left") h.Key(VK_LEFT);
    if (between == "Shift") h.Key(VK_SHIFT, ssShift);
    if (between == "Ctrl+V") h.Key('V', ssCtrl);
    if (between == "Return") h.Type("\r");
    if (between == "a click") {  // before the first character
      h.box.MouseMove(0, 31, 16);
      h.box.MouseDown(mbLeft, 0, 31, 16);
      h.box.MouseUp(mbLeft, 0, 31, 16);
    }
    h.Type("A");
    EXPECT_EQ(h.Text(), c.text);
  }
}

TEST_F(Document, JoiningParagraphsKeepsEveryCharacter) {
  box.SetText("ab<BR>cd");
  Key(VK_DOWN);
  Key(VK_HOME);
  Type("\b");
  EXPECT_EQ(Text(), "\rabcd");
  EXPECT_EQ(Caret(), 2);
  Type("\r");
  Key(VK_LEFT);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "\rabcd");
  EXPECT_EQ(Caret(), 2);

  box.SetText("a<BR><BR>b");  // Empty paragraphs simply go
  Key(VK_DOWN, 0, 2);
  Key(VK_HOME);
  Type("\b");
  EXPECT_EQ(Text(), "\ra\rb");
  Key(VK_UP);
  Key(VK_END);
  Type("\r");
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "\ra\rb");
}

TEST_F(Document, CopyAndPasteAcrossParagraphs) {
  box.SetText("abc<BR>def<BR>ghi");
  Key('V', ssCtrl);  // nothing copied yet
  EXPECT_EQ(Text(), "\rabc\rdef\rghi");
  Key(VK_RIGHT);
  Key(VK_DOWN, ssShift, 2);
  ASSERT_TRUE(box.Selection().Active);
  Key('C');  // without a modifier: nothing
  EXPECT_FALSE(Doc().HasClipboard());
  Key('C', ssCtrl);
  EXPECT_EQ(Doc().Clipboard(), std::string("<STYLE_0>bc</STYLE_0><BR>") + kDef + "<BR><STYLE_0>g</STYLE_0>");

  Key(VK_RIGHT);  // g h|i, and the selection is dropped
  EXPECT_FALSE(box.Selection().Active);
  Key('V');
  EXPECT_EQ(Text(), "\rabc\rdef\rghi");
  Key('V', ssCtrl);
  EXPECT_EQ(Text(), "\rabc\rdef\rghbc\rdef\rgi");
}

TEST_F(Document, CutAndTypingOverASelection) {
  box.SetText("abc<BR>def<BR>ghi");
  Key(VK_RIGHT);
  Key(VK_DOWN, ssShift, 2);
  Key('X', ssCtrl);
  EXPECT_EQ(Text(), "\rahi");
  EXPECT_EQ(Caret(), 1);
  Key(VK_RIGHT, ssShift);
  Type("z");  // the selection goes first
  EXPECT_EQ(Text(), "\razi");
  Key(VK_HOME);
  Key(VK_END, ssShift);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "\r\r");
}

TEST_F(Document, ANewTextDropsTheSelection) {
  box.SetText("abc<BR>def");
  Key(VK_DOWN, ssShift);
  ASSERT_TRUE(box.Selection().Active);
  box.SetText("x");
  EXPECT_FALSE(box.Selection().Active);
  EXPECT_EQ(box.Selection().EndRun, nullptr);
  box.Paint();
  Key('C', ssCtrl);
  EXPECT_FALSE(Doc().HasClipboard());
}

TEST_F(Document, TheViewJumpsWhenTheTextOutgrowsTheBoxAndReturnsToTheTop) {
  // 90 pixels below the document's top: seven lines leave room for one more.
  box.SetText("a<BR>a<BR>a<BR>a<BR>a<BR>a<BR>a");
  Key(VK_DOWN, 0, 6);
  EXPECT_EQ(Doc().ScrollOffset(), 0);
  Key(VK_END);
  Type("\r");
  EXPECT_EQ(Doc().ScrollOffset(), 12 + 20);
  EXPECT_EQ(sent.back(), "PAINT");
  Key(VK_UP, 0, 5);
  EXPECT_EQ(Doc().ScrollOffset(), 22);
  Key(VK_UP);
  EXPECT_EQ(Doc().ScrollOffset(), 0);
  EXPECT_EQ(Doc().ViewTop(), 0);
}
