// TSelfControlItem: the verbs on its named bitmaps: loading and making
// them, and drawing them and their transitions on the control's picture.
#include <cstdint>

#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "script/callarguments.h"

namespace {

using namespace commands;

// Percent and direction are the low byte of the number.
std::uint8_t ByteArg(const std::string& args, int index) { return static_cast<std::uint8_t>(IntItem(args, index)); }

std::unique_ptr<TSingleBitMap> NamedBitmap(const std::string& name) {
  auto entry = std::make_unique<TSingleBitMap>();
  entry->Name = name;
  return entry;
}

void LoadBmp(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  TBitMapList& bitmaps = call.Control.BitmapRegistry();
  const std::string name = Item(args, 0);
  if (name.empty()) return;
  auto entry = NamedBitmap(name);
  Raise(call.Control.OnImageRequest, *entry->Bitmap, Item(args, 1));
  bitmaps.AddBitmap(std::move(entry));
}

void BmpFromFile(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  if (!call.Control.Bitmaps) return;
  call.Control.Bitmaps->Refill(Item(args, 0),
                               [&](TBitmap& bitmap) { Raise(call.Control.OnImageRequest, bitmap, Item(args, 1)); });
}

void CreateBmp(VerbCall& call) {
  TBitMapList& bitmaps = call.Control.BitmapRegistry();
  const std::string name = Item(Unquoted(call.Args), 0);
  if (!name.empty()) bitmaps.AddBitmap(NamedBitmap(name));
}

void SetTransparent(VerbCall& call) {
  if (call.Control.Bitmaps) call.Control.Bitmaps->SetTransparent(Item(Unquoted(call.Args), 0));
}

void MakeStretch(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  if (call.Control.Bitmaps) call.Control.Bitmaps->StretchTo(Item(args, 0), IntItem(args, 1), IntItem(args, 2));
}

void CopyRect(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  TBitMapList* bitmaps = call.Control.Bitmaps.get();
  if (!bitmaps) return;
  TSingleBitMap* source = bitmaps->FindBitmap(Item(args, 0));
  if (!source) return;
  const int x = IntItem(args, 2), y = IntItem(args, 3), w = IntItem(args, 4), h = IntItem(args, 5);
  // Refused before its pixels are taken.
  if (!bitmaps->Admits(w, h)) return;
  auto entry = NamedBitmap(Item(args, 1));
  entry->Bitmap->SetSize(w, h);
  TBitmap& copy = *entry->Bitmap;
  if (bitmaps->AddBitmap(std::move(entry)))
    copy.Canvas().CopyRect({0, 0, w, h}, source->Bitmap->Canvas(), {x, y, x + w, y + h});
}

// The verbs below draw on the control's picture from its bitmap registry,
// each counting the part of the picture it draws on against the paint
// (TSelfControlItem::MayDraw) before it draws.
template <void (*Draw)(const TBitMapList&, const std::string&, TCanvas&, VerbCall&)>
void FromRegistry(VerbCall& call) {
  TCanvas* canvas = call.Control.DrawingCanvas();
  if (call.Control.Bitmaps && canvas) Draw(*call.Control.Bitmaps, Unquoted(call.Args), *canvas, call);
}

// Whether the named bitmap may be drawn at (x, y) at its own size; a name
// the registry does not hold draws nothing and costs nothing.
bool MayDrawAt(VerbCall& call, const TBitMapList& bitmaps, const std::string& name, int x, int y) {
  const TSingleBitMap* bitmap = bitmaps.FindBitmap(name);
  return !bitmap || call.Control.MayDraw({x, y, x + bitmap->Bitmap->Width(), y + bitmap->Bitmap->Height()});
}

void Draw(const TBitMapList& bitmaps, const std::string& args, TCanvas& canvas, VerbCall& call) {
  const int x = IntItem(args, 1), y = IntItem(args, 2);
  if (MayDrawAt(call, bitmaps, Item(args, 0), x, y)) bitmaps.DrawBitmap(Item(args, 0), x, y, canvas);
}

void StretchDraw(const TBitMapList& bitmaps, const std::string& args, TCanvas& canvas, VerbCall& call) {
  const int x = IntItem(args, 1), y = IntItem(args, 2), w = IntItem(args, 3), h = IntItem(args, 4);
  if (call.Control.MayDraw({x, y, x + w, y + h})) bitmaps.StretchDrawBitmap(Item(args, 0), x, y, w, h, canvas);
}

void FadeOutToColor(const TBitMapList& bitmaps, const std::string& args, TCanvas& canvas, VerbCall& call) {
  const int x = IntItem(args, 3), y = IntItem(args, 4);
  if (MayDrawAt(call, bitmaps, Item(args, 0), x, y))
    bitmaps.FadeOutDraw(Item(args, 0), ColourOf(Item(args, 1)), ByteArg(args, 2), x, y, canvas);
}

void FadeInFromColor(const TBitMapList& bitmaps, const std::string& args, TCanvas& canvas, VerbCall& call) {
  const int x = IntItem(args, 3), y = IntItem(args, 4);
  if (MayDrawAt(call, bitmaps, Item(args, 0), x, y))
    bitmaps.FadeInDraw(Item(args, 0), ColourOf(Item(args, 1)), ByteArg(args, 2), x, y, canvas);
}

void BmpToBmp(const TBitMapList& bitmaps, const std::string& args, TCanvas& canvas, VerbCall& call) {
  const int x = IntItem(args, 3), y = IntItem(args, 4);
  if (MayDrawAt(call, bitmaps, Item(args, 0), x, y))
    bitmaps.BlendDraw(Item(args, 0), Item(args, 1), ByteArg(args, 2), x, y, canvas);
}

void Slip(const TBitMapList& bitmaps, const std::string& args, TCanvas& canvas, VerbCall& call) {
  const int x = IntItem(args, 4), y = IntItem(args, 5);
  if (MayDrawAt(call, bitmaps, Item(args, 0), x, y))
    bitmaps.SlideDraw(Item(args, 0), Item(args, 1), ByteArg(args, 2), ByteArg(args, 3), x, y, canvas);
}

constexpr VerbWord kBitmapVerbs[] = {
    {"LOADBMP", LoadBmp},
    {"BMPFROMFILE", BmpFromFile},
    {"CREATEBMP", CreateBmp},
    {"SETTRANSPARENT", SetTransparent},
    {"DRAW", FromRegistry<Draw>},
    {"STRETCHDRAW", FromRegistry<StretchDraw>},
    {"MAKESTRETCH", MakeStretch},
    {"FADEOUTTOCOLOR", FromRegistry<FadeOutToColor>},
    {"FADEINFROMCOLOR", FromRegistry<FadeInFromColor>},
    {"BMPTOBMP", FromRegistry<BmpToBmp>},
    {"COPYRECT", CopyRect},
    {"SLIP", FromRegistry<Slip>},
};

}  // namespace

std::span<const VerbWord> BitmapVerbs() { return kBitmapVerbs; }
