/*
 * Checks that MeasureWord and TextHeightOfH, which remember results, keep matching the canvas's
 * own measuring as the font size, style and provider change.
 */
#include "markup/layout/textmeasure.h"

#include <gtest/gtest.h>

#include "markup/layout/widetext.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"

// Remembered widths must follow the canvas's font and glyph source.
TEST(TextMeasure, AnswersAsTheCanvasDoesForEachFontAndProvider) {
  TBitmap b(1, 1);
  TCanvas& c = b.Canvas();
  c.SetFontProvider(InstalledFontProvider());
  const char* words[] = {"Hello ", "\xD6\xD0", "\n&#20013;", "ok,"};
  // Size 12 comes back after 24, so a width remembered at 12 must still match after another size
  // was used.
  for (int size : {12, 24, 12}) {
    for (int style : {0, int{fsBold}}) {
      c.Font().Size = size;
      c.Font().Style = style;
      for (const char* w : words) {
        EXPECT_EQ(MeasureWord(c, w), MeasureWideText(w, c)) << w << " size " << size << " style " << style;
        EXPECT_EQ(MeasureWord(c, w), MeasureWideText(w, c)) << w << " size " << size << " style " << style;
      }
      EXPECT_EQ(TextHeightOfH(c), c.TextHeight("H")) << size;
    }
  }
  c.Font().Size = 40;
  int installed = MeasureWord(c, "Hello ");
  // The font stays the same but the provider changes. The fixed provider gives 6 per character, so
  // the six characters make 36, and the installed width differs, so a width kept from before would
  // fail.
  c.SetFontProvider(FixedFontProvider());
  EXPECT_EQ(MeasureWord(c, "Hello "), 36);
  EXPECT_EQ(TextHeightOfH(c), 12);
  EXPECT_NE(installed, 36);
}
