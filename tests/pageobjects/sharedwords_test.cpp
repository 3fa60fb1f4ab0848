// The words that two script hosts serve: the page view and a self-drawn
// control, the page view and a nested document, some through the page's
// handler, others still with handlers of their own. One table runs each word on every host that offers it, in order
// (the lists and the board carry their state from case to case), and says where the hosts agree and where they must
// differ and why, so that a change to one host's handler cannot drift from the other's unseen. The words come from the
// hosts' own tables, so that a word newly served apart needs its case.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/pageobjectmakers.h"
#include "platform/bitmap.h"
#include "platform/controls/form.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "platform/timer.h"
#include "support/docviewer_access.h"
#include "support/temp_folder.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/docviewer.h"

namespace {

// The page on a shown window, a control and a document; the page and the
// document each hold the board b1.
class SharedWords : public ::testing::Test {
protected:
  SharedWords() {
    form.SetBounds(0, 0, 400, 300);
    form.Show();
    page.SetParent(&form);
    page.SetBounds(0, 0, 400, 300);
    page.OnSendMessage = [this](std::string& msg) { sent.push_back(msg); };
    control.OnSendOut = [this](std::string& msg) { sent.push_back(msg); };
    control.SetCanvas(&picture.Canvas());
    control.SetWidth(100);
    control.SetHeight(40);
    doc.OnSendOut = [this](std::string& msg) { sent.push_back(msg); };
    doc.SetCanvas(&picture.Canvas());
    doc.SetWidth(300);
    doc.SetHeight(200);
    page.StartLoad(":" + kBoard);
    doc.SetText(kBoard);
    sent.clear();
  }

  // What a call gave: its result in brackets (or that it ended the script's
  // call), then what the host sent and asked, and the state of its board
  // where that is not the first one (shown, no autoplay).
  std::string Outcome(const std::function<std::string()>& call, const TVCLObject* objects) {
    std::string outcome;
    try {
      outcome = "[" + call() + "]";
    } catch (const std::exception&) {
      outcome = "ends the call";
    }
    for (const std::string& msg : sent) outcome += " > " + msg;
    for (const RecordingDialogs::Call& asked : dialogs.calls) outcome += " asks " + asked.caption + "/" + asked.text;
    sent.clear();
    dialogs.calls.clear();
    if (!objects) return outcome;
    if (objects->Count() == 0) return outcome + " no objects";
    const auto* board = dynamic_cast<const TXMLBoard*>(objects->Items(0).Board());
    if (!board->Visible()) outcome += " hidden";
    if (board->AutoPlayTimer()->Enabled()) outcome += " autoplay";
    return outcome;
  }

