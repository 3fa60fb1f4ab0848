// Both HTTP clients against real web servers that the test starts on
// loopback: Python's http.server, busybox httpd and, where it is installed,
// nginx, serving files the test generates; and a server script that cuts or
// resets its replies. The host map sends books.test:80 to the server's port.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "net/http/httpconnections.h"
#include "net/http/loadfile.h"
#include "platform/fakes/fakeclock.h"
#include "support/loopback_server.h"
#include "support/server_process.h"
#include "support/temp_folder.h"
#include "support/web_server.h"

namespace fs = std::filesystem;

namespace {

// Its destructor resets the settings whatever a test set; as the first member of the fixture it is
// destroyed last.
struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

// A large transfer through the sanitizer build takes a while; this only
// bounds a hang.
constexpr int kTransferBoundMs = 120000;

// The fixed seed makes the same bytes on every run; & 0xFF keeps one byte of each 32-bit draw.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Each byte value from 0 to 255 appears four times (1024 bytes), followed by text shaped like a
// header end and a status line, so a client that rescans body data for a reply would corrupt the
// file.
std::string EveryByte() {
  std::string bytes;
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes + "\r\n\r\nHTTP/1.0 200 OK\r\n\r\n";  // looks like a reply, is data
}

struct ServedFile {
  const char* name;
  std::string bytes;
};

// Built once on first use; big.bin is 10 << 20 bytes (10 MiB) and empty.bin checks a zero-length
// body.
const std::vector<ServedFile>& Files() {
  static const std::vector<ServedFile> files = {
      {"small.txt", gbk::fromUtf8("围棋 a small page\r\n")},
      {"empty.bin", ""},
      {"binary.bin", EveryByte()},
      {"big.bin", Noise(10 << 20, 38)},
  };
  return files;
}

class Downloads : public ::testing::Test {
protected:
  // Both socket timeouts are set to zero, as the downloader tests do, because RunUntil advances
  // the fake clock 100 ms on every spin.
  void SetUp() override {
    settings::Set("socket.connect_timeout_ms", "0");
    settings::Set("socket.idle_timeout_ms", "0");
  }

  // Clients still ask for books.test on port 80; the host map sends that pair to the local
  // server's port.
  void MapBooksTo(int port) { settings::Set("socket.hostmap", "books.test:80=" + IntToStr(port)); }

  // Runs the event loop, and the clock for the step timers, until `done`.
  bool RunUntil(const std::function<bool()>& done) {
    // kTransferBoundMs caps the wait so that a hang fails the test instead of stalling it.
    return SpinUntil(
        [&] {
          clock.Advance(100);
          return done();
        },
        kTransferBoundMs);
  }

  struct Fetched {
    std::vector<std::string> notices;
    std::string end;  // the notice that ended the transfer
    bool saved = false;
    std::string bytes;
  };

  // Fetches books.test/<name> with the file downloader.
  Fetched WithLoader(const std::string& name) {
    // A new loader per fetch, so no state carries over. The last notice is taken as the end,
    // SaveToFile's result records whether a body was saved, and the copy is removed so the next
    // fetch cannot read a stale file.
    Fetched f;
    TLoadFile loader;
    loader.OnStatus = [&](std::string& n) { f.notices.push_back(n); };
    loader.SetPort(80);
    loader.SetServer("books.test");
    loader.SetPath("/" + name);
    loader.SetActive(true);
    EXPECT_TRUE(RunUntil([&] { return !loader.Active(); })) << name;
    if (!f.notices.empty()) f.end = f.notices.back();
    const std::string dest = paths::AppDir() + "data\\loaded";
    f.saved = loader.SaveToFile(dest);
    if (f.saved) f.bytes = ReadFileBytes(paths::HostPath(dest));
    fs::remove(paths::HostPath(dest));
    return f;
  }

  // Fetches books.test/<name> with the pool.
  Fetched WithPool(const std::string& name) {
    Fetched f;
    THTTPConnections pool;
    pool.OnStatus = [&](std::string& n, std::uint64_t) {
      f.notices.push_back(n);
      if (f.end.empty() && (n.starts_with("HTTP://") || n.starts_with("MSG NETMSG ERR "))) f.end = n;
    };
    const std::string target = paths::AppDir() + "cache\\pooled";
    pool.Download("http://books.test/" + name, target);
    EXPECT_TRUE(RunUntil([&] { return !f.end.empty(); })) << name;
    // The pool writes straight to its target, so whether anything was saved is judged by whether
    // that file exists.
    f.saved = fs::exists(paths::HostPath(target));
    if (f.saved) f.bytes = ReadFileBytes(paths::HostPath(target));
    fs::remove(paths::HostPath(target));
    return f;
  }

