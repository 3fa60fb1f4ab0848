/*
 * Checks the colour conversions. Names in any case, "$" hex and decimal all read to colours;
 * colours write back as a name or as eight hex digits; and system colours resolve to fixed RGB
 * values.
 */
#include "base/colors.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"

TEST(Colors, StringToColorReadsNamesInAnyCaseAndNumbers) {
  struct Case {
    const char* text;
    TColor colour;
  };
  // Names match in any case. "$" reads hex with red in the low byte, so "$FF0000" is clBlue. A
  // system colour's "$" spelling reads as that colour.
  for (const Case& c : {Case{"clRed", clRed},
                        {"CLRED", clRed},
                        {"clbtnface", clBtnFace},
                        {"clWindowText", clWindowText},
                        {"clNone", clNone},
                        {"$0000FF", 0x0000FF},
                        {"$FF0000", clBlue},
                        {"255", 255},
                        {"-1", -1},
                        {"$FF00000F", clBtnFace}}) {
    EXPECT_EQ(StringToColor(c.text), c.colour) << c.text;
  }
}

TEST(Colors, StringToColorRefusesAnythingElse) {
  // Only "cl" names, "$" hex and decimal are read; "#" hex and names without the prefix throw
  // EConvertError.
  for (const char* bad : {"", "red", "#FF0000", "clRedd", "cl", "Red", "$GG", "rgb(1,2,3)"}) {
    EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
  }
}

TEST(Colors, ColorToStringGivesTheFirstNameOrEightHexDigits) {
  EXPECT_EQ(ColorToString(clRed), "clRed");
  EXPECT_EQ(ColorToString(0xC0C0C0), "clSilver");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  // A value with no name is padded to eight digits, and -2 writes as its two's complement,
  // "$FFFFFFFE".
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(ColorToString(-2), "$FFFFFFFE");
  // Each written form must read back to the same colour.
  for (TColor c : {clBlack, clSkyBlue, clInfoBk, clDefault, TColor{0x0A0B0C}})
    EXPECT_EQ(StringToColor(ColorToString(c)), c) << c;
}

TEST(Colors, SystemColoursHaveFixedValues) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  // Colours that are not system colours, and clNone, pass through unchanged.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
}

TEST(Colors, PartsOfAColour) {
  TColor c = RGB(1, 2, 3);
  // RGB packs red into the low byte: RGB(1, 2, 3) is 0x030201.
  EXPECT_EQ(c, 0x030201);
  EXPECT_EQ(GetRValue(c), 1);
  EXPECT_EQ(GetGValue(c), 2);
  EXPECT_EQ(GetBValue(c), 3);
}
