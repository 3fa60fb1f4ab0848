// Script events: what boards, the scene, sound, edits and the game server
// report reaches the page's handlers as queued calls, only when the page
// defines them, with text from outside kept as data.
#include <gtest/gtest.h>

#include "platform/wavefile.h"
#include "viewer/objects/defineditem.h"
#include "viewer_harness.h"

namespace {

class EventTest : public ViewerTest {
protected:
  // A page whose handlers note their arguments in t.
  void Define(std::initializer_list<const char*> handlers) {
    // A block registers its first routine only: one block a handler.
    std::string page = ":<SCRIPT>var t: string; n: integer;</SCRIPT>";
    for (const char* h : handlers)
      page += std::string("<SCRIPT>procedure ") + h + "(s: string); begin t := s; end;</SCRIPT>";
    viewer->StartLoad(page + "page");
  }
  // The requests waiting, pending first.
  std::vector<std::string> Waiting() const {
    std::vector<std::string> all;
    if (!viewer->Requests().Pending().empty()) all.push_back(viewer->Requests().Pending());
    for (const std::string& r : viewer->Requests().WaitingTexts()) all.push_back(r);
    return all;
  }
  void Clear() {
    viewer->Requests().ClearPending();
    viewer->Requests().ClearWaiting();
    viewer->Requests().Stop();
    host.clear();
  }
  using Texts = std::vector<std::string>;
};

}  // namespace

TEST_F(EventTest, AServerLineArrivesAsDataWhateverItHolds) {
  viewer->StartLoad(
      ":<SCRIPT>var t: string; n: integer;</SCRIPT>"
      "<SCRIPT>procedure OnServerLineOut(code: integer; s: string); begin n := code; t := s; end;</SCRIPT>page");
  viewer->HandleServerLine(21, "a \"b\" 50% (c)");
  EXPECT_EQ(Waiting(), Texts{"RUNSCRIPT OnServerLineOut(21,%a &quotb&quot 50&#37 &#40c&#41%)"});
  clock.Advance(5);
  EXPECT_EQ(Var("N"), "21");
  EXPECT_EQ(Var("T"), "\"a &quotb&quot 50&#37 &#40c&#41\"");

  // A line written to break out of its text runs nothing of its own.
  viewer->HandleServerLine(1, "x%); n := 99; t := (%\"; n := 98; t := \"");
  clock.Advance(5);
  EXPECT_EQ(Var("N"), "1");
  viewer->HandleServerLineEx(2, "y");
  EXPECT_TRUE(Waiting().empty());
}

TEST_F(EventTest, ServerMessagesAndUpdateNotices) {
  Define({"OnServerMessage"});
  std::string msg = "he said \"hi\"";
  viewer->HandleServerMessage(msg);
  EXPECT_EQ(Waiting(), Texts{"RUNSCRIPT OnServerMessage(\"he said &quothi&quot\")"});
  Clear();
  msg = "UPDATE 1.2";
  viewer->HandleServerMessage(msg);
  EXPECT_EQ(host, Texts{"UPDATE 1.2"});
  EXPECT_EQ(msg, "TRUE");
  EXPECT_TRUE(Waiting().empty());
}

