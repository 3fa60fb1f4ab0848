// The single-line text box: editing keys on release, typed bytes, the
// selection, password painting, the blinking caret and clicks, on the
// fixed-metrics font (one-byte characters 6 pixels, two-byte 12, 12 high).
#include "pageobjects/text/selfedit.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/controls/keycodes.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

namespace {

class SelfEdit : public ::testing::Test {
protected:
  SelfEdit() {
    bitmap = FilledBitmap(200, 60, clWhite);
    bitmap->Canvas().SetFontProvider(FixedFontProvider());
    bitmap->Canvas().OnChange = [this] { ++drawn; };
    edit.SetCanvas(&bitmap->Canvas());
    edit.SetWidth(120);
    edit.SetHeight(16);
  }
  void Up(std::uint16_t key, TShiftState shift = 0) { edit.KeyUp(key, shift); }
  void Type(char c) { edit.KeyPress(c); }
  // Sets the text and the caret, with no selection.
  void Start(const std::string& text, int caret) {
    edit.SetText(text);
    edit.SetCaretPos(caret);
  }
  // Makes a selection from the caret to `end` with Shift+Right steps.
  void SelectTo(int end) {
    while (edit.SelEnd() != end) Up(VK_RIGHT, ssShift);
  }
  bool Ink(int x, int y) const { return bitmap->Canvas().ClipRect().Right > x && bitmap->Pixel(x, y) != clWhite; }

  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  std::unique_ptr<TBitmap> bitmap;
  int drawn = 0;
  TSelfEdit edit;
};

}  // namespace

TEST_F(SelfEdit, DeletionsRemoveWholeCharacters) {
  struct Case {
    const char* text;
    int caret;
    std::uint16_t key;
    const char* result;
    int caretAfter;
  };
  const Case cases[] = {
      {"a\xD6\xD0"
       "b",
       3, VK_BACK, "ab", 1},  // a中b: Backspace after 中
      {"a\xD6\xD0"
       "b",
       1, VK_DELETE, "ab", 1},  // Delete before 中
      {"a\xD5\x66"
       "b",
       3, VK_BACK, "ab", 1},                            // 說: its trail byte is "f"
      {"\xDF\x40\xDF\x40", 4, VK_BACK, "\xDF\x40", 2},  // 這這
      {"ab", 0, VK_BACK, "ab", 0},
      {"ab", 2, VK_DELETE, "ab", 2},
  };
  for (const Case& c : cases) {
    Start(c.text, c.caret);
    Up(c.key);
    EXPECT_EQ(edit.Text(), c.result) << c.text << " key " << c.key;
    EXPECT_EQ(edit.CaretPos(), c.caretAfter);
    EXPECT_EQ(edit.TextLength(), static_cast<int>(edit.Text().size()));
  }
}

TEST_F(SelfEdit, SelectionIsDeletedByKeysButKeptByTyping) {
  Start("abc", 1);
  SelectTo(3);
  Type('x');
  EXPECT_EQ(edit.Text(), "axbc");
  EXPECT_EQ(edit.CaretPos(), 2);
  EXPECT_EQ(edit.SelEnd(), -1);

  Start("abc", 1);
  SelectTo(3);
  Up(VK_BACK);
  EXPECT_EQ(edit.Text(), "a");
  EXPECT_EQ(edit.CaretPos(), 1);

  Start(
      "a\xD5\x66"
      "b",
      1);  // Shift moves step over 說 too
  Up(VK_RIGHT, ssShift);
  EXPECT_EQ(edit.SelEnd(), 3);
  Up(VK_RIGHT, ssShift);
  Up(VK_LEFT, ssShift);
  EXPECT_EQ(edit.SelEnd(), 3);
  Start(
      "a\xD5\x66"
      "b",
      0);
  Up(VK_RIGHT, ssShift);
  Up(VK_LEFT, ssShift);  // with the caret at the start, Left drops the selection
  EXPECT_EQ(edit.SelEnd(), -1);
}

TEST_F(SelfEdit, ReturnAndMovesAtTheEndsDoNotRepaintAndControlBytesAreTyped) {
  Start("ab", 0);
  drawn = 0;
  Up(VK_RETURN);
  Up(VK_LEFT);
  Type('\r');
  Type('\b');
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(edit.Text(), "ab");
  Type('\t');
  EXPECT_EQ(edit.Text(), "\tab");
  EXPECT_GT(drawn, 0);
}

