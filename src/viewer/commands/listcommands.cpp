// The commands on the page's named string lists and named timers. The view
// makes each registry when a command first needs it. Starting and stopping
// a timer and clearing a list are shared with self-drawn controls
// (viewer/scripting/hostverbs.h).
#include <array>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

namespace {

using namespace commands;

// --- String lists ---

void CreateSList(ScriptCall& call) {
  TStringListList& lists = call.Lists.MadeStringLists();
  std::string name = UnquotedItem(call.Args, 0);
  if (name.empty()) return;
  auto list = std::make_unique<TSingleStringList>();
  list->Name = name;
  lists.AddList(std::move(list));
}

void ListLoadFromFile(ScriptCall& call) {
  TStringListList& lists = call.Lists.MadeStringLists();
  std::string name = UnquotedItem(call.Args, 0);
  if (!name.empty()) lists.LoadList(name, UnquotedItem(call.Args, 1));
}

// A bare number.
void GetListCount(ScriptCall& call) {
  TStringListList* lists = call.Lists.StringLists();
  call.Result = IntToStr(lists ? lists->GetListCount(UnquotedItem(call.Args, 0)) : -1);
}

void SetListString(ScriptCall& call) {
  std::string name = UnquotedItem(call.Args, 0);
  TStringListList* lists = call.Lists.StringLists();
  if (name.empty() || !lists) return;
  int index = StrToInt(UnquotedItem(call.Args, 1));
  lists->SetString(name, LineAfterItems(call.Args, 2), index);
}

void AddListString(ScriptCall& call) {
  std::string name = UnquotedItem(call.Args, 0);
  TStringListList* lists = call.Lists.StringLists();
  if (name.empty() || !lists) return;
  lists->AddString(name, LineAfterItems(call.Args, 1));
}

void GetListString(ScriptCall& call) {
  call.Result = kEmptyQuoted;
  std::string name = UnquotedItem(call.Args, 0);
  TStringListList* lists = call.Lists.StringLists();
  if (name.empty() || !lists) return;
  std::string line = lists->GetString(name, StrToInt(UnquotedItem(call.Args, 1)));
  call.Result = Quoted(line);
}

// --- Timers ---

// The text up to the first single blank; `text` keeps what follows it.
std::string CutAtBlank(std::string& text) {
  std::size_t blank = text.find(' ');
  if (blank == std::string::npos) throw EConvertError("'" + text + "' has no blank");
  std::string head = text.substr(0, blank);
  text.erase(0, blank + 1);
  return head;
}

// "name interval command": the command keeps its blanks.
void CreateNewTimer(ScriptCall& call) {
  std::string text = Cleaned(call.Args);
  auto timer = std::make_unique<TSingleTimer>();
  timer->Name = CutAtBlank(text);
  std::size_t blank = text.find(' ');
  timer->SetInterval(StrToInt(text.substr(0, blank)));
  timer->Command = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  call.Lists.AddTimer(std::move(timer));
}

void ChangeInterval(ScriptCall& call) {
  std::string text = Cleaned(call.Args);
  std::string name = CutAtBlank(text);
  int interval = StrToInt(text);
  if (TTimerList* timers = call.Lists.Timers()) timers->SetTimerInterval(name, interval);
}

constexpr std::array kListCommands{
    CommandWord{"CREATESLIST", CreateSList},
    CommandWord{"LISTLOADFROMFILE", ListLoadFromFile},
    CommandWord{"GETLISTCOUNT", GetListCount},
    CommandWord{"SETLISTSTRING", SetListString},
    CommandWord{"ADDLISTSTRING", AddListString, WordRule::Exact},
    CommandWord{"GETLISTSTRING", GetListString, WordRule::Exact},
};

constexpr std::array kTimerCommands{
    CommandWord{"CREATENEWTIMER", CreateNewTimer, {}, {kPageVerb | kDocumentVerb, DocumentRule::DoesNothing}},
    CommandWord{"CHANGEINTERVAL", ChangeInterval},
};

}  // namespace

std::span<const CommandWord> ListCommands() { return kListCommands; }
std::span<const CommandWord> TimerCommands() { return kTimerCommands; }
