/*
 * Drives TClientSocket against a LoopbackServer on the local machine and checks the order of its
 * events, the bytes it receives and whether it stays active. A Recorder hooks the socket's
 * callbacks, logs each event as a short word and gathers received bytes into one string. Tests
 * spin the event loop with SpinUntil until an expected word appears. SettingsGuard undoes settings
 * such as the host map and idle timeout when the test ends. A FakeClock installed as the Clock
 * service makes timeouts fire inside Advance, without real waiting.
 */
#include "platform/clientsocket.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/sysutils.h"
#include "platform/fakes/fakeclock.h"
#include "support/loopback_server.h"

namespace {

// Calls settings::Reset when destroyed, so keys a test sets are gone before the next test, even
// when an ASSERT ends the test early.
struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

// Records the socket's events in order, as short words.
struct Recorder {
  std::vector<std::string> events;
  std::string data;

  void Attach(TClientSocket& s) {
    s.OnLookup = [this] { events.push_back("lookup"); };
    s.OnConnecting = [this] { events.push_back("connecting"); };
    s.OnConnect = [this] { events.push_back("connect"); };
    // Asks for up to 1 << 20 = 1048576 bytes per read event, far more than any payload these tests
    // send.
    s.OnRead = [this, &s] { data += s.Receive(1 << 20); };
    // Drains bytes still buffered before logging the disconnect, so data that arrives together
    // with the close, like the pong below, still lands in data.
    s.OnDisconnect = [this, &s] {
      data += s.Receive(1 << 20);
      events.push_back("disconnect");
    };
    // Logs the numeric code, e.g. "error 10061", which is the exact word the tests below wait for
    // and compare.
    s.OnError = [this](int code) { events.push_back("error " + IntToStr(code)); };
  }
  // A linear search; SpinUntil predicates call it over and over until the wanted word is logged.
  bool Has(const std::string& e) const {
    for (const auto& x : events)
      if (x == e) return true;
    return false;
  }
};

TEST(ClientSocket, HostMapSendsANamedHostToTheLoopbackServer) {
  SettingsGuard restore;
  LoopbackServer server;
  settings::Set("socket.hostmap", "other.test:80=1, Www.Example.Test:80=" + IntToStr(server.Port()));
  // The server answers only the exact string ping and then closes, which is what leads the client
  // to read pong and then see a disconnect.
  server.OnData = [&](int c, const std::string& got) {
    if (got == "ping") {
      server.Send(c, "pong");
      server.Close(c);
    }
  };
  TClientSocket socket;
  Recorder rec;
  rec.Attach(socket);
  // Replaces the Recorder's OnConnect so the send happens inside the connect event, and still logs
  // "connect" to keep the expected order.
  socket.OnConnect = [&] {
    rec.events.push_back("connect");
    EXPECT_TRUE(socket.Send("ping"));
  };
  socket.SetHost("www.example.test");
  socket.SetPort(80);
  socket.Open();
  // Open returns with the socket already active, although the connection only completes later in
  // the event loop.
  EXPECT_TRUE(socket.Active());
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("disconnect"); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"lookup", "connecting", "connect", "disconnect"}));
  EXPECT_EQ(server.Received(0), "ping");
  EXPECT_EQ(rec.data, "pong");
  EXPECT_FALSE(socket.Active());
  // Once disconnected, Send reports failure.
  EXPECT_FALSE(socket.Send("late"));
}

TEST(ClientSocket, AnAddressNeedsNoLookup) {
  SettingsGuard restore;
  LoopbackServer server;
  TClientSocket socket;
  Recorder rec;
  rec.Attach(socket);
  socket.SetAddress("127.0.0.1");
  socket.SetPort(server.Port());
  socket.Open();
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("connect"); }));
  // SetAddress needs no name resolution, so no lookup event comes before connecting.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connecting", "connect"}));
  EXPECT_TRUE(socket.Connected());
}

