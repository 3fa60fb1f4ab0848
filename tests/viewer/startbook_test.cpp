// The sample start book opened in a view as the reader opens it at start:
// its start page shows as the page renderer draws it.
#include <gtest/gtest.h>

#include "base/gbk.h"
#include "pagecheck.h"
#include "pageshot.h"
#include "pagesource.h"
#include "platform/canvas.h"
#include "support/pixels.h"
#include "viewer_harness.h"

namespace {

// Packs the start book's pages with a board picture, as the build does.
void PackStartBook(const std::filesystem::path& book) {
  std::vector<std::pair<std::string, std::string>> members;
  for (const auto& entry : std::filesystem::directory_iterator(GOREADER_START_BOOK))
    members.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path()));
  TBitmap board(190, 190);
  board.Canvas().Brush().Color = TColor(0x40A0E0);
  board.Canvas().FillRect({0, 0, 190, 190});
  board.Canvas().Brush().Color = clWhite;
  board.Canvas().Ellipse(83, 83, 102, 102);
  TMemoryStream picture;
  board.SaveToStream(picture);
  members.emplace_back("board.bmp", picture.Bytes());
  WriteBook(book, members);
}

}  // namespace

TEST_F(ViewerTest, TheStartBookShowsItsStartPageAsThePageRendererDrawsIt) {
  constexpr int kPageWidth = 640, kPageHeight = 420;
  const std::filesystem::path book = install.path() / "system" / "open.zvk";
  PackStartBook(book);
  viewer->SetBounds(0, 0, kPageWidth, kPageHeight);

  viewer->OpenBookFile(paths::SystemPath(book));
  // "围棋书房", the start page's title.
  const std::string title = "\xce\xa7\xc6\xe5\xca\xe9\xb7\xbf";
  EXPECT_NE(viewer->Page().Content().Source.find("<TITLE>" + title), std::string::npos);
  viewer->Repaint();
  ASSERT_EQ(viewer->ScrollBars(), ssVertical);
  auto shot = FilledBitmap(kPageWidth, kPageHeight, clBlack);
  viewer->PaintTo(shot->Canvas(), 0, 0);

  auto source = OpenPackageMember(book, "default.txt");
  const auto rendered = install.path() / "rendered.png";
  // The view lays its text out beside the bar, at the width left of it.
  const int clientWidth = kPageWidth - kScrollBarExtent;
  PageCheck page(source->ReadPage(), *source, clientWidth);
  PageShot(page, rendered);
  TBitmap expected;
  expected.LoadFromFile(rendered);
  ASSERT_GE(expected.Height(), kPageHeight);

  // The view lays its page out one pixel from the left edge, which moves
  // everything but centred lines (they are placed from the width alone) one
  // pixel to the right.
  auto rowMatches = [&](int y, int shift) {
    for (int x = shift; x < clientWidth; ++x)
      if (shot->Pixel(x, y) != expected.Pixel(x - shift, y)) return false;
    return true;
  };
  int differing = 0, centred = 0, inked = 0;
  for (int y = 0; y < kPageHeight; ++y) {
    if (!rowMatches(y, 1)) {
      if (rowMatches(y, 0)) ++centred;
      else ++differing;
    }
    for (int x = 0; x < clientWidth; ++x) inked += shot->Pixel(x, y) != clWhite;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(centred, 0);
  EXPECT_GT(inked, 1000);
  // The board picture came through the cache.
  EXPECT_TRUE(viewer->Cache().Has("board.bmp"));
}
