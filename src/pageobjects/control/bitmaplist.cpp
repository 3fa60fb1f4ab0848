#include "pageobjects/control/bitmaplist.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "markup/paint/bitmaptransitions.h"
#include "markup/styles/fontsize.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "viewer/objects/pagenames.h"

namespace {

// Draws a scratch picture of `like`'s size, filled by `fill`, with like's
// transparency flag.
template <typename Fill>
void DrawScratch(const TBitmap& like, int x, int y, TCanvas& canvas, Fill fill) {
  TBitmap scratch(like.Width(), like.Height());
  fill(scratch);
  scratch.SetTransparent(like.Transparent());
  canvas.Draw(x, y, scratch);
}

// Negative sides count as 0, as TBitmap takes them.
std::int64_t PixelsOf(int width, int height) { return std::int64_t{std::max(width, 0)} * std::max(height, 0); }

std::int64_t PixelsOf(const TBitmap& bitmap) { return PixelsOf(bitmap.Width(), bitmap.Height()); }

}  // namespace

TSingleBitMap::TSingleBitMap() : Bitmap(std::make_unique<TBitmap>()) {}
TSingleBitMap::~TSingleBitMap() = default;

TBitMapList::~TBitMapList() { heldPixels_ -= pixels_; }

bool TBitMapList::Fits(std::int64_t Pixels, std::int64_t Freed) {
  return heldPixels_ - Freed + Pixels <= limits::kControlBitmapPixels;
}

void TBitMapList::Recount() {
  std::int64_t now = 0;
  for (const auto& entry : bitmaps_) now += PixelsOf(*entry->Bitmap);
  heldPixels_ += now - pixels_;
  pixels_ = now;
}

bool TBitMapList::Admits(int W, int H) const { return Count() < limits::kControlBitmaps && Fits(PixelsOf(W, H), 0); }

bool TBitMapList::AddBitmap(std::unique_ptr<TSingleBitMap> Entry) {
  if (FindNamed(bitmaps_, &TSingleBitMap::Name, Entry->Name, NameMatch::Exact)) return false;
  if (!Admits(Entry->Bitmap->Width(), Entry->Bitmap->Height())) return false;
  names_.Resize(names_.Bytes() + HeldBytes(Entry->Name));
  bitmaps_.push_back(std::move(Entry));
  Recount();
  return true;
}

void TBitMapList::Clear() {
  bitmaps_.clear();
  names_.Resize(0);
  Recount();
}

bool TBitMapList::Refill(const std::string& Name, const std::function<void(TBitmap&)>& Fill) {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  Fill(*entry->Bitmap);
  Recount();
  if (heldPixels_ <= limits::kControlBitmapPixels) return true;
  // Too large to keep: the bitmap is left empty.
  entry->Bitmap->SetSize(0, 0);
  Recount();
  return false;
}

TSingleBitMap* TBitMapList::FindBitmap(const std::string& Name) const {
  return FindNamed(bitmaps_, &TSingleBitMap::Name, Name, NameMatch::NoCase);
}

bool TBitMapList::SetTransparent(const std::string& Name) {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  entry->Bitmap->SetTransparentMode(tmAuto);
  entry->Bitmap->SetTransparent(true);
  return true;
}

bool TBitMapList::DrawBitmap(const std::string& Name, int X, int Y, TCanvas& Canvas) const {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  Canvas.Draw(X, Y, *entry->Bitmap);
  return true;
}

bool TBitMapList::StretchDrawBitmap(const std::string& Name, int X, int Y, int W, int H, TCanvas& Canvas) const {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  Canvas.StretchDraw(TRect{X, Y, X + W, Y + H}, *entry->Bitmap);
  return true;
}

bool TBitMapList::StretchTo(const std::string& Name, int W, int H) {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  if (entry->Bitmap->Width() == W && entry->Bitmap->Height() == H) return true;
  if (!Fits(PixelsOf(W, H), PixelsOf(*entry->Bitmap))) return false;
  // Every pixel is copied, the transparent colour too: the new picture is
  // opaque, and leaving those pixels out would turn them black.
  entry->Bitmap->SetTransparent(false);
  auto stretched = std::make_unique<TBitmap>(W, H);
  stretched->Canvas().StretchDraw(TRect{0, 0, W, H}, *entry->Bitmap);
  entry->Bitmap = std::move(stretched);
  Recount();
  return true;
}

bool TBitMapList::TextOutTo(const std::string& Name, int X, int Y, int FontSize, const std::string& Colour,
                            const std::string& FontName, const std::string& Text) {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  TCanvas& canvas = entry->Bitmap->Canvas();
  canvas.Brush().Style = bsClear;
  canvas.Font().Size = PageFontSize(FontSize, canvas.Font().Size);
  if (!Colour.empty()) {
    std::string text = Colour;
    if (text.front() == '#') text.front() = '$';
    canvas.Font().Color = StringToColor(text);
  }
  canvas.Font().Name = FontName;
  canvas.TextOut(X, Y, Text);
  return true;
}

bool TBitMapList::FadeOutDraw(const std::string& Name, TColor Colour, std::uint8_t Percent, int X, int Y,
                              TCanvas& Canvas) const {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  TBitmap& source = *entry->Bitmap;
  DrawScratch(source, X, Y, Canvas, [&](TBitmap& scratch) { FadeBitmapToColor(source, Colour, Percent, scratch); });
  return true;
}

bool TBitMapList::FadeInDraw(const std::string& Name, TColor Colour, std::uint8_t Percent, int X, int Y,
                             TCanvas& Canvas) const {
  TSingleBitMap* entry = FindBitmap(Name);
  if (!entry) return false;
  TBitmap& source = *entry->Bitmap;
  DrawScratch(source, X, Y, Canvas, [&](TBitmap& scratch) { FadeColorToBitmap(Colour, source, Percent, scratch); });
  return true;
}

TBitMapList::Pair TBitMapList::FindPair(const std::string& name1, const std::string& name2) const {
  Pair pair;
  if (TSingleBitMap* first = FindBitmap(name1)) pair.first = first->Bitmap.get();
  VisitNamed(ListItemAt(bitmaps_), &TSingleBitMap::Name, name2, NameMatch::NoCase, [&](TSingleBitMap& entry) {
    if (NamesMatch(NameMatch::NoCase, entry.Name, name1)) return true;
    pair.second = entry.Bitmap.get();
    return false;
  });
  return pair;
}

bool TBitMapList::BlendDraw(const std::string& Name1, const std::string& Name2, std::uint8_t Percent, int X, int Y,
                            TCanvas& Canvas) const {
  Pair pair = FindPair(Name1, Name2);
  if (!pair.first || !pair.second) return false;
  DrawScratch(*pair.first, X, Y, Canvas,
              [&](TBitmap& scratch) { BlendBitmaps(*pair.first, *pair.second, Percent, scratch); });
  return true;
}

bool TBitMapList::SlideDraw(const std::string& Name1, const std::string& Name2, std::uint8_t Percent,
                            std::uint8_t Direction, int X, int Y, TCanvas& Canvas) const {
  Pair pair = FindPair(Name1, Name2);
  if (!pair.first || !pair.second) return false;
  DrawScratch(*pair.first, X, Y, Canvas,
              [&](TBitmap& scratch) { SlideBitmaps(*pair.first, *pair.second, Percent, Direction, scratch); });
  return true;
}
