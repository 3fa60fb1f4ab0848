#include "pageobjects/control/selfcontrolverbs.h"

#include <optional>

#include "base/gbk.h"
#include "pageobjects/control/controlroles.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/scripting/hostverbs.h"

VerbHandler FindVerb(const std::string& Word) {
  static const WordIndex<WordRule::Upper, VerbWord> index(DrawingVerbs(), RegistryVerbs(), BitmapVerbs(),
                                                          BoxAndDocumentVerbs());
  const VerbWord* verb = index.Find(Word);
  return verb ? verb->Run : nullptr;
}

bool IsControlVerbName(const std::string& Name) {
  const std::string name = gbk::upper(Name);
  // Methods of other objects are not the control's.
  if (gbk::find(name, '.') != std::string::npos) return false;
  return FindVerb(name) || ServesWord(kControlVerb, name) || FindHostVerb(name, kControlVerb);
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
  ControlRoles roles(*this);
  if (std::optional<std::string> result = RunServedWord(roles, kControlVerb, name, Args)) return *result;
  if (std::optional<std::string> result = RunHostVerb(*this, kControlVerb, name, Args)) return *result;
  return script_.CallRoutineIfDefined(name, Args);
}
