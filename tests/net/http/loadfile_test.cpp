#include "net/http/loadfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "net/http/fetchfailure.h"
#include "platform/fakes/fakeclock.h"
#include "platform/progressbar.h"
#include "support/full_disk.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

std::string G(const char* utf8) { return gbk::fromUtf8(utf8); }

struct RecordingBar : TProgressBar {
  std::vector<int> positions;
  void SetPosition(int percent) override { positions.push_back(percent); }
};

class LoadFile : public ::testing::Test {
protected:
  void SetUp() override {
    // Tests move the clock freely; only the timeout tests want timeouts.
    settings::Set("socket.connect_timeout_ms", "0");
    settings::Set("socket.idle_timeout_ms", "0");
    settings::Set("socket.hostmap",
                  "books.test:80=" + IntToStr(server.Port()) + ",dead.test:80=" + IntToStr(DeadPort()));
    loader.OnStatus = [this](std::string& n) { notices.push_back(n); };
    loader.SetPort(80);
    loader.SetServer("books.test");
  }

  static int DeadPort() {
    LoopbackServer closed;
    return closed.Port();
  }
  bool Seen(const std::string& notice) const {
    return std::find(notices.begin(), notices.end(), notice) != notices.end();
  }
  // Runs the event loop and the step timer until `notice` came.
  bool RunUntil(const std::string& notice) {
    return SpinUntil([&] {
      clock.Advance(100);
      return Seen(notice);
    });
  }
  std::string Dest(const std::string& name) { return paths::AppDir() + "data\\" + name; }

  SettingsGuard restore;
  TempInstall install;
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  LoopbackServer server;
  TLoadFile loader;
  std::vector<std::string> notices;
};

std::string Ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(body.size()) + "\r\n\r\n" + body;
}

std::string Request(const std::string& path, const std::string& method = "GET") {
  return method + " " + path + " HTTP/1.0\r\nHost: books.test\r\nConnection: close\r\n\r\n";
}

// The server answers the HEAD with `head` and the GET with `get`, each
// followed by its close.
void Serve(LoopbackServer& server, std::string head, std::string get) {
  server.OnData = [&server, head, get](int c, const std::string& got) {
    if (!got.ends_with("\r\n\r\n")) return;
    server.Send(c, got.starts_with("HEAD ") ? head : get);
    server.Close(c);
  };
}

TEST_F(LoadFile, HeadThenGetIntoTheCacheFile) {
  RecordingBar bar;
  loader.SetProgressBar(&bar);
  const std::string body(10000, 'z');
  const std::string head = "HTTP/1.0 200 OK\r\nServer: t\r\nContent-Length: 10000\r\n\r\n";
  server.OnData = [&](int c, const std::string& got) {
    if (c == 0 && got.ends_with("\r\n\r\n")) {
      server.Send(c, head);
      server.Close(c);
    } else if (c == 1 && got == Request("/books/b.zvk")) {
      server.Send(c, head + body.substr(0, 10));
    }
  };
  loader.SetPath("/books/b.zvk");
  loader.SetActive(true);
  EXPECT_TRUE(loader.Active());
  ASSERT_TRUE(SpinUntil([&] {
    clock.Advance(100);
    return loader.State() == TLoadFile::StateBody;
  }));
  EXPECT_EQ(server.Received(0), Request("/books/b.zvk", "HEAD"));
  EXPECT_EQ(loader.ContentLength(), 10000);
  EXPECT_EQ(loader.Headers().Count(), 4);  // with the empty line

  ASSERT_TRUE(SpinUntil([&] { return Seen(G("数据获取中(1％)")); }));  // 10 of 10000: the 1 % floor
  EXPECT_EQ(server.Received(1), Request("/books/b.zvk"));
  server.Send(1, body.substr(10));
  server.Close(1);
  ASSERT_TRUE(SpinUntil([&] { return Seen(G("正常")); }));
  EXPECT_TRUE(loader.Active());
  clock.Advance(100);
  EXPECT_EQ(notices.back(), "FINISHED!");
  EXPECT_FALSE(loader.Active());
  EXPECT_EQ(loader.State(), TLoadFile::StateIdle);
  EXPECT_EQ(notices.front(), G("查找服务器......"));
  EXPECT_EQ(notices[1], G("连接服务器......"));
  // The HEAD reply knows no size yet (100), the body starts at the floor.
  ASSERT_FALSE(bar.positions.empty());
  EXPECT_EQ(bar.positions.front(), 100);
  auto first = std::find_if(bar.positions.begin(), bar.positions.end(), [](int p) { return p != 100; });
  ASSERT_NE(first, bar.positions.end());
  EXPECT_EQ(*first, 1);
  EXPECT_EQ(bar.positions.back(), 0);

  EXPECT_TRUE(loader.IsAccepted());
  EXPECT_TRUE(loader.SaveToFile(Dest("b.zvk")));
  EXPECT_EQ(ReadFileBytes(paths::HostPath(Dest("b.zvk"))), body);
  EXPECT_TRUE(loader.SaveToFile(Dest("again.zvk")));  // still open for reading
  EXPECT_EQ(ReadFileBytes(paths::HostPath(Dest("again.zvk"))), body);
  EXPECT_TRUE(std::regex_match(loader.CacheFile(), std::regex(".*\\\\cache\\\\[0-9]+\\.xvc")));
}

