/*
 * Tests the button strip: reading a button list text, placing buttons by layout mode, drawing onto
 * a host canvas, picking each button's picture by its state, and mouse handling. Each test builds
 * a Strip fixture. Its image callback answers from a name-to-colour table, and its send-out
 * callback records every text sent. The test then drives the container through its setters and
 * checks positions, pixels or sent texts. Layout and mouse tests set the strip's size before
 * adding buttons.
 */
#include "pageobjects/widgets/buttoncontainer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/sysutils.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

namespace {

using Texts = std::vector<std::string>;

// A strip whose pictures come from a table of names and colours; names
// that are not in it give no picture.
struct Strip {
  // The container under test; its two callbacks capture this, so a Strip must stay where it was
  // built and never be copied or moved.
  TButtonContainer strip;
  // Picture name to fill colour; a name missing here makes the callback return nullptr, which
  // paints as the white background.
  std::map<std::string, TColor> pictures;
  // Side in pixels of each square picture; a side other than the button's size exercises
  // stretching.
  int pictureSide = 10;
  // Texts sent out by clicks, in the order they were sent.
  Texts sent;

  Strip() {
    strip.OnImageRequest = [this](const std::string& name) -> std::unique_ptr<TBitmap> {
      auto found = pictures.find(name);
      if (found == pictures.end()) return nullptr;
      return FilledBitmap(pictureSide, pictureSide, found->second);
    };
    strip.SetOnSendOut([this](std::string& text) { sent.push_back(text); });
  }

  TGraphButton& Add(int width, int height, const std::string& name, const std::string& click = "x") {
    // The four picture names are fixed as "n", "h", "p" and "d", for the normal, hot, pressed and
    // disabled states the picture table keys on.
    return strip.AddButton(width, height, name, click, "n", "h", "p", "d");
  }

  // The button's picture as the strip paints it.
  const TBitmap& Painted(TGraphButton& button) {
    // Painting fills the button's own bitmap; scratch is only a target, and the returned bitmap is
    // what tests inspect.
    button.PaintTo(scratch.Canvas());
    return button.Bitmap();
  }
  TBitmap scratch{60, 60};

  std::vector<int> Lefts() const {
    std::vector<int> lefts;
    for (int i = 0; i < strip.Count(); ++i) lefts.push_back(strip.GetButton(i)->Left());
    return lefts;
  }
  std::vector<int> Tops() const {
    std::vector<int> tops;
    for (int i = 0; i < strip.Count(); ++i) tops.push_back(strip.GetButton(i)->Top());
    return tops;
  }
};

}  // namespace

TEST(ButtonSpec, ReadsButtonsWithCarriedSizes) {
  Strip s;
  s.strip.LoadButtons(
      "NAME:a;WIDTH:40;CLICK:go;NORMAL:sys01?//a.bmp| name : b ; mousein:h?x ;DISABLE:d|NAME:\"c;d\";HEIGHT:30");
  ASSERT_EQ(s.strip.Count(), 3);
  const TGraphButton& a = *s.strip.GetButton(0);
  EXPECT_EQ(a.Name(), "a");
  EXPECT_EQ(a.ClickText(), "go");
  EXPECT_EQ(a.NormalImage, "sys01://a.bmp");
  const TGraphButton& b = *s.strip.GetButton(1);
  EXPECT_EQ(b.Name(), "b");
  EXPECT_EQ(b.MouseInImage, "h:x");
  EXPECT_EQ(b.DisableImage, "d");
  // A quoted value keeps its quotes and the ";" inside.
  EXPECT_EQ(s.strip.GetButton(2)->Name(), "\"c;d\"");
  // The width given once holds for the later buttons; the height from the
  // third on.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.strip.GetButton(i)->Width(), 40) << i;
  // No HEIGHT has been read yet for the first two buttons, so they keep the default of 21.
  EXPECT_EQ(a.Height(), 21);
  EXPECT_EQ(b.Height(), 21);
  EXPECT_EQ(s.strip.GetButton(2)->Height(), 30);
}

