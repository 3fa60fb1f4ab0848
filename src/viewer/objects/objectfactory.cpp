// ObjectFactory: the page objects of kinds 101 to 109 and the boards of
// forms.
#include "viewer/objects/objectfactory.h"

#include <optional>
#include <string_view>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "markup/styles/fontsize.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/edit.h"
#include "platform/controls/popupmenu.h"
#include "platform/gifimage.h"
#include "platform/timer.h"
#include "script/stepbudget.h"
#include "viewer/media/resourcecache.h"
#include "viewer/objects/defineditem.h"
#include "viewer/objects/formobject.h"
#include "viewer/objects/memo.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/objectsettings.h"
#include "viewer/objects/pageboard.h"
#include "viewer/objects/pageobjecthost.h"
#include "viewer/objects/pageobjectmaker.h"
#include "viewer/objects/vclobject.h"

using namespace objectsettings;

namespace {

// Memo objects and edits of pages show this face.
constexpr const char* kPageFieldFace = "sylfaen";

}  // namespace

// Reads the attributes as the kind wants them (upper-cased for boards, caption boxes, self-drawn
// controls and drawings, as written for grids) and hands them to one maker per kind. Kinds outside
// 101 to 109 make nothing. The counting scope spans the whole making, and a reading that throws
// EConvertError leaves without entering an object.
void ObjectFactory::MakeObject(const std::string& Attributes, const std::string& Name, int X, int Y, int Width,
                               int Height, std::uint8_t Kind, const std::string& Source) {
  PageObjectPlace place{Name, X, Y, Width, Height};
  TControl::CountScope counting;
  const std::string attributes = AttributesAsRead(Kind, Attributes);
  switch (Kind) {
    case okBoard: MakeBoard(attributes, place, Source, false); break;
    case okDefinedItem: MakeDefinedItem(attributes, place, Source); break;
    case okSelfControl: MakeSelfControl(attributes, place, Source); break;
    case okGifImage: MakeGif(place, Source); break;
    case okMemo:
    case okEdit:
    case okPasswordEdit:
      // Memos, edits, password edits and grids each need one window control, so they check for
      // room first. Boards make their own checks, and the other kinds are not checked here.
      if (RoomForControls(1)) MakeWindowObject(place, Kind, Source);
      break;
    case okShape: MakeShape(attributes, place, Source); break;
    case okGrid:
      if (RoomForControls(1)) MakeGrid(attributes, place, Source);
      break;
    default: break;
  }
}

// Compares the controls already counted plus `count` with the shared limit. If the limit were 50
// with 49 counted, one more would pass (50), but a file field's two would be refused (51). Refuse
// is called once for each refusal, and a count of 0 passes whenever the total is within the limit.
bool ObjectFactory::RoomForControls(int count) {
  // Window controls stay with their page and cost far more than their
  // steps: pages hold a bounded number of them together.
  if (TControl::Counted() + count <= limits::kWindowControls) return true;
  limits::Refuse("the window controls that pages may hold together");
  return false;
}

// The host fills the stream and reports the rights of where it came from. The stream is rewound so
// that each reader starts at its first byte, and the rights are copied out only when the caller
// gives somewhere to put them.
std::unique_ptr<TMemoryStream> ObjectFactory::LoadResource(const std::string& name, PageRights* source) {
  auto stream = std::make_unique<TMemoryStream>();
  const PageRights rights = host_.LoadResource(name, *stream);
  if (source) *source = rights;
  stream->SetPosition(0);
  return stream;
}