TEST_F(LoadFile, PercentAgainstExpectedSizeElseContentLengthElseHundred) {
  struct Case {
    int expected;
    const char* length;
    const char* notice;
  };
  const Case cases[] = {
      {400, "10000", "数据获取中(25％)"},  // the owner's size wins
      {0, "200", "数据获取中(50％)"},     {0, "", "数据获取中(100％)"},
      {0, "abc", "数据获取中(100％)"},  // no number: unknown size
      {0, "10", "数据获取中(100％)"},   // more than the size said: never above 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    notices.clear();
    const std::string head = std::string("HTTP/1.0 200 OK\r\n") +
                             (*c.length ? std::string("Content-Length: ") + c.length + "\r\n" : "") + "\r\n";
    Serve(server, head, Ok(std::string(100, 'b')));
    loader.SetExpectedSize(c.expected);
    loader.SetPath("/f");
    loader.SetActive(true);
    ASSERT_TRUE(RunUntil("FINISHED!"));
    EXPECT_TRUE(Seen(G(c.notice)));
    for (const std::string& n : notices) {
      if (!n.starts_with(G("数据获取中("))) continue;
      const std::string figure = n.substr(G("数据获取中(").size());
      EXPECT_LE(StrToInt(figure.substr(0, figure.find_first_not_of("0123456789"))), 100) << n;
    }
    EXPECT_EQ(notices.back(), "FINISHED!");
  }
}

TEST_F(LoadFile, TextReplies) {
  struct Case {
    std::string reply;
    const char* notice;
  };
  const std::vector<Case> cases = {
      {"ERROR", "FTP ERROR"},  // five characters are no error
      {"\r\nSBSB\r\n\r\n", "SBSB"},
      {"  error: no such book\r\n", "ERROR : no such book"},
      {"book 12\r\nready", "FTP book 12\r\nready"},
      {Ok("SBSB"), "SBSB"},  // a web server's reply: its body is the text
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nSBSB", "SOCKETERROR "},
  };
  RecordingBar bar;
  loader.SetProgressBar(&bar);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    notices.clear();
    bar.positions.clear();
    const int before = server.Connections();
    Serve(server, "", c.reply);
    loader.SetPath("/getbook.asp?id=12");
    loader.SetState(TLoadFile::StateTextReply);
    loader.SetActive(true);
    // The step comes once the client has seen the close, however long the
    // event loop takes to tell it.
    ASSERT_TRUE(SpinUntil([&] {
      clock.Advance(100);
      return !loader.Active();
    }));
    EXPECT_EQ(server.Received(before), Request("/getbook.asp?id=12"));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), c.notice);
    EXPECT_EQ(loader.State(), TLoadFile::StateIdle);
    // Whatever the reply said, the transfer has ended: the bar is empty.
    ASSERT_FALSE(bar.positions.empty());
    EXPECT_EQ(bar.positions.back(), 0);
  }
}

