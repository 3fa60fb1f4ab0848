// TSelfControlItem: the verbs on its named string lists, timers and memos.
// Starting and stopping a timer and clearing a list are shared with the
// page (viewer/scripting/hostverbs.h).
#include <algorithm>

#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "script/callarguments.h"

namespace {

using namespace commands;

// --- String lists ---

void CreateSList(VerbCall& call) {
  const std::string name = Item(Unquoted(call.Args), 0);
  if (name.empty()) return;
  auto list = std::make_unique<TSingleStringList>();
  list->Name = name;
  call.Control.StringListRegistry().AddList(std::move(list));
}

void ListLoadFromFile(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  call.Control.StringListRegistry().LoadList(Item(args, 0), Item(args, 1));
}

void GetListCount(VerbCall& call) {
  if (TStringListList* lists = call.Control.StringLists.get())
    call.Result = IntToStr(lists->GetListCount(Item(Unquoted(call.Args), 0)));
}

void SetListString(VerbCall& call) {
  TStringListList* lists = call.Control.StringLists.get();
  if (!lists) return;
  lists->SetString(UnquotedItem(call.Args, 0), LineAfterItems(call.Args, 2), IntItem(Unquoted(call.Args), 1));
}

void AddListString(VerbCall& call) {
  if (TStringListList* lists = call.Control.StringLists.get())
    lists->AddString(UnquotedItem(call.Args, 0), LineAfterItems(call.Args, 1));
}

void GetListString(VerbCall& call) {
  TStringListList* lists = call.Control.StringLists.get();
  if (!lists) return;
  const std::string args = Unquoted(call.Args);
  call.Result = Quoted(lists->GetString(Item(args, 0), IntItem(args, 1)));
}

// --- Timers ---

// "name interval command": cut at blanks, after the quotes and the final
// comma are gone.
void CreateNewTimer(VerbCall& call) {
  std::string spec = Unquoted(call.Args);
  if (spec.ends_with(',')) spec.pop_back();
  const std::size_t first = spec.find(' ');
  const std::size_t second = first == std::string::npos ? std::string::npos : spec.find(' ', first + 1);
  if (second == std::string::npos) return;
  auto timer = std::make_unique<TSingleTimer>();
  timer->Name = spec.substr(0, first);
  timer->SetInterval(StrToInt(Trim(spec.substr(first + 1, second - first - 1))));
  timer->Command = spec.substr(second + 1);
  TSelfControlItem& control = call.Control;
  timer->OnCommand = [&control](std::string& command) { control.RunTimerCommand(command); };
  control.TimerRegistry().AddTimer(std::move(timer));
}

// --- Memos ---

void CreateMemo(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  TMemoList& memos = call.Control.MemoRegistry();
  const std::string name = Item(args, 0);
  if (name.empty()) return;
  auto memo = std::make_unique<TSingleMemo>();
  memo->Name = name;
  memo->SetBounds(IntItem(args, 1), IntItem(args, 2), IntItem(args, 3), IntItem(args, 4));
  memos.AddMemo(std::move(memo));
}

void ClearMemo(VerbCall& call) {
  if (TMemoList* memos = call.Control.Memos.get()) memos->ClearMemo(Item(Unquoted(call.Args), 0));
}

void AddStringToMemo(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  if (TMemoList* memos = call.Control.Memos.get()) memos->SetMemoText(Item(args, 0), Item(args, 1));
}

void PaintMemo(VerbCall& call) {
  TMemoList* memos = call.Control.Memos.get();
  TCanvas* canvas = call.Control.DrawingCanvas();
  if (memos && canvas) memos->PaintMemo(Item(Unquoted(call.Args), 0), 0, *canvas);
}

constexpr VerbWord kRegistryVerbs[] = {
    {"CREATESLIST", CreateSList},       {"LISTLOADFROMFILE", ListLoadFromFile},
    {"GETLISTCOUNT", GetListCount},     {"SETLISTSTRING", SetListString},
    {"ADDLISTSTRING", AddListString},   {"GETLISTSTRING", GetListString},
    {"CREATENEWTIMER", CreateNewTimer}, {"CREATEMEMO", CreateMemo},
    {"CLEARMEMO", ClearMemo},           {"ADDSTRINGTOMEMO", AddStringToMemo},
    {"PAINTMEMO", PaintMemo},
};

}  // namespace

std::span<const VerbWord> RegistryVerbs() { return kRegistryVerbs; }
