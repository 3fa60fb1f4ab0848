#include "markup/parse/tagcutters.h"

#include <gtest/gtest.h>

#include <string>

#include "base/limits/pagelimits.h"
#include "base/workcount.h"

TEST(CutAttributeName, NameBeforeTheFirstEquals) {
  std::string text = " href = \"a;b\" ;x=1";
  EXPECT_EQ(CutAttributeName(text), "href");
  EXPECT_EQ(text, "\"a b\"  x=1");
  std::string plain = "nothing here";
  EXPECT_EQ(CutAttributeName(plain), "");
  EXPECT_EQ(plain, "nothing here");
}

TEST(CutAttributeValue, QuotedBlankSeparatedOrRest) {
  struct Case {
    const char* text;
    const char* value;
    const char* rest;
  } cases[] = {
      {"\"a b\" shape=rect", "a b", "shape=rect"},
      {"\"open", "", "open"},
      {"rect coords=1", "rect", "coords=1"},
      {"last", "last", ""},
      {"a;b c", "a", "b c"},  // ";" became a blank
      {"\"x;y\"", "x y", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CutAttributeValue(text), c.value) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(CutTextBeforeTag, CutsRawContentBeforeAClosingTag) {
  std::string text = "  x := 1;  </SCRIPT> <p>after";
  // Trimmed first, then one "<" dropped: blanks before the "<" stay.
  EXPECT_EQ(CutTextBeforeTag(text, "/script"), "x := 1;  ");
  EXPECT_EQ(text, " <p>after");

  std::string empty = "   </style>rest";
  EXPECT_EQ(CutTextBeforeTag(empty, "/style"), "");
  EXPECT_EQ(empty, "rest");

  std::string absent = "no end here";
  EXPECT_EQ(CutTextBeforeTag(absent, "/script"), "");
  EXPECT_EQ(absent, "no end here");
}

TEST(IsTagNameAt, NeedsAnOpeningBracketBeforeAndACharacterAfter) {
  EXPECT_TRUE(IsTagNameAt("<table>", 2, 6));
  EXPECT_TRUE(IsTagNameAt("< / table>", 5, 9));
  EXPECT_FALSE(IsTagNameAt("<table", 2, 6));  // nothing follows
  EXPECT_FALSE(IsTagNameAt("table>", 1, 5));
  EXPECT_FALSE(IsTagNameAt("x table>", 3, 7));
  EXPECT_FALSE(IsTagNameAt("  table>", 3, 7));  // start of the text reached
}

TEST(CutNestedTagContent, MatchesNestedElementsOfTheSameName) {
  std::string text = "x<table>y</table>z</TABLE> rest";
  EXPECT_EQ(CutNestedTagContent(text, "TABLE"), "x<table>y</table>z");
  // Trimmed before the ">" goes, so the blank after it stays.
  EXPECT_EQ(text, " rest");
}

TEST(CutNestedTagContent, PassesOverNamesThatAreNoTags) {
  std::string text = "a table b <td>c</td> </table>tail";
  EXPECT_EQ(CutNestedTagContent(text, "table"), "a table b <td>c</td> ");
  EXPECT_EQ(text, "tail");
}

TEST(CutNestedTagContent, WithoutClosingTagGivesNothingAndEnds) {
  std::string text = "x<table>y</table>z";
  EXPECT_EQ(CutNestedTagContent(text, "table"), "");
  EXPECT_EQ(text, "z");
  std::string none = " > nothing";
  EXPECT_EQ(CutNestedTagContent(none, "table"), "");
  EXPECT_EQ(none, " nothing");
}

TEST(FindWholeTagName, NeedsABreakAfterTheName) {
  EXPECT_EQ(FindWholeTagName("<node", "<nodes><node a=1>", 0), 8u);
  EXPECT_EQ(FindWholeTagName("<node", "<node>", 0), 1u);
  EXPECT_EQ(FindWholeTagName("<node", "<node", 0), 1u);
  EXPECT_EQ(FindWholeTagName("<node", "<nodex", 0), 1u);  // followed by the last character
  EXPECT_EQ(FindWholeTagName("<node", "<node>", 1), 0u);
  EXPECT_EQ(FindWholeTagName("<node", "<NODE>", 0), 0u);
}

TEST(FindMatchingCloseTag, CountsNestedOpenings) {
  const std::string text = "<a>1<a>2</a>3</a>4";
  EXPECT_EQ(FindMatchingCloseTag("<a", "</a>", text, 4), 14u);
  EXPECT_EQ(FindMatchingCloseTag("<a", "</a>", "<a>x<a>y", 4), 0u);
  EXPECT_EQ(FindMatchingCloseTag("<a", "</a>", "<a>x</a><a>", 4), 5u);
}

TEST(FindMatchingCloseTag, ReadsNoDeeperThanTheNestingLimitAndNoFurtherThanTheMatch) {
  const auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<a>";
    for (int i = 0; i < levels; ++i) text += "</a>";
    return text;
  };
  const std::string deepest = nested(limits::kTagNesting);
  EXPECT_EQ(FindMatchingCloseTag("<a", "</a>", deepest, 4), deepest.size() - 3);
  EXPECT_EQ(FindMatchingCloseTag("<a", "</a>", nested(limits::kTagNesting + 1), 4), 0u);

  // A short element before a long tail that holds the name's prefix many
  // times: the search stops at the element's end.
  std::string tail;
  for (int i = 0; i < 20000; ++i) tail += "<ab>x</ab>";
  const std::string text = "<a>x</a>" + tail;
  ThreadWorkCount() = {};
  EXPECT_EQ(FindMatchingCloseTag("<a", "</a>", text, 4), 5u);
  EXPECT_LT(ThreadWorkCount().BytesSearched, 100u);
}

TEST(StripEnclosedText, RemovesPairsAgainUntilNoneIsLeft) {
  struct Case {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"*/ a /* b */", "*/ a "}, {"/* all */", ""}, {"a /* b", "a /* b"},
      {"x/*1*/y/*2*/z", "xyz"},  {"/*/ x", " x"},  // a closing marker may share the opening's "*"
      {"//*x*/* c */!", "!"},                      // the deletion joins a new pair
  };
  for (const auto& c : cases) EXPECT_EQ(StripEnclosedText(c.text, "/*", "*/"), c.stripped) << c.text;
}