  inline static const std::string kBoard = "<BOARDSHOW NAME=b1 WIDTH=100 HEIGHT=100></BOARDSHOW>";

  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogGuard{dialogs};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  TBitmap picture{400, 300};
  TForm form;
  DocViewerAccess page;
  TSelfControlItem control;
  TBMPDOC doc;
  std::vector<std::string> sent;
};

struct Case {
  const char* name;
  const char* args;
  // The outcome on each host that offers the word; nullptr where it does
  // not.
  const char* page;
  const char* control;
  const char* document;
  // Why the hosts must differ; nullptr where they agree.
  const char* differs;
};
const Case kCases[] = {
    // --- The page and the control: string lists, a timer, the text ---
    // A list without a name is not made, nor the registry.
    {"CREATESLIST", "\"\",", "[]", "[]", nullptr, nullptr},
    {"GETLISTCOUNT", "\"L\",", "[-1]", "[]", nullptr, "before any list the page answers -1, the control nothing"},
    {"GETLISTSTRING", "\"L\",0,", "[\"\"]", "[]", nullptr, "before any list the page answers empty quotes"},
    {"CREATESLIST", "\"L\",", "[]", "[]", nullptr, nullptr},
    {"ADDLISTSTRING", "\"L\",\"a\",", "[]", "[]", nullptr, nullptr},
    {"GETLISTCOUNT", "\"L\",", "[1]", "[1]", nullptr, nullptr},
    {"GETLISTCOUNT", "\"M\",", "[-1]", "[-1]", nullptr, nullptr},
    {"GETLISTSTRING", "\"L\",0,", "[\"a\"]", "[\"a\"]", nullptr, nullptr},
    {"GETLISTSTRING", "\"L\",5,", "[\"\"]", "[\"\"]", nullptr, nullptr},
    {"SETLISTSTRING", "\"L\",0,\"b\",", "[]", "[]", nullptr, nullptr},
    {"GETLISTSTRING", "\"L\",0,", "[\"b\"]", "[\"b\"]", nullptr, nullptr},
    {"GETLISTSTRING", "\"L\",\"0 \",", "ends the call", "[\"b\"]", nullptr, "the control reads the index trimmed"},
    {"GETLISTSTRING", "\"\",\"x\",", "[\"\"]", "ends the call", nullptr,
     "the control reads the index even without a name"},
    {"SETLISTSTRING", "\"L\",\"0 \",\"b\",", "ends the call", "[]", nullptr, "the control reads the index trimmed"},
    {"addliststring", "\"L\",\"c\",", "[]", "[]", nullptr, nullptr},
    {"getlistcount", "\"L\",", "[1]", "[2]", nullptr,
     "the page takes ADDLISTSTRING only as written, the control in any case"},
    {"LISTLOADFROMFILE", "\"L\",\"missing.txt\",", "[]", "[]", nullptr, nullptr},
    {"GETLISTCOUNT", "\"L\",", "[0]", "[0]", nullptr, nullptr},
    {"GETTEXT", "", "[\"\"]", "[\"\"]", nullptr, nullptr},
    {"CREATENEWTIMER", "\"t 100 go\",", "[]", "[]", nullptr, nullptr},
    // The document's timer words are the page's and do nothing there.
    {"CREATENEWTIMER", "\"t\",", "ends the call", "[]", "[]",
     "the page reads the interval as a number; the control makes no timer without one"},
    {"CREATENEWTIMER", "\"t 100\t go\",", "ends the call", "[]", "[]", "the control reads the interval trimmed"},

    // --- The page and the document: verbs ---
    {"ECHO", "\"hi\",", "[]", nullptr, "[]", nullptr},
    {"GETCAPTION", "\"b1\",", "[\"\"]", nullptr, "[\"\"]", nullptr},
    {"INDEXVAR", "\"b1,v\",", "[\"\"]", nullptr, "[\"\"]", nullptr},
    {"INPUTQUERY", "\"T%P\",", "[\"typed\"] asks T/P", nullptr, "[\"typed\"] asks T/P", nullptr},
    {"INPUTQUERY", "\"T\",", "[\"typed\"] asks /T", nullptr, "[\"typed\"] asks T/",
     "without a \"%\" the page's text is the prompt, the document's the caption"},
    {"SENDOUTMSG", "\"say &quot;x&quot;\",", "[] > say \"x\"", nullptr, "[] > say \"x\"", nullptr},
    {"SENDOUTMSG", "\"a&#38b\",", "[] > a&b", nullptr, "[] > a&#38b",
     "the page decodes ampersand entities in the text it sends, the document only quote entities"},
    {"WRITELABEL", "\"x\",", "[]", nullptr, "[]", nullptr},
    // Not a page word: the control's and the document's are two words
    // under one name, so each keeps its own handler.
    {"DOCUMENTRUN", "\"x\",", nullptr, "[] > RUN://x()", "[]",
     "the control sends a RUN:// link, the document posts a RUNSCRIPT request"},

    // --- The shared verbs: one handler for every host that offers them ---
    // The page reads PLAYSOUND's name by its own rule.
    {"PLAYSOUND", "\"missing.wav\",", "[]", "[]", "[]", nullptr},
    {"PLAYSOUNDTHENRUN", "\"missing.wav\",\"x\",", "[]", "[]", "[]", nullptr},
    {"SHOWMESSAGE", "\"hi\",", "[] asks /hi", nullptr, "[] asks /hi", nullptr},
    {"STARTTIMER", "\"t\",", "[]", "[]", "[]", nullptr},
    {"STOPTIMER", "\"t\",", "[]", "[]", "[]", nullptr},
    {"CLEARLIST", "\"L\",", "[]", "[]", nullptr, nullptr},

    // --- The page and the document: methods of the board b1 ---
    {"b1.AUTOPLAY", "", "[] autoplay", nullptr, "[] autoplay", nullptr},
    {"b1.AUTOPLAY", "", "[]", nullptr, "[]", nullptr},
    {"b1.HIDE", "", "[] hidden", nullptr, "[] hidden", nullptr},
    {"b1.show", "", "[]", nullptr, "[]", nullptr},
    {"B1.hide", "", "[] hidden", nullptr, "[] hidden", nullptr},
    {"b1.SHOW", "", "[]", nullptr, "[]", nullptr},
    {"b1.GOTOSTEP", "2,", "[]", nullptr, "[]", nullptr},
    {"b1.GOTOSTEP", "\"x\",", "ends the call", nullptr, "ends the call", nullptr},
    {"b1.GOTOSTEP", "\"1 \",", "ends the call", nullptr, "[]",
     "the page's board reads the step as it stands, the document's trimmed"},
    {"b1.CLEAR", "", "[]", nullptr, "[]", nullptr},
    // A board has no script: the control methods reach nothing.
    {"b1.CHANGEVAR", "\"v\",\"1\",", "[]", nullptr, "[]", nullptr},
    {"b1.RUNMETHOD", "\"f()\",", "[]", nullptr, "[]", nullptr},
    {"b1.SETCAPTION", "\"c\",", "[]", nullptr, "[]", nullptr},
    {"b1.LOADFROMFILE", "\"missing.sgf\",", "ends the call", nullptr, "[]",
     "a file the page's board cannot read ends the call; the document's board stays as it was"},
    // Last: the page's update empties the page.
    {"UPDATE", "\"x\",", "[] no objects", nullptr, "[]", "the page updates itself; the document does nothing"},
};
TEST_F(SharedWords, EachWordOfTwoHostsAgreesOrDiffersAsStated) {
  for (const Case& c : kCases) {
    const std::string call = std::string(c.name) + "(" + c.args + ")";
    std::vector<std::string> outcomes;
    if (c.page) {
      dialogs.textAnswers.push_back(std::string("typed"));
      const std::string got = Outcome([&] { return page.ScriptExternalCall(c.name, c.args); }, &page.Page().Objects());
      EXPECT_EQ(got, c.page) << "page " << call;
      outcomes.push_back(c.page);
    }
    if (c.control) {
      dialogs.textAnswers.push_back(std::string("typed"));
      const std::string got = Outcome([&] { return control.CallVerb(c.name, c.args); }, nullptr);
      EXPECT_EQ(got, c.control) << "control " << call;
      outcomes.push_back(c.control);
    }
    if (c.document) {
      dialogs.textAnswers.push_back(std::string("typed"));
      const std::string got = Outcome([&] { return doc.CallVerb(c.name, c.args); }, &doc.Objects());
      EXPECT_EQ(got, c.document) << "document " << call;
      outcomes.push_back(c.document);
    }
    dialogs.textAnswers.clear();
    ASSERT_GE(outcomes.size(), 2u) << call << " runs on two hosts at least";
    const bool agree =
        std::all_of(outcomes.begin(), outcomes.end(), [&](const std::string& o) { return o == outcomes[0]; });
    EXPECT_EQ(agree, c.differs == nullptr) << call << (c.differs ? ": stated to differ" : ": stated to agree");
  }
}

// The words that two hosts serve, as their tables give them (methods
// written ".WORD"): each has its case above, so that a new one cannot come
// in unseen; and a word that a host serves through the page's handler, or
// the page through a shared verb, has no second handler there.
TEST(SharedWordTables, EveryWordThatTwoHostsServeHasItsCase) {
  const VerbHosts kinds[] = {kPageVerb, kControlVerb, kDocumentVerb};
  std::map<std::string, std::set<VerbHosts>> served;
  std::map<std::string, std::set<VerbHosts>> throughPage;
  auto ownWords = [&](VerbHosts host, const auto& words, std::string_view prefix) {
    for (const auto& word : words) served[std::string(prefix) + gbk::upper(std::string(word))].insert(host);
  };
  auto pageWords = [&](const auto& families, std::string_view prefix) {
    for (const auto& family : families)
      for (const CommandWord& entry : family)
        for (VerbHosts kind : kinds)
          if (entry.With.Hosts & kind) {
            served[std::string(prefix) + gbk::upper(std::string(entry.Word))].insert(kind);
            throughPage[std::string(prefix) + gbk::upper(std::string(entry.Word))].insert(kind);
          }
  };
  auto entryWords = [](const auto& families) {
    std::vector<std::string_view> words;
    for (const auto& family : families)
      for (const auto& entry : family) words.push_back(entry.Word);
    return words;
  };
  const std::span<const CommandWord> pageCommands[] = {
      BoardQueries(), ObjectQueries(),  ListCommands(), TimerCommands(), PageCommands(), ApplicationCommands(),
      HostCommands(), ServerCommands(), PostCommands(), ShelfCommands(), SoundCommands()};
  const std::span<const CommandWord> pageMethods[] = {BoardMethods(), ObjectMethods(), GridMethods(), PostMethods()};
  const std::span<const VerbWord> controlVerbs[] = {DrawingVerbs(), RegistryVerbs(), BitmapVerbs(),
                                                    BoxAndDocumentVerbs()};
  pageWords(pageCommands, "");
  pageWords(pageMethods, ".");
  ownWords(kControlVerb, entryWords(controlVerbs), "");
  ownWords(kDocumentVerb, TBMPDOC::OwnVerbWords(), "");
  ownWords(kDocumentVerb, TBMPDOC::OwnMethodWords(), ".");

  std::set<std::string> twice;
  for (const std::string_view word : TBMPDOC::OwnVerbWords())
    if (throughPage[gbk::upper(std::string(word))].contains(kDocumentVerb)) twice.insert(std::string(word));
  for (const std::string_view word : TBMPDOC::OwnMethodWords())
    if (throughPage["." + gbk::upper(std::string(word))].contains(kDocumentVerb)) twice.insert(std::string(word));
  EXPECT_TRUE(twice.empty()) << "the document serves these through the page's handler and its own";
  std::set<std::string> pageTwice;
  for (const auto& [word, hosts] : throughPage)
    if (hosts.contains(kPageVerb) && FindHostVerb(word, kPageVerb)) pageTwice.insert(word);
  EXPECT_TRUE(pageTwice.empty()) << "the page serves these through a shared verb and a handler of its own";
  for (const std::string_view word : entryWords(controlVerbs))
    if (throughPage[gbk::upper(std::string(word))].contains(kControlVerb))
      ADD_FAILURE() << "the control serves " << word << " through the page's handler and its own";

  // The shared verbs: the hosts that offer each are found below.
  for (const HostVerb& verb : SharedVerbs()) served.try_emplace(std::string(verb.Word));
  std::set<std::string> shared;
  for (const auto& [word, hosts] : served) {
    std::set<VerbHosts> serving = hosts;
    for (VerbHosts kind : kinds)
      if (FindHostVerb(word, kind)) serving.insert(kind);
    if (serving.size() >= 2) shared.insert(word);
  }
  std::set<std::string> covered;
  for (const Case& c : kCases) {
    const std::string name = gbk::upper(c.name);
    covered.insert(name.find('.') == std::string::npos ? name : name.substr(name.find('.')));
  }
  EXPECT_EQ(shared, covered);
}

}  // namespace
