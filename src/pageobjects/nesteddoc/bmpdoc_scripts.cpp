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
#include "platform/wavechannel.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/scripting/hostverbs.h"

namespace {

using commands::TextArgument;

}  // namespace

// The document's own verbs; each answers what the call yields.
struct TBMPDOC::OwnVerbs {
  using Handler = std::string (*)(TBMPDOC& Doc, const std::string& Args);

  static std::string DocumentRun(TBMPDOC& doc, const std::string& args) {
    doc.PostRequest(messagenames::RunScript(TextArgument(args)));
    return {};
  }

  static constexpr WordEntry<Handler> kWords[] = {
      {"DOCUMENTRUN", DocumentRun},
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
    const std::string object = Name.substr(0, point);
    const std::string method = gbk::upper(Name.substr(point + 1));
    if (!ObjectMethod(object, method, Args)) {
      DocumentRoles roles(*this);
      RunServedWord(roles, kDocumentVerb, object + "." + method, Args);
    }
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
