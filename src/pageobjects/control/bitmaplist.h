#pragma once
// The registry of named bitmaps a self-drawn control's script creates and
// draws by name. Look-ups ignore case and take the first bitmap of the
// name; adding refuses only a name that exists exactly, case included, so
// "Logo" and "LOGO" can both be held. Every drawing operation answers
// whether it drew and does nothing for an unknown name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/colors.h"

class TBitmap;
class TCanvas;

struct TSingleBitMap {
  TSingleBitMap();
  ~TSingleBitMap();

  std::string Name;
  // Empty at first; replaced by TBitMapList::StretchTo.
  std::unique_ptr<TBitmap> Bitmap;
};

class TBitMapList {
public:
  int Count() const { return static_cast<int>(bitmaps_.size()); }
  // False, adding nothing, when a bitmap of exactly that name exists.
  bool AddBitmap(std::unique_ptr<TSingleBitMap> Entry);
  TSingleBitMap* FindBitmap(const std::string& Name) const;
  void Clear() { bitmaps_.clear(); }

  // From now on the bitmap leaves out its bottom-left pixel's colour when
  // drawn. False for an unknown name.
  bool SetTransparent(const std::string& Name);
  bool DrawBitmap(const std::string& Name, int X, int Y, TCanvas& Canvas) const;
  // Into the rectangle from (X, Y) to (X + W, Y + H).
  bool StretchDrawBitmap(const std::string& Name, int X, int Y, int W, int H, TCanvas& Canvas) const;
  // Makes the bitmap W x H by stretching all its pixels onto a new one,
  // which is not transparent; nothing changes when it has that size
  // already.
  bool StretchTo(const std::string& Name, int W, int H);
  // Writes Text on the bitmap itself with a clear brush. An empty Colour
  // keeps the font colour; otherwise a leading "#" reads as "$" and a
  // colour that cannot be read throws EConvertError.
  bool TextOutTo(const std::string& Name, int X, int Y, int FontSize, const std::string& Colour,
                 const std::string& FontName, const std::string& Text);

  // Transitions drawn at (X, Y) through a scratch picture of the (first)
  // bitmap's size that takes its transparency flag. Percent and direction
  // are bytes.
  bool FadeOutDraw(const std::string& Name, TColor Colour, std::uint8_t Percent, int X, int Y, TCanvas& Canvas) const;
  bool FadeInDraw(const std::string& Name, TColor Colour, std::uint8_t Percent, int X, int Y, TCanvas& Canvas) const;
  // The two-picture transitions need two different bitmaps: the first of
  // Name1 and one of Name2 that is not also called Name1, so two names
  // that are the same draw nothing.
  bool BlendDraw(const std::string& Name1, const std::string& Name2, std::uint8_t Percent, int X, int Y,
                 TCanvas& Canvas) const;
  // Direction 1 to 4 as SlideBitmaps reads it.
  bool SlideDraw(const std::string& Name1, const std::string& Name2, std::uint8_t Percent, std::uint8_t Direction,
                 int X, int Y, TCanvas& Canvas) const;

private:
  struct Pair {
    TBitmap* first = nullptr;
    TBitmap* second = nullptr;
  };
  Pair FindPair(const std::string& name1, const std::string& name2) const;

  std::vector<std::unique_ptr<TSingleBitMap>> bitmaps_;
};
