// Row templates of the record grid: pieces by attribute, value choices,
// index markers, and separators that never match inside a two-byte
// character.
#include "pageobjects/widgets/rowtemplate.h"

#include <gtest/gtest.h>

#include <string>

TEST(RowTemplate, WritesEachAttributeByItsPiece) {
  struct Case {
    std::string record, rowTemplate, written;
  } cases[] = {
      {"n=Li;a=9;b=12;", "~_~s% pts", "Li12 pts"},
      {"n=Li;a=9;b=12;c=4d;", "~_~s% pts", "Li12 pts4d"},  // no piece left for c
      {"a=1;b=2;", "x~", "x2"},                            // a piece without s% stands as written
      {"a=1;", "s%-s%~never", "1-1"},                      // pieces past the attributes are ignored
      {"a=1;b=2;", "  ", "1;2;"},                          // a blank template gives the default text
      {"no pairs here", "~", ""},
      {"", "", ""},
      {"v=0;", "pre$i?|no|yes|suf", "prenosuf"},
      {"v=3;", "pre$i?|no|yes|suf", "preyessuf"},
      {"v=abc;", "pre$i?|no|yes|suf", "preyessuf"},  // no whole number: not 0
      {"v=0;", "$i?|s%!|x|", "0!"},                  // the chosen text takes the value too
      {"a=x;b=y;", "$index_2_  /~_", "y/"},          // blanks after a marker go
      {"a=x;b=y;", "$index_9_|~_", "|"},
      {"a=0;b=1;", "$index_1_?|zero|other|!~$index_2_?|zero|other|", "zero!other"},
      {"a=q;", "$index_3_?|zero|other|!", "!"},
      {"a=$index_1_;", "", "$index_1_;"},       // a value is never expanded again
      {"a=$index_1_;", "~", "$index_1_"},       // ... also in a template
      {"a=x;", "$index_z_ s%", "$index_z_ x"},  // not a marker
  };
  for (const auto& c : cases)
    EXPECT_EQ(RenderTemplate(TmyNode(c.record), c.rowTemplate), c.written) << c.record << " / " << c.rowTemplate;
}

TEST(RowTemplate, SeparatorsAreNotFoundInsideTwoByteCharacters) {
  // 亊 = 81 7E ends in "~", 亅 = 81 7C in "|", 乚 = 81 5D in "]".
  EXPECT_EQ(RenderTemplate(TmyNode("a=1;b=2;"), "\x81\x7Es%~_"),
            "\x81\x7E"
            "1");
  EXPECT_EQ(RenderTemplate(TmyNode("a=0;"), "$i?|\x81\x7C|b|"), "\x81\x7C");
  EXPECT_EQ(RenderTemplate(TmyNode("a=5;"), "$i?|\x81\x7C|b|"), "b");
}
