/*
 * Tests TAttributeList: the parse helper flattens its nodes into name and value pairs, the cases
 * check that quotes keep separators and '=' inside a value, that a bare name gets an empty value,
 * and that text without '=' gives nothing; GetValue matches names without regard to case and
 * returns the first matching node.
 */
#include "markup/attributelist.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A fresh list each time, so no case sees the nodes of another.
Pairs parse(std::string_view text, char separator) {
  TAttributeList list;
  list.ParseAttributes(text, separator);
  Pairs pairs;
  for (const TAttributeNode& n : list.Nodes()) pairs.emplace_back(n.Name, n.Value);
  return pairs;
}
}  // namespace

TEST(TAttributeList, ParsesPairsQuotesAndATrailingName) {
  struct Case {
    const char* text;
    Pairs pairs;
  } cases[] = {
      {"x=1;title=\"a b\";y", {{"x", "1"}, {"title", "a b"}, {"y", ""}}},
      {" src = \"p;q=r\" ; left=5;", {{"src", "p;q=r"}, {"left", "5"}}},
      {"a=;b=", {{"a", ""}, {"b", ""}}},
      {"a=b=c;d", {{"a", "b=c"}, {"d", ""}}},
      {"n=\"\xD6\xD0\"", {{"n", "\xD6\xD0"}}},
      {"no pairs here", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.text, ';'), c.pairs) << c.text;
}

TEST(TAttributeList, GetValueIgnoresCaseAndTakesTheFirstNode) {
  TAttributeList list;
  EXPECT_EQ(list.GetValue("x"), "");
  list.ParseAttributes("x=1;title=\"a b\";y", ';');
  // A second ParseAttributes adds to the list; GetValue still answers the earlier TITLE, and a
  // missing name or a name without a value both give an empty string.
  list.ParseAttributes("TITLE=second", ';');
  EXPECT_EQ(list.GetValue("TITLE"), "a b");
  EXPECT_EQ(list.GetValue("Y"), "");
  EXPECT_EQ(list.GetValue("z"), "");
  list.Clear();
  EXPECT_TRUE(list.Nodes().empty());
}
