// TBMPDOC: the verbs of the document's scripts: its own, the page's words it
// serves through the page's handlers (documentroles.h), and those it shares
// with the other script hosts (viewer/scripting/hostverbs.h); object methods are in
// bmpdoc_objects.cpp, and the mark-up's script blocks run in the script
// host.
#include <optional>
#include <utility>

#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/wordtable.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/nesteddoc/documentroles.h"
#include "platform/dialogs.h"
#include "platform/wavechannel.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/objects/scriptcontrol.h"
#include "viewer/scripting/hostverbs.h"

namespace {

using commands::Cleaned;
using commands::kEmptyQuoted;
using commands::TextArgument;

}  // namespace

std::string TBMPDOC::QuotedValue(const std::string& Value) {
  if (Value.empty()) return std::string(kEmptyQuoted);
  return commands::QuotedOnce(Value);
}

// The document's own verbs; each answers what the call yields.
struct TBMPDOC::OwnVerbs {
  using Handler = std::string (*)(TBMPDOC& Doc, const std::string& Args);

  static std::string DocumentRun(TBMPDOC& doc, const std::string& args) {
    doc.PostRequest(messagenames::RunScript(TextArgument(args)));
    return {};
  }

  // "caption%prompt"; without "%" the whole text is the caption. The value
  // comes back in quotes as it was typed.
  static std::string InputQuery(TBMPDOC&, const std::string& args) {
    const std::string text = Cleaned(args);
    const std::size_t percent = gbk::find(text, '%');
    const std::string caption = text.substr(0, percent);
    const std::string prompt = percent == std::string::npos ? std::string() : text.substr(percent + 1);
    std::string value;
    if (!Current<DialogService>().InputQuery(caption, prompt, value)) return std::string(kEmptyQuoted);
    return "\"" + value + "\"";
  }

  static std::string IndexVar(TBMPDOC& doc, const std::string& args) {
    const std::string text = commands::Unquoted(args);
    const std::string object = commands::Item(text, 0);
    const std::string variable = commands::ItemsAfter(text, 1);
    std::string result(kEmptyQuoted);
    // The page object answers first, a scene node of that name last.
    if (ScriptControl* control = doc.ObjectControl(object)) result = QuotedValue(control->GetScriptVar(variable));
    if (ScriptControl* control = doc.NodeControl(object)) result = QuotedValue(control->GetScriptVar(variable));
    return result;
  }

  static std::string GetCaption(TBMPDOC& doc, const std::string& args) {
    if (ScriptControl* control = doc.ObjectControl(Trim(Cleaned(args)))) return QuotedValue(control->GetEditText());
    return std::string(kEmptyQuoted);
  }

  static constexpr WordEntry<Handler> kWords[] = {
      {"DOCUMENTRUN", DocumentRun},
      {"INPUTQUERY", InputQuery},
      {"INDEXVAR", IndexVar},
      {"GETCAPTION", GetCaption},
  };

  static Handler Find(const std::string& verb) {
    static constexpr WordTable<WordRule::Upper, WordEntry<Handler>> kTable(kWords);
    const WordEntry<Handler>* entry = kTable.Find(verb);
    return entry ? entry->Run : nullptr;
  }
};

std::vector<std::string_view> TBMPDOC::OwnVerbWords() {
  std::vector<std::string_view> words;
  for (const auto& entry : OwnVerbs::kWords) words.push_back(entry.Word);
  return words;
}

std::string TBMPDOC::CallVerb(const std::string& Name, const std::string& Args) {
  if (std::size_t point = gbk::find(Name, '.'); point != std::string::npos) {
    ObjectMethod(Name.substr(0, point), gbk::upper(Name.substr(point + 1)), Args);
    return {};
  }
  const std::string verb = gbk::upper(Name);
  if (OwnVerbs::Handler run = OwnVerbs::Find(verb)) return run(*this, Args);
  DocumentRoles roles(*this);
  if (std::optional<std::string> result = RunServedWord(roles, kDocumentVerb, verb, Args)) return *result;
  if (std::optional<std::string> result = RunHostVerb(*this, kDocumentVerb, verb, Args)) return *result;
  return script_.CallRoutineIfDefined(Name, Args);
}

void TBMPDOC::PlaySound(const std::string& Member) {
  soundStream_.Clear();
  std::unique_ptr<TMemoryStream> sound = LoadMember(Member);
  soundStream_.LoadFromStream(*sound);
  if (soundStream_.Size() > 0) Current<WaveChannel>().Play(soundStream_.Bytes());
}

void TBMPDOC::PlaySoundThenRun(const std::string& Sound, const std::string& Call) {
  if (Call.empty()) return;
  soundStream_.Clear();
  std::unique_ptr<TMemoryStream> member = LoadMember(Sound);
  soundStream_.LoadFromStream(*member);
  if (soundStream_.Size() > 0) soundDelay_.PlayWave(soundStream_.Bytes(), Call);
}