TEST_F(LoadFile, OnlyAWholeSuccessfulBodyFinishes) {
  struct Case {
    const char* name;
    std::string reply;
    bool reset;
    const char* end;  // the last notice
    std::string saved;
    int failure = 0;  // why it failed, as the user is told
  };
  const std::vector<Case> cases = {
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n1\r\nd\r\n0\r\n\r\n", false,
       "FINISHED!", "abcd"},
      {"empty", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false, "FINISHED!", ""},
      // No headers: all body, held until the close decides it.
      {"close-delimited without headers", "abc", false, "FINISHED!", "abc"},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", false, "SOCKETERROR ", "", 404},
      {"short of its Content-Length", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", false, "SOCKETERROR ", "",
       fetchfailure::CutShort},
      {"closed without a reply", "", false, "SOCKETERROR ", "", fetchfailure::EmptyReply},
      {"whole, but its gzip body is no gzip",
       "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc", false, "SOCKETERROR ", "",
       fetchfailure::Unreadable},
      {"reset in the middle", "HTTP/1.0 200 OK\r\n\r\nabc", true, "SOCKETERROR ", "", 10054},
  };
  RecordingBar bar;
  loader.SetProgressBar(&bar);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    bar.positions.clear();
    server.OnData = [&](int connection, const std::string& got) {
      if (!got.ends_with("\r\n\r\n")) return;
      server.Send(connection, got.starts_with("HEAD ") ? "HTTP/1.0 200 OK\r\n\r\n" : c.reply);
      SpinFor(20);
      if (c.reset && got.starts_with("GET ")) server.Reset(connection);
      else server.Close(connection);
    };
    loader.SetPath("/b.zvk");
    loader.SetActive(true);
    ASSERT_TRUE(SpinUntil([&] {
      clock.Advance(100);
      return !loader.Active();
    }));
    EXPECT_EQ(notices.back(), c.end);
    EXPECT_EQ(loader.FailureCode(), c.failure);
    EXPECT_FALSE(Seen(G("正常")) && std::string(c.end) != "FINISHED!");
    // Finished or failed, the bar is empty again.
    ASSERT_FALSE(bar.positions.empty());
    EXPECT_EQ(bar.positions.back(), 0);
    // The count of the connection ends with it, after the last byte.
    if (!c.reset) {
      EXPECT_EQ(loader.Received(), 0);
    }
    const bool finished = notices.back() == "FINISHED!";
    EXPECT_EQ(loader.SaveToFile(Dest("b.zvk")), finished);
    if (finished) {
      EXPECT_EQ(ReadFileBytes(paths::HostPath(Dest("b.zvk"))), c.saved);
    }
    fs::remove(paths::HostPath(Dest("b.zvk")));
  }
}

// A reply to HEAD has no body: the GET goes once its headers are in, even
// when the server keeps the connection open (as HTTP/1.1 servers may).
TEST_F(LoadFile, TheGetFollowsTheHeadersOfAHeadReplyAtOnce) {
  settings::Set("socket.idle_timeout_ms", "3000");
  TLoadFile fetcher;  // its socket takes the timeout set above
  fetcher.OnStatus = [this](std::string& n) { notices.push_back(n); };
  fetcher.SetPort(80);
  fetcher.SetServer("books.test");
  server.OnData = [&](int c, const std::string& got) {
    if (!got.ends_with("\r\n\r\n")) return;
    if (got.starts_with("HEAD ")) return server.Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n");
    server.Send(c, Ok("data"));
    server.Close(c);
  };
  fetcher.SetPath("/x");
  fetcher.SetActive(true);
  ASSERT_TRUE(RunUntil("FINISHED!"));
  EXPECT_FALSE(Seen("SOCKETERROR "));
  EXPECT_EQ(fetcher.ContentLength(), 4);
  EXPECT_EQ(server.Received(1), Request("/x"));
  ASSERT_TRUE(fetcher.SaveToFile(Dest("x")));
  EXPECT_EQ(ReadFileBytes(paths::HostPath(Dest("x"))), "data");
}

TEST_F(LoadFile, ASocketErrorLeavesTheDownloaderReady) {
  loader.SetServer("dead.test");
  loader.SetPath("/x");
  loader.SetActive(true);
  ASSERT_TRUE(RunUntil("SOCKETERROR "));
  EXPECT_FALSE(loader.Active());
  EXPECT_EQ(loader.State(), TLoadFile::StateIdle);
  EXPECT_EQ(loader.FailureCode(), 10061);  // refused

  Serve(server, "HTTP/1.0 200 OK\r\n\r\n", Ok("data"));
  loader.SetServer("books.test");
  loader.SetActive(true);
  ASSERT_TRUE(RunUntil("FINISHED!"));
  EXPECT_EQ(server.Received(0), Request("/x", "HEAD"));
  EXPECT_EQ(server.Received(1), Request("/x"));
}

