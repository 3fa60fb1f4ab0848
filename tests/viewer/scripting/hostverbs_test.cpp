// The verbs that several script hosts share: which host is offered which
// word, how each host's names match, and what reaches the host.
#include "viewer/scripting/hostverbs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/service.h"
#include "platform/fakes/fakedialogs.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

namespace {

class RecordingHost final : public VerbHost {
public:
  std::vector<std::string> calls;

  void PlaySound(const std::string& Sound) override { calls.push_back("sound " + Sound); }
  void PlaySoundThenRun(const std::string& Sound, const std::string& Call) override {
    calls.push_back("sound " + Sound + " then " + Call);
  }
  TTimerList* NamedTimers() override { return timers.get(); }
  TStringListList* NamedStringLists() override { return lists.get(); }

  std::unique_ptr<TTimerList> timers;
  std::unique_ptr<TStringListList> lists;
};

std::string RunVerb(VerbHosts kind, const std::string& name, const std::string& args, RecordingHost& into) {
  return RunHostVerb(into, kind, name, args).value_or("none");
}

TEST(HostVerbs, EachHostIsOfferedItsWordsAndMatchesNamesItsWay) {
  struct Case {
    VerbHosts host;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {kPageVerb, "PLAYSOUNDTHENRUN", true},
      {kControlVerb, "PLAYSOUNDTHENRUN", true},
      {kDocumentVerb, "PLAYSOUNDTHENRUN", true},
      // An exact word on pages: only the name as it arrives.
      {kPageVerb, "PlaySoundThenRun", false},
      {kPageVerb, "SHOWMESSAGE", true},
      {kPageVerb, "ShowMessage", true},
      {kDocumentVerb, "SHOWMESSAGE", true},
      {kControlVerb, "SHOWMESSAGE", false},
      // PLAYSOUND: one verb for every host, an exact word on pages.
      {kPageVerb, "PLAYSOUND", true},
      {kPageVerb, "PlaySound", false},
      {kControlVerb, "PLAYSOUND", true},
      {kDocumentVerb, "PLAYSOUND", true},
      {kDocumentVerb, "NOSUCHVERB", false},
      // Timers: every host's, a nested document keeping none; string lists:
      // the page's and the control's, not the nested document's.
      {kPageVerb, "StartTimer", true},
      {kControlVerb, "STOPTIMER", true},
      {kDocumentVerb, "STARTTIMER", true},
      {kPageVerb, "ClearList", true},
      {kControlVerb, "CLEARLIST", true},
      {kDocumentVerb, "CLEARLIST", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindHostVerb(c.name, c.host) != nullptr, c.found) << c.name << " host " << int(c.host);
}

TEST(HostVerbs, SoundVerbsHandTheHostTheirCutArguments) {
  RecordingHost host;
  EXPECT_EQ(RunVerb(kControlVerb, "PLAYSOUND", "\"bell &quot;1&quot;.wav\",", host), "");
  EXPECT_EQ(RunVerb(kDocumentVerb, "PLAYSOUNDTHENRUN", "\"s.wav\",\" next(&quot;a&quot;, 2) \",", host), "");
  // No call text: the host decides that nothing waits.
  EXPECT_EQ(RunVerb(kPageVerb, "PLAYSOUNDTHENRUN", "\"s.wav\",", host), "");
  // The call is trimmed before its final comma goes, so a blank before
  // that comma stays.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"sound bell \"1\".wav", "sound s.wav then next(\"a\", 2) ",
                                                  "sound s.wav then "}));
}

// One handler: on the page by its rule, the first item with its ampersand
// forms decoded after its quote forms; elsewhere the whole argument with
// its quote forms decoded.
TEST(HostVerbs, PlaySoundReadsTheNameByThePagesRuleOnlyOnThePage) {
  struct Case {
    const char* args;
    const char* onPage;
    const char* elsewhere;
  };
  const Case cases[] = {
      {"\"bell &quot;1&quot;.wav\",", "bell \"1\".wav", "bell \"1\".wav"},
      {"\"s.wav\",\"t.ogg\",", "s.wav", "s.wav,t.ogg"},
      {"\"a&#38b.wav\",", "a&b.wav", "a&#38b.wav"},
      {"\"&#38quot;.wav\",", "&quot;.wav", "&#38quot;.wav"},
  };
  for (const Case& c : cases) {
    for (VerbHosts kind : {kPageVerb, kControlVerb, kDocumentVerb}) {
      RecordingHost host;
      EXPECT_EQ(RunVerb(kind, "PLAYSOUND", c.args, host), "");
      const std::string sound = kind == kPageVerb ? c.onPage : c.elsewhere;
      EXPECT_EQ(host.calls, std::vector<std::string>{"sound " + sound}) << c.args << " host " << int(kind);
    }
  }
}

TEST(HostVerbs, ShowMessageShowsTheCleanedText) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> scoped(dialogs);
  RecordingHost host;
  EXPECT_EQ(RunVerb(kDocumentVerb, "SHOWMESSAGE", "\"a, b\",", host), "");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"a, b"});
  EXPECT_TRUE(host.calls.empty());
}

TEST(HostVerbs, TimerAndListVerbsActOnTheHostsNamedOnes) {
  RecordingHost host;
  // None made yet: nothing happens.
  EXPECT_EQ(RunVerb(kControlVerb, "STARTTIMER", "\"t\",", host), "");
  EXPECT_EQ(RunVerb(kPageVerb, "CLEARLIST", "\"L\",", host), "");

  host.timers = std::make_unique<TTimerList>();
  auto timer = std::make_unique<TSingleTimer>();
  timer->Name = "T1";
  TSingleTimer& t1 = *timer;
  host.timers->AddTimer(std::move(timer));
  // The trimmed name, case included.
  RunVerb(kPageVerb, "STARTTIMER", "\"t1\",", host);
  EXPECT_FALSE(t1.Enabled());
  RunVerb(kPageVerb, "STARTTIMER", "\" T1 \",", host);
  EXPECT_TRUE(t1.Enabled());
  RunVerb(kControlVerb, "STOPTIMER", "\"T1\",", host);
  EXPECT_FALSE(t1.Enabled());

  host.lists = std::make_unique<TStringListList>();
  auto list = std::make_unique<TSingleStringList>();
  list->Name = "L";
  host.lists->AddList(std::move(list));
  host.lists->AddString("L", "a");
  // The first item, without its quotes.
  RunVerb(kControlVerb, "CLEARLIST", "\"L\",\"ignored\",", host);
  EXPECT_EQ(host.lists->GetListCount("L"), 0);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