// Only the one pair after an unknown key is lost; the pairs after that are
// read.
TEST(ButtonSpec, AnUnknownKeyLosesThePairAfterIt) {
  Strip s;
  // FOO swallows "CLICK:c", so a's click stays empty, while NORMAL and WIDTH after it are read,
  // and b inherits width 40.
  s.strip.LoadButtons("NAME:a;FOO:x;CLICK:c;NORMAL:n?1;WIDTH:40|NAME:b;CLICK:d");
  ASSERT_EQ(s.strip.Count(), 2);
  const TGraphButton& a = *s.strip.GetButton(0);
  EXPECT_EQ(a.Name(), "a");
  EXPECT_EQ(a.ClickText(), "");
  EXPECT_EQ(a.NormalImage, "n:1");
  EXPECT_EQ(a.Width(), 40);
  EXPECT_EQ(s.strip.GetButton(1)->ClickText(), "d");
  EXPECT_EQ(s.strip.GetButton(1)->Width(), 40);
}

TEST(ButtonSpec, ASizeThatIsNoNumberStopsTheReadingAndKeepsTheButtonsBefore) {
  Strip s;
  // "wide" throws EConvertError while b is read; a was already added and stays, and neither b nor
  // c is added.
  EXPECT_THROW(s.strip.LoadButtons("NAME:a|NAME:b;WIDTH:wide|NAME:c"), EConvertError);
  ASSERT_EQ(s.strip.Count(), 1);
  EXPECT_EQ(s.strip.GetButton(0)->Name(), "a");
}

TEST(ButtonLayout, PlacesButtonsByMode) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    // split is only read in mode 5, where it is the index of the last button stacked from the top.
    int width, height, split;
    std::vector<std::pair<int, int>> buttons;  // width, height
    std::vector<int> lefts, tops;
  } cases[] = {
      {"flow", 0, 100, 200, 0, {{60, 20}, {60, 40}, {60, 20}}, {0, 0, 0}, {0, 20, 60}},
      {"flow shares rows", 0, 100, 200, 0, {{40, 20}, {40, 30}, {40, 10}}, {0, 40, 0}, {0, 0, 30}},
      {"top-down", 1, 100, 100, 0, {{30, 21}, {40, 21}}, {35, 30}, {1, 23}},
      {"bottom-up", 2, 100, 100, 0, {{30, 21}, {30, 21}, {30, 21}}, {35, 35, 35}, {78, 56, 34}},
      {"left-to-right", 3, 100, 41, 0, {{30, 21}, {20, 10}}, {1, 32}, {10, 10}},
      {"right-to-left", 4, 100, 41, 0, {{30, 21}, {30, 21}}, {69, 38}, {10, 10}},
      {"split after 1",
       5,
       100,
       200,
       1,
       {{30, 21}, {30, 21}, {30, 21}, {30, 21}, {30, 21}},
       {35, 35, 35, 35, 35},
       {1, 23, 134, 156, 178}},
      {"split past the end",
       5,
       100,
       200,
       7,
       {{30, 21}, {40, 21}, {40, 21}, {40, 21}, {40, 21}},
       {35, 35, 35, 35, 35},
       {1, 23, 45, 67, 89}},
      {"split below -1", 5, 100, 100, -5, {{30, 21}, {30, 21}}, {35, 35}, {56, 78}},
  };
  // Worked example, mode 1 with width 100: a 30-wide button is centred at (100 - 30) / 2 = 35,
  // tops run 1, then 1 + 21 + 1 = 23. Bottom-up starts at 100 - 21 - 1 = 78 and steps by 22. In
  // split mode with split 1, buttons 0 and 1 sit at 1 and 23, and the rest pile up from 178 to
  // 134. In flow mode a row's height is its tallest button, so the third button's top is 30.
  for (const Case& c : cases) {
    Strip s;
    // Mode and split index are set before the size and the buttons, so every placement uses them.
    s.strip.SetLayoutMode(c.mode);
    s.strip.SetSplitIndex(c.split);
    s.strip.SetWidth(c.width);
    s.strip.SetHeight(c.height);
    for (auto [w, h] : c.buttons) s.Add(w, h, "b");
    EXPECT_EQ(s.Lefts(), c.lefts) << c.what;
    EXPECT_EQ(s.Tops(), c.tops) << c.what;
  }
}