TEST_F(LoadFile, AServerThatClosesWithoutDataEndsAsASocketError) {
  server.OnAccept = [&](int c) { server.Close(c); };
  loader.SetPath("/x");
  loader.SetActive(true);
  ASSERT_TRUE(RunUntil("SOCKETERROR "));
  EXPECT_FALSE(loader.Active());
  EXPECT_EQ(loader.FailureCode(), fetchfailure::EmptyReply);
  EXPECT_EQ(server.Connections(), 1);
}

TEST_F(LoadFile, ASilentServerEndsAsASocketError) {
  settings::Set("socket.idle_timeout_ms", "3000");
  TLoadFile quiet;
  std::vector<std::string> seen;
  quiet.OnStatus = [&](std::string& n) { seen.push_back(n); };
  quiet.SetPort(80);
  quiet.SetServer("books.test");
  quiet.SetPath("/x");
  quiet.SetActive(true);
  ASSERT_TRUE(SpinUntil([&] { return server.Connections() == 1 && !server.Received(0).empty(); }));
  clock.Advance(3100);
  EXPECT_EQ(seen, std::vector<std::string>{"SOCKETERROR "});
  EXPECT_FALSE(quiet.Active());
  EXPECT_EQ(quiet.FailureCode(), 10060);  // timed out
}

TEST_F(LoadFile, ANewTransferForgetsTheLastSize) {
  Serve(server, "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n", Ok(std::string(100, 'a')));
  loader.SetPath("/one");
  loader.SetActive(true);
  ASSERT_TRUE(RunUntil("FINISHED!"));
  EXPECT_TRUE(Seen(G("数据获取中(10％)")));
  notices.clear();
  Serve(server, "HTTP/1.0 200 OK\r\n\r\n", Ok(std::string(100, 'a')));
  loader.SetPath("/two");
  loader.SetActive(true);
  ASSERT_TRUE(RunUntil("FINISHED!"));
  EXPECT_EQ(loader.ContentLength(), 0);
  EXPECT_TRUE(Seen(G("数据获取中(100％)")));
}

