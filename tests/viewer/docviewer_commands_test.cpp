// What the page view itself does with the script commands its page runs:
// the calls a running script makes and the errors that end it, the update
// that ends the page, the mouse and the popup menu, the floating panel's
// picture, the call after a sound, the lists that go with the page, the
// script's POST request sent through the view's pool, and the lines of the
// view's server client.
#include <gtest/gtest.h>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "commands/command_fixture.h"
#include "platform/canvas.h"
#include "platform/controls/image.h"
#include "platform/controls/panel.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakewavechannel.h"
#include "script/values/textbudget.h"
#include "support/loopback_server.h"
#include "support/wave_fixture.h"
#include "viewer/fake_pageobjects.h"
#include "viewer/requests/postbody.h"

using ViewCommands = ViewCommandTest;

// Only the upper-case CLOSE inside the page's script reaches the host; the lower-case close is no
// command. The host is cleared after loading so only the two calls' output counts.
TEST_F(ViewCommands, OnlyCapitalCloseClosesTheWindow) {
  viewer->StartLoad(":<SCRIPT>procedure Quit; begin CLOSE; end; procedure Stay; begin close; end;</SCRIPT>page");
  host.clear();
  viewer->RunScriptCall("Stay");
  EXPECT_TRUE(host.empty());
  viewer->RunScriptCall("Quit");
  EXPECT_EQ(host, std::vector<std::string>{"CLOSE"});
}

// Called directly, SETPAR with a non-number throws; inside the script the same failure ends Go
// before n := 1 runs, so n stays 0 and nothing is logged or shown.
TEST_F(ViewCommands, ACommandThatFailsEndsTheScriptSilently) {
  viewer->StartLoad(
      ":<SCRIPT>var n: integer;</SCRIPT>"
      "<SCRIPT>procedure Go; begin STAR.SETPAR(\"!a 1 abc 1 1 1 1 1 1\"); n := 1; end;</SCRIPT>page");
  Shape("star");
  EXPECT_THROW(Call("STAR.SETPAR", "\"!a 1 abc 1 1 1 1 1 1\","), EConvertError);
  viewer->RunScriptCall("Go");
  EXPECT_EQ(Var("n"), "0");
  EXPECT_TRUE(Take().empty());
}

// While the hold lives, UPDATE empties the page's object list at once but frees the board only
// when the hold is released. UPDATE becomes the priority request, replaces the waiting RUNSCRIPT
// and leaves the requests ticking.
TEST_F(ViewCommands, UpdateEndsThePageButFreesItsObjectsOnlyAfterTheRunningScript) {
  bool freed = false;
  Board("B").freed = &freed;
  viewer->Requests().Set("RUNSCRIPT waiting");
  {
    // As a script started by an object's own event runs.
    auto busy = viewer->Page().Objects().Hold();
    Call("UPDATE", "\"a.zvk 3\",");
    EXPECT_EQ(viewer->Page().Objects().Count(), 0);
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
  EXPECT_EQ(viewer->Requests().Priority(), "UPDATE a.zvk 3");
  EXPECT_TRUE(viewer->Requests().Pending().empty());
  EXPECT_TRUE(viewer->Requests().Ticking());
}

// The view is painted before clicking; DISABLEMOUSE keeps a click at 20,20 from reaching the
// scene, and ENABLEMOUSE lets it through again.
TEST_F(ViewCommands, MouseAndMenu) {
  viewer->StartLoad(":<SCENE>s</SCENE>page");
  viewer->Repaint();
  Call("DISABLEMOUSE");
  parts.sceneLog.clear();
  simulate::Click(*viewer, {20, 20});
  EXPECT_TRUE(parts.sceneLog.empty());
  Call("ENABLEMOUSE");
  simulate::Click(*viewer, {20, 20});
  EXPECT_FALSE(parts.sceneLog.empty());

  // A click on the added item queues RUNSCRIPT OnMenuClick with the caption between % signs.
  viewer->StartLoad(":<SCRIPT>procedure OnMenuClick(s: string); begin end;</SCRIPT>page");
  Call("ADDMENUITEM", "\"Go on\",");
  TPopupMenu* menu = viewer->PopupMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Count(), 1);
  menu->Items(0).Click();
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT OnMenuClick(%Go on%)");
}

