#include "pageobjects/control/selfcontrolverbs.h"

#include <optional>
#include <unordered_map>

#include "base/gbk.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "viewer/hostverbs.h"

VerbHandler FindVerb(const std::string& Word) {
  static const std::unordered_map<std::string, VerbHandler> index = [] {
    std::unordered_map<std::string, VerbHandler> words;
    for (auto table : {DrawingVerbs(), RegistryVerbs(), BitmapVerbs(), BoxAndDocumentVerbs()})
      for (const VerbWord& verb : table) words.emplace(verb.Word, verb.Run);
    return words;
  }();
  auto found = index.find(Word);
  return found == index.end() ? nullptr : found->second;
}

bool IsControlVerbName(const std::string& Name) {
  const std::string name = gbk::upper(Name);
  // Methods of other objects are not the control's.
  if (gbk::find(name, '.') != std::string::npos) return false;
  return FindVerb(name) || FindHostVerb(name, kControlVerb);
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
  if (std::optional<std::string> result = RunHostVerb(*this, kControlVerb, name, Args)) return *result;
  return script_.CallRoutineIfDefined(name, Args);
}
