// The one place where a page script's call of a name it does not define
// becomes an action: an object method, a command word of the page's own or
// one it shares with the other script hosts (viewer/scripting/hostverbs.h), or a routine of
// the page's registry.
#include <algorithm>
#include <optional>

#include "base/gbk.h"
#include "viewer/commands/pageverbhost.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/scripting/hostverbs.h"

namespace {

using CommandIndex = WordIndex<WordRule::Upper, CommandWord>;

// The method words of the board, object, grid and POST tables, looked up by the upper-cased text
// after the dot. The index is built once, on first use.
const CommandIndex& Methods() {
  static const CommandIndex index(BoardMethods(), ObjectMethods(), GridMethods(), PostMethods());
  return index;
}

// The command words of every command table, looked up by the whole name. Several tables may give
// words with the same name.
const CommandIndex& Commands() {
  static const CommandIndex index(BoardQueries(), ObjectQueries(), ListCommands(), TimerCommands(), PageCommands(),
                                  ApplicationCommands(), HostCommands(), ServerCommands(), PostCommands(),
                                  ShelfCommands(), SoundCommands());
  return index;
}

}  // namespace

// Checks only that the name exists, not which host serves it. "Board.hide" looks up "HIDE" among
// the methods. A name without a dot is a page command, or a verb shared with the page host.
bool IsPageCommandName(const std::string& Name) {
  if (std::size_t point = gbk::find(Name, '.'); point != std::string::npos)
    return Methods().FindAll(gbk::upper(Name.substr(point + 1))) != nullptr;
  return Commands().Find(Name) || FindHostVerb(Name, kPageVerb);
}

// Gives nothing when no word of the name serves `Kind`, so the caller can try other routes.
// Otherwise it gives call.Result, even when the word was skipped. "Go1.HIDE" sets Object "Go1" and
// Method "HIDE".
std::optional<std::string> RunServedWord(CommandRoles& Host, VerbHosts Kind, const std::string& Name,
                                         const std::string& Args) {
  ScriptCall call(Host, Args);
  call.Host = Kind;
  auto run = [&](const CommandWord& word) {
    // The call is shared by every word that runs, so each word's own rules are set before it runs.
    call.InDocument = word.With.InDocument;
    call.InControl = word.With.InControl;
    // A word skipped under DoesNothing still counts as served.
    if (!call.InDocumentUnder(DocumentRule::DoesNothing)) word.Run(call);
  };
  auto served = [Kind](const CommandWord* word) { return (word->With.Hosts & Kind) != 0; };
  if (std::size_t point = gbk::find(Name, '.'); point != std::string::npos) {
    call.Object = Name.substr(0, point);
    call.Method = gbk::upper(Name.substr(point + 1));
    const auto* words = Methods().FindAll(call.Method);
    if (!words || std::ranges::none_of(*words, served)) return std::nullopt;
    // Every served method word with the name runs on the same call; a later word may overwrite
    // Result.
    for (const CommandWord* word : *words)
      if (served(word)) run(*word);
    return call.Result;
  }
  const auto* words = Commands().FindAll(Name);
  if (!words) return std::nullopt;
  // Unlike methods, only the first command word that serves `Kind` runs.
  auto word = std::ranges::find_if(*words, served);
  if (word == words->end()) return std::nullopt;
  run(**word);
  return call.Result;
}

// The same lookup as RunServedWord, without running anything.
bool ServesWord(VerbHosts Kind, const std::string& Name) {
  const std::size_t point = gbk::find(Name, '.');
  const auto* words =
      point == std::string::npos ? Commands().FindAll(Name) : Methods().FindAll(gbk::upper(Name.substr(point + 1)));
  return words &&
         std::ranges::any_of(*words, [Kind](const CommandWord* word) { return (word->With.Hosts & Kind) != 0; });
}

// The order is: a served word, then a shared host verb, then the page's own routine. A name that
// none of these matches gives "".
std::string DispatchScriptCall(CommandRoles& View, const std::string& Name, const std::string& Args) {
  if (std::optional<std::string> result = RunServedWord(View, kPageVerb, Name, Args)) return *result;
  // A method never falls back to a command or a routine.
  if (gbk::find(Name, '.') != std::string::npos) return {};
  PageVerbHost host(View, View);
  if (std::optional<std::string> result = RunHostVerb(host, kPageVerb, Name, Args)) return *result;
  if (!View.DefinesRoutine(Name)) return {};
  try {
    return View.CallRoutine(Name, Args);
  } catch (...) {
    // Anything the routine raises becomes "0", so no error leaves the script call.
    return "0";
  }
}
