// The Go server client against a fake server on loopback that speaks the
// protocol: prompts without line ends, one per write, each waiting for its
// answer; the challenge answer checked by decoding its letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "net/goserver/challengeanswer.h"
#include "net/goserver/relaylines.h"
#include "net/goserver/treatemessage.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/fakes/fakedialogs.h"
#include "support/loopback_server.h"

namespace {

struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

std::string G(const char* utf8) { return gbk::fromUtf8(utf8); }

// The key both sides share in these tests.
void SetChallengeKey() {
  const std::pair<const char*, const char*> values[] = {
      {"filler_bound", "91"}, {"filler_offset", "33"}, {"read_positions", "3,1,2"}, {"default_number", "7"},
      {"multiplier", "4567"}, {"key_threshold", "40"}, {"key_offset", "33"},        {"write_positions", "2,5,7,9"},
      {"letter_base", "26"},  {"letter_offset", "65"},
  };
  for (const auto& [name, value] : values) settings::Set(std::string("goserver.challenge.") + name, value);
}

// The server's check of "300001 <letters>" for the challenge "xy:123:z":
// digits 3,1,2 give 312; 312 * 4567 = 1424904; the pieces 14 24 90 4 give
// 47 57 90 37 (below 40: raised by 33) at filler places 2, 5, 7 and 9.
bool AnswerIsRight(const std::string& line) {
  if (!line.starts_with("300001 ") || line.size() != 27) return false;
  std::vector<int> codes;
  for (std::size_t i = 7; i < 27; i += 2) {
    const char hi = line[i], lo = line[i + 1];
    if (hi < 'A' || hi > 'Z' || lo < 'A' || lo > 'Z') return false;
    codes.push_back((hi - 'A') * 26 + (lo - 'A'));
  }
  const std::pair<int, int> key[] = {{1, 47}, {4, 57}, {6, 90}, {8, 37}};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    auto k = std::find_if(std::begin(key), std::end(key), [i](auto p) { return p.first == static_cast<int>(i); });
    if (k != std::end(key) ? codes[i] != k->second : codes[i] < 32 || codes[i] >= 91) return false;
  }
  return true;
}

class FakeGoServer {
public:
  explicit FakeGoServer(LoopbackServer& server) : server_(server) {
    server_.OnAccept = [this](int c) { server_.Send(c, "200002"); };
    server_.OnData = [this](int c, const std::string& got) { Answer(c, got); };
  }

  std::string challenge = "xy:123:z";
  std::string afterLists;          // what the server sends once the lists were asked for
  std::vector<std::string> lines;  // the client's lines, in order

private:
  void Answer(int c, const std::string& got) {
    while (true) {
      const std::size_t end = got.find('\r', used_);
      if (end == std::string::npos) return;
      const std::string line = got.substr(used_, end - used_);
      used_ = end + 1;
      lines.push_back(line);
      if (line.starts_with("300002 ")) {
        server_.Send(c, "200003");
      } else if (line.starts_with("300003 ")) {
        server_.Send(c, "200001 " + challenge);
      } else if (line.starts_with("300001 ")) {
        server_.Send(c, AnswerIsRight(line) ? "200004\r\n" : "Invalid password!\r\n");
      } else if (line == "310012") {
        server_.Send(c, afterLists);
      }
    }
  }

  LoopbackServer& server_;
  std::size_t used_ = 0;
};

struct RecordingGrid : TRecordGrid {
  std::vector<std::string> calls;
  void AddData(const std::string& record, bool repaint) override {
    calls.push_back("add " + record + (repaint ? " repaint" : ""));
  }
  bool DeleteNode(const std::string& attribute, const std::string& value) override {
    calls.push_back("delete " + attribute + "=" + value);
    return true;
  }
  void ChangeNodeByAttName(const std::string& attribute, const std::string& value, const std::string& field,
                           const std::string& newValue) override {
    calls.push_back("change " + attribute + "=" + value + " " + field + "=" + newValue);
  }
  void ListComplete() override { calls.push_back("complete"); }
};

