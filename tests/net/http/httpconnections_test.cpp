/*
 * Tests THTTPConnections, a pool of jobs that download URLs to files with Download and send raw
 * requests with Upload. Results come back through callbacks: OnStatus gets text notices, OnData
 * gets an upload's reply body, and OnUploadFailed names the upload that failed. The fixture points
 * test host names at a loopback server through the socket.hostmap setting. It installs a fake
 * clock, so the pool's queue timer and idle timeout move only on clock.Advance, while SpinUntil
 * and SpinFor pump network events. At most five jobs run at once. Further downloads wait in a
 * queue, and timer ticks start them.
 */
#include "net/http/httpconnections.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "platform/fakes/fakeclock.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace {

// Resets every setting when the fixture ends. As the first member it is destroyed last, after the
// pool and the server.
struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

// Turns a UTF-8 literal into GBK so that expected notices match the bytes the pool emits.
std::string G(const char* utf8) { return gbk::fromUtf8(utf8); }

// This suffix follows the numeric code in every error notice the tests expect.
const std::string kCheck = G(" 请检查您的网络连接或服务器有故障，请确认后再使用！");

class HttpPool : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string port = IntToStr(server.Port());
    settings::Set("socket.hostmap",
                  "www.test.com:80=" + port + ",10.1.2.3:80=" + port + ",dead.test:80=" + IntToStr(DeadPort()));
    pool.OnStatus = [this](std::string& n, std::uint64_t) { notices.push_back(n); };
    pool.OnData = [this](std::uint64_t, const std::string& n, TMemoryStream& reply) {
      data.push_back(n);
      replies.push_back(reply.Bytes());
    };
  }

  // Takes a port from a server that is destroyed on return, so connections to it are refused, as
  // the 10061 errors expect.
  static int DeadPort() {
    LoopbackServer closed;
    return closed.Port();
  }

  // Builds the pool-side path with backslashes; Saved reads that file back through
  // paths::HostPath.
  std::string Target(const std::string& name) { return paths::AppDir() + "cache\\" + name; }
  std::string Saved(const std::string& name) { return ReadFileBytes(paths::HostPath(Target(name))); }
  int Count(const std::string& notice) const {
    return static_cast<int>(std::count(notices.begin(), notices.end(), notice));
  }
  bool Seen(const std::string& notice) const { return Count(notice) > 0; }

  SettingsGuard restore;
  TempInstall install;
  FakeClock clock;
  // Swaps the fake clock in as the Clock service for the fixture's lifetime.
  ScopedService<Clock> useClock{clock};
  LoopbackServer server;
  THTTPConnections pool;
  std::vector<std::string> notices;
  std::vector<std::string> data;
  std::vector<std::string> replies;
};

// A 200 reply whose Content-Length is the body's size, for example "1" for "x".
std::string Ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " + IntToStr(body.size()) + "\r\n\r\n" + body;
}