TEST(ClientSocket, AHostNameIsLookedUpAndEachAddressTried) {
  SettingsGuard restore;
  // The server listens on 127.0.0.1 only; where localhost also names ::1,
  // that address is refused and the next one tried.
  LoopbackServer server;
  TClientSocket socket;
  Recorder rec;
  rec.Attach(socket);
  socket.SetHost("localhost");
  socket.SetPort(server.Port());
  socket.Open();
  // Stops on either outcome, so a failure shows up as a wrong event list rather than a spin
  // timeout.
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("connect") || rec.Has("error 10061"); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"lookup", "connecting", "connect"}));
  // Exactly one accepted connection: a refused attempt on another address never reaches the
  // server.
  EXPECT_TRUE(SpinUntil([&] { return server.Connections() == 1; }));
}

TEST(ClientSocket, RefusedConnectionGivesOneErrorAndNoDisconnect) {
  SettingsGuard restore;
  int port;
  {
    // The server is destroyed at the end of this block, leaving a port with no listener, so
    // connecting to it is refused.
    LoopbackServer closed;
    port = closed.Port();
  }
  TClientSocket socket;
  Recorder rec;
  rec.Attach(socket);
  socket.SetAddress("127.0.0.1");
  socket.SetPort(port);
  socket.Open();
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("error 10061"); }));
  // A further 50 ms of spinning gives a stray disconnect or second error the chance to appear in
  // the list.
  SpinFor(50);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connecting", "error 10061"}));
  EXPECT_FALSE(socket.Active());
}

TEST(ClientSocket, AResetIsAnErrorAfterWhatCameBeforeIt) {
  SettingsGuard restore;
  LoopbackServer server;
  // Sends part, waits 20 ms so the client can read it, then resets; the test expects those bytes
  // delivered before the error.
  server.OnAccept = [&](int c) {
    server.Send(c, "part");
    SpinFor(20);
    server.Reset(c);
  };
  TClientSocket socket;
  Recorder rec;
  rec.Attach(socket);
  socket.SetAddress("127.0.0.1");
  socket.SetPort(server.Port());
  socket.Open();
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("error 10054"); }));
  EXPECT_EQ(rec.data, "part");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connecting", "connect", "error 10054"}));
  EXPECT_FALSE(socket.Active());
}

TEST(ClientSocket, DataLeftUnreadRaisesReadAgain) {
  SettingsGuard restore;
  LoopbackServer server;
  server.OnAccept = [&](int c) { server.Send(c, "abcdef"); };
  TClientSocket socket;
  std::string got;
  int reads = 0;
  // The pieces come one after another, not after other events.
  bool otherEventRan = false;
  std::vector<bool> otherEventBefore;
  socket.OnRead = [&] {
    // Only on the first read, queues a zero-delay timer; if later reads went through the event
    // queue, this timer would run between them and set otherEventRan first.
    if (reads++ == 0) QTimer::singleShot(0, [&] { otherEventRan = true; });
    otherEventBefore.push_back(otherEventRan);
    // Takes at most 2 of the 6 bytes, so at least 3 read events are needed to collect them all.
    got += socket.Receive(2);
  };
  socket.SetAddress("127.0.0.1");
  socket.SetPort(server.Port());
  socket.Open();
  ASSERT_TRUE(SpinUntil([&] { return got.size() == 6 && otherEventRan; }));
  EXPECT_EQ(got, "abcdef");
  EXPECT_GE(reads, 3);
  // Reads 2 and 3 must both run before the timer, showing that the leftover data is reported again
  // directly.
  EXPECT_EQ(otherEventBefore[1], false);
  EXPECT_EQ(otherEventBefore[2], false);
}

