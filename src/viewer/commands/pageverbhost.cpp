/*
 * Passes the page's shared verbs on to the roles it holds: sounds go to the sound role, and named
 * timer and string list lookups go to the list role.
 */
#include "viewer/commands/pageverbhost.h"

#include "viewer/listrole.h"
#include "viewer/soundrole.h"

void PageVerbHost::PlaySound(const std::string& Sound) { sounds_.PlaySound(Sound); }

void PageVerbHost::PlaySoundThenRun(const std::string& Sound, const std::string& Call) {
  sounds_.PlaySoundThenRun(Sound, Call);
}

TTimerList* PageVerbHost::NamedTimers() { return lists_.Timers(); }

TStringListList* PageVerbHost::NamedStringLists() { return lists_.StringLists(); }