// In flow mode adding a button only fires OnChange and leaves the host unpainted until DrawTo. In
// other modes the strip paints onto the host itself and fires no OnChange.
TEST(ButtonLayout, DrawsOnTheHostOrTellsItInFlowMode) {
  TBitmap host(120, 60);
  host.Canvas().Brush() = {clBlack, bsSolid};
  host.Canvas().FillRect({0, 0, 120, 60});
  Strip s;
  s.pictures["n"] = clRed;
  s.strip.SetCanvas(&host.Canvas());
  s.strip.SetLeft(20);
  s.strip.SetTop(10);
  int changes = 0;
  s.strip.OnChange = [&] { ++changes; };
  s.strip.SetWidth(50);
  s.strip.SetHeight(30);
  s.Add(10, 10, "b");
  // Flow mode: the host draws the strip itself.
  EXPECT_EQ(host.Pixel(20, 10), clBlack);
  EXPECT_EQ(changes, 1);
  s.strip.DrawTo(host.Canvas());
  EXPECT_EQ(host.Pixel(20, 10), clRed);
  EXPECT_EQ(host.Pixel(35, 10), clWhite);  // the strip's background colour

  // Switching to top-down redraws at once: the 10-wide button lands at 20 + (50 - 10) / 2 = 40,
  // one pixel below the strip's top.
  s.strip.SetLayoutMode(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(host.Pixel(20 + 20, 10 + 1), clRed);  // the button, centred, 1 below the top
}

// Both passes lack something: the first has a width but no pictures, the second has pictures but
// no width. In each the host must stay all black.
TEST(ButtonLayout, WithoutPicturesOrSizeNothingIsDrawn) {
  for (bool withPictures : {false, true}) {
    TBitmap host(60, 40);
    host.Canvas().Brush() = {clBlack, bsSolid};
    host.Canvas().FillRect({0, 0, 60, 40});
    TButtonContainer strip;
    if (withPictures) {
      strip.OnImageRequest = [](const std::string&) { return FilledBitmap(10, 10, clRed); };
    } else {
      strip.SetWidth(50);
    }
    strip.SetHeight(30);
    strip.SetLayoutMode(1);
    strip.SetCanvas(&host.Canvas());
    strip.AddButton(10, 10, "b", "x", "n", "", "", "");
    // The host's rows are compared with those of a freshly filled black bitmap.
    EXPECT_EQ(InkRows(host, clBlack), InkRows(*FilledBitmap(60, 40, clBlack), clBlack)) << withPictures;
  }
}

// Fallbacks shown by the table: pressed without its picture shows hot, and hot without its picture
// shows normal. Disabled without its picture shows white, not normal.
TEST(GraphButton, ShowsThePictureOfItsState) {
  struct Case {
    const char* what;
    std::map<std::string, TColor> pictures;
    bool hot, pressed, disabled;
    TColor shown;
  } cases[] = {
      {"normal", {{"n", clRed}, {"h", clLime}}, false, false, false, clRed},
      {"hot", {{"n", clRed}, {"h", clLime}}, true, false, false, clLime},
      {"pressed", {{"n", clRed}, {"h", clLime}, {"p", clBlue}}, true, true, false, clBlue},
      {"pressed without its picture", {{"n", clRed}, {"h", clLime}}, true, true, false, clLime},
      {"hot without its picture", {{"n", clRed}}, true, false, false, clRed},
      {"disabled", {{"n", clRed}, {"d", clGray}}, true, true, true, clGray},
      {"disabled without its picture", {{"n", clRed}, {"h", clLime}}, true, false, true, clWhite},
      {"no picture at all", {}, false, false, false, clWhite},
  };
  for (const Case& c : cases) {
    Strip s;
    s.pictures = c.pictures;
    TGraphButton& button = s.Add(10, 10, "b");
    button.SetHot(c.hot);
    button.SetPressed(c.pressed);
    button.SetDisabled(c.disabled);
    EXPECT_EQ(s.Painted(button).Pixel(5, 5), c.shown) << c.what;
  }
}

// A 5-pixel picture stretched into 10 by 10 reaches pixel 8 but leaves the last row and column
// white, and white is the transparent colour.
TEST(GraphButton, StretchesOtherSizesShortOfTheLastRowAndColumn) {
  Strip s;
  s.pictures["n"] = clRed;
  s.pictureSide = 5;
  TGraphButton& button = s.Add(10, 10, "b");
  EXPECT_EQ(s.Painted(button).Pixel(8, 8), clRed);
  EXPECT_EQ(button.Bitmap().Pixel(9, 9), clWhite);
  EXPECT_TRUE(button.Bitmap().Transparent());
  EXPECT_EQ(button.Bitmap().TransparentColor(), clWhite);
}

TEST(GraphButton, ATextButtonShowsItsNameCentred) {
  ScopedService<const FontProvider> fixed(FixedFontProvider());
  Strip s;
  // Passing kTextButton as the click text makes a text button that draws its name. "12" with the
  // fixed font is 2 × 6 = 12 wide and 12 tall.
  TGraphButton& button = s.Add(30, 21, "12", TGraphButton::kTextButton);
  // 12 by 12 pixels of text at ((30 - 12) / 2, (21 - 12) / 2).
  const auto rows = InkRows(s.Painted(button), clWhite);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inText = x >= 9 && x < 21 && y >= 4 && y < 16;
      if (!inText) {
        // Outside the text box every cell must be '#', while row 10 inside it must hold something
        // else; the text bitmap is opaque.
        ASSERT_EQ(rows[y][x], '#') << x << "," << y;
      }
    }
  EXPECT_NE(rows[10].substr(9, 12), std::string(12, '#'));
  EXPECT_FALSE(button.Bitmap().Transparent());
}