// Pages never take their items away: a page that adds them in a loop ends
// at the limit, and the captions come out of the scripts' text budget.
TEST_F(ViewCommands, APageAddsABoundedNumberOfMenuItemsAndPaysForTheirCaptions) {
  viewer->StartLoad(
      ":<SCRIPT>var i, n: integer;</SCRIPT>"
      "<SCRIPT>procedure Grow; begin i := 0; while true do begin ADDMENUITEM(\"x\"); i := i + 1; end; end;</SCRIPT>"
      "<SCRIPT>procedure More; begin ADDMENUITEM(\"y\"); n := 1; end;</SCRIPT>page");
  // A 100000-character caption raises the text budget's held bytes by at least its length.
  TPopupMenu* menu = viewer->PopupMenu();
  ASSERT_NE(menu, nullptr);
  const std::int64_t before = Current<TextBudget>().Held();
  Call("ADDMENUITEM", "\"" + std::string(100'000, 'c') + "\",");
  EXPECT_GE(Current<TextBudget>().Held() - before, 100'000);

  // One item already exists, so Grow adds kMenuItems - 1 before the add at the limit fails and
  // ends the script; i counts only the successful adds and stops at kMenuItems - 1. More fails on
  // its first line, so n stays 0.
  viewer->RunScriptCall("Grow");
  EXPECT_EQ(menu->Count(), limits::kMenuItems);
  EXPECT_EQ(Var("i"), std::to_string(limits::kMenuItems - 1)) << "the loop ends at the refusal";
  viewer->RunScriptCall("More");
  EXPECT_EQ(menu->Count(), limits::kMenuItems);
  EXPECT_EQ(Var("n"), "0");
}

// GETBITMAP answers empty and paints into the panel's image, which takes the panel's 30 by 20 size
// on white with the 4 by 4 red control at its top-left, so pixel 3,3 is red.
TEST_F(ViewCommands, GetBitmapDrawsTheControlIntoTheFloatingPanel) {
  ScriptedControl& control = Control("c");
  control.picture.SetSize(4, 4);
  control.picture.Canvas().Brush().Color = clRed;
  control.picture.Canvas().FillRect({0, 0, 4, 4});
  viewer->Panel().SetBounds(0, 0, 30, 20);
  EXPECT_EQ(Call("GETBITMAP", "\"c\","), "");
  TBitmap& shown = viewer->Panel().Image().Picture();
  EXPECT_EQ(viewer->Panel().Color(), clWhite);
  EXPECT_EQ(shown.Width(), 30);
  EXPECT_EQ(shown.Height(), 20);
  EXPECT_EQ(shown.Pixel(3, 3), clRed);
}

// The timing matches the command test, but here the call runs in the page's script: T changes at
// exactly 2500 ms, and Var answers it quoted.
TEST_F(ViewCommands, TheCallAfterASoundRunsInThePagesScript) {
  FakeAudioDevice device;
  ScopedService<AudioDevice> useDevice{device};
  RecordingWaveChannel wav;
  ScopedService<WaveChannel> useWav{wav};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  install.write("s.wav", SilentWave(8000, 20000));
  viewer->StartLoad(
      ":<SCRIPT>var t: string;</SCRIPT><SCRIPT>procedure Done(s: string); begin t := s; end;</SCRIPT>page");
  Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"Done(&quot;played&quot;)\",");
  ASSERT_EQ(wav.played.size(), 1u);
  clock.Advance(2499);
  EXPECT_EQ(Var("T"), "\"\"");
  clock.Advance(1);
  EXPECT_EQ(Var("T"), "\"played\"");
}

// The list is read from the open book and found again under any case of its name; opening the book
// anew starts a new page, which drops the list, so the count answers -1.
TEST_F(ViewCommands, ListsLoadFromTheOpenBookAndGoWithThePage) {
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}, {"q.txt", "first\r\nsecond\r\n"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  Call("LISTLOADFROMFILE", "\"q\",\"q.txt\",");
  EXPECT_EQ(Call("GETLISTCOUNT", "\"Q\","), "2");
  viewer->OpenBookFile(Path("data\\b.zvk"));
  EXPECT_EQ(Call("GETLISTCOUNT", "\"Q\","), "-1");
}

// The server receives exactly the bytes of the finished request, so the POST went out whole
// through the pool.
TEST_F(ViewCommands, TheScriptsPostGoesWholeThroughThePool) {
  settings::Set("socket.connect_timeout_ms", "0");
  LoopbackServer server;
  server.ServeAs("h:80");
  Call("ADDVALUETOPOST", "\"a\",\"1\",");
  Call("POST", "\"h\",\"/p.asp\",");
  const std::string request = viewer->ScriptPost().Stream().Bytes();
  ASSERT_TRUE(request.starts_with("POST /p.asp HTTP/1.1\r\n"));
  ASSERT_TRUE(SpinUntil([&] { return server.Connections() > 0 && server.Received(0).size() >= request.size(); }));
  EXPECT_EQ(server.Received(0), request);
}

// A server line reaches the page as a pending RUNSCRIPT OnServerLineOut, with the line's number as
// the first argument.
TEST_F(ViewCommands, TheServerClientsLinesReachThePage) {
  viewer->StartLoad(":<SCRIPT>procedure OnServerLineOut(c: integer; s: string); begin end;</SCRIPT>page");
  settings::Set("socket.connect_timeout_ms", "0");
  LoopbackServer server;
  server.ServeAs("h:80");
  Call("CREATESERVERSOCKET");
  Call("SETHOST", "\"h\",");
  Call("SETPORT", "80,");
  Call("SERVERCONNECT");
  ASSERT_TRUE(SpinUntil([&] { return viewer->Requests().Pending().starts_with("RUNSCRIPT OnServerLineOut(998"); }));
}