TEST_F(SelfEdit, ANewTextBringsCaretAndSelectionBackInside) {
  Start("abcdef", 2);
  SelectTo(6);
  edit.SetText("ab");
  EXPECT_EQ(edit.CaretPos(), 2);
  EXPECT_EQ(edit.SelEnd(), -1);
  Start("abcdef", 3);
  edit.SetText("\xD6\xD0\xD6\xD0");  // the old caret stands inside the second 中
  EXPECT_EQ(edit.CaretPos(), 2);
  Up(VK_DELETE);
  EXPECT_EQ(edit.Text(), "\xD6\xD0");
}

TEST_F(SelfEdit, PasswordPaintsAnAsteriskForEachByte) {
  edit.SetText("\xD6\xD0");
  // 中 is one 12-pixel glyph; two asterisks leave a gap between their boxes.
  EXPECT_TRUE(Ink(1 + 6, 6));
  edit.SetPassword(true);
  EXPECT_FALSE(Ink(1 + 6, 6));
  EXPECT_TRUE(Ink(1 + 2, 6));
}

TEST_F(SelfEdit, CaretStandsAfterTheTextAndBlinks) {
  int scroll = 5;
  edit.OnGetScrollOffset = [&](int& offset) { offset = scroll; };
  edit.SetLeft(10);
  edit.SetTop(20);
  edit.SetText("ab");
  edit.SetCaretPos(2);
  edit.Paint();
  auto blue = [&](int x, int y) { return bitmap->Pixel(x, y) == RGB(0, 0, 255); };  // white XOR yellow
  edit.SetFocused(true);
  clock.Advance(TSelfEdit::kCaretBlinkMs);
  EXPECT_TRUE(blue(24, 16));
  EXPECT_TRUE(blue(24, 16 + 11));
  EXPECT_FALSE(blue(24, 16 + 14));
  clock.Advance(TSelfEdit::kCaretBlinkMs);
  EXPECT_FALSE(blue(24, 16));

  edit.SetFocused(false);
  EXPECT_FALSE(edit.CaretTimer().Enabled());
}

// A text wider than the box shows n + 1 bytes, n being the shortest start
// of the text wider than the box: ending at the caret, or from the text's
// start when the caret stands nearer to it; never half a character.
TEST_F(SelfEdit, AWideTextShowsOneByteMoreThanTheWidestStartEndingAtTheCaret) {
  edit.SetWidth(40);  // 30 pixels of text: five letters are not wider, six are
  struct Case {
    std::string text;
    int caret;
    std::string shown;
  } cases[] = {
      {"abcdefghij", 10, "defghij"},
      {"abcdefghij", 0, "abcdefg"},
      {"abcdefghij", 5, "abcdefg"},
      {"abcdefghij", 8, "bcdefgh"},
      // a中中中: n is 7, the whole text
      {"a\xD6\xD0\xD6\xD0\xD6\xD0", 7, "a\xD6\xD0\xD6\xD0\xD6\xD0"},
      // 中a中中中: n is 7; eight bytes ending at the caret begin inside
      // the first 中, eight from the start end inside the last
      {"\xD6\xD0"
       "a\xD6\xD0\xD6\xD0\xD6\xD0",
       9, "a\xD6\xD0\xD6\xD0\xD6\xD0"},
      {"\xD6\xD0"
       "a\xD6\xD0\xD6\xD0\xD6\xD0",
       0,
       "\xD6\xD0"
       "a\xD6\xD0\xD6\xD0"},
  };
  for (const Case& c : cases) {
    edit.SetText(c.text);
    edit.SetCaretPos(c.caret);
    edit.Paint();
    EXPECT_EQ(edit.ShownText(), c.shown) << c.text << " " << c.caret;
  }
  edit.SetText("aaaaaaaaaa");
  edit.SetCaretPos(8);
  edit.Paint();
  // A click into the second shown letter puts the caret before it,
  // after the whole text's second byte.
  edit.MouseDown(mbLeft, 0, 8, 4);
  EXPECT_EQ(edit.CaretPos(), 2);
  EXPECT_TRUE(edit.Focused());
}

