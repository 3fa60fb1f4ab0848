// The record grid method words and the page-object queries, which read
// sizes, places, texts, script variables and pictures back from page
// objects and scene nodes.
#include <array>
#include <functional>
#include <optional>

#include "base/entities.h"
#include "base/sysutils.h"
#include "net/goserver/globalrefrence.h"
#include "net/goserver/treatemessage.h"
#include "platform/canvas.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/commands/targets.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/pageboard.h"
#include "viewer/objects/pagegrid.h"
#include "viewer/objects/scenenode.h"
#include "viewer/objects/scriptcontrol.h"
#include "viewer/objects/scriptshape.h"

namespace {

using namespace commands;

// --- Grids: the first page object with the name, when it is a grid ---

PageGrid* GridNamed(ScriptCall& call) { return As<PageGrid>(FirstEntryOf(call.Objects, call.Object, kTypeGrid)); }

template <void (PageGrid::*Operation)(const std::string&)>
void WithText(ScriptCall& call) {
  if (PageGrid* grid = GridNamed(call)) (grid->*Operation)(Trim(Cleaned(call.Args)));
}

void AddData(ScriptCall& call) {
  if (PageGrid* grid = GridNamed(call)) grid->AddData(Trim(Cleaned(call.Args)), true);
}

void DeleteNode(ScriptCall& call) {
  PageGrid* grid = GridNamed(call);
  if (!grid) return;
  std::string rest = Trim(Cleaned(call.Args));
  std::string attribute = CutBlankItem(rest);
  grid->DeleteNode(attribute, rest);
}

void ChangeNodeByAttName(ScriptCall& call) {
  PageGrid* grid = GridNamed(call);
  if (!grid) return;
  std::string rest = Trim(Cleaned(call.Args));
  std::string attribute = CutBlankItem(rest);
  std::string value = CutBlankItem(rest);
  std::string field = CutBlankItem(rest);
  grid->ChangeNodeByAttName(attribute, value, field, rest);
}

void SetKeyValue(ScriptCall& call) {
  PageGrid* grid = GridNamed(call);
  if (!grid) return;
  std::string rest = Trim(Cleaned(call.Args));
  std::string attribute = CutBlankItem(rest);
  grid->SetKeyValue(attribute, rest);
}

// The application's holder keeps the grid; its current client, when there
// is one, takes it from the holder (a client made later takes it then).
template <TWeakRef<TRecordGrid> TGlobalRefrence::*HolderGrid, TWeakRef<TRecordGrid> TTreateMessage::*ClientGrid>
void HandToServer(ScriptCall& call) {
  PageGrid* grid = GridNamed(call);
  if (!grid) return;
  TGlobalRefrence& holder = Current<TGlobalRefrence>();
  holder.*HolderGrid = grid;
  if (TTreateMessage* client = holder.CurrentClient.Get()) client->*ClientGrid = holder.*HolderGrid;
}

// --- Queries ---

// The walk of the queries: the first page object with the name, then the
// first scene node with it, which overrides. `page` and `node` give the
// value of an object of a kind the query serves, or nothing.
struct QueryWalk {
  std::function<std::optional<std::string>(TVCLBoard&)> page;
  std::function<std::optional<std::string>(SceneNode&)> node;
};

std::string Walk(ObjectRole& objects, std::string_view name, const QueryWalk& walk, std::string_view onEmptyList) {
  std::string result(objects.HasObjects() ? kEmptyQuoted : onEmptyList);
  if (TVCLBoard* entry = FirstEntry(objects, name))
    if (std::optional<std::string> value = walk.page(*entry)) result = *value;
  if (SceneNode* node = objects.NodeNamed(name))
    if (std::optional<std::string> value = walk.node(*node)) result = *value;
  return result;
}

// GETWIDTH and GETHEIGHT of a self-drawn control, drawing or board.
template <int (PageObject::*ObjectSize)() const, int (PageBoard::*BoardSize)() const>
void SizeQuery(ScriptCall& call) {
  auto quoted = [](int size) { return std::optional<std::string>(Quoted(IntToStr(size))); };
  QueryWalk walk{[&](TVCLBoard& entry) -> std::optional<std::string> {
                   const std::string& type = entry.TypeName;
                   if (type == kTypeSelfControl && entry.Control()) return quoted((entry.Control()->*ObjectSize)());
                   if (type == kTypeShape && entry.Shape()) return quoted((entry.Shape()->*ObjectSize)());
                   if (type == kTypeBoard && entry.Board()) return quoted((entry.Board()->*BoardSize)());
                   return std::nullopt;
                 },
                 [&](SceneNode& node) -> std::optional<std::string> {
                   if (node.ObjectType() == kTypeSelfControl && node.Control())
                     return quoted((node.Control()->*ObjectSize)());
                   if (node.ObjectType() == kTypeShape && node.Shape()) return quoted((node.Shape()->*ObjectSize)());
                   return std::nullopt;
                 }};
  call.Result = Walk(call.Objects, Cleaned(call.Args), walk, "\"0\"");
}

// A query of the self-drawn control with the name (first argument).
void ControlQuery(ScriptCall& call, const std::function<std::string(ScriptControl&, bool onPage)>& read) {
  QueryWalk walk{[&](TVCLBoard& entry) -> std::optional<std::string> {
                   auto* control = entry.TypeName == kTypeSelfControl ? As<ScriptControl>(&entry) : nullptr;
                   if (!control) return std::nullopt;
                   return read(*control, true);
                 },
                 [&](SceneNode& node) -> std::optional<std::string> {
                   if (node.ObjectType() != kTypeSelfControl || !node.Control()) return std::nullopt;
                   return read(*node.Control(), false);
                 }};
  std::string args(call.Args);
  std::erase(args, '"');
  if (call.InDocumentUnder(DocumentRule::TrimmedNamePageObjectOnly)) {
    walk.node = [](SceneNode&) { return std::nullopt; };
    call.Result = Walk(call.Objects, Trim(Cleaned(call.Args)), walk, kEmptyQuoted);
    return;
  }
  call.Result = Walk(call.Objects, Item(args, 0), walk, kEmptyQuoted);
}

// Left, top, width and height; a page object's top as the view shows it.
void GetProperty(ScriptCall& call) {
  int scroll = call.Page.ScrollY();
  ControlQuery(call, [&](ScriptControl& control, bool onPage) {
    int top = onPage ? control.Top() - scroll : control.Top();
    return Quoted(IntToStr(control.Left()) + " " + IntToStr(top) + " " + IntToStr(control.Width()) + " " +
                  IntToStr(control.Height()));
  });
}

void IndexVar(ScriptCall& call) {
  std::string args(call.Args);
  std::erase(args, '"');
  std::string variable = call.InDocumentUnder(DocumentRule::VariableIsTheRest) ? ItemsAfter(args, 1) : Item(args, 1);
  ControlQuery(call, [&](ScriptControl& control, bool) { return QuotedOnce(control.GetScriptVar(variable)); });
}

void GetCaption(ScriptCall& call) {
  ControlQuery(call, [](ScriptControl& control, bool) { return QuotedOnce(control.GetEditText()); });
}

void GetContent(ScriptCall& call) {
  ControlQuery(call, [](ScriptControl& control, bool) { return QuotedOnce(EncodeQuotNested(control.GetDocText())); });
}

// The text of the first memo or edit with the name, as one line without
// quotes, parentheses, percent signs or line breaks; page objects only.
void GetText(ScriptCall& call) {
  if (call.InControlUnder(ControlRule::OwnTextBox)) {
    call.Result = Quoted(call.Objects.OwnTextBoxText());
    return;
  }
  std::string args(call.Args);
  std::erase(args, '"');
  std::string name = Item(args, 0);
  call.Result = kEmptyQuoted;
  for (TVCLBoard* entry : call.Objects.ObjectsNamed(name)) {
    std::optional<std::string> text;
    if (auto* memo = dynamic_cast<TCustomMemo*>(entry->Window()); memo && entry->TypeName == kTypeMemo)
      text = memo->Text();
    if (auto* edit = dynamic_cast<TEdit*>(entry->Window()); edit && entry->TypeName == kTypeEdit) text = edit->Text();
    if (!text) continue;
    call.Result =
        "\"" + EncodeLineBreaks(EncodePercent(EncodeCloseParen(EncodeOpenParen(EncodeQuotEntity(*text))))) + "\"";
    return;
  }
}

// The control's picture into the floating panel: a page object's fills the
// panel, which turns white; a scene node's is drawn into it as it is.
void GetBitmap(ScriptCall& call) {
  std::string args(call.Args);
  std::erase(args, '"');
  std::string name = Item(args, 0);
  if (auto* control = As<ScriptControl>(FirstEntryOf(call.Objects, name, kTypeSelfControl))) {
    call.Window.ShowPanelPicture(control->Bitmap());
  }
  SceneNode* node = call.Objects.NodeNamed(name);
  if (node && node->ObjectType() == kTypeSelfControl && node->Control())
    call.Window.DrawPanelPicture(node->Control()->Bitmap());
}

constexpr std::array kGridMethods{
    CommandWord{"SETUSERGRID", HandToServer<&TGlobalRefrence::PlayerGrid, &TTreateMessage::PlayerGrid>},
    CommandWord{"SETGAMEGRID", HandToServer<&TGlobalRefrence::GameGrid, &TTreateMessage::GameGrid>},
    CommandWord{"SETFORMATSTRING", WithText<&PageGrid::SetFormatString>},
    CommandWord{"ADDDATA", AddData},
    CommandWord{"DELETENODE", DeleteNode},
    CommandWord{"CHANGENODEBYATTNAME", ChangeNodeByAttName},
    CommandWord{"SETSORTNAME", WithText<&PageGrid::SetSortName>},
    CommandWord{"SETONLYFIELD", WithText<&PageGrid::SetOnlyField>},
    CommandWord{"SETKEYVALUE", SetKeyValue},
};

constexpr std::array kObjectQueries{
    CommandWord{"GETWIDTH", SizeQuery<&PageObject::Width, &PageBoard::Width>},
    CommandWord{"GETHEIGHT", SizeQuery<&PageObject::Height, &PageBoard::Height>},
    CommandWord{"INDEXVAR", IndexVar, {}, {kPageVerb | kDocumentVerb, DocumentRule::VariableIsTheRest}},
    CommandWord{"GETTEXT", GetText, {}, {kPageVerb | kControlVerb, DocumentRule::AsOnPage, ControlRule::OwnTextBox}},
    CommandWord{"GETPROPERTY", GetProperty},
    CommandWord{"GETBITMAP", GetBitmap},
    CommandWord{"GETCONTENT", GetContent},
    CommandWord{"GETCAPTION", GetCaption, {}, {kPageVerb | kDocumentVerb, DocumentRule::TrimmedNamePageObjectOnly}},
};

}  // namespace

std::span<const CommandWord> GridMethods() { return kGridMethods; }
std::span<const CommandWord> ObjectQueries() { return kObjectQueries; }
