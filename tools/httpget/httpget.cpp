#include "httpget.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "net/http/httpconnections.h"
#include "net/http/loadfile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHttpPort = 80;

int Usage(std::ostream& err) {
  err << "usage: httpget URL -o FILE [--pool]\n"
         "  fetches URL with the file downloader (or the HTTP pool) and prints every notice;\n"
         "  exits 1 after an error notice\n";
  return 2;
}

struct Target {
  std::string server;
  int port = kHttpPort;
  std::string path;
};

// "[http://]server[:port][/path]"
std::optional<Target> ReadUrl(std::string url) {
  if (gbk::upper(url.substr(0, 7)) == "HTTP://") url.erase(0, 7);
  const std::size_t slash = url.find('/');
  Target t{url.substr(0, slash), kHttpPort, slash == std::string::npos ? "/" : url.substr(slash)};
  if (const std::size_t colon = t.server.rfind(':'); colon != std::string::npos) {
    if (!TryStrToInt(t.server.substr(colon + 1), t.port) || t.port <= 0 || t.port > 65535) return std::nullopt;
    t.server.erase(colon);
  }
  if (t.server.empty()) return std::nullopt;
  return t;
}

// A scratch install folder for the downloader's cache files, removed at the
// end.
class ScratchInstall {
public:
  ScratchInstall() {
    std::string pattern = (fs::temp_directory_path() / "httpget-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      folder_ = pattern;
      exeDir_.emplace(folder_);
    }
  }
  ~ScratchInstall() {
    exeDir_.reset();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  ScratchInstall(const ScratchInstall&) = delete;
  ScratchInstall& operator=(const ScratchInstall&) = delete;

private:
  fs::path folder_;
  std::optional<paths::ScopedExeDir> exeDir_;
};

}  // namespace

int RunHttpGet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string url, file;
  bool pool = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) file = args[++i];
    else if (args[i] == "--pool") pool = true;
    else if (url.empty() && !args[i].starts_with("-")) url = args[i];
    else return Usage(err);
  }
  const std::optional<Target> target = ReadUrl(url);
  if (!target || file.empty()) return Usage(err);
  if (pool && target->port != kHttpPort) {
    err << "httpget: the pool always uses port 80 (the socket.hostmap setting can send it elsewhere)\n";
    return 2;
  }
  const std::string dest = paths::SystemPath(fs::absolute(file));
  ScratchInstall scratch;
  QEventLoop loop;
  bool ended = false;
  auto end = [&](int status) {
    if (!ended) loop.exit(status);
    ended = true;
  };
  auto print = [&out](const std::string& notice) { out << gbk::toUtf8(notice) << std::endl; };

  if (pool) {
    THTTPConnections connections;
    connections.OnStatus = [&](std::string& notice, std::uint64_t) {
      print(notice);
      if (notice.starts_with("HTTP://")) end(0);
      else if (notice.starts_with("MSG NETMSG ERR ")) end(1);
    };
    connections.Download("http://" + target->server + target->path, dest);
    if (connections.Count() == 0) return Usage(err);
    // A download whose file cannot be written ends without a notice.
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
      if (ended || connections.Job(0).Active()) return;
      err << "httpget: cannot write " << file << "\n";
      end(1);
    });
    idle.start(100);
    return loop.exec();
  }

  TLoadFile loader;
  loader.OnStatus = [&](std::string& notice) {
    print(notice);
    if (notice == "FINISHED!") {
      if (loader.SaveToFile(dest)) return end(0);
      err << "httpget: cannot write " << file << "\n";
      end(1);
    } else if (notice == "SOCKETERROR ") {
      end(1);
    }
  };
  loader.SetPort(target->port);
  loader.SetServer(target->server);
  loader.SetPath(target->path);
  loader.SetActive(true);
  if (!loader.Active()) return Usage(err);
  return loop.exec();
}
