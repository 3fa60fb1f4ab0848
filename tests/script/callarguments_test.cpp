// The argument helpers that every script host's verbs read their argument
// texts with: how they cut items, drop quotes and commas, and read numbers
// and colours.
#include "script/callarguments.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"

using namespace commands;

TEST(CallArguments, TextHelpersDropQuotesAndTheFinalComma) {
  struct Case {
    const char* args;
    const char* unquoted;
    const char* cleaned;
    const char* text;
  };
  const Case cases[] = {
      {"\"a,b\",", "a,b,", "a,b", "a,b"},
      {"\"say &quot;x&quot;\",", "say &quot;x&quot;,", "say &quot;x&quot;", "say \"x\""},
      // Only one final comma goes.
      {"1,,", "1,,", "1,", "1,"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Unquoted(c.args), c.unquoted) << c.args;
    EXPECT_EQ(Cleaned(c.args), c.cleaned) << c.args;
    EXPECT_EQ(TextArgument(c.args), c.text) << c.args;
  }
}

TEST(CallArguments, ItemsAreCutAtCommas) {
  const std::string args = "\"name\", 7 ,\"a, b\",";
  EXPECT_EQ(UnquotedItem(args, 0), "name");
  EXPECT_EQ(IntItem(args, 1), 7);
  EXPECT_EQ(UnquotedItem(args, 2), "a") << "a comma inside quotes still cuts";
  EXPECT_EQ(UnquotedItem(args, 3), " b");
  EXPECT_EQ(UnquotedItem(args, 5), "");
  EXPECT_THROW(IntItem(args, 0), EConvertError);
  EXPECT_THROW(IntItem(args, 5), EConvertError) << "a missing number is no number";
}

TEST(CallArguments, TheRestAfterItemsKeepsItsCommas) {
  struct Case {
    const char* args;
    int count;
    const char* itemsAfter;
    const char* line;
  };
  const Case cases[] = {
      // Quotes go after the trim, so blanks inside them stay.
      {"\"L\",\" a, b \",", 1, "\" a, b \"", " a, b "},
      {"\"L\",2,\"x\",", 2, "\"x\"", "x"},
      // The line's final comma turns into a blank, which the trim takes.
      {"\"L\",\"tail,\" ,", 1, "\"tail,\" ", "tail,"},
      {"\"L\",", 3, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemsAfter(c.args, c.count), c.itemsAfter) << c.args;
    EXPECT_EQ(LineAfterItems(c.args, c.count), c.line) << c.args;
  }
}

TEST(CallArguments, ColoursReadHashAsDollar) {
  EXPECT_EQ(ColourOf(" #0000FF "), clRed);
  EXPECT_EQ(ColourOf("clBlue"), clBlue);
  EXPECT_THROW(ColourOf("#zz"), EConvertError);
}