TEST_F(EventTest, BoardMessagesCallTheirHandlers) {
  struct Case {
    const char* message;
    std::initializer_list<const char*> defined;
    Texts waiting;
    Texts sent;
  } cases[] = {
      {"3 17", {"OnBoardCurrentStep"}, {"RUNSCRIPT OnBoardCurrentStep(17)"}, {}},
      {"4 200", {"OnBoardTotalStep"}, {"RUNSCRIPT OnBoardTotalStep(200)"}, {}},
      {"22 D4 E5", {"OnBoardDead"}, {"RUNSCRIPT OnBoardDead(%D4 E5%)"}, {}},
      {"C Q16", {"OnNetWorkBoardCoord"}, {"RUNSCRIPT OnNetWorkBoardCoord(%Q16%)"}, {}},
      {"NETWORK Q16", {"OnNetWorkBoardCoord"}, {"RUNSCRIPT OnNetWorkBoardCoord(%Q16%)"}, {}},
      {"COMMENT a good move", {"OnBoardMessage"}, {"RUNSCRIPT OnBoardMessage(%a good move%)"}, {}},
      {"COMMENT _\xD7\xF8\xB1\xEA\xC0\xB4\xC1\xCB D4",  // _坐标来了 D4
       {"OnBoardCoord", "OnBoardMessage"},
       {"RUNSCRIPT OnBoardCoord(%_\xD7\xF8\xB1\xEA\xC0\xB4\xC1\xCB D4%)"},
       {}},
      {"SETCAP  Black (3)", {"changecap"}, {"RUNSCRIPT changecap(\" Black &#403&#41\")"}, {}},
      {"NWS 1", {"startblacktimer"}, {"RUNSCRIPT startblacktimer"}, {}},
      {"NWS 2", {"startwhitetimer"}, {"RUNSCRIPT startwhitetimer"}, {}},
      // Only the white timer is defined: a 1 does nothing.
      {"NWS 1", {"startwhitetimer"}, {}, {}},
      {"3 17", {"OnBoardTotalStep"}, {}, {}},
      {"PRINT record", {}, {}, {"PRINT record"}},
      {"print record", {}, {}, {}},
  };
  for (const Case& c : cases) {
    Define(c.defined);
    Clear();
    std::string msg = c.message;
    viewer->HandleBoardEvent(msg);
    EXPECT_EQ(Waiting(), c.waiting) << c.message;
    EXPECT_EQ(host, c.sent) << c.message;
  }
}

TEST_F(EventTest, StopTimerReplacesThePendingRequest) {
  Define({});
  viewer->Requests().Set("RUNSCRIPT other");
  std::string msg = "STOPTIMER";
  viewer->HandleBoardEvent(msg);
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT stopalltimer");
  EXPECT_TRUE(viewer->Requests().Ticking());
}

TEST_F(EventTest, ABoardSoundAnswersItsLength) {
  PcmFormat format{44100, 1, 8};
  install.write("s.wav", WaveHeader(format, 88200) + std::string(88200, '\x80'));
  install.write("bad.wav", "RIFF....WAVE");
  struct Case {
    const char* message;
    const char* answer;
  } cases[] = {
      {"PLAYSOUND s.wav", "2000"},
      {"PLAYSOUND bad.wav", "PLAYSOUND bad.wav"},
      {"PLAYSOUND missing.wav", ""},
  };
  for (const Case& c : cases) {
    std::string msg = c.message;
    viewer->HandleBoardEvent(msg);
    EXPECT_EQ(msg, c.answer) << c.message;
  }
}

TEST_F(EventTest, ABoardsCountReachesTheHostWithThePlayersAndComesBackInResultOne) {
  // The players' boxes (the last of a name counts), two result boxes (the
  // first gets the count) and a handler that notes that it ran.
  const std::string page =
      ":<SCRIPT>var n: integer;</SCRIPT><SCRIPT>procedure changePuResult; begin n := n + 1; end;</SCRIPT>"
      "<DEFINEITEM NAME=WHITEF>nobody</DEFINEITEM><DEFINEITEM NAME=whitef>Go Seigen</DEFINEITEM>"
      "<DEFINEITEM NAME=BlackF>Honinbo</DEFINEITEM>"
      "<DEFINEITEM NAME=RESULT1>-</DEFINEITEM><DEFINEITEM NAME=result1>-</DEFINEITEM>page";
  auto result = [&](int which) {
    int seen = 0;
    for (int i = 0; i < viewer->Page().Objects().Count(); ++i)
      if (viewer->Page().Objects().Items(i).Name == (which == 0 ? "RESULT1" : "result1") && seen++ == 0)
        return dynamic_cast<TDefinedItem&>(*viewer->Page().Objects().Items(i).CaptionBox()).Caption();
    return std::string("missing");
  };
  struct Case {
    const char* answer;  // what the host leaves; nullptr: the message as it came
    const char* shown;   // in the first RESULT1 afterwards
    int runs;            // of changePuResult
  } cases[] = {
      {nullptr, "CALC Go Seigen Honinbo 184 177", 1},
      {"B+7", "B+7", 1},
      {"", "-", 0},  // an emptied message shows nothing and runs nothing
  };
  // The host notes what it is sent and answers.
  Texts sent;
  const char* answer = nullptr;
  viewer->OnSendMessage = [&](std::string& msg) {
    sent.push_back(msg);
    if (answer) msg = answer;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    viewer->StartLoad(page);
    Clear();
    sent.clear();
    answer = c.answer;
    std::string msg = "CALC 184 177";
    viewer->HandleBoardEvent(msg);
    EXPECT_EQ(sent, Texts{"CALC Go Seigen Honinbo 184 177"});
    EXPECT_EQ(result(0), c.shown);
    EXPECT_EQ(result(1), "-");
    clock.Advance(5);
    EXPECT_EQ(Var("N"), std::to_string(c.runs));
  }

  // A page without the boxes sends empty names and shows the count nowhere.
  answer = nullptr;
  viewer->StartLoad(":page");
  sent.clear();
  std::string msg = "CALC  x ";
  viewer->HandleBoardEvent(msg);
  EXPECT_EQ(sent, Texts{"CALC    x "});
  EXPECT_TRUE(Waiting().empty());
}

