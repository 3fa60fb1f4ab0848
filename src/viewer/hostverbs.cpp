#include "viewer/hostverbs.h"

#include <array>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "platform/dialogs.h"
#include "script/callarguments.h"
#include "viewer/soundthenrun.h"
#include "viewer/stringlistlist.h"
#include "viewer/timerlist.h"

namespace {

using namespace commands;

// The whole cleaned argument is the member's name. (The page reads only
// the first item of its own PLAYSOUND.)
void PlaySound(HostVerbCall& call) { call.Host.PlaySound(TextArgument(call.Args)); }

void PlaySoundThenRun(HostVerbCall& call) {
  const SoundCall sound = ReadSoundCall(call.Args);
  call.Host.PlaySoundThenRun(sound.Sound, sound.Call);
}

void ShowMessage(HostVerbCall& call) { Current<DialogService>().ShowMessage(Cleaned(call.Args)); }

// STARTTIMER and STOPTIMER: the timer of exactly the trimmed name.
template <bool (TTimerList::*Switch)(const std::string&)>
void SwitchTimer(HostVerbCall& call) {
  if (TTimerList* timers = call.Host.NamedTimers()) (timers->*Switch)(Trim(Cleaned(call.Args)));
}

void ClearList(HostVerbCall& call) {
  if (TStringListList* lists = call.Host.NamedStringLists()) lists->ClearList(UnquotedItem(call.Args, 0));
}

constexpr std::array kHostVerbs{
    HostVerb{"PLAYSOUND", PlaySound, kControlVerb | kDocumentVerb},
    HostVerb{"PLAYSOUNDTHENRUN", PlaySoundThenRun, kPageVerb | kControlVerb | kDocumentVerb, true},
    HostVerb{"SHOWMESSAGE", ShowMessage, kPageVerb | kDocumentVerb},
    HostVerb{"STARTTIMER", SwitchTimer<&TTimerList::StartTimer>, kPageVerb | kControlVerb},
    HostVerb{"STOPTIMER", SwitchTimer<&TTimerList::StopTimer>, kPageVerb | kControlVerb},
    HostVerb{"CLEARLIST", ClearList, kPageVerb | kControlVerb},
};

const HostVerb* Offered(std::string_view word, VerbHosts host) {
  for (const HostVerb& verb : kHostVerbs)
    if (verb.Word == word && (verb.Hosts & host)) return &verb;
  return nullptr;
}

}  // namespace

const HostVerb* FindHostVerb(const std::string& Name, VerbHosts Host) {
  if (const HostVerb* verb = Offered(Name, Host)) return verb;
  // Only the page passes names that are not upper-cased; there an Exact
  // word answers only the name as it arrived.
  const HostVerb* verb = Offered(gbk::upper(Name), Host);
  return verb && !(Host == kPageVerb && verb->Exact) ? verb : nullptr;
}

std::optional<std::string> RunHostVerb(VerbHost& Host, VerbHosts Kind, const std::string& Name,
                                       const std::string& Args) {
  const HostVerb* verb = FindHostVerb(Name, Kind);
  if (!verb) return std::nullopt;
  HostVerbCall call{Host, Args, {}};
  verb->Run(call);
  return call.Result;
}
