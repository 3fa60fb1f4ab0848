// The multi-line text box: its default style, the style block, the key
// filter, the messages to its owner, the scroll bar and the painted
// selection.
#include "pageobjects/text/multiline.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "boxharness.h"
#include "script/values/textbudget.h"

namespace {
class MultiLine : public ::testing::Test, public BoxHarness {};
}  // namespace

TEST_F(MultiLine, WithoutAStyleBlockTheOwnersFontIsTheDefaultStyle) {
  box.FontName = "Arial";
  box.FontSize = 12;
  box.FontColor = clRed;
  box.BrushColor = clYellow;
  box.SetText("abc");
  ASSERT_EQ(box.StyleList().Count(), 1);
  const TNewTextStyle* style = box.StyleList().FindTextStyle("style_0");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Font.FontName, "Arial");
  EXPECT_EQ(style->Font.Size, 12);
  EXPECT_EQ(style->Font.Color, clRed);
  EXPECT_EQ(style->Font.BackColor, clYellow);
  EXPECT_EQ(style->Font.Flags, 0);
  EXPECT_EQ(Text(), "\rabc");
}

TEST_F(MultiLine, AStyleBlockGivesTextStylesInTheirLinkState) {
  box.FontName = "Arial";
  box.SetText("<style>.S1 a{font-weight:bold;text-decoration:underline}</style><S1>ab");
  const TNewTextStyle* style = box.StyleList().FindTextStyle("s1");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Font.FontName, "Arial");
  EXPECT_EQ(style->Font.Flags, fsBold | fsUnderline);
  EXPECT_EQ(box.StyleList().FindTextStyle("STYLE_0"), nullptr);
  EXPECT_EQ(Text(), "\rab");
}

TEST_F(MultiLine, StyleMessagesCarryTheStylesFont) {
  std::string message = "SL STYLE_0;1;";
  box.DocumentMessage(message);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "SL Times New Roma;8;clBlack;0;1;");
  message = "SL NOSUCH;0;";
  box.DocumentMessage(message);
  EXPECT_EQ(sent.size(), 1u);

  box.SetText("abc");
  sent.clear();
  drawn = 0;
  message = "MOVE";
  box.DocumentMessage(message);
  EXPECT_GT(drawn, 0);
  for (const std::string& m : sent) EXPECT_NE(m, "PAINT");
  message = "PAINT";
  box.DocumentMessage(message);
  EXPECT_EQ(sent.back(), "PAINT");
}

TEST_F(MultiLine, ControlCharactersOtherThanBackspaceAndReturnNeverReachTheText) {
  box.SetText("");
  Type(
      "a\t\x01\x1A\x0A\x1B"
      "b");
  EXPECT_EQ(Text(),
            "\ra\x1B"
            "b");
  Type("\b\r");
  EXPECT_EQ(Text(), "\ra\x1B\r");
}

TEST(MultiLineBar, ShowsOnceTheContentIsTallerThanTheBoxLessTen) {
  // Seven lines: content height 72.
  const char text[] = "a<BR>a<BR>a<BR>a<BR>a<BR>a<BR>a";
  BoxHarness fits(82);
  fits.box.SetText(text);
  EXPECT_EQ(fits.box.ScrollBar(), nullptr);
  BoxHarness taller(81);
  taller.box.SetText(text);
  const TselfScrollBar* bar = taller.box.ScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Max(), 82);
  EXPECT_EQ(bar->Height(), 81);
  EXPECT_EQ(bar->Left(), 200 - bar->Width());
  EXPECT_NE(bar->Timer(), nullptr);
}

TEST_F(MultiLine, ASelectionOverThreeLinesIsInvertedThroughBlue) {
  box.SetText("abc<BR>def<BR>ghi");
  Key(VK_RIGHT);
  Key(VK_DOWN, ssShift, 2);  // from after "a" to after "g": x 36 in lines at 10 and 34
  box.Paint();
  const TColor inverted = RGB(255, 255, 0);  // white through blue
  auto at = [&](int x, int y) { return bitmap->Pixel(1 + x, 1 + y); };
  EXPECT_EQ(at(20, 15), clWhite);
  EXPECT_EQ(at(100, 15), inverted);
  EXPECT_EQ(at(2, 25), inverted);
  EXPECT_EQ(at(150, 30), inverted);
  EXPECT_EQ(at(20, 40), inverted);
  EXPECT_EQ(at(100, 40), clWhite);
}

TEST_F(MultiLine, TheCaretBlinksWhileFocused) {
  box.SetText("ab");
  box.SetFocused(true);
  EXPECT_TRUE(box.CaretTimer().Enabled());
  // The caret stands at the text's start: x 1 + 30, y 1 + 10.
  clock.Advance(TMultiLine::kCaretBlinkMs);
  EXPECT_NE(bitmap->Pixel(31, 15), clWhite);
  clock.Advance(TMultiLine::kCaretBlinkMs);
  EXPECT_EQ(bitmap->Pixel(31, 15), clWhite);
  box.SetFocused(false);
  EXPECT_FALSE(box.CaretTimer().Enabled());
}

namespace {

// Made before the box, which gives its bytes back to it.
struct SmallTextBudget {
  TextBudget budget{1 << 20};
  ScopedService<TextBudget> installed{budget};
};

class LeasedMultiLine : public SmallTextBudget, public MultiLine {};

}  // namespace

// The document a text makes comes out of the text budget, its paragraphs
// and runs with their pieces counted: a text longer than the budget, or
// one of so many paragraphs that they would pass it, is refused before any
// of its document is made, as a script error, and the box keeps what it
// shows.
TEST_F(LeasedMultiLine, TheDocumentHoldsItsBytesInTheBudget) {
  std::string paragraphs;
  for (int i = 0; i < 100; ++i) paragraphs += "p<BR>";
  box.SetText(paragraphs);
  EXPECT_GT(budget.Held(), 100 * static_cast<std::int64_t>(sizeof(TNewTextItem)));
  const std::string shown = Text();
  EXPECT_THROW(box.SetText(std::string(2 << 20, 'x')), EConvertError);
  EXPECT_EQ(Text(), shown);
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "p<BR>";
  EXPECT_THROW(box.SetText(many), EConvertError);
  EXPECT_EQ(Text(), shown);
  EXPECT_EQ(Doc().Count(), 101);
  EXPECT_LE(budget.Held(), budget.Limit());
  box.SetText("abc");
  EXPECT_LT(budget.Held(), 4096);
}
