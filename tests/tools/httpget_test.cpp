#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "httpget.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Declared as the fixture's first member, so it is destroyed last, after the server and folder.
struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

struct ToolRun {
  int status;
  std::string out, err;
};

// Both streams are captured so that failed expectations can print them.
ToolRun httpget(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunHttpGet(args, out, err);
  return {status, out.str(), err.str()};
}

class HttpGet : public ::testing::Test {
protected:
  void SetUp() override {
    // The pool's port 80 goes to the server; the downloader names its port.
    server.ServeAs("books.test:80");
    // Data may arrive in pieces, so nothing is answered until the headers end with a blank line;
    // closing after each reply marks the end of an HTTP/1.0 body.
    server.OnData = [this](int c, const std::string& got) {
      if (!got.ends_with("\r\n\r\n")) return;
      if (got.starts_with("HEAD ")) server.Send(c, "HTTP/1.0 200 OK\r\n\r\n");
      else if (got.starts_with("GET /book.zvk "))
        server.Send(c, "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nPK\x03\x04");
      else server.Send(c, "HTTP/1.0 404 Not Found\r\n\r\ngone");
      server.Close(c);
    };
  }
  std::string Out(const char* name) { return (folder.path() / name).string(); }

  SettingsGuard restore;
  TempFolder folder;
  LoopbackServer server;
};

TEST_F(HttpGet, FetchesIntoTheFileWithEitherClient) {
  const std::string port = IntToStr(server.Port());
  const std::vector<std::vector<std::string>> runs = {
      {"http://127.0.0.1:" + port + "/book.zvk", "-o", Out("loaded.zvk")},
      {"http://books.test/book.zvk", "-o", Out("pooled.zvk"), "--pool"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args.back());
    const ToolRun run = httpget(args);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(ReadFileBytes(args[2]), "PK\x03\x04");
  }
  // Each run is repeated, since the first loop keeps only the status and file contents.
  EXPECT_NE(httpget(runs[0]).out.find("FINISHED!"), std::string::npos);
  EXPECT_NE(httpget(runs[1]).out.find("HTTP://books.test/book.zvk;"), std::string::npos);
}

TEST_F(HttpGet, AnErrorNoticeEndsWithoutAFile) {
  const ToolRun loaded = httpget({"http://127.0.0.1:" + IntToStr(server.Port()) + "/none", "-o", Out("a")});
  // Exit status 1 covers a notice of failure, and also a pooled fetch whose file cannot be
  // written.
  EXPECT_EQ(loaded.status, 1);
  EXPECT_NE(loaded.out.find("SOCKETERROR"), std::string::npos);
  const ToolRun pooled = httpget({"books.test/none", "-o", Out("b"), "--pool"});
  EXPECT_EQ(pooled.status, 1);
  EXPECT_NE(pooled.out.find("MSG NETMSG ERR 404 "), std::string::npos);
  EXPECT_FALSE(fs::exists(Out("a")));
  EXPECT_FALSE(fs::exists(Out("b")));
  // A file that cannot be written: the pool gives no notice, the tool still ends.
  EXPECT_EQ(httpget({"books.test/book.zvk", "-o", Out("no/such/folder/c"), "--pool"}).status, 1);
  // Status 2 comes from a pooled address with port 8080, and from a bare name with neither -o nor
  // --pool.
  EXPECT_EQ(httpget({"books.test:8080/x", "-o", Out("c"), "--pool"}).status, 2);
  EXPECT_EQ(httpget({"books.test/x"}).status, 2);
}

}  // namespace
