#include "viewer/scripting/hostverbs.h"

#include "base/gbk.h"
#include "base/sysutils.h"
#include "platform/dialogs.h"
#include "script/callarguments.h"
#include "viewer/media/soundthenrun.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

namespace {

using namespace commands;

// The whole cleaned argument is the member's name, except on the page,
// which reads the name by the entry's page rule.
void PlaySound(HostVerbCall& call) {
  call.Host.PlaySound(call.OnPageUnder(PageRule::FirstItemAmpersandsDecoded) ? SoundName(call.Args)
                                                                             : TextArgument(call.Args));
}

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

constexpr HostVerb kHostVerbs[] = {
    // The page takes the word only as it arrives, as every host takes
    // PLAYSOUNDTHENRUN.
    {"PLAYSOUND",
     PlaySound,
     WordRule::Exact,
     {kPageVerb | kControlVerb | kDocumentVerb, PageRule::FirstItemAmpersandsDecoded}},
    {"PLAYSOUNDTHENRUN", PlaySoundThenRun, WordRule::Exact, {kPageVerb | kControlVerb | kDocumentVerb}},
    {"SHOWMESSAGE", ShowMessage, {}, {kPageVerb | kDocumentVerb}},
    // A nested document keeps no timers: there they do nothing.
    {"STARTTIMER", SwitchTimer<&TTimerList::StartTimer>, {}, {kPageVerb | kControlVerb | kDocumentVerb}},
    {"STOPTIMER", SwitchTimer<&TTimerList::StopTimer>, {}, {kPageVerb | kControlVerb | kDocumentVerb}},
    {"CLEARLIST", ClearList, {}, {kPageVerb | kControlVerb}},
};

}  // namespace

std::span<const HostVerb> SharedVerbs() { return kHostVerbs; }

const HostVerb* FindHostVerb(const std::string& Name, VerbHosts Host) {
  static constexpr WordTable<WordRule::Upper, HostVerb> kTable(kHostVerbs);
  return kTable.Find(Name, [Host](const HostVerb& verb) { return (verb.With.Hosts & Host) != 0; });
}

std::optional<std::string> RunHostVerb(VerbHost& Host, VerbHosts Kind, const std::string& Name,
                                       const std::string& Args) {
  const HostVerb* verb = FindHostVerb(Name, Kind);
  if (!verb) return std::nullopt;
  HostVerbCall call{Host, Args, Kind, verb->With.OnPage, {}};
  verb->Run(call);
  return call.Result;
}
