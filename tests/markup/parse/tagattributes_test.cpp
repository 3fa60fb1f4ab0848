#include "markup/parse/tagattributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sysutils.h"
#include "markup/parse/markupsource.h"
#include "markup/parse/tagcutters.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairsOf(const std::vector<TTagAttribute>& attributes) {
  Pairs out;
  for (const TTagAttribute& a : attributes) out.emplace_back(a.Name, a.Value);
  return out;
}

TEST(ReadAttributes, ReadsAsTheCuttersCutOneAfterAnother) {
  const char* texts[] = {
      "SIZE=3 COLOR=red",           " ;A=1;B = \"two words\" ;C;D= ", "lone words without equals",
      "A=\"unclosed B=2",           "X=\"\" Y=\"a;b\"\tZ=3 \r\n",     "=\"=\" == ;;",
      "N=\xD5\x5C V=\xB0\xA1\"q\"",
  };
  for (const char* text : texts) {
    Pairs cut;
    std::string rest = Trim(text);
    while (!rest.empty()) {
      std::string name = CutAttributeName(rest);
      cut.emplace_back(name, CutAttributeValue(rest));
    }
    EXPECT_EQ(pairsOf(ReadAttributes(text)), cut) << text;
  }
}

TEST(ReadQuotedAttributes, ReadsOnlyQuotedValues) {
  struct Case {
    const char* text;
    Pairs pairs;
  } cases[] = {
      {"HREF=\"a\";TARGET=\"b\"", {{"HREF", "a"}, {"TARGET", "b"}}},
      {"A=1 B=2", {}},
      {"A=\"x B=2 C=3", {}},
      {"A=1 B = \"v w\" C=\"\xB0\xA1\";D=x", {{"B", "v w"}, {"C", "\xB0\xA1"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(pairsOf(ReadQuotedAttributes(c.text)), c.pairs) << c.text;
}

TEST(MarkupSource, RemembersSearchesOnlyWhileTheTextStays) {
  // A tag whose ">" is left out ends at the next "<" outside quotation
  // marks; the one search for the ">" serves every tag before it.
  TMarkupSource source("<<<a>rest</SCRIPT>");
  EXPECT_EQ(source.CutTag(), "");
  EXPECT_TRUE(source.TagCutShort());
  EXPECT_EQ(source.CutTag(), "");
  EXPECT_EQ(source.CutTag(), "a");
  EXPECT_FALSE(source.TagCutShort());
  TMarkupSource quoted("<A HREF=\"x<y\">t");
  EXPECT_EQ(quoted.CutTag(), "A HREF=\"x<y\"");
  EXPECT_FALSE(quoted.TagCutShort());
  TMarkupSource open("<<<");
  EXPECT_EQ(open.CutTag(), "");
  EXPECT_EQ(open.CutTag(), "");
  EXPECT_TRUE(open.AtTag());
  // A keyword missed once is missed from there on, until text comes in front.
  TMarkupSource page("x<SCRIPT>y");
  EXPECT_EQ(page.CutBeforeTag("/style"), "");
  EXPECT_EQ(page.CutBeforeTag("/STYLE"), "");
  page.Prepend("s</style>");
  EXPECT_EQ(page.CutBeforeTag("/style"), "s");
}

}  // namespace
