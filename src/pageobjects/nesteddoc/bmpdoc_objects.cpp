// TBMPDOC: the object factory of the document's flow (boards, self-drawn
// controls, GIF pictures), where the layout places them, the focus of the
// text boxes inside, the board messages and the scripts' object methods.

#include "base/entities.h"
#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "pageobjects/board/boardsetup.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/nesteddoc/documentcontrol.h"
#include "platform/controls/popupmenu.h"
#include "platform/gifimage.h"
#include "platform/timer.h"
#include "script/call_arguments.h"
#include "viewer/editfocus.h"
#include "viewer/objectkinds.h"
#include "viewer/objectsettings.h"
#include "viewer/scenenode.h"
#include "viewer/scriptcontrol.h"

using namespace objectsettings;

namespace {

using commands::AfterItems;
using commands::Cleaned;
using commands::CleanedFully;
using commands::Item;

constexpr const char* kNamePrefix = "VCL";
constexpr const char* kGifNamePrefix = "VCL_GIFIMAGE_";

}  // namespace

void TBMPDOC::CreatePageObject(const std::string& Attributes, std::string& Name, int X, int Y, int W, int H,
                               std::uint8_t Kind, const std::string& Source) {
  if (Kind != okBoard && Kind != okSelfControl && Kind != okGifImage) return;
  if (Name.empty()) Name = (Kind == okGifImage ? kGifNamePrefix : kNamePrefix) + IntToStr(nameCounter_++);
  if (objects_.HasItem(Name)) {
    objects_.MoveItem(Name, X, Y, W, H);
    return;
  }
  const PageObjectPlace place{Name, X, Y, W, H};
  try {
    switch (Kind) {
      case okBoard: MakeBoard(gbk::upper(Attributes), place, Source); break;
      case okSelfControl: MakeSelfControl(gbk::upper(Attributes), place, Source); break;
      default: MakeGif(place, Source); break;
    }
  } catch (const std::exception&) {
    // An object whose attributes cannot be read is not made.
  }
}

void TBMPDOC::MakeBoard(const std::string& Attributes, const PageObjectPlace& Place, const std::string& Source) {
  auto board = std::make_unique<TXMLBoard>();
  board->OnImageRequest = [this](TBitmap& bitmap, const std::string& name) { ForwardGetImage(bitmap, name); };
  board->ShiftX = docOrigin_.X;
  board->ShiftY = docOrigin_.Y;
  board->Name = Place.Name;
  board->SetCanvas(canvas_);
  board->OnSendOut = [this](std::string& msg) { BoardMessage(msg); };
  board->SetLeft(Place.X);
  board->SetTop(Place.Y);
  board->SetWidth(Place.Width);
  board->SetHeight(Place.Height);
  board->OnGetScrollOffset = [this](int& offset) { GetScrollOffset(offset); };
  BoardSettings settings = ReadBoardSettings(Attributes, Source);
  ApplyBoardSettings(*board, settings);
  const bool later = Source.starts_with(kResourcePrefix);
  TXMLBoard& made = *board;
  auto entry = NewObjectEntry(vkBoard, kTypeBoard, Place);
  entry->Bind(Place.Name, Source, std::unique_ptr<PageBoard>(std::move(board)));
  objects_.AddItem(std::move(entry));
  if (!later) return;
  std::unique_ptr<TMemoryStream> record = LoadMember(Source.substr(kResourcePrefix.size()));
  if (record->Size() > 0) made.LoadFromStream(*record);
}

void TBMPDOC::MakeSelfControl(const std::string& Attributes, const PageObjectPlace& Place, const std::string& Source) {
  SelfControlSettings settings = ReadSelfControlSettings(Attributes);
  const ScriptedSource parts = SplitSource(Source);
  settings.ParamStr = parts.ParamStr;
  std::unique_ptr<TMemoryStream> unit;
  if (Source.starts_with(kResourcePrefix)) {
    unit = LoadMember(parts.Resource);
    if (unit->Size() > 0) settings.ScriptUnit = unit.get();
  }
  std::unique_ptr<SelfDrawnControl> control = MakeDocumentControl(*this, Place, settings);
  auto entry = NewObjectEntry(vkSelfControl, kTypeSelfControl, Place);
  entry->Bind(Place.Name, settings.ParamStr, std::move(control));
  objects_.AddItem(std::move(entry));
}

void TBMPDOC::MakeGif(const PageObjectPlace& Place, const std::string& Source) {
  auto gif = std::make_unique<TGIFImage>();
  if (!Source.empty()) {
    std::unique_ptr<TMemoryStream> picture = LoadMember(Source);
    try {
      if (picture->Size() > 0) gif->LoadFromStream(*picture);
    } catch (const EInvalidGraphic&) {
      // A broken picture stays empty.
    }
  }
  auto entry = NewObjectEntry(vkGifImage, kTypeGifImage, Place);
  entry->Width = Place.Width == 0 ? gif->Width() : Place.Width;
  entry->Height = Place.Height == 0 ? gif->Height() : Place.Height;
  entry->Canvas = canvas_;
  entry->Bind(Place.Name, Source, std::move(gif));
  objects_.AddItem(std::move(entry));
}