// Refusal comes in a fixed order: first the count of living boards, which costs nothing, then the
// step payment, so a board refused by count never pays. Settings are read only after paying, and
// the made board is entered either as a form's board input or as a page object.
void ObjectFactory::MakeBoard(const std::string& attributes, const PageObjectPlace& place, const std::string& source,
                              bool formField) {
  // A board stays with its page and holds far more than its steps pay for.
  if (PageBoard::Alive() >= limits::kBoards) {
    limits::Refuse("the boards that pages may hold together");
    return;
  }
  if (!PayForBoard()) return;
  BoardSettings settings = ReadBoardSettings(attributes, source);
  const bool later = source.starts_with(kResourcePrefix);

  std::unique_ptr<PageBoard> made = Current<PageObjectMaker>().MakeBoard(host_, place, settings);
  // The reference is taken before ownership moves into the field or entry. Moving a unique_ptr
  // leaves the board itself in place, so the reference still reaches it for the record load below.
  PageBoard& board = *made;
  if (formField) {
    auto field = std::make_unique<TFormBoardInput>();
    field->X = place.X;
    field->Y = place.Y;
    field->Bind(place.Name, source, std::move(made));
    forms_->AddBoardInput(std::move(field));
  } else {
    auto entry = NewObjectEntry(vkBoard, kTypeBoard, place);
    entry->Bind(place.Name, source, std::move(made));
    objects_.AddItem(std::move(entry));
  }
  if (!later) return;
  const std::string name = source.substr(kResourcePrefix.size());
  // A resource that is not a download loads now, even when its stream is empty.
  std::unique_ptr<TMemoryStream> record = LoadResource(name);
  // A download's record comes later, when it arrives.
  if (record->Size() > 0 || !ResourceCache::IsDownload(name)) LoadNamedRecord(board, *record, name);
}

bool ObjectFactory::PayForBoard() { return ScriptWorkScope::Pay(limits::kBoardSteps); }

// Each look value that the attributes left out keeps the item's own default, and the font size
// goes through PageFontSize with the default as its fallback. Both callbacks hold a reference to
// host_, so they reach the host only while it lives.
void ObjectFactory::MakeDefinedItem(const std::string& attributes, const PageObjectPlace& place,
                                    const std::string& source) {
  const ObjectLook settings = ReadObjectLook(attributes);
  auto item = std::make_unique<TDefinedItem>();
  // The page's colours and font come before the size, whose first redraw
  // already shows them (a box without caption is drawn only then).
  item->BackColor = settings.BackColor.value_or(item->BackColor);
  item->LineColor = settings.LineColor.value_or(item->LineColor);
  item->FontColor = settings.FontColor.value_or(item->FontColor);
  item->FontName = settings.FontName.value_or(item->FontName);
  item->FontSize = PageFontSize(settings.FontSize.value_or(item->FontSize), item->FontSize);
  item->OnGetImage = [&host = host_](TBitmap& bitmap, const std::string& name) { host.ProvideImage(bitmap, name); };
  item->OnGetScrollOffset = [&host = host_](int& offset) { host.GetScrollOffset(offset); };
  item->SetCanvas(host_.ObjectCanvas());
  item->SetLeft(place.X);
  item->SetTop(place.Y);
  item->SetWidth(place.Width);
  item->SetHeight(place.Height);
  item->SetCaption(source);
  item->Prepare();
  auto entry = NewObjectEntry(vkCaptionBox, kTypeCaptionBox, place);
  entry->Bind(place.Name, source, std::unique_ptr<PageObject>(std::move(item)));
  objects_.AddItem(std::move(entry));
}

// The source splits into a resource name and a parameter string. Only a resource source loads a
// unit, and only a non-empty stream becomes ScriptUnit. ScriptUnit points into `unit`, which is
// destroyed when this method returns, so the maker has to read it during its call.
void ObjectFactory::MakeSelfControl(const std::string& attributes, const PageObjectPlace& place,
                                    const std::string& source) {
  SelfControlSettings settings = ReadSelfControlSettings(attributes);
  ScriptedSource parts = SplitSource(source);
  settings.ParamStr = parts.ParamStr;
  std::unique_ptr<TMemoryStream> unit;
  if (source.starts_with(kResourcePrefix)) unit = LoadResource(parts.Resource, &settings.UnitSource);
  if (unit && unit->Size() > 0) settings.ScriptUnit = unit.get();

  auto entry = NewObjectEntry(vkSelfControl, kTypeSelfControl, place);
  entry->Bind(place.Name, source, Current<PageObjectMaker>().MakeSelfControl(host_, place, settings));
  // The control waits for its script unit to arrive.
  if (unit && !settings.ScriptUnit) entry->ResourceName = parts.Resource;
  objects_.AddItem(std::move(entry));
}

