// Every page of the sample books, laid out as the page renderer lays it out.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/streams.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"
#include "pagesource.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace fs = std::filesystem;

namespace {

// The kind of object a BOARDSHOW element makes.
constexpr std::uint8_t kBoardShow = 101;

// Cells of no width show nothing: a table without a cell that has width is
// invisible on the page.
bool showsACell(const THTMLTable& table) {
  for (const auto& row : table.Rows())
    for (const auto& cell : row->Cells())
      if (cell->Width() > 0) return true;
  return false;
}

TEST(SamplePages, EveryTableShows) {
  int pages = 0, tables = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SAMPLES_FOLDER)) {
    if (entry.path().extension() != ".txt") continue;
    ++pages;
    TBitmap measure(1, 1);
    TLinePropertyList lines;
    TSimpleCellItem flow;
    SetUpPageFlow(flow, lines, measure.Canvas(), 800);
    flow.OnImageRequest = [](TBitmap&, const std::string&) {};
    flow.ParseMarkup(PageMarkup(ReadFileBytes(entry.path())));
    for (const TSelfObject& block : flow.Blocks()) {
      if (!block.Table) continue;
      ++tables;
      EXPECT_TRUE(showsACell(*block.Table)) << entry.path();
    }
  }
  EXPECT_GT(pages, 5);
  EXPECT_GT(tables, 1);
}

// A book whose frameset shows its lessons in a frame: every way back to the
// contents from a page the menu opens is a link for the whole window, so
// that the contents do not open inside the frame.
TEST(SamplePages, PagesShownInTheFrameGoBackToTheContentsAsAWhole) {
  int books = 0;
  for (const auto& entry : fs::directory_iterator(SAMPLES_FOLDER)) {
    const fs::path menu = entry.path() / "framemenu.txt";
    if (!fs::exists(menu)) continue;
    ++books;
    const std::string menuText = ReadFileBytes(menu);
    // The menu's own way back names the contents.
    const std::string top = "____TOP____FILE://";
    const std::size_t at = menuText.find(top);
    ASSERT_NE(at, std::string::npos) << menu;
    const std::string contents = menuText.substr(at + top.size(), menuText.find('"', at) - at - top.size());
    int lessons = 0;
    for (std::size_t link = menuText.find("HREF=\"FILE://"); link != std::string::npos;
         link = menuText.find("HREF=\"FILE://", link + 1)) {
      const std::size_t start = link + 13;
      const std::string page = menuText.substr(start, menuText.find('"', start) - start);
      const std::string text = ReadFileBytes(entry.path() / page);
      ++lessons;
      EXPECT_EQ(text.find("\"FILE://" + contents + "\""), std::string::npos) << page << " opens " << contents;
      EXPECT_NE(text.find("\"" + top + contents + "\""), std::string::npos) << page;
    }
    EXPECT_GT(lessons, 3) << menu;
  }
  EXPECT_EQ(books, 2);
}

// Every board of the sample books has the books' wood colour, none the
// plain yellow that a board without COLOR gets.
TEST(SamplePages, EveryBoardHasTheBooksColour) {
  int boards = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SAMPLES_FOLDER)) {
    if (entry.path().extension() != ".txt") continue;
    TBitmap measure(1, 1);
    TLinePropertyList lines;
    TSimpleCellItem flow;
    SetUpPageFlow(flow, lines, measure.Canvas(), 800);
    flow.OnImageRequest = [](TBitmap&, const std::string&) {};
    flow.OnCreateObject = [&](const std::string& attributes, std::string&, int, int, int, int, std::uint8_t kind,
                              const std::string&) {
      if (kind != kBoardShow) return;
      ++boards;
      EXPECT_NE(attributes.find(";COLOR;#78C8E8;"), std::string::npos) << entry.path();
    };
    flow.ParseMarkup(PageMarkup(ReadFileBytes(entry.path())));
  }
  EXPECT_GT(boards, 5);
}

}  // namespace
