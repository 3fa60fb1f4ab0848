#pragma once
// The verbs that more than one script host offers (the page view, a
// self-drawn control, a nested document), in one table: each entry says
// which hosts offer it, and its handler, written once, reads the arguments
// with the helpers of script/callarguments.h and acts through VerbHost.
//
// Each host keeps its own verbs in its own tables; all match call names the
// same way (base/wordtable.h): the name as it arrives or upper-cased, and an
// Exact word only the name as it arrives. Controls and nested documents
// upper-case every name before they look it up, so an Exact word tells
// only on the page. Where the page reads a verb's arguments otherwise than
// the other hosts, the entry names the page's rule and the one handler
// follows it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/wordtable.h"

class TStringListList;
class TTimerList;

// What the shared verbs ask of the host that runs them.
class VerbHost {
public:
  // Plays a sound of the book.
  virtual void PlaySound(const std::string& Sound) = 0;
  // Plays a sound of the book and runs the call text once it has played.
  virtual void PlaySoundThenRun(const std::string& Sound, const std::string& Call) = 0;
  // The host's named timers and string lists; none until a script makes
  // them, and none in a host that keeps none.
  virtual TTimerList* NamedTimers() { return nullptr; }
  virtual TStringListList* NamedStringLists() { return nullptr; }

protected:
  ~VerbHost() = default;
};

// The hosts that offer a verb, as bits.
enum VerbHosts : std::uint8_t {
  kPageVerb = 1,
  kControlVerb = 2,
  kDocumentVerb = 4,
};

// Where the page, running a shared verb, reads it otherwise than the other
// hosts; each rule is named in the entry of its word.
enum class PageRule : std::uint8_t {
  AsElsewhere,
  // The sound's name is the first item, its "&#38" forms decoded after its
  // "&quot;" forms (commands::SoundName); elsewhere it is the whole
  // argument with its "&quot;" forms decoded.
  FirstItemAmpersandsDecoded,
};

// The hosts that offer a verb (VerbHosts bits), and the page's rule for it.
struct VerbOffer {
  std::uint8_t Hosts = 0;
  PageRule OnPage = PageRule::AsElsewhere;
};

struct HostVerbCall {
  VerbHost& Host;
  const std::string& Args;
  // The host that runs the call and the word's rule for the page.
  VerbHosts Kind = kPageVerb;
  PageRule OnPage = PageRule::AsElsewhere;
  // What the call yields to the script; empty unless the verb answers.
  std::string Result;

  // Whether the call runs on the page under the rule.
  bool OnPageUnder(PageRule Rule) const { return Kind == kPageVerb && OnPage == Rule; }
};

// Matched with the name as it arrives or upper-cased, unless the entry
// says WordRule::Exact; beside it, the hosts that offer it and the page's
// rule.
using HostVerb = WordEntry<void (*)(HostVerbCall& Call), VerbOffer>;

// Every shared verb, in the order the look-up tries them.
std::span<const HostVerb> SharedVerbs();
// The entry for the call name that the host offers, or nullptr. The page
// passes the name as it arrives; the others pass it upper-cased.
const HostVerb* FindHostVerb(const std::string& Name, VerbHosts Host);
// Runs the verb for the call name when the host offers one: what it
// yields; nothing when the host offers no such verb.
std::optional<std::string> RunHostVerb(VerbHost& Host, VerbHosts Kind, const std::string& Name,
                                       const std::string& Args);
