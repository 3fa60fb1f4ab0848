// The commands on the named string lists and named timers of the page and
// of a self-drawn control, whose entries name where the control does
// otherwise. The host makes each registry when a command first needs it.
// Starting and stopping a timer and clearing a list are shared verbs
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

// An empty name makes nothing, not even the registry.
void CreateSList(ScriptCall& call) {
  std::string name = UnquotedItem(call.Args, 0);
  if (name.empty()) return;
  auto list = std::make_unique<TSingleStringList>();
  list->Name = name;
  call.Lists.MadeStringLists().AddList(std::move(list));
}

void ListLoadFromFile(ScriptCall& call) {
  TStringListList& lists = call.Lists.MadeStringLists();
  std::string name = UnquotedItem(call.Args, 0);
  if (!name.empty()) lists.LoadList(name, UnquotedItem(call.Args, 1));
}

// Whether the call reads the line index trimmed, and even for an empty
// list name.
bool IndexTrimmed(const ScriptCall& call) {
  return call.InControlUnder(ControlRule::IndexTrimmed) ||
         call.InControlUnder(ControlRule::NothingWithoutListsIndexTrimmed);
}

// The line index, the second item.
int LineIndex(const ScriptCall& call) {
  const std::string index = UnquotedItem(call.Args, 1);
  return StrToInt(IndexTrimmed(call) ? Trim(index) : index);
}

// A bare number.
void GetListCount(ScriptCall& call) {
  TStringListList* lists = call.Lists.StringLists();
  if (!lists && call.InControlUnder(ControlRule::NothingWithoutLists)) return;
  call.Result = IntToStr(lists ? lists->GetListCount(UnquotedItem(call.Args, 0)) : -1);
}

void SetListString(ScriptCall& call) {
  std::string name = UnquotedItem(call.Args, 0);
  TStringListList* lists = call.Lists.StringLists();
  if ((name.empty() && !IndexTrimmed(call)) || !lists) return;
  int index = LineIndex(call);
  lists->SetString(name, LineAfterItems(call.Args, 2), index);
}

void AddListString(ScriptCall& call) {
  std::string name = UnquotedItem(call.Args, 0);
  TStringListList* lists = call.Lists.StringLists();
  if (name.empty() || !lists) return;
  lists->AddString(name, LineAfterItems(call.Args, 1));
}

void GetListString(ScriptCall& call) {
  std::string name = UnquotedItem(call.Args, 0);
  TStringListList* lists = call.Lists.StringLists();
  if (!lists && call.InControlUnder(ControlRule::NothingWithoutListsIndexTrimmed)) return;
  call.Result = kEmptyQuoted;
  if ((name.empty() && !IndexTrimmed(call)) || !lists) return;
  std::string line = lists->GetString(name, LineIndex(call));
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
  const bool needsCommand = call.InControlUnder(ControlRule::TimerNeedsCommand);
  if (needsCommand) {
    const std::size_t first = text.find(' ');
    if (first == std::string::npos || text.find(' ', first + 1) == std::string::npos) return;
  }
  auto timer = std::make_unique<TSingleTimer>();
  timer->Name = CutAtBlank(text);
  std::size_t blank = text.find(' ');
  const std::string interval = text.substr(0, blank);
  timer->SetInterval(StrToInt(needsCommand ? Trim(interval) : interval));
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
    CommandWord{"CREATESLIST", CreateSList, {}, {kPageVerb | kControlVerb}},
    CommandWord{"LISTLOADFROMFILE", ListLoadFromFile, {}, {kPageVerb | kControlVerb}},
    CommandWord{"GETLISTCOUNT",
                GetListCount,
                {},
                {kPageVerb | kControlVerb, DocumentRule::AsOnPage, ControlRule::NothingWithoutLists}},
    CommandWord{"SETLISTSTRING",
                SetListString,
                {},
                {kPageVerb | kControlVerb, DocumentRule::AsOnPage, ControlRule::IndexTrimmed}},
    CommandWord{"ADDLISTSTRING", AddListString, WordRule::Exact, {kPageVerb | kControlVerb}},
    CommandWord{"GETLISTSTRING",
                GetListString,
                WordRule::Exact,
                {kPageVerb | kControlVerb, DocumentRule::AsOnPage, ControlRule::NothingWithoutListsIndexTrimmed}},
};

constexpr std::array kTimerCommands{
    CommandWord{"CREATENEWTIMER",
                CreateNewTimer,
                {},
                {kPageVerb | kControlVerb | kDocumentVerb, DocumentRule::DoesNothing, ControlRule::TimerNeedsCommand}},
    CommandWord{"CHANGEINTERVAL", ChangeInterval},
};

}  // namespace

std::span<const CommandWord> ListCommands() { return kListCommands; }
std::span<const CommandWord> TimerCommands() { return kTimerCommands; }