class GoServer : public ::testing::Test {
protected:
  void SetUp() override {
    SetChallengeKey();
    server.ServeAs("go.test:7000");
    client.UserName = "me";
    client.Password = "secret";
    client.OnLineOut = [this](int code, const std::string& text) { events.push_back(IntToStr(code) + " " + text); };
    client.OnLineOutEx = [this](int code, const std::string& text) {
      events.push_back("ex" + IntToStr(code) + " " + text);
    };
    client.OnMessage = [this](std::string& text) {
      events.push_back("msg " + text);
      if (text.starts_with("UPDATE ")) text = versionAnswer;
    };
    client.PlayerGrid = &players;
    client.GameGrid = &games;
    client.Connection().Host = "go.test";
    client.Connection().Port = 7000;
  }

  bool Seen(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  // Connects and waits until the lists were asked for and `last` came.
  void LogIn(const std::string& last) {
    client.Connection().Connect();
    ASSERT_TRUE(SpinUntil([&] { return Seen(last); })) << "events: " << events.size();
  }
  // Sends `line` and a marker line; gives the events that `line` raised.
  std::vector<std::string> EventsOf(const std::string& line) {
    static int marker = 0;
    const std::string mark = "882 mark" + IntToStr(++marker);
    events.clear();
    server.Send(0, line + "\r\n250019 mark" + IntToStr(marker) + "\r\n");
    EXPECT_TRUE(SpinUntil([&] { return Seen(mark); })) << line;
    events.pop_back();
    return events;
  }

  SettingsGuard restore;
  LoopbackServer server;
  FakeGoServer fake{server};
  RecordingGrid players;
  RecordingGrid games;
  TTreateMessage client;
  std::vector<std::string> events;
  std::string versionAnswer = "TRUE";
};

const std::string kSchools = "210002 --START--\r\n210002 2 Tigers\r\n210002 3 Lions club\r\n210002 --STOP--\r\n";
const std::string kPlayers =
    "210003 --start--\r\n"
    "210003 ann Ann_Lee 1200 5d 10 3 2 CHN p1 2 5 1\r\n"  // identity 2, stats 5
    "210003 ME My_Name 900 1d 1 1 3 JPN p2 7 0\r\n"       // the user; flag 0: no school
    "210003 bob Bob 800 2k 0 0 2 KOR p3 1\r\n"            // no identity, no stats
    "210003 --stop--\r\n";
const std::string kGames =
    "210004 --start--\r\n"
    "210004 101 ann bob 0 6.5 2 600\r\n"
    "210004 102 me ann 2 0.5 7 59\r\n"
    "210004 103 ghost ann 0 0 0 0\r\n"  // white is not listed: dropped
    "210004 101 ann bob 9 9 9 9\r\n"    // listed already: unchanged
    "210004 --stop--\r\n";

TEST_F(GoServer, LoginAnswersEachPromptAndAsksForTheLists) {
  LogIn("998 Connected");
  ASSERT_TRUE(SpinUntil([&] { return fake.lines.size() == 7; }));
  SpinFor(20);
  ASSERT_EQ(fake.lines.size(), 7u);
  EXPECT_EQ(fake.lines[0], "300002 me");
  EXPECT_EQ(fake.lines[1], "300003 secret");
  EXPECT_TRUE(AnswerIsRight(fake.lines[2])) << fake.lines[2];
  EXPECT_EQ(server.Received(0), "300002 me\r300003 secret\r" + fake.lines[2] + "\r310003\r310004\r310005\r310012\r");
  EXPECT_EQ(client.Players.Key().value, "ME");
  EXPECT_EQ(events, std::vector<std::string>{"998 Connected"});  // prompts raise no events
}

TEST_F(GoServer, ChallengesThatCannotBeAnsweredGetNoAnswer) {
  TChallengeKey key = *TChallengeKey::FromSettings();
  TRandom random(1);
  for (const char* challenge : {"no colon", "a:12:", "a:1x3:b", "only:one"})
    EXPECT_EQ(AnswerChallenge(challenge, key, random), std::nullopt) << challenge;
  // 0 is read as the default 7: 7 * 4567 = 31969, pieces 31 96 9.
  EXPECT_EQ(ChallengeKeyCodes("a:000:b", key), (std::vector<int>{64, 96, 42}));
  EXPECT_TRUE(AnswerChallenge("a:000:b", key, random));
  settings::Set("goserver.challenge.multiplier", "");
  EXPECT_EQ(TChallengeKey::FromSettings(), std::nullopt);

  fake.challenge = "xy:1";  // never completed: the client stays silent
  LogIn("998 Connected");
  ASSERT_TRUE(SpinUntil([&] { return fake.lines.size() == 2; }));
  SpinFor(30);
  EXPECT_EQ(fake.lines.size(), 2u);
}

TEST_F(GoServer, ListsFillTheirGridsAndReportTheirChanges) {
  fake.afterLists = kSchools + kPlayers + kGames;
  LogIn("ex21 2");
  const std::vector<std::string> expected = {
      "998 Connected", "msg SC <br>", "msg SC --start--", "ex16 2", "msg SU 1",
      "msg SC <br>",  // ann joins school 2
      "ex19 0",        "msg SU 1",    "msg SU 1",
      "msg SC <br>",  // bob joins school 2
      "ex20 3",        "msg SG 1",    "msg SG 1",         "ex21 2",
  };
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(client.PlayersComplete);
  EXPECT_TRUE(client.GamesComplete);
  EXPECT_EQ(client.Schools.GetAttribute("index", "2", "members"), "2");
  EXPECT_EQ(client.Schools.GetAttribute("index", "3", "name"), "Lions club");
  EXPECT_EQ(players.calls,
            (std::vector<std::string>{
                "add name=ann;fullname=Ann_Lee;rank=5d;score=1200;wins=10;losts=3;stats=5;member=2;nation=CHN;"
                "parent=p1;identity=2;status=;info=NA;link=1;",
                "add name=ME;fullname=My_Name;rank=1d;score=900;wins=1;losts=1;stats=7;member=0;nation=JPN;"
                "parent=p2;identity=0;status=;info=NA;link=0;",
                "add name=bob;fullname=Bob;rank=2k;score=800;wins=0;losts=0;stats=0;member=2;nation=KOR;"
                "parent=p3;identity=0;status=;info=NA;link=0;",
                "complete",
            }));
  EXPECT_EQ(games.calls, (std::vector<std::string>{
                             "add gameno=101;whiteplayer=Ann_Lee[5d];blackplayer=Bob[2k];handi=0;komi=6.5;status=" +
                                 G("中盘") + ";freetime=10;score=2000;link=101;wp=ann;bp=bob;",
                             "add gameno=102;whiteplayer=My_Name[1d];blackplayer=Ann_Lee[5d];handi=2;komi=0.5;status=7;"
                             "freetime=0;score=2100;link=0;wp=me;bp=ann;",
                             "complete",
                         }));
  EXPECT_EQ(client.GetGameInfo("101"), "101;Ann_Lee[5d];Bob[2k];0;6.5;" + G("中盘") + ";10;2000;101;ann;bob;");
  EXPECT_EQ(client.GetPlayerInfo("BOB"), "bob;Bob;2k;800;0;0;0;2;KOR;p3;0;;NA;0;");

  // A player line repeated while the list is complete: one record, a repaint.
  players.calls.clear();
  EXPECT_EQ(EventsOf("240001 bob Bob 810 2k 1 0 3 KOR p3 1"), (std::vector<std::string>{"msg SU 1", "msg SC <br>"}));
  EXPECT_TRUE(players.calls.at(0).ends_with(" repaint"));
  EXPECT_EQ(client.Players.Count(), 3);
  EXPECT_EQ(client.Schools.GetAttribute("index", "3", "members"), "1");

  // The game list's lines after a missing player arrived.
  EXPECT_EQ(EventsOf("240003 103 ghost ann 0 0 0 0"), std::vector<std::string>{});
  EventsOf("240001 ghost Ghost 100 9k 0 0 0 - - 1");
  EXPECT_EQ(EventsOf("240003 103 ghost ann 0 0 0 0"), std::vector<std::string>{"msg SG 1"});
}

// A new login's lists replace the last ones: nobody is listed or counted
// twice, and a player who left meanwhile is gone from the list and the grid.
TEST_F(GoServer, ANewLoginStartsWithEmptyLists) {
  fake.afterLists = kSchools + kPlayers + kGames;
  LogIn("ex21 2");
  players.calls.clear();
  games.calls.clear();
  events.clear();
  std::string playersWithoutBob = kPlayers;
  playersWithoutBob.erase(playersWithoutBob.find("210003 bob"));
  playersWithoutBob += "210003 --stop--\r\n";
  fake.afterLists = kSchools + playersWithoutBob + kGames;
  server.Send(0, "200004\r\n");
  ASSERT_TRUE(SpinUntil([&] { return Seen("ex21 1"); }));  // bob's game is not listed again

  const std::vector<std::string> forgotten = {"msg DSU 1", "msg DSU 1", "msg DSU 1",
                                              "msg DSG 1", "msg DSG 1", "msg SC <br>"};
  ASSERT_GE(events.size(), forgotten.size());
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 6), forgotten);
  EXPECT_EQ(std::vector<std::string>(players.calls.begin(), players.calls.begin() + 3),
            (std::vector<std::string>{"delete name=ann", "delete name=ME", "delete name=bob"}));
  EXPECT_EQ(std::vector<std::string>(games.calls.begin(), games.calls.begin() + 2),
            (std::vector<std::string>{"delete gameno=101", "delete gameno=102"}));
  EXPECT_EQ(std::count_if(players.calls.begin(), players.calls.end(),
                          [](const std::string& call) { return call.starts_with("add "); }),
            2);
  EXPECT_EQ(client.Players.Count(), 2);
  EXPECT_EQ(client.GetPlayerInfo("bob"), "");
  EXPECT_EQ(client.Games.Count(), 1);
  EXPECT_EQ(client.Schools.Count(), 2);
  EXPECT_EQ(client.Schools.GetAttribute("index", "2", "members"), "1");
  EXPECT_TRUE(client.PlayersComplete);
}