  SettingsGuard restore;
  TempInstall install;
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
};

class WebServer : public Downloads, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    Downloads::SetUp();
    for (const ServedFile& file : Files()) install.write("www/" + std::string(file.name), file.bytes);
    std::string skip;
    // A non-empty skip reason skips the test before the null check, so a server that is not meant
    // to run here is not counted as a failure.
    server = StartWebServer(GetParam(), install.path() / "www", skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(server) << GetParam() << " is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(server->Running()) << server->Failure();
    MapBooksTo(server->Port());
  }

  std::unique_ptr<ServerProcess> server;
};

// Each file goes through both clients. EXPECT_TRUE on == avoids printing up to 10 MiB of bytes on
// a mismatch; the message gives the two sizes instead.
TEST_P(WebServer, EveryFileArrivesByteEqualThroughBothClients) {
  for (const ServedFile& file : Files()) {
    SCOPED_TRACE(file.name);
    const Fetched loaded = WithLoader(file.name);
    EXPECT_EQ(loaded.end, "FINISHED!");
    EXPECT_TRUE(loaded.saved);
    EXPECT_TRUE(loaded.bytes == file.bytes) << loaded.bytes.size() << " bytes of " << file.bytes.size();

    const Fetched pooled = WithPool(file.name);
    // The pool's success notice is the URL with an upper-case scheme, a semicolon, then the target
    // path.
    EXPECT_EQ(pooled.end, "HTTP://books.test/" + std::string(file.name) + ";" + paths::AppDir() + "cache\\pooled");
    EXPECT_TRUE(pooled.saved);
    EXPECT_TRUE(pooled.bytes == file.bytes) << pooled.bytes.size() << " bytes of " << file.bytes.size();
  }
}

// A 404 must end the loader with "SOCKETERROR " and no "FINISHED!" at any point, and the pool must
// report the status code.
TEST_P(WebServer, AMissingFileSavesNothingAndEndsAsAnError) {
  const Fetched loaded = WithLoader("missing.bin");
  EXPECT_EQ(loaded.end, "SOCKETERROR ");
  EXPECT_EQ(std::count(loaded.notices.begin(), loaded.notices.end(), "FINISHED!"), 0);
  EXPECT_FALSE(loaded.saved);

  const Fetched pooled = WithPool("missing.bin");
  EXPECT_TRUE(pooled.end.starts_with("MSG NETMSG ERR 404 ")) << pooled.end;
  EXPECT_FALSE(pooled.saved);
}

// The name generator uses the server name as each test's suffix, so results read
// WebServer.X/python and so on.
INSTANTIATE_TEST_SUITE_P(Servers, WebServer, ::testing::Values("python", "busybox", "nginx"),
                         [](const auto& info) { return std::string(info.param); });

// Answers HEAD with a status alone; GET /cut with a Content-Length that the
// body falls short of before an orderly close; GET /reset with a body and a
// reset in its middle.
const char* const kBreakingServer = R"(
import socket, struct, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", int(sys.argv[1])))
server.listen(8)
while True:
    conn, _ = server.accept()
    request = b""
    while b"\r\n\r\n" not in request:
        piece = conn.recv(4096)
        if not piece:
            break
        request += piece
    words = request.split(b"\r\n")[0].split()
    if len(words) < 2:
        conn.close()
        continue
    method, path = words[0], words[1]
    length = b"Content-Length: 100000\r\n" if path == b"/cut" else b""
    conn.sendall(b"HTTP/1.0 200 OK\r\n" + length + b"\r\n")
    if method == b"GET":
        conn.sendall(b"x" * 30000)
        if path == b"/reset":
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()
)";

// A GET for /cut gets 30000 bytes of a promised 100000 and then an orderly close; a GET for /reset
// sets SO_LINGER to on with zero seconds, so its close sends a reset. Neither client may save
// anything.
TEST_F(Downloads, ACutOrAResetTransferIsAnErrorAndSavesNothing) {
  const fs::path script = install.write("breaking_server.py", kBreakingServer);
  const std::string python = ServerProcess::Find("python3");
  ASSERT_FALSE(python.empty()) << "python3 is not installed (scripts/setup.sh installs it)";
  // The script binds to the port given as its first argument.
  ServerProcess server(python, {script.string(), "{port}"});
  ASSERT_TRUE(server.Running()) << server.Failure();
  MapBooksTo(server.Port());
  struct Case {
    const char* path;
    const char* poolError;
  };
  // The pool must report the cut as 10053 and the reset as 10054, while the loader ends both the
  // same way.
  for (const Case& c : {Case{"cut", "MSG NETMSG ERR 10053 "}, Case{"reset", "MSG NETMSG ERR 10054 "}}) {
    SCOPED_TRACE(c.path);
    const Fetched loaded = WithLoader(c.path);
    EXPECT_EQ(loaded.end, "SOCKETERROR ");
    EXPECT_FALSE(loaded.saved);
    const Fetched pooled = WithPool(c.path);
    EXPECT_TRUE(pooled.end.starts_with(c.poolError)) << pooled.end;
    EXPECT_FALSE(pooled.saved);
  }
}

}  // namespace
