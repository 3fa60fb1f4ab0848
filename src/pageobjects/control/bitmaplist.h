#pragma once
// The registry of named bitmaps a self-drawn control's script creates and
// draws by name. Look-ups ignore case and take the first bitmap of the
// name; adding refuses only a name that exists exactly, case included, so
// "Logo" and "LOGO" can both be held. Every drawing operation answers
// whether it drew and does nothing for an unknown name.
//
// Scripts size bitmaps freely, so the registries keep within two limits:
// a count for each control and a sum of pixels for all controls together.
// A bitmap that would go beyond them is not added or stretched, and a
// picture loaded beyond them is dropped; what else is held stays.
// The names come out of the scripts' text budget: a name that would pass it
// is a script error, and the bitmap is not added.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/colors.h"
#include "script/values/textbudget.h"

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
  // What every registry holds now.
  static std::int64_t HeldPixels() { return heldPixels_; }

  TBitMapList() = default;
  ~TBitMapList();
  TBitMapList(const TBitMapList&) = delete;
  TBitMapList& operator=(const TBitMapList&) = delete;

  int Count() const { return static_cast<int>(bitmaps_.size()); }
  // Whether one more bitmap of W x H would be added.
  bool Admits(int W, int H) const;
  // False, adding nothing, when a bitmap of exactly that name exists or the
  // entry is beyond the limits.
  bool AddBitmap(std::unique_ptr<TSingleBitMap> Entry);
  TSingleBitMap* FindBitmap(const std::string& Name) const;
  void Clear();
  // Lets `Fill` give the named bitmap a new picture; a picture beyond the
  // limits leaves the bitmap empty. False for an unknown name or a picture
  // dropped.
  bool Refill(const std::string& Name, const std::function<void(TBitmap&)>& Fill);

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
  // Whether the registries may hold `Pixels` more once `Freed` are gone.
  static bool Fits(std::int64_t Pixels, std::int64_t Freed);
  // Brings the shared sum up to date with what this registry holds.
  void Recount();

  std::vector<std::unique_ptr<TSingleBitMap>> bitmaps_;
  std::int64_t pixels_ = 0;
  TextLease names_;
  static inline std::int64_t heldPixels_ = 0;
};
