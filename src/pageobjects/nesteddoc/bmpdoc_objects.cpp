// TBMPDOC: the object factory of the document's flow (boards, self-drawn
// controls, GIF pictures), where the layout places them, the focus of the
// text boxes inside, the board messages and the scripts' object methods.
#include <array>
#include <optional>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/parse/entities.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/nesteddoc/documentcontrol.h"
#include "platform/controls/popupmenu.h"
#include "platform/gifimage.h"
#include "viewer/commands/arguments.h"
#include "viewer/objectkinds.h"
#include "viewer/scenenode.h"
#include "viewer/scriptcontrol.h"

namespace {

using commands::AfterItems;
using commands::Cleaned;
using commands::CleanedFully;
using commands::Item;

constexpr const char* kNamePrefix = "VCL";
constexpr const char* kGifNamePrefix = "VCL_GIFIMAGE_";
// A board's autoplay timer starts disabled with this interval.
constexpr int kAutoPlayInterval = 500;
// The board's speed menu: "很快", "快", "慢", "很慢".
constexpr std::array<const char*, 4> kSpeedItems = {"\xBA\xDC\xBF\xEC", "\xBF\xEC", "\xC2\xFD", "\xBA\xDC\xC2\xFD"};
// "棋谱传送中，请等待。。。": shown while a board's record is loaded.
constexpr const char* kLoadingComment =
    "\xC6\xE5\xC6\xD7\xB4\xAB\xCB\xCD\xD6\xD0\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xA1\xA3\xA1\xA3\xA1\xA3";
constexpr std::string_view kYes = "YES";
constexpr std::string_view kSelfControlType = "SELFCONTROL";

// The value of ";KEY;" up to the next ";"; none when absent or empty.
std::optional<std::string> valueOf(std::string_view attributes, std::string_view key) {
  std::size_t at = gbk::find(attributes, key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = attributes.substr(at + key.size());
  std::string value(rest.substr(0, gbk::find(rest, ';')));
  if (value.empty()) return std::nullopt;
  return value;
}

std::optional<int> intOf(std::string_view attributes, std::string_view key) {
  std::optional<std::string> value = valueOf(attributes, key);
  if (!value) return std::nullopt;
  return StrToInt(*value);
}

// Every "#" read as "$".
std::optional<TColor> colorOf(std::string_view attributes, std::string_view key) {
  std::optional<std::string> value = valueOf(attributes, key);
  if (!value) return std::nullopt;
  return StringToColor(gbk::replaceChar(*value, '#', '$'));
}

ObjectHandler handlerOf(std::string_view attributes) {
  static constexpr std::array<std::pair<ObjectEvent, std::string_view>, 6> kEvents = {{
      {ObjectEvent::Click, ";ONCLICK;"},
      {ObjectEvent::MouseMove, ";ONMOUSEMOVE;"},
      {ObjectEvent::MouseDown, ";ONMOUSEDOWN;"},
      {ObjectEvent::MouseUp, ";ONMOUSEUP;"},
      {ObjectEvent::KeyPress, ";ONKEYPRESS;"},
      {ObjectEvent::KeyDown, ";ONKEYDOWN;"},
  }};
  for (auto [event, key] : kEvents)
    if (std::optional<std::string> function = valueOf(attributes, key)) return {event, *function};
  return {};
}

std::unique_ptr<TVCLBoard> newEntry(std::uint8_t kind, const char* typeName, const PageObjectPlace& place) {
  auto entry = std::make_unique<TVCLBoard>(kind);
  entry->X = place.X;
  entry->Y = place.Y;
  entry->TypeName = typeName;
  return entry;
}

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
  auto timer = std::make_unique<TTimer>();
  timer->SetEnabled(false);
  timer->SetInterval(kAutoPlayInterval);
  board->SetAutoPlayTimer(std::move(timer));
  auto menu = std::make_unique<TPopupMenu>();
  for (const char* item : kSpeedItems) menu->Add(item);
  board->SetSpeedMenu(std::move(menu));
  board->SetReadOnly(true);

  const int start = intOf(Attributes, ";START;").value_or(1);
  if (std::optional<int> value = intOf(Attributes, ";XDIR;")) board->SetXDir(*value);
  if (std::optional<int> value = intOf(Attributes, ";YDIR;")) board->SetYDir(*value);
  if (std::optional<int> value = intOf(Attributes, ";XPERCENT;")) board->SetXPercent(*value);
  if (std::optional<int> value = intOf(Attributes, ";YPERCENT;")) board->SetYPercent(*value);
  if (std::optional<int> value = intOf(Attributes, ";XTYPE;")) board->SetXType(*value);
  if (std::optional<std::string> value = valueOf(Attributes, ";READONLY;")) board->SetReadOnly(*value == kYes);
  if (std::optional<std::string> value = valueOf(Attributes, ";SHOWAXIS;")) board->SetShowAxis(*value == kYes);
  if (std::optional<std::string> value = valueOf(Attributes, ";COLOR;")) board->SetBoardColor(*value);
  board->SetStartStep(start);

  const bool later = Source.starts_with(kResourcePrefix);
  if (later) board->SetCommentText(kLoadingComment);
  TXMLBoard& made = *board;
  auto entry = newEntry(vkBoard, kTypeBoard, Place);
  entry->Bind(Place.Name, Source, std::unique_ptr<PageBoard>(std::move(board)));
  objects_.AddItem(std::move(entry));
  if (!later) return;
  std::unique_ptr<TMemoryStream> record = LoadMember(Source.substr(kResourcePrefix.size()));
  if (record->Size() > 0) made.LoadFromStream(*record);
}

void TBMPDOC::MakeSelfControl(const std::string& Attributes, const PageObjectPlace& Place, const std::string& Source) {
  SelfControlSettings settings;
  settings.BackColor = colorOf(Attributes, ";BGCOLOR;");
  settings.LineColor = colorOf(Attributes, ";LINE-COLOR;");
  settings.FontColor = colorOf(Attributes, ";FONT-COLOR;");
  settings.FontName = valueOf(Attributes, ";FONT-NAME;");
  settings.FontSize = intOf(Attributes, ";FONT-SIZE;");
  settings.Handler = handlerOf(Attributes);
  std::unique_ptr<TMemoryStream> unit;
  if (Source.starts_with(kResourcePrefix)) {
    // "000" + the script unit's member, ";" and the parameter text.
    std::string rest = Source.substr(kResourcePrefix.size());
    const std::string member = CutItem(rest, ';');
    settings.ParamStr = Trim(rest);
    unit = LoadMember(member);
    if (unit->Size() > 0) settings.ScriptUnit = unit.get();
  } else {
    settings.ParamStr = Trim(Source);
  }
  std::unique_ptr<SelfDrawnControl> control = MakeDocumentControl(*this, Place, settings);
  auto entry = newEntry(vkSelfControl, kTypeSelfControl, Place);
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
  auto entry = newEntry(vkGifImage, kTypeGifImage, Place);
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

void TBMPDOC::EditFocusChanged(std::string& Name) {
  for (int i = 0; i < objects_.Count(); ++i) {
    TVCLBoard& entry = objects_.Items(i);
    SelfDrawnControl* control = entry.Control();
    if (control && entry.TypeName == kSelfControlType && !gbk::equalsNoCase(entry.Name, Name) && control->IsTextBox())
      control->KillFocus();
  }
  for (int i = 0; i < scene_->NodeCount(); ++i) {
    SceneNode& node = scene_->Nodes(i);
    ScriptControl* control = node.Control();
    if (control && node.ObjectType() == kSelfControlType && !gbk::equalsNoCase(node.Name(), Name) &&
        control->IsTextBox())
      control->KillFocus();
  }
}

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
