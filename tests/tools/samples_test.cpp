// Every page of the sample books, laid out as the page renderer lays it out.
#include <gtest/gtest.h>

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

}  // namespace
