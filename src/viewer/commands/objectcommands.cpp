// The method words of vector shapes, self-drawn controls, scene nodes,
// memos, edits and caption boxes, and HIDE and SHOW for every kind of page
// object.
#include <array>
#include <functional>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/commands/targets.h"
#include "viewer/objects/defineditem.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/scenenode.h"
#include "viewer/objects/scriptcontrol.h"
#include "viewer/objects/scriptshape.h"
#include "viewer/objects/windowtext.h"

namespace {

using namespace commands;

// --- Vector shapes: the page object, then the scene node's drawing ---

void EachShape(ScriptCall& call, const std::function<void(ScriptShape&)>& act) {
  if (auto* shape = As<ScriptShape>(FirstEntryOf(call.Objects, call.Object, kTypeShape))) act(*shape);
  SceneNode* node = call.Objects.NodeNamed(call.Object);
  if (node && node->ObjectType() == kTypeShape && node->Shape()) act(*node->Shape());
}

struct ItemParams {
  std::string IdName;
  std::array<int, 7> Values{};  // X, Y, width, height, rotation, mode, period
  double Alpha = 0;
};

ItemParams ReadItemParams(std::string text) {
  ItemParams params;
  params.IdName = CutBlankItem(text);
  for (int& value : params.Values) value = StrToInt(CutBlankItem(text));
  params.Alpha = StrToFloat(Trim(text));
  return params;
}

void SetPar(ScriptCall& call) {
  std::string marked = Marked(call.Args);
  EachShape(call, [&](ScriptShape& shape) {
    // Read for each shape: values that are no numbers end the script only
    // when a shape of the name exists.
    ItemParams p = ReadItemParams(marked);
    const auto& v = p.Values;
    shape.SetItemParams(p.IdName, v[0], v[1], v[2], v[3], v[4], v[5], v[6], p.Alpha);
  });
}

template <void (ScriptShape::*All)(), void (ScriptShape::*One)(const std::string&)>
void Animate(ScriptCall& call) {
  std::string item = Marked(call.Args);
  EachShape(call, [&](ScriptShape& shape) { item.empty() ? (shape.*All)() : (shape.*One)(item); });
}

void Nothing(ScriptCall&) {}

// The shape side of LOADFROMSTRING: a shape text, or "!" with item names
// and their new bodies.
void ShapeFromString(ScriptCall& call) {
  std::string text = Cleaned(call.Args);
  if (text.empty()) return;
  EachShape(call, [&](ScriptShape& shape) {
    if (!text.starts_with('!')) {
      shape.LoadFromText(text);
      return;
    }
    std::string rest = text.substr(1);
    std::string names = CutBlankItem(rest);
    shape.ReplaceItemProgram(names, rest);
  });
}

// The shape side of LOADFROMFILE: a member of the open book, else a file
// named "data\..." or "system\..."; "!" and an item name first replace that item.
void ShapeFromFile(ScriptCall& call) {
  std::string name = CleanedFully(call.Args);
  if (name.empty()) return;
  std::string item;
  if (name.starts_with('!')) {
    name.erase(0, 1);
    item = CutBlankItem(name);
  }
  BookRole& book = call.Book;
  if (!book.PackageName().empty()) {
    EachShape(call, [&](ScriptShape& shape) {
      TMemoryStream stream;
      const PageRights source = book.ReadBookMember(name, stream);
      item.empty() ? shape.LoadFromStream(stream, source) : shape.ReplaceItemProgramFromStream(item, stream, source);
    });
    return;
  }
  // The shape resolves the name by the page file rule.
  EachShape(call, [&](ScriptShape& shape) {
    item.empty() ? shape.LoadFromFile(name) : shape.ReplaceItemProgramFromFile(item, name);
  });
}

// --- HIDE and SHOW ---

void ShowShape(ScriptShape& shape, const std::string& items, bool visible) {
  if (items.empty()) shape.SetVisible(visible);
  else if (visible) shape.ShowItems(items);
  else shape.HideItems(items);
}

// Every kind but boards (their side is the board family's); the page is
// repainted after the script request, whatever was found.
template <bool Visible>
void SetVisible(ScriptCall& call) {
  std::string items = Marked(call.Args);
  if (TVCLBoard* entry = FirstEntry(call.Objects, call.Object)) {
    const std::string& type = entry->TypeName;
    if (type == kTypeSelfControl && entry->Control()) {
      entry->Control()->SetVisible(Visible);
    } else if (type == kTypeShape) {
      if (auto* shape = As<ScriptShape>(entry)) ShowShape(*shape, items, Visible);
    } else if ((type == kTypeMemo || type == kTypeEdit || type == kTypeGrid) && entry->Window()) {
      entry->Window()->SetVisible(Visible);
    }
  }
  if (SceneNode* node = call.Objects.NodeNamed(call.Object)) {
    std::string_view type = node->ObjectType();
    if (call.InDocumentUnder(DocumentRule::ControlNodesOnly)) {
      if (node->Control()) node->Control()->SetVisible(Visible);
    } else if (type == kTypeShape && node->Shape()) ShowShape(*node->Shape(), items, Visible);
    else if (type == kTypeSelfControl && node->Control()) node->Control()->SetVisible(Visible);
    else if (type.empty()) node->SetVisible(Visible);
  }
  call.Page.SetFollowUp(std::string(messagenames::QueuedPaint));
}

// --- Memos and edits: the first of the two kinds with the name ---

TVCLBoard* TextBox(ScriptCall& call) {
  for (TVCLBoard* entry : call.Objects.ObjectsNamed(call.Object))
    if (entry->TypeName == kTypeMemo || entry->TypeName == kTypeEdit) return entry;
  return nullptr;
}

template <class MemoAct, class EditAct>
void OnTextBox(ScriptCall& call, MemoAct onMemo, EditAct onEdit) {
  TVCLBoard* box = TextBox(call);
  if (!box) return;
  if (auto* memo = dynamic_cast<TCustomMemo*>(box->Window())) onMemo(*memo, box->WindowText);
  if (auto* edit = dynamic_cast<TEdit*>(box->Window())) onEdit(*edit, box->WindowText);
}

void ToggleReadOnly(ScriptCall& call) {
  OnTextBox(
      call, [](TCustomMemo& memo, TextLease&) { memo.SetReadOnly(!memo.ReadOnly()); },
      [](TEdit& edit, TextLease&) { edit.SetReadOnly(!edit.ReadOnly()); });
}

void Cut(ScriptCall& call) {
  OnTextBox(
      call, [](TCustomMemo& memo, TextLease&) { memo.CutToClipboard(); },
      [](TEdit& edit, TextLease&) { edit.CutToClipboard(); });
}

void Copy(ScriptCall& call) {
  OnTextBox(
      call, [](TCustomMemo& memo, TextLease&) { memo.CopyToClipboard(); },
      [](TEdit& edit, TextLease&) { edit.CopyToClipboard(); });
}

void Paste(ScriptCall& call) {
  OnTextBox(
      call, [](TCustomMemo& memo, TextLease&) { memo.PasteFromClipboard(); },
      [](TEdit& edit, TextLease&) { edit.PasteFromClipboard(); });
}

void SetText(ScriptCall& call) {
  std::string text = DecodedText(OuterCleaned(call.Args));
  OnTextBox(
      call, [&](TCustomMemo& memo, TextLease& held) { SetWindowText(memo, held, text); },
      [&](TEdit& edit, TextLease& held) { SetWindowText(edit, held, text); });
}

// A memo gets a new last line; an edit's text is replaced.
void AddText(ScriptCall& call) {
  std::string text = DecodedText(OuterCleaned(call.Args));
  OnTextBox(
      call, [&](TCustomMemo& memo, TextLease& held) { AddWindowLine(memo, held, text); },
      [&](TEdit& edit, TextLease& held) { SetWindowText(edit, held, text); });
}

// --- Self-drawn controls: the page object, then the scene node's control ---

void EachControl(ScriptCall& call, const std::function<void(ScriptControl&)>& act) {
  if (auto* control = As<ScriptControl>(FirstEntryOf(call.Objects, call.Object, kTypeSelfControl))) act(*control);
  SceneNode* node = call.Objects.NodeNamed(call.Object);
  if (node && node->ObjectType() == kTypeSelfControl && node->Control()) act(*node->Control());
}

void SetCaption(ScriptCall& call) {
  std::string text = call.InDocumentUnder(DocumentRule::TrimmedNotDecoded)
                         ? Trim(CleanedFully(call.Args))
                         : DecodeCloseParen(DecodeOpenParen(CleanedFully(call.Args)));
  EachControl(call, [&](ScriptControl& control) { control.SetText(text); });
}

// A caption box of the name, then a form's text input of the name.
void ChangeCaption(ScriptCall& call) {
  std::string text = CleanedFully(call.Args);
  if (auto* box = As<TDefinedItem>(FirstEntryOf(call.Objects, call.Object, kTypeCaptionBox))) box->SetCaption(text);
  call.Objects.SetFormInputValue(call.Object, text);
}

// The value ends at the next comma and keeps its quotes: a literal.
void ChangeVar(ScriptCall& call) {
  const bool untrimmed = call.InDocumentUnder(DocumentRule::Untrimmed);
  std::string args = untrimmed ? call.Args : Trim(call.Args);
  std::string name = untrimmed ? Item(args, 0) : Trim(Item(args, 0));
  std::erase(name, '"');
  std::string value = Item(args, 1);
  EachControl(call, [&](ScriptControl& control) { control.SetScriptVar(name, value); });
}

// Quote entities are decoded before "&#38", so that "&#38quot;" reaches
// the control as "&quot;", one level deeper.
void RunMethod(ScriptCall& call) {
  std::string text = call.InDocumentUnder(DocumentRule::TrimmedQuotesOnly)
                         ? DecodeQuotEntity(Trim(Cleaned(call.Args)))
                         : DecodeAmpersand(DecodeQuotEntity(Cleaned(call.Args)));
  EachControl(call, [&](ScriptControl& control) { control.RunScriptCall(text); });
}

// The scene's tool panel; the object name is not used.
void ChangeMsg(ScriptCall& call) { call.Objects.SetToolGroupPanel(gbk::replaceChar(Cleaned(call.Args), '*', '"')); }

constexpr std::array kObjectMethods{
    CommandWord{"SETPAR", SetPar},
    CommandWord{"PLAY", Animate<&ScriptShape::PlayAll, &ScriptShape::PlayItem>},
    CommandWord{"PAUSE", Animate<&ScriptShape::PauseAll, &ScriptShape::PauseItem>},
    CommandWord{"STOP", Animate<&ScriptShape::StopAll, &ScriptShape::StopItem>},
    CommandWord{"REWIND", Animate<&ScriptShape::RewindAll, &ScriptShape::RewindItem>},
    CommandWord{"SEEK", Nothing},
    CommandWord{"LOADFROMSTRING", ShapeFromString},
    CommandWord{"LOADFROMFILE", ShapeFromFile},
    CommandWord{"READONLY", ToggleReadOnly},
    CommandWord{"CUT", Cut},
    CommandWord{"COPY", Copy},
    CommandWord{"PASTE", Paste},
    CommandWord{"SETTEXT", SetText},
    CommandWord{"ADDTEXT", AddText},
    CommandWord{"SETCAPTION", SetCaption, {}, {kPageVerb | kDocumentVerb, DocumentRule::TrimmedNotDecoded}},
    CommandWord{"CHANGECAPTION", ChangeCaption},
    CommandWord{"CHANGEVAR", ChangeVar, {}, {kPageVerb | kDocumentVerb, DocumentRule::Untrimmed}},
    CommandWord{"RUNMETHOD", RunMethod, {}, {kPageVerb | kDocumentVerb, DocumentRule::TrimmedQuotesOnly}},
    CommandWord{"CHANGEMSG", ChangeMsg},
    CommandWord{"HIDE", SetVisible<false>, {}, {kPageVerb | kDocumentVerb, DocumentRule::ControlNodesOnly}},
    CommandWord{"SHOW", SetVisible<true>, {}, {kPageVerb | kDocumentVerb, DocumentRule::ControlNodesOnly}},
};

}  // namespace

std::span<const CommandWord> ObjectMethods() { return kObjectMethods; }
