#include "markup/paint/tiling.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "support/pixels.h"

namespace {

const TColor kTile[2][3] = {{clRed, clLime, clBlue}, {clYellow, clAqua, clFuchsia}};

std::unique_ptr<TBitmap> Tile() {
  auto t = std::make_unique<TBitmap>(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      t->Canvas().Brush().Color = kTile[y][x];
      t->Canvas().FillRect({x, y, x + 1, y + 1});
    }
  return t;
}

// The colour that tiling `rect` puts at (x, y), or `background` outside.
TColor Expected(const TRect& rect, int x, int y, TColor background) {
  if (x < rect.Left || x >= rect.Right || y < rect.Top || y >= rect.Bottom) return background;
  return kTile[((y - rect.Top) % 2 + 2) % 2][((x - rect.Left) % 3 + 3) % 3];
}

}  // namespace

TEST(TileBitmap, RepeatsTheTileFromTheTopLeftCorner) {
  for (TRect rect : {TRect{1, 1, 9, 6}, TRect{0, 0, 2, 1}, TRect{-4, -3, 5, 4}, TRect{2, 2, 40, 30}}) {
    auto b = FilledBitmap(10, 7, clWhite);
    auto tile = Tile();
    TileBitmap(b->Canvas(), rect, *tile);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(b->Pixel(x, y), Expected(rect, x, y, clWhite))
            << rect.Left << "," << rect.Top << " at " << x << "," << y;
  }
}

TEST(TileBitmap, AnEmptyTileOrAreaDrawsNothing) {
  auto b = FilledBitmap(3, 3, clWhite);
  TBitmap empty(0, 5);
  TileBitmap(b->Canvas(), {0, 0, 3, 3}, empty);
  TileBitmap(b->Canvas(), {2, 2, 1, 1}, *Tile());
  EXPECT_EQ(InkRows(*b, clWhite), (std::vector<std::string>{"###", "###", "###"}));
}

TEST(TileBitmap, TransparentPartsOfTheTileShowBlack) {
  auto tile = FilledBitmap(2, 1, clRed);
  tile->Canvas().Brush().Color = clBlue;
  tile->Canvas().FillRect({0, 0, 1, 1});
  tile->SetTransparent(true);
  tile->SetTransparentColor(clBlue);
  auto b = FilledBitmap(4, 1, clWhite);
  TileBitmap(b->Canvas(), {0, 0, 4, 1}, *tile);
  EXPECT_EQ(InkRows(*b, clBlack), (std::vector<std::string>{"#.#."}));
}
