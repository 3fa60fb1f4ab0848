// TBMPDOC: the verbs of the document's scripts (object methods are in
// bmpdoc_objects.cpp; the mark-up's script blocks run in the script host).
#include <algorithm>
#include <array>
#include <optional>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "platform/dialogs.h"
#include "platform/wavechannel.h"
#include "script/callarguments.h"
#include "viewer/scriptcontrol.h"

namespace {

using commands::AfterItems;
using commands::Cleaned;
using commands::Item;
using commands::kEmptyQuoted;

// The verbs that a document's scripts may call but that do nothing here.
constexpr std::array<std::string_view, 5> kIgnoredVerbs = {"CREATENEWTIMER", "STARTTIMER", "STOPTIMER", "UPDATE",
                                                           "WRITELABEL"};

// A text argument: quotes deleted, a final comma removed, "&quot;" decoded.
std::string textArgument(const std::string& args) { return DecodeQuotEntity(Cleaned(args)); }

}  // namespace

std::string TBMPDOC::QuotedValue(const std::string& Value) {
  if (Value.empty()) return std::string(kEmptyQuoted);
  return commands::QuotedOnce(Value);
}

std::string TBMPDOC::CallVerb(const std::string& Name, const std::string& Args) {
  if (std::size_t point = gbk::find(Name, '.'); point != std::string::npos) {
    ObjectMethod(Name.substr(0, point), gbk::upper(Name.substr(point + 1)), Args);
    return {};
  }
  const std::string verb = gbk::upper(Name);
  if (std::find(kIgnoredVerbs.begin(), kIgnoredVerbs.end(), verb) != kIgnoredVerbs.end()) return {};
  if (verb == "SENDOUTMSG") {
    SendOut(textArgument(Args));
  } else if (verb == "DOCUMENTRUN") {
    PostRequest(messagenames::RunScript(textArgument(Args)));
  } else if (verb == "PLAYSOUND") {
    PlaySound(textArgument(Args));
  } else if (verb == "PLAYSOUNDTHENRUN") {
    PlaySoundThenRun(Args);
  } else if (verb == "ECHO") {
    script_.Echo(" " + textArgument(Args));
  } else if (verb == "SHOWMESSAGE") {
    Current<DialogService>().ShowMessage(Cleaned(Args));
  } else if (verb == "INPUTQUERY") {
    const std::string text = Cleaned(Args);
    const std::size_t percent = gbk::find(text, '%');
    const std::string caption = text.substr(0, percent);
    const std::string prompt = percent == std::string::npos ? std::string() : text.substr(percent + 1);
    std::string value;
    if (!Current<DialogService>().InputQuery(caption, prompt, value)) return std::string(kEmptyQuoted);
    return "\"" + value + "\"";
  } else if (verb == "INDEXVAR") {
    std::string text = Args;
    std::erase(text, '"');
    const std::string object = Item(text, 0);
    std::string variable = AfterItems(text, 1);
    if (variable.ends_with(',')) variable.pop_back();
    std::string result(kEmptyQuoted);
    // The page object answers first, a scene node of that name last.
    if (ScriptControl* control = ObjectControl(object)) result = QuotedValue(control->GetScriptVar(variable));
    if (ScriptControl* control = NodeControl(object)) result = QuotedValue(control->GetScriptVar(variable));
    return result;
  } else if (verb == "GETCAPTION") {
    std::string object = Cleaned(Args);
    if (ScriptControl* control = ObjectControl(Trim(object))) return QuotedValue(control->GetEditText());
    return std::string(kEmptyQuoted);
  } else if (script_.Defines(Name)) {
    script_.Program().Compile();
    return script_.Program().CallRoutine(Name, Args);
  }
  return {};
}

void TBMPDOC::PlaySound(const std::string& Member) {
  soundStream_.Clear();
  std::unique_ptr<TMemoryStream> sound = LoadMember(Member);
  soundStream_.LoadFromStream(*sound);
  if (soundStream_.Size() > 0) Current<WaveChannel>().Play(soundStream_.Bytes());
}

void TBMPDOC::PlaySoundThenRun(const std::string& Args) {
  const SoundCall sound = ReadSoundCall(Args);
  if (sound.Call.empty()) return;
  soundStream_.Clear();
  std::unique_ptr<TMemoryStream> member = LoadMember(sound.Sound);
  soundStream_.LoadFromStream(*member);
  if (soundStream_.Size() > 0) soundDelay_.PlayWave(soundStream_.Bytes(), sound.Call);
}
