/*
 * Checks TVars as a table of named script values: declaring scalars and arrays, reading and
 * writing through names that may carry indexes, "@" indirection and constants, and copying entries
 * into another table. Values travel as script text, with strings in quotes, and GetValue answers
 * the kind alongside. Names match regardless of case, and the first entry of a name wins.
 */
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "platform/fakes/fakescreen.h"
#include "script/values/vars.h"

namespace {

// The kind is written only when a pointer is given.
std::string Read(TVars& vars, std::string_view name, std::uint8_t* kind = nullptr) {
  std::string value;
  std::uint8_t k = vars.GetValue(name, value);
  if (kind) *kind = k;
  return value;
}

TEST(TVars, DeclaresScalarsWithTheirInitialValues) {
  TVars vars;
  vars.Declare("b", kindBoolean);
  vars.Declare("s", kindString);
  vars.Declare("i", kindInteger);
  vars.Declare("r", kindReal);
  // 7 is no kind, so no entry is made and the count stays at 4.
  vars.Declare("bad", 7);
  std::uint8_t kind = 0;
  EXPECT_EQ(Read(vars, "b", &kind), "FALSE");
  EXPECT_EQ(kind, kindBoolean);
  EXPECT_EQ(Read(vars, "s", &kind), "\"\"");
  EXPECT_EQ(kind, kindString);
  EXPECT_EQ(Read(vars, "i"), "0");
  // The upper-case R reaches r because lookups ignore case.
  EXPECT_EQ(Read(vars, "R", &kind), "0");
  EXPECT_EQ(kind, kindReal);
  EXPECT_FALSE(vars.Exists("bad"));
  EXPECT_EQ(vars.Count(), 4);
}

TEST(TVars, RedeclaringTheExactNameOnlyChangesTheType) {
  TVars vars;
  vars.Declare("A", kindInteger);
  vars.SetValue("A", "5");
  vars.Declare("A", kindString);
  std::uint8_t kind = 0;
  // The stored text is not converted, so "5" stays "5" under the string type.
  EXPECT_EQ(Read(vars, "A", &kind), "5");
  EXPECT_EQ(kind, kindString);
  // Another case is another entry; lookups reach the first.
  vars.Declare("a", kindInteger);
  EXPECT_EQ(vars.Count(), 2);
  vars.SetValue("a", "\"x\"");
  EXPECT_EQ(Read(vars, "A"), "\"x\"");
}

TEST(TVars, FindsTheFirstEntryOfANameInLargeTables) {
  TVars vars;
  // Twenty entries fill a large table before the clashing names are added.
  for (int i = 0; i < 20; ++i) vars.Declare("v" + std::to_string(i), kindInteger);
  vars.Declare("Name", kindString);
  vars.Declare("NAME", kindInteger);
  vars.SetValue("name", "\"first\"");
  EXPECT_EQ(Read(vars, "NAME"), "\"first\"");
  EXPECT_TRUE(vars.Exists("v19"));
  vars.Declare("late", kindInteger);  // added after the index was made
  vars.SetValue("LATE", "4");
  EXPECT_EQ(Read(vars, "late"), "4");
  // 20 numbered names, two spellings of Name and "late" make 23.
  EXPECT_EQ(vars.Count(), 23);
}

TEST(TVars, StoresArraysColumnFirst) {
  TVars vars;
  vars.Declare("A[3,4]", kindIntegerArray);
  EXPECT_EQ(vars.ArrayX("a"), 3);
  EXPECT_EQ(vars.ArrayY("A"), 4);
  // The elements of both dimensions are counted, 3 × 4 = 12, and dimText writes each dimension
  // followed by a comma.
  EXPECT_EQ(vars.GetEntryShape(0).elementCount, 12);
  EXPECT_EQ(vars.GetEntryShape(0).dimText, "3,4,");
  vars.SetValue("A[2,1]", "7");
  vars.SetValue("A[1,2]", "8");
  std::uint8_t kind = 0;
  EXPECT_EQ(Read(vars, "A[2,1]", &kind), "7");
  EXPECT_EQ(kind, kindIntegerArray);
  EXPECT_EQ(Read(vars, "A[1,2]"), "8");
  EXPECT_EQ(Read(vars, "A[0,0]"), "0");
  // One index for two dimensions is a conversion error.
  EXPECT_THROW(Read(vars, "A[0]"), EConvertError);
  vars.Declare("C[2,2,2]", kindIntegerArray);
  vars.SetValue("C[1,1,1]", "9");
  EXPECT_EQ(Read(vars, "C[1,1,1]"), "9");
  // For three dimensions, ArrayY gives the second.
  EXPECT_EQ(vars.ArrayY("C"), 2);
  vars.Declare("L[5]", kindIntegerArray);
  // ArrayY answers -1 for one dimension, and ArrayX answers -1 for an unknown name.
  EXPECT_EQ(vars.ArrayY("L"), -1);
  EXPECT_EQ(vars.ArrayX("nothing"), -1);
}

TEST(TVars, ReadsAndWritesElementsOfEveryType) {
  TVars vars;
  vars.Declare("I[3]", kindIntegerArray);
  vars.Declare("R[3]", kindRealArray);
  vars.Declare("S[3]", kindStringArray);
  vars.Declare("k", kindInteger);
  vars.SetValue("k", "2");
  std::uint8_t kind = 0;
  // A string array element starts as the empty text without quotes, unlike a string scalar's
  // quoted empty text.
  EXPECT_EQ(Read(vars, "S[0]", &kind), "");
  EXPECT_EQ(kind, kindStringArray);
  EXPECT_EQ(Read(vars, "R[1]"), "0");
  vars.SetValue("R[1]", "2.5");
  vars.SetValue("S[k]", "\"abc\"");  // an index may be a variable of the table
  vars.SetValue("I[1]", "-4");
  EXPECT_EQ(Read(vars, "R[1]"), "2.5");
  EXPECT_EQ(Read(vars, "S[2]"), "\"abc\"");
  // The second index picks a 1-based character, so [3] of "abc" is "c".
  EXPECT_EQ(Read(vars, "S[2][3]"), "\"c\"");  // a character of an element
  EXPECT_EQ(Read(vars, "I[1]"), "-4");
  // An integer element refuses non-numbers and reals, and an index must be a number or a declared
  // scalar, not an unknown name or another element.
  EXPECT_THROW(vars.SetValue("I[0]", "abc"), EConvertError);
  EXPECT_THROW(vars.SetValue("I[0]", "2.5"), EConvertError);
  EXPECT_THROW(vars.SetValue("I[x]", "1"), EConvertError);
  EXPECT_THROW(vars.SetValue("I[B[1]]", "1"), EConvertError);
}

TEST(TVars, OutOfRangeIndexesReadTheInitialValueAndDropWrites) {
  TVars vars;
  vars.Declare("I[3]", kindIntegerArray);
  vars.Declare("S[2]", kindStringArray);
  vars.Declare("text", kindString);
  vars.SetValue("text", "\"abc\"");
  // A write outside the array answers 0 and is dropped.
  EXPECT_EQ(vars.SetValue("I[3]", "5"), 0);
  EXPECT_EQ(vars.SetValue("I[-1]", "5"), 0);
  EXPECT_EQ(Read(vars, "I[3]"), "0");
  EXPECT_EQ(Read(vars, "I[-1]"), "0");
  EXPECT_EQ(Read(vars, "S[100000]"), "");
  // Character 0 and characters past the end read as the quoted empty text.
  EXPECT_EQ(Read(vars, "text[0]"), "\"\"");
  EXPECT_EQ(Read(vars, "text[9]"), "\"\"");
  vars.SetValue("text[9]", "\"x\"");
  // A write past the end of the text is dropped.
  EXPECT_EQ(Read(vars, "text"), "\"abc\"");
}

TEST(TVars, FillsAWholeArrayWithoutAnIndex) {
  TVars vars;
  vars.Declare("I[2,2]", kindIntegerArray);
  vars.Declare("S[3]", kindStringArray);
  vars.SetValue("I", "7");
  vars.SetValue("S", "\"z\"");
  EXPECT_EQ(Read(vars, "I[1,1]"), "7");
  EXPECT_EQ(Read(vars, "S[2]"), "\"z\"");
  // A bad value throws and leaves the earlier fill in place.
  EXPECT_THROW(vars.SetValue("I", "x1"), EConvertError);
  EXPECT_EQ(Read(vars, "I[0,0]"), "7");
}

TEST(TVars, IndexesCharactersOfStrings) {
  TVars vars;
  vars.Declare("s", kindString);
  vars.SetValue("s", "\"abc\"");
  EXPECT_EQ(Read(vars, "s[1]"), "\"a\"");
  // The character index is 1-based, so [2] replaces the "b".
  vars.SetValue("s[2]", "\"x\"");
  EXPECT_EQ(Read(vars, "s"), "\"axc\"");
}

TEST(TVars, TakesValuesInTheFormTheTypeExpects) {
  TVars vars;
  vars.Declare("s", kindString);
  vars.Declare("i", kindInteger);
  vars.Declare("b", kindBoolean);
  vars.Declare("other", kindString);
  vars.SetValue("other", "\"o\"");
  struct Case {
    const char* name;
    const char* value;
    const char* stored;
  } cases[] = {
      {"s", "5", "5"},                               // a number stored as it is
      {"s", "xyz", ""},                              // an unknown bare word stores the empty text
      {"s", "other", "\"o\""},                       // a bare name copies that variable
      {"s", "\"q\"", "\"q\""}, {"i", "2.5", "2.5"},  // no conversion beyond the form
      {"i", "12", "12"},       {"b", "1", "1"},     {"b", "true", "true"},
  };
  // Each value is stored in the form it arrives in, without conversion to the declared type.
  for (const Case& c : cases) {
    vars.SetValue(c.name, c.value);
    EXPECT_EQ(Read(vars, c.name), c.stored) << c.name << " := " << c.value;
  }
  // A name with no entry answers kindUnknown.
  EXPECT_EQ(vars.SetValue("missing", "1"), kindUnknown);
}

TEST(TVars, AnswersLiteralsAndUnknownNames) {
  TVars vars;
  struct Case {
    const char* name;
    const char* value;
    std::uint8_t kind;
  } cases[] = {
      {"\"abc\"", "\"ABC\"", kindString}, {"\"a[1]\"", "\"A[1]\"", kindString}, {"5", "5", kindInteger},
      {"-2.5", "-2.5", kindInteger},      {"1E15", "1E15", kindInteger},        {"true", "TRUE", kindBoolean},
      {"xyz", "", kindUnknown},           {"Button1.Caption", "", kindUnknown},
  };
  // Quoted literals read back upper-cased, every number reports kindInteger (reals and exponents
  // included), "true" becomes TRUE, and unknown or dotted names give empty text with kindUnknown.
  for (const Case& c : cases) {
    std::uint8_t kind = 0;
    EXPECT_EQ(Read(vars, c.name, &kind), c.value) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

TEST(TVars, FollowsAtIndirection) {
  TVars vars;
  vars.Declare("target", kindInteger);
  vars.Declare("p", kindString);
  vars.Declare("empty", kindString);
  vars.SetValue("p", "\"target\"");
  // "@p" uses p's text, "target", as the name to write.
  vars.SetValue("@p", "9");
  EXPECT_EQ(Read(vars, "target"), "9");
  EXPECT_EQ(Read(vars, "@p"), "9");
  std::uint8_t kind = 0;
  // An empty text leads to no entry, and a second "@" is not followed; both give kindUnknown.
  EXPECT_EQ(Read(vars, "@empty.Caption", &kind), "");
  EXPECT_EQ(kind, kindUnknown);
  EXPECT_EQ(Read(vars, "@@p", &kind), "");
  EXPECT_EQ(kind, kindUnknown);
}

TEST(TVars, AnswersConstantsBeforeVariables) {
  FixedScreen screen;
  screen.width = 1280;
  screen.height = 1024;
  screen.cursor = {33, 44};
  ScopedService<ScreenService> guard(screen);
  TVars vars;
  vars.Declare("mousex", kindInteger);
  vars.SetValue("mousex", "5");
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"mousex", "33"},     {"MOUSEY", "44"},  {"ScreenWidth", "1280"}, {"SCREENHEIGHT", "1024"},
      {"bsDiagCross", "7"}, {"MB_YESNO", "4"}, {"IDNO", "7"},           {"crHandPoint", "21"},
      {"CRSIZEALL", "22"},  {"PRETEN", "-7"},  {"CRLBEAM", "4"},        {"mb_AbortRetryIgnore", "2"},
      {"IdOk", "1"},
  };
  // Each constant answers over a declared variable of the same name: mousex reads the cursor, not
  // 5.
  for (const Case& c : cases) {
    std::uint8_t kind = 0;
    EXPECT_EQ(Read(vars, c.name, &kind), c.value) << c.name;
    EXPECT_EQ(kind, kindInteger);
  }
  // The screen is read at every lookup, so a moved cursor shows at once.
  screen.cursor = {1, 2};
  EXPECT_EQ(Read(vars, "MOUSEX"), "1");
}

TEST(TVars, RefusesArraysItCannotHold) {
  TVars vars;
  // Refused are a non-numeric or negative size, four dimensions, 100000 × 100000 elements, and an
  // array kind without dimensions. None of them adds an entry.
  EXPECT_THROW(vars.Declare("A[x]", kindIntegerArray), EConvertError);
  EXPECT_THROW(vars.Declare("A[-1]", kindIntegerArray), EConvertError);
  EXPECT_THROW(vars.Declare("A[1,2,3,4]", kindIntegerArray), EConvertError);
  EXPECT_THROW(vars.Declare("A[100000,100000]", kindStringArray), EConvertError);
  EXPECT_THROW(vars.Declare("A", kindIntegerArray), EConvertError);
  EXPECT_EQ(vars.Count(), 0);
}

TEST(TVars, CopiesEntriesWithFreshArrays) {
  TVars source;
  source.Declare("n", kindInteger);
  source.SetValue("n", "3");
  source.Declare("L[2]", kindStringArray);
  source.SetValue("L[1]", "\"kept?\"");
  TVars copy;
  std::string name;
  // GetEntry answers a negative value past the last entry, so this loop stops after the two
  // entries.
  for (int i = 0; source.GetEntry(i, name) >= 0; ++i) copy.AddEntry(source.GetEntryShape(i));
  EXPECT_EQ(source.GetEntry(2, name), -1);
  // Scalar values come across, but arrays come fresh: L[1] reads empty while its size stays 2.
  EXPECT_EQ(Read(copy, "n"), "3");
  EXPECT_EQ(Read(copy, "L[1]"), "");
  EXPECT_EQ(copy.ArrayX("L"), 2);
}

TEST(TVars, CopiesShapesOverATableInUse) {
  TVars source;
  source.Declare("L[2]", kindStringArray);
  source.Declare("n", kindInteger);
  source.SetValue("n", "3");
  TVars copy;
  copy.CopyShapes(source);
  copy.SetValue("L[2]", "\"old\"");
  copy.SetValue("n", "9");
  copy.Declare("extra", kindInteger);
  // CopyShapes replaces the whole table: the extra entry goes and n is back to the source's 3.
  copy.CopyShapes(source);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_FALSE(copy.Exists("extra"));
  EXPECT_EQ(Read(copy, "L[2]"), "");
  EXPECT_EQ(Read(copy, "n"), "3");
  EXPECT_EQ(copy.ArrayX("L"), 2);
}

}  // namespace
