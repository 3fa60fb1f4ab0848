#include "pageobjects/control/selfcontrolverbs.h"

#include <algorithm>
#include <unordered_map>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "script/callarguments.h"

namespace verbs {

std::string Unquoted(std::string_view args) {
  std::string text(args);
  std::erase(text, '"');
  return text;
}

std::string Arg(std::string_view text, int Index) { return commands::Item(text, Index); }

int IntArg(std::string_view text, int Index) { return StrToInt(Trim(Arg(text, Index))); }

std::string Rest(std::string_view text, int Count) {
  std::string rest = commands::AfterItems(text, Count);
  if (rest.ends_with(',')) rest.pop_back();
  return rest;
}

TColor ColourOf(std::string_view text) { return StringToColor(gbk::replaceChar(Trim(text), '#', '$')); }

}  // namespace verbs

VerbHandler FindVerb(const std::string& Word) {
  static const std::unordered_map<std::string, VerbHandler> index = [] {
    std::unordered_map<std::string, VerbHandler> words;
    for (auto table : {DrawingVerbs(), RegistryVerbs(), BitmapVerbs(), BoxAndDocumentVerbs(), SoundVerbs()})
      for (const VerbWord& verb : table) words.emplace(verb.Word, verb.Run);
    return words;
  }();
  auto found = index.find(Word);
  return found == index.end() ? nullptr : found->second;
}

std::string TSelfControlItem::CallVerb(const std::string& Name, const std::string& Args) {
  const std::string name = gbk::upper(Name);
  // Methods of other objects are not the control's.
  if (gbk::find(name, '.') != std::string::npos) return {};
  if (VerbHandler run = FindVerb(name)) {
    VerbCall call{*this, Args, {}};
    run(call);
    return call.Result;
  }
  if (!script_.Defines(name)) return {};
  script_.Program().Compile();
  return script_.Program().CallRoutine(name, Args);
}