// Works as MakeSelfControl does, with the loaded text as ShapeText and its rights in TextSource.
void ObjectFactory::MakeShape(const std::string& attributes, const PageObjectPlace& place, const std::string& source) {
  ShapeSettings settings = ReadShapeSettings(attributes);
  ScriptedSource parts = SplitSource(source);
  settings.ParamStr = parts.ParamStr;
  std::unique_ptr<TMemoryStream> text;
  if (source.starts_with(kResourcePrefix)) text = LoadResource(parts.Resource, &settings.TextSource);
  if (text && text->Size() > 0) settings.ShapeText = text.get();

  auto entry = NewObjectEntry(vkShape, kTypeShape, place);
  entry->Bind(place.Name, source, Current<PageObjectMaker>().MakeShape(host_, place, settings));
  // The drawing waits for its shape text to arrive.
  if (text && !settings.ShapeText) entry->ResourceName = parts.Resource;
  objects_.AddItem(std::move(entry));
}

// An empty source makes an empty picture without loading. A stream that is empty or fails to
// decode also leaves the picture empty, yet the entry is still made.
void ObjectFactory::MakeGif(const PageObjectPlace& place, const std::string& source) {
  auto gif = std::make_unique<TGIFImage>();
  if (!source.empty()) {
    std::unique_ptr<TMemoryStream> picture = LoadResource(source);
    try {
      if (picture->Size() > 0) gif->LoadFromStream(*picture);
    } catch (const EInvalidGraphic&) {
      // A broken picture stays empty; a copy fetched later may load.
    }
  }
  auto entry = NewObjectEntry(vkGifImage, kTypeGifImage, place);
  // A zero size takes the picture's own: a place 0 wide holding a 32-pixel-wide picture gets an
  // entry 32 wide, while a given width of 100 stays 100.
  entry->Width = place.Width == 0 ? gif->Width() : place.Width;
  entry->Height = place.Height == 0 ? gif->Height() : place.Height;
  entry->Canvas = host_.ObjectCanvas();
  entry->Bind(place.Name, source, std::move(gif));
  objects_.AddItem(std::move(entry));
}

// Both kinds show the page face at the size of the host's object canvas and drop the platform's
// frame. Only the memo reports word counts and scrolls vertically with word wrap, and only the
// password edit masks its text with '*'. Text is set only from a non-empty source.
void ObjectFactory::MakeWindowObject(const PageObjectPlace& place, std::uint8_t kind, const std::string& source) {
  TFont font;
  font.Name = kPageFieldFace;
  font.Size = host_.ObjectCanvas()->Font().Size;
  std::unique_ptr<TWinControl> control;
  std::unique_ptr<TVCLBoard> entry;
  if (kind == okMemo) {
    auto memo = std::make_unique<TMemo>();
    memo->SetParent(host_.ObjectParent());
    memo->OnWordCount = [&host = host_](std::string& msg) { host.WordCount(msg); };
    memo->SetFont(font);
    memo->SetBounds(place.X, place.Y, place.Width, place.Height);
    memo->SetBorderStyle(bsNone);
    memo->SetScrollBars(ssVertical);
    memo->SetWordWrap(true);
    memo->MemoName = place.Name;
    if (!source.empty()) memo->SetText(source);
    control = std::move(memo);
    entry = NewObjectEntry(vkMemo, kTypeMemo, place);
  } else {
    auto edit = std::make_unique<TEdit>();
    edit->SetParent(host_.ObjectParent());
    edit->SetBounds(place.X, place.Y, place.Width, place.Height);
    edit->SetBorderStyle(bsNone);
    edit->SetFont(font);
    if (kind == okPasswordEdit) edit->SetPasswordChar('*');
    if (!source.empty()) edit->SetText(source);
    control = std::move(edit);
    entry = NewObjectEntry(vkEdit, kTypeEdit, place);
  }
  // Shown where the page is painted.
  control->Hide();
  entry->Width = place.Width;
  entry->Height = place.Height;
  entry->Canvas = host_.ObjectCanvas();
  entry->ResourceName = source;
  entry->Bind(place.Name, source, std::move(control));
  objects_.AddItem(std::move(entry));
}

// An unreadable column-width list throws EConvertError from ReadGridSettings before the entry is
// made.
void ObjectFactory::MakeGrid(const std::string& attributes, const PageObjectPlace& place, const std::string& source) {
  GridSettings settings = ReadGridSettings(attributes);

  auto entry = NewObjectEntry(vkGrid, kTypeGrid, place);
  entry->Width = place.Width;
  entry->Height = place.Height;
  entry->Canvas = host_.ObjectCanvas();
  entry->ResourceName = source;
  entry->Bind(place.Name, source, Current<PageObjectMaker>().MakeGrid(host_, place, settings));
  objects_.AddItem(std::move(entry));
}