TEST_F(GoServer, EveryLineCodeReachesItsEvent) {
  fake.afterLists = kSchools + kPlayers + kGames;
  LogIn("ex21 2");
  games.calls.clear();
  players.calls.clear();
  struct Case {
    std::string line;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"230002 a b", {"886 a b"}},
      {"250010 x", {"885 250010 x"}},
      {"250011 x", {"885 250011 x"}},
      {"250012 x", {"885 x"}},
      {"250013 s7  rest ", {"884 s7 1_rest"}},
      {"250030 s7 rest", {"884 s7 2_rest"}},
      {"250031 s7 rest", {"884 s7 0_rest"}},
      {"250014 s7 rest", {"884 250014 s7 rest"}},
      {"250019 hello", {"882 hello"}},
      {"250019 hi ", {"882 hi "}},  // the rest keeps its trailing blanks
      {"230002 a b  ", {"886 a b  "}},
      {"250014 s7 rest ", {"884 250014 s7 rest "}},
      {"19 ann r ", {"ex2 ann 2 Ann_Lee r "}},
      {"250005 x", {"881 x"}},
      {"250001 x", {"887 x"}},
      {"15 x", {"887 x"}},
      {"230007 ann third more", {"ex4 third 2 ann Ann_Lee more"}},
      {"13 zed third", {"ex4 third  zed  "}},  // not listed: empty school and name
      {"230005 ann r", {"ex2 ann 2 Ann_Lee r"}},
      {"19 ann r", {"ex2 ann 2 Ann_Lee r"}},
      {"230006 ann r", {"ex3 ann 2 Ann_Lee r"}},
      {"24 ann r", {"ex3 ann 2 Ann_Lee r"}},
      {"210013  news ", {"ex13 news"}},
      {"210013 --start--", {}},
      {"210014 ann r", {"ex14 ann Ann_Lee r"}},
      {"23 ann r", {"ex14 ann Ann_Lee r"}},
      {"240006 ann r", {"ex10 ann Ann_Lee 5d r"}},
      {"25 ann r", {"ex10 ann Ann_Lee 5d r"}},
      {"240007 ann r", {"ex11 ann Ann_Lee r"}},
      {"26 ann r", {"ex11 ann Ann_Lee r"}},
      {"250023 x", {"ex15 x"}},
      {"240012 x", {"ex17 x"}},
      {"260005 x", {"ex18 x"}},
      {"260001  x ", {"ex1 x"}},
      {"106 x", {"ex1 x"}},
      {"230002", {"886 "}},                // no rest
      {"24 ann", {"ex3 ann 2 Ann_Lee "}},  // nothing after the name
      {"26 zed r", {"ex11 zed  r"}},       // not listed: an empty full name
      {"106  ", {"ex1 "}},
      {"117 said: 42", {"503 said: 42", "603 42"}},
      {"117 said: many", {"503 said: many"}},
      {"119 word the rest", {"604 word ", "605 the rest"}},
      {"119 single", {"604 ", "605 single"}},
      {"250024 7 ann", {"ex10 ann Ann_Lee 5d 7"}},
      {"250024 --stop--", {}},
      {"210012 x ", {"ex12 x"}},
      {"21 ann", {}},
      {"210001 x", {}},
      {"240011 x", {}},
      {"500 bye", {}},
      {"Invalid password!", {}},
      {"something else", {}},
      {"210005 101 tail",
       {"880 101 0;101;Ann_Lee[5d];Bob[2k];0;6.5;" + G("中盘") + ";10;2000;101;ann;bob;", "779 101 tail"}},
      {"210005 999 tail", {}},
      {"230004 007 W 1 2 3 4 ann bob", {"888 7~0~1~2~3~4~Ann_Lee[5d]~Bob[2k]~ann~bob"}},
      {"230004 7 B 1 2 3 4 ann nobody", {}},
      {"240005 101 100", {}},
      {"240005 101 2000", {"777 101"}},
      {"240005 101 2500", {}},
      {"240005 999 3000", {"777 999"}},
      {"250021 101 x", {"778 101 x"}},
      {"240008 bob 850 1k 2 1 1", {}},
      {"240004 102 gone", {"msg DSG 1", "883 102 gone"}},
      {"240004 999", {}},
      {"240002 nobody", {}},  // not listed: nothing changes, nothing is sent
      {"240002 ann", {"msg SC <br>", "msg DSU 1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(EventsOf(c.line), c.events) << c.line;
  // Every relayed line, in each of its forms, is among the cases.
  for (const RelayLine& relay : kRelayLines)
    for (std::string_view form : {relay.line, relay.shortForm}) {
      if (form.empty()) continue;
      EXPECT_TRUE(std::ranges::any_of(cases, [&](const Case& c) { return c.line.starts_with(form); })) << form;
    }

  EXPECT_EQ(games.calls, (std::vector<std::string>{
                             "change gameno=101 status=" + G("中盘"),
                             "change gameno=101 status=" + G("数子"),
                             "change gameno=101 status=",
                             "change gameno=101 status=" + G("断线"),
                             "delete gameno=102",
                         }));
  EXPECT_EQ(players.calls, (std::vector<std::string>{
                               "change name=bob score=850",
                               "change name=bob rank=1k",
                               "change name=bob wins=2",
                               "change name=bob losts=1",
                               "change name=bob link=1",
                               "delete name=ann",
                           }));
  EXPECT_EQ(client.GetPlayerInfo("ann"), "");
  EXPECT_EQ(client.Schools.GetAttribute("index", "2", "members"), "1");
}

TEST_F(GoServer, ABadLineIsSkippedAndTheRestOfTheReadGoesOn) {
  fake.afterLists = kSchools + kPlayers + kGames;
  LogIn("ex21 2");
  EXPECT_EQ(EventsOf("240005 101 lots\r\n210004 104 ann bob 0 0 x 60\r\n250019 after"),
            std::vector<std::string>{"882 after"});
  EXPECT_EQ(client.Games.Count(), 2);
}

TEST_F(GoServer, LinesSplitAcrossReads) {
  LogIn("998 Connected");
  // The login exchange is over before the test's lines go out, so that no
  // prompt of the server lands between their pieces.
  ASSERT_TRUE(SpinUntil([&] { return fake.lines.size() == 7; }));
  events.clear();
  server.Send(0, "2500");
  SpinFor(20);
  server.Send(0, "19 one\r");
  ASSERT_TRUE(SpinUntil([&] { return Seen("882 one"); }));
  server.Send(0, "\n250019 tw");
  SpinFor(20);
  server.Send(0, "o\r\n");
  ASSERT_TRUE(SpinUntil([&] { return Seen("882 two"); }));
  EXPECT_EQ(events, (std::vector<std::string>{"882 one", "882 two"}));
}

TEST_F(GoServer, LinesThatComeWhileOneIsHandledWaitTheirTurn) {
  LogIn("998 Connected");
  ASSERT_TRUE(SpinUntil([&] { return fake.lines.size() == 7; }));
  events.clear();
  client.OnLineOut = [this](int code, const std::string& text) {
    events.push_back(IntToStr(code) + " " + text);
    if (text != "first") return;
    client.Connection().AfterLine([this] { events.push_back("after first"); });
    // A dialog's wait inside the handling of the line reads the socket.
    server.Send(0, "250019 second\r\n");
    SpinFor(100);
    events.push_back("dialog closed");
  };
  server.Send(0, "250019 first\r\n");
  ASSERT_TRUE(SpinUntil([&] { return Seen("882 second"); }));
  EXPECT_EQ(events, (std::vector<std::string>{"882 first", "dialog closed", "after first", "882 second"}));
  // Outside the handling of a line the action runs at once.
  client.Connection().AfterLine([this] { events.push_back("at once"); });
  EXPECT_EQ(events.back(), "at once");
}

TEST_F(GoServer, VersionCheckAnsweredTrueGoesOn) {
  fake.afterLists = "200005 --start--\r\n200005 a\r\n40 b\r\n200005 --stop--\r\n";
  LogIn("msg UPDATE a;b;");
  ASSERT_TRUE(SpinUntil([&] { return fake.lines.size() == 8; }));
  EXPECT_EQ(fake.lines.back(), "300005 0");
}

TEST_F(GoServer, VersionCheckRefusedEndsTheProgram) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs(dialogs);
  int terminated = 0;
  ScopedTerminateAction catchEnd([&] { ++terminated; });
  client.OnMessage = nullptr;  // nobody answers: a refusal
  fake.afterLists = "200005 --start--\r\n200005 v1\r\n200005 --stop--\r\n";
  client.Connection().Connect();
  ASSERT_TRUE(SpinUntil([&] { return terminated == 1; }));
  ASSERT_TRUE(SpinUntil([&] { return fake.lines.size() == 8; }));
  EXPECT_EQ(fake.lines.back(), "300005 1");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{G("本软件需要升级后才能继续使用，自动升级程序已经启动。\r\n"
                                                           "请在升级完成后，再使用本软件。谢谢！")});
}