TEST_F(SelfEdit, ClicksAndDrags) {
  edit.SetText("abc\xD6\xD0");      // abc中: 6, 6, 6 and 12 pixels
  edit.MouseDown(mbLeft, 0, 2, 4);  // left half of a
  EXPECT_EQ(edit.CaretPos(), 0);
  edit.MouseDown(mbLeft, 0, 4, 4);  // right half of a
  EXPECT_EQ(edit.CaretPos(), 1);
  edit.MouseDown(mbLeft, 0, 20, 4);  // inside 中
  EXPECT_EQ(edit.CaretPos(), 3);
  edit.MouseMove(ssLeft, 30, 4);  // the end
  EXPECT_EQ(edit.SelEnd(), 5);
  edit.MouseUp(mbLeft, 0, 30, 4);
  EXPECT_TRUE(edit.Focused());
  EXPECT_FALSE(edit.Dragging());

  // Anywhere in the box beside the text, a click keeps the focus and puts
  // the caret at the nearest place; a drag out to the left selects to the
  // start.
  edit.SetFocused(false);
  edit.MouseDown(mbLeft, 0, 60, 18);
  EXPECT_TRUE(edit.Focused());
  EXPECT_EQ(edit.CaretPos(), 5);
  EXPECT_EQ(edit.MousePoint(), (TPoint{60, 18}));
  edit.MouseMove(ssLeft, -3, 4);
  EXPECT_EQ(edit.SelEnd(), 0);
  edit.MouseUp(mbLeft, 0, -3, 4);
  EXPECT_TRUE(edit.Focused());
  std::uint16_t back = 8;
  edit.KeyUp(back, 0);
  EXPECT_EQ(edit.Text(), "");
}

// The caret draws on the page's canvas in exclusive-or mode; what the page
// draws after it, filled shapes and thin lines, keeps its colours.
TEST_F(SelfEdit, TheCaretLeavesThePenAsItFoundIt) {
  TCanvas& canvas = bitmap->Canvas();
  canvas.Pen() = TPen{clNavy, 1, psSolid, pmCopy};
  edit.SetText("ab");
  edit.SetCaretPos(2);
  edit.DrawCaret();
  EXPECT_EQ(canvas.Pen().Mode, pmCopy);
  EXPECT_EQ(canvas.Pen().Color, clNavy);

  // A row's background, outlined, on pixels that are not white.
  canvas.Brush() = TBrush{clYellow, bsSolid};
  canvas.FillRect({0, 30, 200, 60});
  canvas.Brush() = TBrush{RGB(200, 230, 255), bsSolid};
  canvas.Rectangle(10, 32, 60, 50);
  canvas.MoveTo(70, 40);
  canvas.LineTo(90, 40);
  EXPECT_EQ(bitmap->Pixel(30, 40), RGB(200, 230, 255));
  EXPECT_EQ(bitmap->Pixel(10, 40), clNavy);
  EXPECT_EQ(bitmap->Pixel(80, 40), clNavy);
}

// The page's text painting leaves its canvas's brush clear: the box clears
// itself all the same, so that after typing "35" and Backspace it looks
// as a box freshly drawn with "3".
TEST_F(SelfEdit, ABoxEditedOnThePageLooksAsOneFreshlyDrawnWithItsText) {
  const TRect box{0, 0, 120, 16};
  auto boxPixels = [&](const TBitmap& from) {
    auto copy = FilledBitmap(box.Width(), box.Height(), clWhite);
    copy->Canvas().CopyRect(box, from.Canvas(), box);
    return copy;
  };
  bitmap->Canvas().Brush().Style = bsClear;
  edit.Paint();
  Type('3');
  Type('5');
  Up(VK_BACK);
  EXPECT_EQ(edit.Text(), "3");
  // The brush is the page's again.
  EXPECT_EQ(bitmap->Canvas().Brush().Style, bsClear);

  auto fresh = FilledBitmap(200, 60, clWhite);
  fresh->Canvas().SetFontProvider(FixedFontProvider());
  TSelfEdit other;
  other.SetCanvas(&fresh->Canvas());
  other.SetWidth(120);
  other.SetHeight(16);
  other.SetText("3");
  other.SetCaretPos(1);
  other.Paint();
  EXPECT_TRUE(SamePixels(*boxPixels(*bitmap), *boxPixels(*fresh)));
}
