// The one place where a page script's call of a name it does not define
// becomes an action: an object method, a command word of the page's own or
// one it shares with the other script hosts (hostverbs.h), or a routine of
// the page's registry.
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/gbk.h"
#include "viewer/commands/pageverbhost.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/hostverbs.h"

namespace {

// Word -> handlers, made once from the family tables.
class WordIndex {
public:
  template <class... Tables>
  explicit WordIndex(Tables... tables) {
    (Add(tables), ...);
  }

  const std::vector<const CommandWord*>* Find(const std::string& word) const {
    auto found = words_.find(word);
    return found == words_.end() ? nullptr : &found->second;
  }

private:
  void Add(std::span<const CommandWord> table) {
    for (const CommandWord& word : table) words_[std::string(word.Word)].push_back(&word);
  }

  std::unordered_map<std::string, std::vector<const CommandWord*>> words_;
};

const WordIndex& Methods() {
  static const WordIndex index(BoardMethods(), ObjectMethods(), GridMethods(), PostMethods());
  return index;
}

const WordIndex& Commands() {
  static const WordIndex index(BoardQueries(), ObjectQueries(), ListCommands(), TimerCommands(), PageCommands(),
                               ApplicationCommands(), HostCommands(), ServerCommands(), PostCommands(), ShelfCommands(),
                               SoundCommands());
  return index;
}

// Most command words match the upper-cased name; the exact ones only the
// name as it arrived.
const CommandWord* FindCommand(const std::string& name) {
  if (const auto* words = Commands().Find(name)) return words->front();
  if (const auto* words = Commands().Find(gbk::upper(name)); words && !words->front()->Exact) return words->front();
  return nullptr;
}

}  // namespace

bool IsPageCommandName(const std::string& Name) {
  if (std::size_t point = gbk::find(Name, '.'); point != std::string::npos)
    return Methods().Find(gbk::upper(Name.substr(point + 1))) != nullptr;
  return FindCommand(Name) || FindHostVerb(Name, kPageVerb);
}

std::string DispatchScriptCall(CommandRoles& View, const std::string& Name, const std::string& Args) {
  ScriptCall call(View, Args);
  if (std::size_t point = gbk::find(Name, '.'); point != std::string::npos) {
    // A method never falls back to a command or a routine.
    call.Object = Name.substr(0, point);
    call.Method = gbk::upper(Name.substr(point + 1));
    if (const auto* words = Methods().Find(call.Method))
      for (const CommandWord* word : *words) word->Run(call);
    return call.Result;
  }
  if (const CommandWord* word = FindCommand(Name)) {
    word->Run(call);
    return call.Result;
  }
  PageVerbHost host(View, View);
  if (std::optional<std::string> result = RunHostVerb(host, kPageVerb, Name, Args)) return *result;
  if (!View.DefinesRoutine(Name)) return {};
  try {
    return View.CallRoutine(Name, Args);
  } catch (...) {
    return "0";
  }
}
