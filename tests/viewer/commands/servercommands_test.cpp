// The game-server commands: the client made once per view, its settings,
// the line writer through the application-wide holder's latest client, and
// server values that stay data in results.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "base/sysutils.h"
#include "command_fixture.h"
#include "net/goserver/globalrefrence.h"
#include "net/goserver/treatemessage.h"
#include "support/loopback_server.h"

namespace {

class ServerCommands : public CommandTest {
protected:
  // Settings are reset when each test ends, so a value such as the connect timeout set in one test
  // does not reach the next.
  ~ServerCommands() override { settings::Reset(); }

  // The holder is installed as the application-wide service, so clients made by views in these
  // tests register with it.
  TGlobalRefrence holder;
  ScopedService<TGlobalRefrence> holderGuard{holder};
};

}  // namespace

// Before CREATESERVERSOCKET no client exists: GETPLAYERINFO answers empty and SETUSERNAME makes
// none. A second CREATESERVERSOCKET keeps the same client, and the holder's current client is the
// one the view made.
TEST_F(ServerCommands, CommandsNeedTheViewsClientAndSetIt) {
  EXPECT_EQ(Call("GETPLAYERINFO", "\"p\","), "");
  Call("SETUSERNAME", "\"me\",");
  EXPECT_EQ(view.GameServer(), nullptr);

  Call("CREATESERVERSOCKET");
  ASSERT_NE(view.GameServer(), nullptr);
  TTreateMessage* client = view.GameServer();
  Call("CREATESERVERSOCKET");
  EXPECT_EQ(view.GameServer(), client) << "a second call keeps the client and its connection";
  EXPECT_EQ(holder.CurrentClient.Get(), client);
  EXPECT_EQ(Call("createserversocket"), "") << "the words count only as they arrive";

  // Each setting goes straight to the client; SETPORT trims blanks around the number and throws
  // EConvertError on a non-number.
  Call("SETUSERNAME", "\"me\",");
  Call("SETPASSWORD", "\"secret\",");
  Call("SETHOST", "\"go.example\",");
  Call("SETPORT", "\" 7000 \",");
  EXPECT_EQ(client->UserName, "me");
  EXPECT_EQ(client->Password, "secret");
  EXPECT_EQ(client->Connection().Host, "go.example");
  EXPECT_EQ(client->Connection().Port, 7000);
  EXPECT_THROW(Call("SETPORT", "\"abc\","), EConvertError);

  // A number filters the shown players on the attribute "member" equal to that number, trimmed; -1
  // clears the filter.
  Call("SETSHOWSCHOOL", "\" 3 \",");
  EXPECT_EQ(client->Players.ShowFilter().attribute, "member");
  EXPECT_EQ(client->Players.ShowFilter().value, "3");
  Call("SETSHOWSCHOOL", "\"-1\",");
  EXPECT_EQ(client->Players.ShowFilter().attribute, "");
  // Of the three numbers, the second lands as the statistics' high and the third as their width.
  Call("SETPLAYERBORDERANDMARGIN", "10,20,5,");
  EXPECT_EQ(client->Players.Statistics().high, 20);
  EXPECT_EQ(client->Players.Statistics().width, 5);
  Call("SETPLAYERREPORTTYPE", "\"2\",");
  EXPECT_EQ(client->Players.ReportType(), 2);

  // Names and values come from other users: quotes and percent signs stay
  // inside the one text.
  client->Players.AddRecord("name=p;full=say \"hi\" 100%;");
  // The answer joins the name and the full value with ';', writing quotes as &quot and the percent
  // sign as &#37.
  EXPECT_EQ(Call("GETPLAYERINFO", "\"p\","), "\"p;say &quothi&quot 100&#37;\"");
  client->Games.AddRecord("gameno=7;black=a;");
  // The game number is read as a number, so "07" finds game 7, and a non-number throws.
  EXPECT_EQ(Call("GETGAMEINFO", "\"07\","), "\"7;a;\"");
  EXPECT_THROW(Call("GETGAMEINFO", "\"x\","), EConvertError);
}

// Both views make a client; the holder's current client follows the one made last, so the first
// view's SERVERWRITE goes out over the second view's connection.
TEST_F(ServerCommands, TheLineWriterUsesTheClientMadeLastByAnyView) {
  LoopbackServer server;
  settings::Set("socket.connect_timeout_ms", "0");
  server.ServeAs("h:80");
  Call("CREATESERVERSOCKET");

  CallLog secondLog;
  auto second = std::make_unique<FakeCommandHost>(secondLog);
  auto call = [&](const std::string& name, const std::string& args = "") {
    return DispatchScriptCall(*second, name, args);
  };
  call("CREATESERVERSOCKET");
  EXPECT_EQ(holder.CurrentClient.Get(), second->GameServer());
  call("SETHOST", "\"h\",");
  call("SETPORT", "80,");
  call("SERVERCONNECT");
  // The wait ends once the second view has logged a server line starting 998, so the connection is
  // up before anything is written.
  ASSERT_TRUE(SpinUntil([&] { return !secondLog.empty() && secondLog.back().starts_with("view server line 998"); }));

  Call("SERVERWRITE", "\"who\",");
  ASSERT_TRUE(SpinUntil([&] { return server.Received(0).find("who\r") != std::string::npos; }));
  // The written text reaches the server ending in a carriage return only.
  EXPECT_EQ(server.Received(0), "who\r");

  // Destroying the second host clears the holder's current client, leaving no connection for the
  // first view's write to use.
  second.reset();
  EXPECT_EQ(holder.CurrentClient.Get(), nullptr);
  Call("SERVERWRITE", "\"more\",");
  EXPECT_NE(view.GameServer(), nullptr) << "the first view's own client stays";
}
