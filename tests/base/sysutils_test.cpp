/*
 * Checks the conversion, text and date helpers by feeding literal inputs. Each case either
 * compares the result with a known value or expects EConvertError to be thrown. StrToFloat is
 * checked against std::from_chars, which reads text the same way in every locale.
 */
#include "base/sysutils.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <string_view>

// "$FFFFFFFF" reads as 32 bits and lands on -1. A sign may stand before the "$", so "-$10" gives
// -16.
TEST(SysUtils, StrToIntAcceptsTheClassLibraryForms) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"0", 0},
                        {"  42", 42},
                        {"-17", -17},
                        {"+5", 5},
                        {"$FF", 255},
                        {"$ff", 255},
                        {"-$10", -16},
                        {"$FFFFFFFF", -1},
                        {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1}}) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
}

TEST(SysUtils, StrToIntRefusesWithOneErrorType) {
  // A leading blank is accepted but a trailing one is refused. Values past 32 bits are refused, in
  // decimal above INT_MAX and in hex of more than eight digits. Hex is only written with "$", so
  // "0x10" fails.
  for (const char* bad : {"", " ", "12a", "1 ", "$", "--1", "2147483648", "$100000000", "1.5", "0x10"}) {
    EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
  }
  // StrToIntDef gives the default where StrToInt would throw.
  EXPECT_EQ(StrToIntDef("x", 7), 7);
}

TEST(SysUtils, StrToFloatUsesPointWhateverTheLocale) {
  EXPECT_DOUBLE_EQ(StrToFloat(" 1.5 "), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloat("-.25"), -0.25);
  EXPECT_DOUBLE_EQ(StrToFloat("1E-6"), 1e-6);
  EXPECT_DOUBLE_EQ(StrToFloat("3."), 3.0);
  // NaN, infinity and overflow ("1e999") are refused. "," is never a decimal mark.
  for (const char* bad : {"", ".", "1,5", "e5", "1e", "nan", "inf", "1e999", "-", "+", "1.2.3", "1 2", "--1"}) {
    EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
  }
}

TEST(SysUtils, StrToFloatGivesTheNearestDouble) {
  // Short decimals and long ones, at the edge of 15 digits and past it,
  // read exactly as the general conversion reads them, sign of zero too.
  for (const char* text :
       {"0.1", "0.3", "-2.675", "80", "+7", "1.005", "123456789012345", "12345678901234.5", ".000000000000001",
        "1234567890123456", "9007199254740993", "0.1000000000000000055511", "-0", "-0.0", "2.5e-3"}) {
    std::string_view t = text;
    // std::from_chars refuses a leading '+', so it is stripped for the reference value only.
    // StrToFloat still gets the full text.
    if (t.front() == '+') t.remove_prefix(1);
    double expected = 0;
    std::from_chars(t.data(), t.data() + t.size(), expected);
    const double got = StrToFloat(text);
    EXPECT_EQ(got, expected) << text;
    // EXPECT_EQ cannot tell -0.0 from 0.0 because they compare equal, so the sign is checked
    // separately.
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
  }
}

// Ties go to the even neighbour: 0.5 gives 0, 2.5 gives 2 and -2.5 gives -2. A value outside int
// throws.
TEST(SysUtils, RoundHalfToEven) {
  EXPECT_EQ(Round(0.5), 0);
  EXPECT_EQ(Round(1.5), 2);
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Round(2.6), 3);
  EXPECT_THROW(Round(1e300), EConvertError);
}

TEST(SysUtils, TrimAndCopy) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  // Copy counts from 1 and clips: start 0 acts as 1, a long count stops at the end, and a start
  // past the end gives "".
  EXPECT_EQ(Copy("hello", 2, 3), "ell");
  EXPECT_EQ(Copy("hello", 0, 2), "he");
  EXPECT_EQ(Copy("hello", 4, 100), "lo");
  EXPECT_EQ(Copy("hello", 9, 1), "");
  EXPECT_EQ(Pos("l", "hello"), 3u);
  EXPECT_EQ(IntToHex(255, 4), "00FF");
}

TEST(SysUtils, FormatDateTimeWritesEachFieldAndKeepsOtherCharacters) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 4;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  // tm_mon counts from 0, so 2 is March. tm_isdst -1 lets mktime settle daylight time, so the
  // local fields come back unchanged.
  const std::time_t when = std::mktime(&t);
  // The default format leaves month, day and hour unpadded but pads minutes and seconds.
  EXPECT_EQ(FormatDateTime(kDefaultDateTimeFormat, when), "2024-3-5 7:04:09");
  // Doubled letters pad to two digits and "yy" keeps two year digits. Other characters are copied
  // as they stand.
  EXPECT_EQ(FormatDateTime("yy/MM/dd HH.mm.ss!", when), "24/03/05 07.04.09!");
}