TEST_F(GoServer, ConnectionEvents) {
  client.Connection().Port = 0;
  client.Connection().Connect();  // no port: nothing
  SpinFor(20);
  EXPECT_EQ(server.Connections(), 0);

  client.Connection().Port = 7000;
  LogIn("998 Connected");
  // Closing with the client's lines still unread would reset the
  // connection (997 10054) instead of closing it.
  ASSERT_TRUE(SpinUntil([&] { return fake.lines.size() == 7; }));
  server.Close(0);
  ASSERT_TRUE(SpinUntil([&] { return Seen("999 Disconnect"); }));

  int closedPort;
  {
    LoopbackServer closed;
    closedPort = closed.Port();
  }
  TTreateMessage refused;
  std::vector<std::string> seen;
  refused.OnLineOut = [&](int code, const std::string& text) { seen.push_back(IntToStr(code) + " " + text); };
  refused.Connection().Address = "127.0.0.1";
  refused.Connection().Port = closedPort;
  refused.Connection().Connect();
  ASSERT_TRUE(SpinUntil([&] { return !seen.empty(); }));
  SpinFor(30);
  EXPECT_EQ(seen, std::vector<std::string>{"997 10061"});
  refused.Connection().SendLine("dropped");  // not connected: nothing happens
}

}  // namespace