// These are the exact bytes a download is expected to send.
std::string Request(const std::string& path, const std::string& host) {
  return "GET " + path + " HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

// The server answers each whole request with `reply` and closes.
void Serve(LoopbackServer& server, const std::string& reply) {
  // Requests can arrive in pieces, so the server answers only once the buffered text ends with the
  // blank line.
  server.OnData = [&server, reply](int c, const std::string& got) {
    if (got.ends_with("\r\n\r\n")) {
      server.Send(c, reply);
      server.Close(c);
    }
  };
}

void ServeBody(LoopbackServer& server, const std::string& body) { Serve(server, Ok(body)); }

TEST_F(HttpPool, DownloadSendsAnHttpRequestWithTheHostAndSavesTheBody) {
  // The length is given explicitly so the NUL, CR LF and 0xFF bytes are all part of the 13-byte
  // body. The file must match byte for byte.
  const std::string body("GIF89a\0\x01\x02\r\n\xFF", 13);
  ServeBody(server, body);
  pool.Download("http://www.test.com/a/b.gif", Target("r1.tmp"));
  // The completion notice is the URL with its scheme in capitals, then ";", then the target path.
  // It is also the last notice sent.
  const std::string file = "HTTP://www.test.com/a/b.gif;" + Target("r1.tmp");
  ASSERT_TRUE(SpinUntil([&] { return Seen(file); }));
  EXPECT_EQ(server.Received(0), Request("/a/b.gif", "www.test.com"));
  EXPECT_EQ(Saved("r1.tmp"), body);
  EXPECT_TRUE(Seen(G("MSG NETMSG 数据获取中(100％)")));
  EXPECT_EQ(notices.back(), file);
  EXPECT_FALSE(pool.Job(0).Active());
}

// A host made of digits and dots is stored as the job's Address with Host empty, and a name is
// stored the other way round. Each new download clears the field it does not use. The three
// downloads share one reused job, and each opens its own connection.
TEST_F(HttpPool, AnAddressServerIsUsedAsAddressAndAJobForgetsItsLastServer) {
  ServeBody(server, "x");
  pool.Download("HTTP://10.1.2.3/x.gif", Target("ip.tmp"));
  ASSERT_TRUE(SpinUntil([&] { return Seen("HTTP://10.1.2.3/x.gif;" + Target("ip.tmp")); }));
  EXPECT_EQ(pool.Job(0).Address(), "10.1.2.3");
  EXPECT_EQ(pool.Job(0).Host(), "");

  pool.Download("www.test.com/y.gif", Target("name.tmp"));
  ASSERT_TRUE(SpinUntil([&] { return Seen("HTTP://www.test.com/y.gif;" + Target("name.tmp")); }));
  EXPECT_EQ(pool.Count(), 1);  // the free job was reused
  EXPECT_EQ(pool.Job(0).Host(), "www.test.com");
  EXPECT_EQ(pool.Job(0).Address(), "");

  pool.Download("http://10.1.2.3/z.gif", Target("ip2.tmp"));
  ASSERT_TRUE(SpinUntil([&] { return Seen("HTTP://10.1.2.3/z.gif;" + Target("ip2.tmp")); }));
  EXPECT_EQ(pool.Job(0).Host(), "");
  EXPECT_EQ(server.Connections(), 3);
}

TEST_F(HttpPool, FiveJobsRunAndTheSixthWaitsForTheFirstToFinish) {
  for (int i = 0; i < 6; ++i) pool.Download("http://www.test.com/f" + IntToStr(i), Target("f" + IntToStr(i)));
  EXPECT_EQ(pool.Count(), 5);
  // The sixth download gives a single queue notice and no network activity.
  EXPECT_EQ(notices, std::vector<std::string>{G("MSG 1项等待处理")});
  EXPECT_EQ(pool.WaitQueue().size(), 1u);
  ASSERT_TRUE(SpinUntil([&] {
    if (server.Connections() < 5) return false;
    for (int c = 0; c < 5; ++c)
      if (!server.Received(c).ends_with("\r\n\r\n")) return false;
    return true;
  }));
  // After all five requests arrive, these extra spins confirm that no sixth connection opens
  // before a job is free.
  SpinFor(30);
  EXPECT_EQ(server.Connections(), 5);

  server.Send(0, Ok("first"));
  server.Close(0);
  ASSERT_TRUE(SpinUntil([&] { return Seen("HTTP://www.test.com/f0;" + Target("f0")); }));
  clock.Advance(100);  // the queue timer's tick starts the waiting download
  EXPECT_TRUE(Seen(G("MSG NETMSG 正常")));
  EXPECT_EQ(pool.WaitQueue().size(), 0u);
  // Only after the tick does the waiting download connect, as the sixth connection, sending the
  // request for /f5.
  ASSERT_TRUE(SpinUntil([&] { return server.Connections() == 6 && server.Received(5).ends_with("\r\n\r\n"); }));
  EXPECT_EQ(server.Received(5), Request("/f5", "www.test.com"));
  EXPECT_EQ(pool.Count(), 5);
}

// A waiting download comes out of the queue as it went in: an address
// that holds the text which joined address and file in the queue is not cut
// at it.
TEST_F(HttpPool, AWaitingAddressThatHoldsTheQueuesJoinComesOutWhole) {
  // Five downloads fill the jobs, so the odd path must pass through the wait queue.
  ServeBody(server, "x");
  for (int i = 0; i < 5; ++i) pool.Download("http://www.test.com/f" + IntToStr(i), Target("f" + IntToStr(i)));
  pool.Download("http://www.test.com/a_______|||||||b.gif", Target("joined"));
  ASSERT_EQ(pool.WaitQueue().size(), 1u);
  ASSERT_TRUE(SpinUntil([&] {
    // The clock moves inside the wait, since the queued download starts only on a tick after a job
    // frees.
    clock.Advance(100);
    return Seen("HTTP://www.test.com/a_______|||||||b.gif;" + Target("joined"));
  }));
  EXPECT_EQ(server.Received(5), Request("/a_______|||||||b.gif", "www.test.com"));
  EXPECT_EQ(Saved("joined"), "x");
}

// Jobs that end together each start one waiting download, one a tick, so
// that five run again while downloads wait.
TEST_F(HttpPool, JobsThatEndTogetherEachStartAWaitingDownload) {
  // Eight downloads give five running and three waiting.
  for (int i = 0; i < 8; ++i) pool.Download("http://www.test.com/f" + IntToStr(i), Target("f" + IntToStr(i)));
  ASSERT_EQ(pool.WaitQueue().size(), 3u);
  auto asked = [&](int connections) {
    if (server.Connections() < connections) return false;
    for (int c = 0; c < connections; ++c)
      if (!server.Received(c).ends_with("\r\n\r\n")) return false;
    return true;
  };
  ASSERT_TRUE(SpinUntil([&] { return asked(5); }));
  for (int c = 0; c < 5; ++c) {
    server.Send(c, Ok("x"));
    server.Close(c);
  }
  ASSERT_TRUE(SpinUntil([&] {
    for (int j = 0; j < pool.Count(); ++j)
      if (pool.Job(j).Active()) return false;
    return true;
  }));
  // Once all five jobs are idle, three ticks start all three waiting downloads, one per tick,
  // leaving the queue empty.
  for (int tick = 0; tick < 3; ++tick) clock.Advance(100);
  EXPECT_EQ(pool.WaitQueue().size(), 0u);
  ASSERT_TRUE(SpinUntil([&] { return asked(8); }));
  EXPECT_TRUE(Seen(G("MSG NETMSG 正常")));
}

TEST_F(HttpPool, ARefusedConnectionGivesOneErrorAndTheQueueMovesOn) {
  // Each refused job gives exactly one error notice. After five errors, one tick starts the sixth.
  // The spins after it confirm that no seventh error follows, and a tick with an empty queue ends
  // on the queue-empty notice.
  for (int i = 0; i < 6; ++i) pool.Download("http://dead.test/d" + IntToStr(i), Target("d" + IntToStr(i)));
  const std::string err = "MSG NETMSG ERR 10061" + kCheck;
  ASSERT_TRUE(SpinUntil([&] { return Count(err) == 5; }));
  clock.Advance(100);
  ASSERT_TRUE(SpinUntil([&] { return Count(err) == 6; }));
  SpinFor(30);
  EXPECT_EQ(Count(err), 6);
  clock.Advance(100);
  EXPECT_EQ(notices.back(), G("MSG NETMSG 正常"));
  for (int i = 0; i < pool.Count(); ++i) EXPECT_FALSE(pool.Job(i).Active());
}

TEST_F(HttpPool, ASilentServerEndsAsATimeout) {
  // With a 2000 ms idle limit, advancing the fake clock by 2000 ends the silent request. The
  // timeout error is then the only notice.
  settings::Set("socket.idle_timeout_ms", "2000");
  pool.Download("http://www.test.com/slow", Target("slow"));
  ASSERT_TRUE(SpinUntil([&] { return server.Connections() == 1 && server.Received(0).ends_with("\r\n\r\n"); }));
  clock.Advance(2000);
  EXPECT_EQ(notices, std::vector<std::string>{"MSG NETMSG ERR 10060" + kCheck});
  EXPECT_FALSE(pool.Job(0).Active());
}

TEST_F(HttpPool, AReplyBeyondTheLimitEndsAsAnError) {
  // A 500-byte body over a 100-byte limit ends in error 10055 and gives no completion notice.
  settings::Set("http.max_reply_bytes", "100");
  ServeBody(server, std::string(500, 'x'));
  pool.Download("http://www.test.com/big", Target("big"));
  ASSERT_TRUE(SpinUntil([&] { return !notices.empty() && notices.back().starts_with("MSG NETMSG ERR"); }));
  EXPECT_EQ(notices.back(), "MSG NETMSG ERR 10055" + kCheck);
  EXPECT_FALSE(Seen("HTTP://www.test.com/big;" + Target("big")));
}

// Each case replaces the server's reply, then runs one download. Chunked bodies are decoded, a
// close ends an unsized body, bytes past Content-Length are cut off, and an empty body leaves an
// empty file. A reply with no status line is saved raw.
TEST_F(HttpPool, DownloadedBodiesOfEveryFraming) {
  struct Case {
    const char* name;
    std::string reply;
    std::string saved;
  };
  const std::vector<Case> cases = {
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", "abcde"},
      {"close-delimited", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nto the close", "to the close"},
      {"more than Content-Length", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", "abc"},
      {"empty", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
      {"bytes alone, without a status line", "GIF89a bytes", "GIF89a bytes"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Serve(server, cases[i].reply);
    const std::string target = Target("ok" + IntToStr(i));
    pool.Download("http://www.test.com/f", target);
    ASSERT_TRUE(SpinUntil([&] { return Seen("HTTP://www.test.com/f;" + target); }));
    EXPECT_EQ(Saved("ok" + IntToStr(i)), cases[i].saved);
  }
}

// Each failure sends its own error code as the last notice, creates no file and gives no
// completion notice. A 404 or 400 status reports the status itself. A short body or cut-off chunks
// give 10053, a close with no bytes gives 10057, and a reset gives 10054.
TEST_F(HttpPool, OnlyAWholeSuccessfulReplyIsSaved) {
  struct Case {
    const char* name;
    std::string reply;
    bool reset;
    int code;
  };
  const std::vector<Case> cases = {
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", false, 404},
      {"bad request without a length", "HTTP/1.0 400 Bad Request\r\n\r\n<html>400</html>", false, 400},
      {"short of its Content-Length", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", false, 10053},
      {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", false, 10053},
      {"closed without a reply", "", false, 10057},
      {"reset in the middle", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, 10054},
      {"reset without a length", "HTTP/1.0 200 OK\r\n\r\nabc", true, 10054},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    notices.clear();
    server.OnData = [&](int connection, const std::string& got) {
      if (!got.ends_with("\r\n\r\n")) return;
      server.Send(connection, c.reply);
      // The pause lets the sent bytes reach the pool before the close or reset.
      SpinFor(20);
      if (c.reset) server.Reset(connection);
      else server.Close(connection);
    };
    const std::string name = "bad" + IntToStr(i);
    pool.Download("http://www.test.com/missing", Target(name));
    const std::string err = "MSG NETMSG ERR " + IntToStr(c.code) + kCheck;
    ASSERT_TRUE(SpinUntil([&] { return !notices.empty() && notices.back().starts_with("MSG NETMSG ERR"); }));
    EXPECT_EQ(notices.back(), err);
    EXPECT_FALSE(std::filesystem::exists(paths::HostPath(Target(name))));
    for (const std::string& n : notices) EXPECT_FALSE(n.starts_with("HTTP://"));
  }
  // After one tick, the seven failed downloads have left a single idle job, reused each time.
  clock.Advance(100);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_FALSE(pool.Job(0).Active());
}

TEST_F(HttpPool, UploadSendsTheRequestUnchangedAndDeliversTheChunkedBodyAtItsEnd) {
  const std::string request = "POST /cgi/post HTTP/1.1\r\nHost: www.test.com\r\nContent-Length: 3\r\n\r\na=b";
  const std::string reply =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: text/html\r\n\r\n"
      "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
  server.OnData = [&](int c, const std::string& got) {
    if (got == request) server.Send(c, reply);  // and keeps the connection open
  };
  // The stream's position is moved past the start, yet the server receives the whole request. The
  // request is sent from its first byte.
  TMemoryStream stream(request);
  stream.SetPosition(7);
  pool.Upload("www.test.com/cgi/post", stream, 1);
  ASSERT_TRUE(SpinUntil([&] { return !data.empty(); }));
  EXPECT_EQ(server.Received(0), request);
  EXPECT_EQ(data, std::vector<std::string>{G("SEND 上传完毕")});
  EXPECT_EQ(replies, std::vector<std::string>{"hello world"});
  // Once the final zero chunk arrives, the body is delivered. The notice counts every received
  // byte, headers included, as reply.size().
  EXPECT_TRUE(Seen(G("MSG NETMSG 已经获取") + IntToStr(reply.size()) + G("字节。")));
  EXPECT_FALSE(pool.Job(0).Active());
  EXPECT_FALSE(pool.Job(0).Upload());
  // The server kept its side open, so the close seen here comes from the pool once the reply is
  // complete.
  EXPECT_TRUE(SpinUntil([&] { return server.ClientClosed(0); }));
}

TEST_F(HttpPool, UploadRepliesOfEveryFraming) {
  // zlib's compress writes into a 256-byte buffer, and size comes back as the bytes used, which
  // the resize keeps.
  std::string zipped(256, '\0');
  uLongf size = zipped.size();
  compress(reinterpret_cast<Bytef*>(zipped.data()), &size, reinterpret_cast<const Bytef*>("deflated page"), 13);
  zipped.resize(size);
  struct Case {
    std::string reply;
    bool close;
    std::string body;
  };
  // Header names are matched in any case. A keep-alive reply ends by its length and a close ends
  // an unsized one. A deflate body is inflated before delivery.
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 OK\r\ncontent-length: 4\r\nConnection: Keep-Alive\r\n\r\npage", false, "page"},
      {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nto the close", true, "to the close"},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + IntToStr(zipped.size()) + "\r\n\r\n" +
           zipped,
       false, "deflated page"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    server.OnData = [&, i](int c, const std::string&) {
      server.Send(c, cases[i].reply);
      if (cases[i].close) server.Close(c);
    };
    TMemoryStream request("POST / HTTP/1.1\r\n\r\n");
    pool.Upload("http://www.test.com/", request, 1);
    ASSERT_TRUE(SpinUntil([&] { return data.size() == i + 1; }));
    EXPECT_EQ(replies.back(), cases[i].body);
  }
  // All three uploads ran on one reused job.
  EXPECT_EQ(pool.Count(), 1);
}

// An upload whose reply is not whole and successful delivers nothing: the
// error notice carries the reason, and the owner hears which upload failed.
TEST_F(HttpPool, AnUploadWithoutAWholeSuccessfulReplyFails) {
  std::vector<std::pair<std::string, int>> failed;
  // The failure callback gets the URL exactly as given to Upload, plus the same code as the error
  // notice.
  pool.OnUploadFailed = [&](std::uint64_t, const std::string& url, int code) { failed.emplace_back(url, code); };
  const std::pair<std::string, int> cases[] = {
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", 10053},  // cut short
      {"HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 404},
      {"", 10057},  // closed without a word
  };
  for (const auto& [reply, code] : cases) {
    SCOPED_TRACE(code);
    server.OnData = [&, reply](int c, const std::string&) {
      server.Send(c, reply);
      server.Close(c);
    };
    failed.clear();
    TMemoryStream request("POST /form HTTP/1.1\r\n\r\n");
    pool.Upload("http://www.test.com/form", request, 1);
    ASSERT_TRUE(SpinUntil([&] { return !failed.empty(); }));
    EXPECT_EQ(failed, (std::vector<std::pair<std::string, int>>{{"http://www.test.com/form", code}}));
    EXPECT_TRUE(Seen("MSG NETMSG ERR " + IntToStr(code) + kCheck));
  }
  // No failed upload ever reached OnData.
  EXPECT_TRUE(data.empty());
  // A failed download is no failed upload.
  failed.clear();
  Serve(server, "HTTP/1.0 404 Not Found\r\n\r\n");
  pool.Download("http://www.test.com/p.gif", Target("p.gif"));
  ASSERT_TRUE(SpinUntil([&] { return Seen("MSG NETMSG ERR 404" + kCheck); }));
  EXPECT_TRUE(failed.empty());
}

// Uploads run side by side and answer in any order: each reply, error
// notice and failure carries the tag of the upload it belongs to; a
// download's notices carry none.
TEST_F(HttpPool, EachUploadsReplyAndFailureCarryItsTag) {
  // Each request's body tells which connection belongs to which upload. The server answers none of
  // them on its own.
  std::map<std::string, int> held;  // request body -> connection
  server.OnData = [&](int c, const std::string& got) {
    for (const char* body : {"seven", "nine"})
      if (got.ends_with(body)) held[body] = c;
  };
  std::vector<std::pair<std::string, std::uint64_t>> tagged;  // what arrived, with its tag
  pool.OnStatus = [&](std::string& n, std::uint64_t upload) {
    // "MSG NETMSG ERR " is 15 characters long, so the cut falls at the space after the code. "MSG
    // NETMSG ERR 10057" plus kCheck keeps only its first 20 characters.
    if (n.starts_with("MSG NETMSG ERR ")) tagged.emplace_back(n.substr(0, n.find(' ', 15)), upload);
  };
  pool.OnData = [&](std::uint64_t upload, const std::string& n, TMemoryStream& reply) {
    tagged.emplace_back(n.substr(0, 4) + " " + reply.Bytes(), upload);
  };
  pool.OnUploadFailed = [&](std::uint64_t upload, const std::string&, int code) {
    tagged.emplace_back("failed " + IntToStr(code), upload);
  };
  TMemoryStream seven("POST /s HTTP/1.0\r\n\r\nseven"), nine("POST /n HTTP/1.0\r\n\r\nnine");
  ASSERT_TRUE(pool.Upload("http://www.test.com/s", seven, 7));
  ASSERT_TRUE(pool.Upload("http://www.test.com/n", nine, 9));
  ASSERT_TRUE(SpinUntil([&] { return held.size() == 2; }));

  // Nine is answered first, so its reply arrives tagged 9. Seven's silent close then gives an
  // error notice and a failure, both tagged 7. The download's 404 carries tag 0.
  server.Send(held["nine"], Ok("for nine"));
  server.Close(held["nine"]);
  ASSERT_TRUE(SpinUntil([&] { return !tagged.empty(); }));
  server.Close(held["seven"]);  // without a word
  ASSERT_TRUE(SpinUntil([&] { return tagged.size() == 3; }));
  Serve(server, "HTTP/1.0 404 Not Found\r\n\r\n");
  pool.Download("http://www.test.com/p.gif", Target("p.gif"));
  ASSERT_TRUE(SpinUntil([&] { return tagged.size() == 4; }));
  EXPECT_EQ(tagged,
            (std::vector<std::pair<std::string, std::uint64_t>>{
                {"SEND for nine", 9}, {"MSG NETMSG ERR 10057", 7}, {"failed 10057", 7}, {"MSG NETMSG ERR 404", 0}}));
  // An address that is refused sends nothing.
  EXPECT_FALSE(pool.Upload("no-slash", seven, 11));
}

TEST_F(HttpPool, AJobThatFailedUploadingDownloadsNext) {
  // The upload to a refused host fails. The same job then serves a plain GET download, and OnData
  // stays silent.
  TMemoryStream request("POST");
  pool.Upload("http://dead.test/post", request, 1);
  ASSERT_TRUE(SpinUntil([&] { return Seen("MSG NETMSG ERR 10061" + kCheck); }));
  ServeBody(server, "img");
  pool.Download("http://www.test.com/i.gif", Target("i.gif"));
  ASSERT_TRUE(SpinUntil([&] { return Seen("HTTP://www.test.com/i.gif;" + Target("i.gif")); }));
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(server.Received(0), Request("/i.gif", "www.test.com"));
  EXPECT_EQ(Saved("i.gif"), "img");
  EXPECT_TRUE(data.empty());
}

// The out values start non-empty, to show that SplitURL overwrites all three, clearing them when
// it fails. The scheme matches in any case. A host of digits and dots goes to address whatever its
// values. URLs with no path, a host ending in a dot, or a CR LF are refused.
TEST_F(HttpPool, SplitURL) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    const char* path;
    const char* address;
  };
  const Case cases[] = {
      {"http://www.a.com/x/y.gif", true, "www.a.com", "/x/y.gif", ""},
      {"HtTp://192.168.0.1/p", true, "", "/p", "192.168.0.1"},
      {"a.com/", true, "a.com", "/", ""},
      {"1.2.3.300/p", true, "", "/p", "1.2.3.300"},  // all digits, whatever the value
      {"http://a.com", false, "", "", ""},
      {"http://a./p", false, "", "", ""},
      {"http://a.com/p\r\nHost: b", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string host = "h", path = "p", address = "a";
    EXPECT_EQ(THTTPConnections::SplitURL(c.url, host, path, address), c.ok);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(address, c.address);
  }
  // An unsplittable URL creates no job and gives no notice.
  pool.Download("http://nowhere", Target("n"));
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_TRUE(notices.empty());
}

// The first completion notice calls Clear from inside OnStatus. Afterwards, the spins and the
// clock advance run pending events and timers on an empty pool. The test checks that Count reaches
// zero and that these steps complete.
TEST_F(HttpPool, TheOwnerMayClearThePoolInsideANotice) {
  ServeBody(server, "x");
  pool.OnStatus = [this](std::string& n, std::uint64_t) {
    notices.push_back(n);
    if (n.starts_with("HTTP://")) pool.Clear();
  };
  pool.Download("http://www.test.com/a", Target("a"));
  pool.Download("http://www.test.com/b", Target("b"));
  ASSERT_TRUE(SpinUntil([&] { return pool.Count() == 0; }));
  SpinFor(30);
  clock.Advance(1000);
}

}  // namespace
