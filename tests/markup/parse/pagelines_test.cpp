#include "markup/parse/pagelines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/workcount.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return JoinPageLines(list);
}

}  // namespace

TEST(PageLines, JoinWithNothingBetweenThemExceptInsideBoardBlocks) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string joined;
  };
  const Case cases[] = {
      {"plain lines", {"one", "two", "<SCRIPT>a", "b</SCRIPT>"}, "onetwo<SCRIPT>ab</SCRIPT>"},
      {"a board's record keeps its lines",
       {"x<BOARDSHOW NAME=b>", "19", "", "B[QD];", "</BOARDSHOW>", "y", "z"},
       "x<BOARDSHOW NAME=b>\r\n19\r\n\r\nB[QD];\r\n</BOARDSHOW>yz"},
      {"in any case, and a form's board too",
       {"<boardinput name=f>19", "B[QD];</boardinput>", "a", "b"},
       "<boardinput name=f>19\r\nB[QD];</boardinput>ab"},
      {"each block ends at its own keyword",
       {"<BOARDINPUT n>1", "/BOARDSHOW", "2</BOARDINPUT>", "3"},
       "<BOARDINPUT n>1\r\n/BOARDSHOW\r\n2</BOARDINPUT>3"},
      {"a break inside the end tag is not kept",
       {"<BOARDSHOW a>1", "2<", "/BOARDSHOW>", "x"},
       "<BOARDSHOW a>1\r\n2</BOARDSHOW>x"},
      {"a block that never ends is no block", {"<BOARDSHOW a>1", "2"}, "<BOARDSHOW a>12"},
      {"a tag word without a blank is no board", {"<BOARDSHOWING>1", "2</BOARDSHOW>"}, "<BOARDSHOWING>12</BOARDSHOW>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(c.lines), c.joined) << c.name;
}

// A page of many boards of one kind is read about once: the search for the
// other kind's opening does not start again after every block.
TEST(PageLines, ManyBoardBlocksAreFoundInOneReadOfThePage) {
  std::vector<std::string> lines;
  std::size_t size = 0;
  for (int i = 0; i < 2000; ++i) {
    lines.push_back("<BOARDSHOW NAME=b" + std::to_string(i) + ">19");
    lines.push_back("</BOARDSHOW><BR>");
    size += lines[lines.size() - 2].size() + lines.back().size();
  }
  ThreadWorkCount() = {};
  const std::string joined = Joined(lines);
  EXPECT_EQ(joined.size(), size + 2000 * 2);
  EXPECT_LT(ThreadWorkCount().BytesSearched, 8 * size);
}