// The button covers x 0 to 30 and y 0 to 20 in flow mode; points on that border are not hot, and
// MouseLeave clears both hot and pressed.
TEST(ButtonMouse, OnlyPointsStrictlyInsideMakeAButtonHot) {
  Strip s;
  s.strip.SetWidth(100);
  s.strip.SetHeight(50);
  TGraphButton& button = s.Add(30, 20, "b");  // flow: at (0, 0)
  for (auto [x, y, hot] :
       {std::tuple{0, 10, false}, {30, 10, false}, {10, 0, false}, {10, 20, false}, {1, 1, true}, {29, 19, true}}) {
    s.strip.MouseMove(x, y);
    EXPECT_EQ(button.Hot(), hot) << x << "," << y;
    EXPECT_EQ(s.strip.HotButton() != nullptr, hot);
  }
  s.strip.MouseDown();
  EXPECT_TRUE(button.Pressed());
  s.strip.MouseLeave();
  EXPECT_FALSE(button.Hot());
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(s.strip.HotButton(), nullptr);
}

TEST(ButtonMouse, ClicksSendTheCommandUnlessDisabled) {
  Strip s;
  s.strip.SetWidth(100);
  s.strip.SetHeight(50);
  s.Add(30, 20, "Next", "2");
  s.Add(30, 20, "num", TGraphButton::kTextButton);
  // Button names match without regard to case; a disabled hot button sends nothing on Click, and
  // an unknown name is ignored.
  s.strip.DisableButton("NEXT");
  s.strip.MouseMove(10, 10);
  s.strip.Click();
  EXPECT_TRUE(s.sent.empty());
  s.strip.EnableButton("next");
  s.strip.Click();
  // In flow mode the second button starts at x 30, so x 40 is over it.
  s.strip.MouseMove(40, 10);
  s.strip.Click();
  s.strip.DisableButton("nothing");
  EXPECT_EQ(s.sent, (Texts{"B 2", "B 0"}));
}

TEST(ButtonMouse, ANewNameLaysTheStripOut) {
  Strip s;
  s.strip.SetWidth(100);
  s.strip.SetHeight(50);
  TGraphButton& button = s.Add(30, 20, "1", TGraphButton::kTextButton);
  int changes = 0;
  s.strip.OnChange = [&] { ++changes; };
  // Only a changed name lays the strip out, so setting the same name twice gives one change.
  button.SetName("2");
  button.SetName("2");
  EXPECT_EQ(changes, 1);
}
