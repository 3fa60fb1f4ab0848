// TSelfControlItem: the verbs on its named string lists, timers and memos.
#include <algorithm>

#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "script/callarguments.h"

namespace {

using namespace verbs;

// --- String lists ---

void CreateSList(VerbCall& call) {
  const std::string name = Arg(Unquoted(call.Args), 0);
  if (name.empty()) return;
  auto list = std::make_unique<TSingleStringList>();
  list->Name = name;
  call.Control.StringListRegistry().AddList(std::move(list));
}

void ClearList(VerbCall& call) {
  if (TStringListList* lists = call.Control.StringLists.get()) lists->ClearList(Arg(Unquoted(call.Args), 0));
}

void ListLoadFromFile(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  call.Control.StringListRegistry().LoadList(Arg(args, 0), Arg(args, 1));
}

void GetListCount(VerbCall& call) {
  if (TStringListList* lists = call.Control.StringLists.get())
    call.Result = IntToStr(lists->GetListCount(Arg(Unquoted(call.Args), 0)));
}

// A line given after the name (and index): it may hold commas; a final
// comma becomes a blank and its double quotes go.
std::string LineText(const std::string& args, int count) {
  std::string text = Trim(commands::AfterItems(args, count));
  if (text.ends_with(',')) text.back() = ' ';
  text = Trim(text);
  std::erase(text, '"');
  return text;
}

void SetListString(VerbCall& call) {
  TStringListList* lists = call.Control.StringLists.get();
  if (!lists) return;
  lists->SetString(Unquoted(Arg(call.Args, 0)), LineText(call.Args, 2), IntArg(Unquoted(call.Args), 1));
}

void AddListString(VerbCall& call) {
  if (TStringListList* lists = call.Control.StringLists.get())
    lists->AddString(Unquoted(Arg(call.Args, 0)), LineText(call.Args, 1));
}

void GetListString(VerbCall& call) {
  TStringListList* lists = call.Control.StringLists.get();
  if (!lists) return;
  const std::string args = Unquoted(call.Args);
  call.Result = commands::Quoted(lists->GetString(Arg(args, 0), IntArg(args, 1)));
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

void StartTimer(VerbCall& call) {
  if (TTimerList* timers = call.Control.Timers.get()) timers->StartTimer(Trim(Rest(Unquoted(call.Args), 0)));
}

void StopTimer(VerbCall& call) {
  if (TTimerList* timers = call.Control.Timers.get()) timers->StopTimer(Trim(Rest(Unquoted(call.Args), 0)));
}

// --- Memos ---

void CreateMemo(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  TMemoList& memos = call.Control.MemoRegistry();
  const std::string name = Arg(args, 0);
  if (name.empty()) return;
  auto memo = std::make_unique<TSingleMemo>();
  memo->Name = name;
  memo->SetBounds(IntArg(args, 1), IntArg(args, 2), IntArg(args, 3), IntArg(args, 4));
  memos.AddMemo(std::move(memo));
}

void ClearMemo(VerbCall& call) {
  if (TMemoList* memos = call.Control.Memos.get()) memos->ClearMemo(Arg(Unquoted(call.Args), 0));
}

void AddStringToMemo(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  if (TMemoList* memos = call.Control.Memos.get()) memos->SetMemoText(Arg(args, 0), Arg(args, 1));
}

void PaintMemo(VerbCall& call) {
  TMemoList* memos = call.Control.Memos.get();
  TCanvas* canvas = call.Control.DrawingCanvas();
  if (memos && canvas) memos->PaintMemo(Arg(Unquoted(call.Args), 0), 0, *canvas);
}

constexpr VerbWord kRegistryVerbs[] = {
    {"CREATESLIST", CreateSList},
    {"CLEARLIST", ClearList},
    {"LISTLOADFROMFILE", ListLoadFromFile},
    {"GETLISTCOUNT", GetListCount},
    {"SETLISTSTRING", SetListString},
    {"ADDLISTSTRING", AddListString},
    {"GETLISTSTRING", GetListString},
    {"CREATENEWTIMER", CreateNewTimer},
    {"STARTTIMER", StartTimer},
    {"STOPTIMER", StopTimer},
    {"CREATEMEMO", CreateMemo},
    {"CLEARMEMO", ClearMemo},
    {"ADDSTRINGTOMEMO", AddStringToMemo},
    {"PAINTMEMO", PaintMemo},
};

}  // namespace

std::span<const VerbWord> RegistryVerbs() { return kRegistryVerbs; }