void TBMPDOC::ObjectPlaced(std::string& Text) {
  try {
    std::string rest = Text;
    const std::string name = CutItem(rest, ';');
    const int x = StrToInt(CutItem(rest, ';'));
    const int y = StrToInt(CutItem(rest, ';'));
    objects_.MoveItem(name, x, y, -1, -1);
  } catch (const std::exception&) {
    // A place that cannot be read moves nothing.
  }
}

void TBMPDOC::EditFocusChanged(std::string& Name) { KeepOneEditFocus(objects_, scene_.get(), Name); }

// Boards inside a document keep their messages to themselves: a record's
// move numbers and comments are no news for the reader, and a board's sound
// request gets no length, so that the board takes its default.
void TBMPDOC::BoardMessage(std::string& Msg) { Msg.clear(); }

// --- Object methods of the scripts ---

TVCLBoard* TBMPDOC::FindObject(const std::string& Name) {
  for (int i = 0; i < objects_.Count(); ++i)
    if (gbk::equalsNoCase(objects_.Items(i).Name, Name)) return &objects_.Items(i);
  return nullptr;
}

SceneNode* TBMPDOC::FindNode(const std::string& Name) {
  for (int i = 0; i < scene_->NodeCount(); ++i)
    if (gbk::equalsNoCase(scene_->Nodes(i).Name(), Name)) return &scene_->Nodes(i);
  return nullptr;
}

ScriptControl* TBMPDOC::ObjectControl(const std::string& Name) {
  TVCLBoard* entry = FindObject(Name);
  return entry ? dynamic_cast<ScriptControl*>(entry->Control()) : nullptr;
}

ScriptControl* TBMPDOC::NodeControl(const std::string& Name) {
  SceneNode* node = FindNode(Name);
  return node ? node->Control() : nullptr;
}

TXMLBoard* TBMPDOC::ObjectBoard(const std::string& Name) {
  TVCLBoard* entry = FindObject(Name);
  return entry ? dynamic_cast<TXMLBoard*>(entry->Board()) : nullptr;
}

void TBMPDOC::ObjectMethod(const std::string& Object, const std::string& Method, const std::string& Args) {
  if (Method == "LOADFROMFILE") {
    if (TXMLBoard* board = ObjectBoard(Object)) {
      std::unique_ptr<TMemoryStream> record = LoadMember(Trim(CleanedFully(Args)));
      if (record->Size() > 0) board->LoadFromStream(*record);
    }
  } else if (Method == "GOTOSTEP") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->GotoStep(StrToInt(Trim(CleanedFully(Args))));
  } else if (Method == "AUTOPLAY") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->ToggleAutoPlay();
  } else if (Method == "TOGGLENUMBER") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->ToggleNumbers();
  } else if (Method == "CLEAR") {
    if (TXMLBoard* board = ObjectBoard(Object)) board->Clear();
  } else if (Method == "SETCAPTION") {
    const std::string text = Trim(CleanedFully(Args));
    if (ScriptControl* control = ObjectControl(Object)) control->SetText(text);
    if (ScriptControl* control = NodeControl(Object)) control->SetText(text);
  } else if (Method == "CHANGEVAR") {
    std::string variable = Item(Args, 0);
    std::erase(variable, '"');
    const std::string rest = AfterItems(Args, 1);
    const std::string value = rest.substr(0, gbk::find(rest, ','));
    if (ScriptControl* control = ObjectControl(Object)) control->SetScriptVar(variable, value);
    if (ScriptControl* control = NodeControl(Object)) control->SetScriptVar(variable, value);
  } else if (Method == "HIDE" || Method == "SHOW") {
    const bool visible = Method == "SHOW";
    if (TVCLBoard* entry = FindObject(Object)) {
      if (SelfDrawnControl* control = entry->Control()) control->SetVisible(visible);
      else if (auto* board = dynamic_cast<TXMLBoard*>(entry->Board())) board->SetVisible(visible);
    }
    if (ScriptControl* control = NodeControl(Object)) control->SetVisible(visible);
    // Queued behind what waits, so that no call is lost to the repaint.
    PostRequest("paint");
  } else if (Method == "RUNMETHOD") {
    const std::string call = DecodeQuotEntity(Trim(Cleaned(Args)));
    if (ScriptControl* control = ObjectControl(Object)) control->RunScriptCall(call);
    if (ScriptControl* control = NodeControl(Object)) control->RunScriptCall(call);
  }
  // "CHANGECAPTION", "LOADFROMSTREAM", "CHANGEMSG" and other words do
  // nothing.
}