TEST_F(EventTest, SoundEditAndMemoEvents) {
  Define({"WhenSoundDone", "SoundPlaying", "OnEditKeyPress", "WriteWordCount", "WhenSounderRecorderSoundDone"});
  Clear();
  std::string done = "SRDONE", other = "SRSTART", position = "1900", edit = "EDIT1", count = "MEMO1:12";
  viewer->HandleRecorderDone(other);
  viewer->HandleRecorderDone(done);
  viewer->HandlePlayerDone();
  viewer->HandlePlayerPosition(position);
  viewer->HandleEditEnter(edit);
  viewer->HandleWordCount(count);
  EXPECT_EQ(Waiting(), (Texts{"RUNSCRIPT WhenSounderRecorderSoundDone(1)", "RUNSCRIPT WhenSoundDone(1)",
                              "RUNSCRIPT SoundPlaying(1900)", "RUNSCRIPT OnEditKeyPress(\"EDIT1\")",
                              "RUNSCRIPT WriteWordCount(%MEMO1:12%)"}));
}

TEST_F(EventTest, SceneClicksAndLinks) {
  Define({"go"});
  struct Case {
    const char* text;
    Texts waiting;
    Texts sent;
  } cases[] = {
      {"CLICK go 3 4", {"RUNSCRIPT go(%3 4%)"}, {}},
      {"CLICK nothere 3 4", {}, {}},
      {"B HTTP?//h/p.htm", {"SERVERHTTP h/p.htm"}, {}},
      {"FILE?//a.txt&qmarkx=1", {"LOCALOPEN a.txt?x=1"}, {}},
      {"OPENBOOK data\\b.zvk", {"OPENBOOK data\\b.zvk"}, {}},
      {"B next", {}, {"NEXT"}},
      {"plain command", {}, {"PLAIN COMMAND"}},
  };
  for (const Case& c : cases) {
    Clear();
    std::string msg = c.text;
    viewer->HandleSceneEvent(msg);
    EXPECT_EQ(Waiting(), c.waiting) << c.text;
    EXPECT_EQ(host, c.sent) << c.text;
  }
  // A scene link that repeats the last one is ignored, unless it runs a
  // script.
  Clear();
  std::string again = "plain command";
  viewer->HandleSceneEvent(again);
  EXPECT_TRUE(host.empty());
  std::string run = "RUN://go(1)";
  viewer->HandleSceneEvent(run);
  viewer->HandleSceneEvent(run);
  EXPECT_EQ(Waiting(), (Texts{"RUNSCRIPT go(1)", "RUNSCRIPT go(1)"}));
}

TEST_F(EventTest, ASceneChangeAnswersWithTheHandlersValue) {
  viewer->StartLoad(
      ":<SCRIPT>var svgpp: string; got: string;</SCRIPT>"
      "<SCRIPT>procedure OnSVGChange(s: string); begin got := s; svgpp := \"answer\"; end;</SCRIPT>page");
  std::string msg = "CHANGE shape1 50%";
  viewer->HandleSceneEvent(msg);
  EXPECT_EQ(msg, "answer");
  EXPECT_EQ(Var("GOT"), "\"shape1 50&#37\"");
}
