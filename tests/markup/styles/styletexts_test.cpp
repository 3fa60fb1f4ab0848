#include "markup/styles/styletexts.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"

struct IntCase {
  const char* text;
  int value;
};

TEST(StyleTexts, FontSize) {
  for (const IntCase& c : {IntCase{"COLOR:RED", 12},
                           {"X-FONT-SIZE:20", 12},
                           {"FONT-SIZE : 20", 20},
                           {"FONT-SIZE:", 12},
                           {"font-size:14;font-family:x", 14},
                           {"COLOR:RED; FONT-SIZE:9", 9},
                           {"COLOR:RED;FONT-SIZE: 9 ;", 9},
                           {"FONT-SIZEX:3", 12},
                           {"  font-size:$10", 16},
                           {"", 12}}) {
    EXPECT_EQ(ParseFontSize(c.text), c.value) << c.text;
  }
  for (const char* bad : {"FONT-SIZE:12pt", "FONT-SIZE:;", "FONT-SIZE: big"})
    EXPECT_THROW(ParseFontSize(bad), EConvertError) << bad;
}

TEST(StyleTexts, FontFamilyKeepsItsCase) {
  EXPECT_EQ(ParseFontFamily("FONT-SIZE:14;FONT-FAMILY:\xCB\xCE\xCC\xE5;"), "\xCB\xCE\xCC\xE5");
  EXPECT_EQ(ParseFontFamily("font-family:  Arial ; color:red"), "Arial");
  EXPECT_EQ(ParseFontFamily("font-family:"), "Times New Roma");
  EXPECT_EQ(ParseFontFamily("color:red"), "Times New Roma");
}

TEST(StyleTexts, KeywordValues) {
  for (const IntCase& c : {IntCase{"text-decoration:underline", 1},
                           {"TEXT-DECORATION : LINE-THROUGH ; x", 3},
                           {" text-decoration:blink", 4},
                           {"a;text-decoration:overline", 2},
                           {"text-decoration:none", 0},
                           {"xtext-decoration:blink", 0},
                           {"text-decoration blink", 0},
                           {"", 0}}) {
    EXPECT_EQ(ParseTextDecoration(c.text), c.value) << c.text;
  }
  for (const IntCase& c : {IntCase{"font-weight:bold", 1},
                           {"font-weight:BOLDER", 2},
                           {"font-weight: lighter;", 3},
                           {"font-weight:900", 0},
                           {"font-weight", 0}}) {
    EXPECT_EQ(ParseFontWeight(c.text), c.value) << c.text;
  }
  for (const IntCase& c : {IntCase{"FONT-STYLE:", 1},
                           {"font-style:normal", 0},
                           {"font-style:italic", 1},
                           {"font-style:oblique;", 1},
                           {"", 0},
                           {"color:red", 0}}) {
    EXPECT_EQ(ParseFontStyle(c.text), c.value) << c.text;
  }
}

TEST(StyleTexts, ColourValues) {
  struct Case {
    const char* text;
    TColor colour;
  };
  for (const Case& c : {Case{"rgb(255, 0, 0)", clRed},
                        {"#0000FF", clRed},
                        {"#FF0000", clBlue},
                        {" $00FF00 ", clLime},
                        {"red", 0},
                        {"", 0},
                        {"RGB( 1 ,2,3 )", RGB(1, 2, 3)}}) {
    EXPECT_EQ(ParseColorValue(c.text), c.colour) << c.text;
  }
  for (const char* bad : {"#XYZ", "#", "rgb(1,2)", "rgb(a,b,c)"})
    EXPECT_THROW(ParseColorValue(bad), EConvertError) << bad;
  EXPECT_EQ(ParseStrokeColor("fill:red;stroke:#0000FF"), clRed);
  EXPECT_EQ(ParseStrokeColor("stroke: rgb(0,255,0)"), clLime);
  EXPECT_EQ(ParseStrokeColor("fill:red"), 0);
}

TEST(StyleTexts, MeasureStyledTextUsesTheStylesFont) {
  {
    ScopedService<const FontProvider> fixed(FixedFontProvider());
    int w = 0, h = 0;
    MeasureStyledText("ab\xD6\xD0", "font-size: 20", w, h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 12);
  }
  TBitmap b(1, 1);
  TCanvas& c = b.Canvas();
  c.Font().Name = "Arial";
  c.Font().Size = 20;
  int w = 0, h = 0;
  MeasureStyledText("Hello", "font-family: Arial; font-size: 20", w, h);
  EXPECT_EQ(w, c.TextWidth("Hello"));
  EXPECT_EQ(h, c.TextHeight("Hello"));
  c.Font().Name = "Times New Roma";
  c.Font().Size = 12;
  MeasureStyledText("Hello", "color:red;", w, h);
  EXPECT_EQ(w, c.TextWidth("Hello"));
  // A size of 0 measures at the default size, as the text is drawn.
  MeasureStyledText("Hello", "font-size:0", w, h);
  EXPECT_EQ(std::pair(w, h), std::pair(c.TextWidth("Hello"), c.TextHeight("Hello")));
  EXPECT_THROW(MeasureStyledText("x", "font-size:big", w, h), EConvertError);
}