TEST_F(LoadFile, SetServerTellsAddressesFromHostNames) {
  struct Case {
    const char* text;
    const char* host;
    const char* address;
    const char* server;
  };
  const Case cases[] = {
      {"10.0.0.1", "", "10.0.0.1", "10.0.0.1"},
      {"www.books.com", "www.books.com", "", "www.books.com"},
      {"1.2.3.300", "1.2.3.300", "", "1.2.3.300"},
      {"host.", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    loader.SetServer(c.text);
    EXPECT_EQ(loader.Host(), c.host);
    EXPECT_EQ(loader.Address(), c.address);
    EXPECT_EQ(loader.ServerText(), c.server);
  }
  loader.SetPath("/p");
  loader.SetActive(true);  // no server: nothing starts
  EXPECT_FALSE(loader.Active());
}

TEST_F(LoadFile, SavedBodiesAndAcceptance) {
  struct Case {
    std::string reply;
    bool accepted;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"ERRORxyz", false, "xyz"},
      {"error", false, ""},
      {"12345", true, ""},
      {"1234", false, ""},
      {"PK\x03\x04 book bytes", true, "book bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    notices.clear();
    Serve(server, "HTTP/1.0 200 OK\r\n\r\n", Ok(c.reply));
    loader.SetPath("/r");
    loader.SetActive(true);
    ASSERT_TRUE(RunUntil("FINISHED!"));
    EXPECT_EQ(loader.IsAccepted(), c.accepted);
    EXPECT_TRUE(loader.SaveBodyToFile(Dest("body")));
    EXPECT_EQ(ReadFileBytes(paths::HostPath(Dest("body"))), c.body);
  }
}

// A body that the cache file could not take whole (the disk filled up on
// the way) is no finished download: it ends as a failure that says why,
// and nothing is there to save.
TEST_F(LoadFile, ABodyTheCacheFileCouldNotTakeIsNoFinishedDownload) {
  Serve(server, "HTTP/1.0 200 OK\r\n\r\n", Ok(std::string(100000, 'b')));
  loader.SetPath("/big");
  rlimit was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  // Past this size a write fails as on a full disk (EFBIG), and the signal
  // that would end the process is ignored.
  rlimit small = was;
  small.rlim_cur = 4096;
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  loader.SetActive(true);
  const bool ended = SpinUntil([&] {
    clock.Advance(100);
    return !loader.Active();
  });
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(ended);
  EXPECT_EQ(notices.back(), "SOCKETERROR ");
  EXPECT_FALSE(Seen("FINISHED!"));
  EXPECT_EQ(loader.FailureCode(), fetchfailure::NotSaved);
  EXPECT_FALSE(loader.SaveToFile(Dest("big")));
}

// A body that the disk cannot take whole where it is saved is not saved:
// the last part that the file's writes held back is a failure too.
TEST_F(LoadFile, ABodyTheDiskCannotTakeWholeIsNotSaved) {
  Serve(server, "HTTP/1.0 200 OK\r\n\r\n", Ok("ERROR" + std::string(10000, 'b')));
  loader.SetPath("/error");
  loader.SetActive(true);
  ASSERT_TRUE(RunUntil("FINISHED!"));
  FullDisk full(4096);
  EXPECT_FALSE(loader.SaveBodyToFile(Dest("body")));
}

TEST_F(LoadFile, EachConnectionWritesAFileOfItsOwnAndOnlyThoseAreRemoved) {
  Serve(server, "HTTP/1.0 200 OK\r\n\r\n", Ok("body"));
  const fs::path foreign = install.write("cache/other.xvc", "not ours");
  std::vector<std::string> files;
  {
    TLoadFile a, b;
    for (TLoadFile* l : {&a, &b}) {
      l->SetPort(80);
      l->SetServer("books.test");
      l->SetPath("/same");
      l->OnStatus = [&, l](std::string& n) {
        if (n == "FINISHED!") files.push_back(l->CacheFile());
      };
      l->SetActive(true);
    }
    ASSERT_TRUE(SpinUntil([&] {
      clock.Advance(100);
      return files.size() == 2;
    }));
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(ReadFileBytes(paths::HostPath(files[0])), "body");
    EXPECT_EQ(ReadFileBytes(paths::HostPath(files[1])), "body");
  }
  EXPECT_FALSE(fs::exists(paths::HostPath(files[0])));
  EXPECT_FALSE(fs::exists(paths::HostPath(files[1])));
  EXPECT_TRUE(fs::exists(foreign));
  // The HEAD replies went when the bodies came.
  int left = 0;
  for (const auto& entry : fs::directory_iterator(install.path() / "cache")) left += entry.path().extension() == ".xvc";
  EXPECT_EQ(left, 1);
}

// A downloader keeps in the cache no more than the file of its last
// connection, whatever its transfers ended as: a page that fetches again
// and again, each reply within the size a reply may have, does not fill
// the disk with the replies before.
TEST_F(LoadFile, ATransferLeavesNoFileOfTheTransfersBefore) {
  struct Case {
    const char* name;
    std::uint8_t state;
    std::string get;
  } cases[] = {
      {"whole", TLoadFile::StateIdle, Ok(std::string(5000, 'b'))},
      {"cut short", TLoadFile::StateIdle, "HTTP/1.0 200 OK\r\nContent-Length: 9000\r\n\r\n" + std::string(5000, 'c')},
      {"text reply", TLoadFile::StateTextReply, Ok("FTP://books/b.zvk")},
  };
  auto received = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(install.path() / "cache"))
      if (entry.path().extension() == ".xvc") names.push_back(entry.path().string());
    return names;
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Serve(server, "HTTP/1.0 200 OK\r\n\r\n", c.get);
      loader.SetPath("/b.zvk");
      loader.SetState(c.state);
      loader.SetActive(true);
      ASSERT_TRUE(SpinUntil([&] {
        clock.Advance(100);
        return !loader.Active();
      }));
      const std::vector<std::string> left = received();
      EXPECT_LE(left.size(), 1u);
      for (const std::string& name : left) EXPECT_EQ(name, paths::HostPath(loader.CacheFile()).string());
    }
  }
}

}  // namespace