TEST(ClientSocket, SilenceEndsAsTimeoutUnderTheClock) {
  SettingsGuard restore;
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  settings::Set("socket.idle_timeout_ms", "5000");
  LoopbackServer server;
  TClientSocket socket;
  Recorder rec;
  rec.Attach(socket);
  socket.SetAddress("127.0.0.1");
  socket.SetPort(server.Port());
  socket.Open();
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("connect") && server.Connections() == 1; }));
  // With a 5000 ms idle timeout, 4999 ms leaves the socket up, and the 1 ms after that fires the
  // timeout within Advance itself.
  clock.Advance(4999);
  EXPECT_FALSE(rec.Has("error 10060"));
  clock.Advance(1);
  EXPECT_TRUE(rec.Has("error 10060"));
  EXPECT_FALSE(socket.Active());
  // The timeout closes the client side, which the server sees, and it is reported only as an
  // error, never also as a disconnect.
  EXPECT_TRUE(SpinUntil([&] { return server.ClientClosed(0); }));
  EXPECT_FALSE(rec.Has("disconnect"));
}

TEST(ClientSocket, ConnectTimeoutAndZeroMeansNone) {
  SettingsGuard restore;
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  LoopbackServer server;
  {
    TClientSocket socket;
    Recorder rec;
    rec.Attach(socket);
    socket.SetConnectTimeout(300);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(server.Port());
    socket.Open();
    clock.Advance(300);  // before the event loop could report the connection
    // Advance fires the 300 ms connect timeout synchronously, so the error is already logged
    // without spinning.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"connecting", "error 10060"}));
    SpinFor(50);
    // Even though the server may still accept the connection, no connect event follows the
    // timeout.
    EXPECT_FALSE(rec.Has("connect"));
  }
  TClientSocket quiet;
  Recorder rec;
  rec.Attach(quiet);
  quiet.SetConnectTimeout(0);
  quiet.SetIdleTimeout(0);
  quiet.SetAddress("127.0.0.1");
  quiet.SetPort(server.Port());
  quiet.Open();
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("connect"); }));
  // A whole day of fake time, 24 * 3600 * 1000 = 86400000 ms, passes with both timeouts set to 0,
  // and the socket stays connected.
  clock.Advance(24 * 3600 * 1000);
  EXPECT_TRUE(quiet.Connected());
}

TEST(ClientSocket, OwnerMayFreeTheSocketInsideItsEvents) {
  SettingsGuard restore;
  LoopbackServer server;
  server.OnAccept = [&](int c) {
    server.Send(c, "x");
    server.Close(c);
  };
  // Pass 0 frees the socket from OnRead and pass 1 from OnDisconnect; the SpinFor after each pass
  // keeps the loop running, so a later event on the freed socket would surface.
  for (int which = 0; which < 2; ++which) {
    auto socket = std::make_unique<TClientSocket>();
    bool freed = false;
    auto free = [&] {
      socket.reset();
      freed = true;
    };
    if (which == 0) socket->OnRead = free;
    else socket->OnDisconnect = free;
    socket->SetAddress("127.0.0.1");
    socket->SetPort(server.Port());
    socket->Open();
    ASSERT_TRUE(SpinUntil([&] { return freed; }));
    SpinFor(20);
  }
}

TEST(ClientSocket, CloseIsSilentAndOpenStartsAfresh) {
  SettingsGuard restore;
  LoopbackServer server;
  TClientSocket socket;
  Recorder rec;
  rec.Attach(socket);
  socket.SetAddress("127.0.0.1");
  socket.SetPort(server.Port());
  socket.Open();
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("connect"); }));
  // Close is silent: the log gets no disconnect or error event.
  socket.Close();
  EXPECT_FALSE(socket.Active());
  ASSERT_TRUE(SpinUntil([&] { return server.Connections() == 1 && server.ClientClosed(0); }));
  rec.events.clear();
  // The same object opens again from scratch: a fresh connecting/connect pair and a second
  // connection counted by the server.
  socket.Open();
  ASSERT_TRUE(SpinUntil([&] { return rec.Has("connect"); }));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connecting", "connect"}));
  EXPECT_EQ(server.Connections(), 2);
}

}  // namespace
