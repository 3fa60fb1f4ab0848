// Receives 10, 40 and 160 MB from a loopback server (a thread of this
// program answering each request with a Content-Length reply) through the
// client socket as the HTTP clients read it (10240-byte pieces), through the
// HTTP pool into its reply in memory, and through the file downloader into
// its cache file. Each has a peer doing the same with Qt's own socket on the
// same replies in the same run: reading and dropping the bytes for the
// client socket, appending them to one buffer with room for the whole reply
// for the pool (as the pool keeps a reply of known length), and
// writing them to a file for the file downloader. Each and its peer run in
// turn, five rounds at each size. Prints the median times per MB, their
// growth from the smallest to the largest size (1.0 is flat: receiving is
// linear), and the median of the rounds' ratios of each against its peer.
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "net/http/httpconnections.h"
#include "net/http/loadfile.h"
#include "platform/clientsocket.h"
#include "platform/fakes/fakeclock.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMB = 1 << 20;
constexpr std::size_t kSizesMB[] = {10, 40, 160};
constexpr int kRounds = 5;
// More than the status line and headers of a reply take.
constexpr std::size_t kHeadRoom = 1024;

// Answers every request on its own thread: a HEAD with the headers alone,
// anything else with the headers and the body ("/<megabytes>" long).
class LoopbackSender {
public:
  LoopbackSender() : block_(kMB, '\0') {
    std::mt19937 random(38);
    for (char& c : block_) c = static_cast<char>(random() & 0xFF);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 16) != 0)
      std::abort();
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackSender() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  int Port() const { return port_; }

private:
  void Serve() {
    while (!stop_) {
      const int c = ::accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const std::size_t path = request.find(" /");
      const std::size_t megabytes =
          path == std::string::npos ? 0 : std::strtoul(request.c_str() + path + 2, nullptr, 10);
      const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(megabytes * kMB) + "\r\n\r\n";
      bool ok = ::send(c, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size());
      if (!request.starts_with("HEAD "))
        for (std::size_t i = 0; ok && i < megabytes; ++i)
          ok = ::send(c, block_.data(), block_.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(block_.size());
      ::close(c);
    }
  }

  std::string block_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the event loop (and the fake clock of the step timers) until `done`.
void Spin(FakeClock& clock, const std::function<bool()>& done) {
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    clock.Advance(100);
  }
}

std::string Request(std::size_t megabytes) {
  return "GET /" + std::to_string(megabytes) + " HTTP/1.0\r\nHost: bench.test\r\n\r\n";
}

// What Qt's socket does with the bytes it reads.
enum class Keep { Nothing, Buffer, File };

// Qt's socket reading the reply: dropping it, reading it into one buffer
// that grows as it fills (as the pool keeps a reply), or writing it piece by
// piece to a file (as the file downloader does).
double Peer(int port, std::size_t megabytes, Keep keep, const fs::path& file) {
  return Seconds([&] {
    QTcpSocket socket;
    std::uint64_t got = 0;
    std::string buffer;
    QFile out(QString::fromStdString(file.string()));
    if (keep == Keep::File && !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
      const std::string request = Request(megabytes);
      socket.write(request.data(), static_cast<qint64>(request.size()));
    });
    // As the pool keeps a reply of known length: room for all of it at
    // once, and what comes appended.
    if (keep == Keep::Buffer) buffer.reserve(megabytes * kMB + kHeadRoom);
    QObject::connect(&socket, &QIODevice::readyRead, [&] {
      const QByteArray bytes = socket.readAll();
      got += static_cast<std::uint64_t>(bytes.size());
      if (keep == Keep::Buffer) buffer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      if (keep == Keep::File && out.write(bytes) != bytes.size()) std::abort();
    });
    QObject::connect(&socket, &QAbstractSocket::disconnected, [&] { closed = true; });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
    while (!closed) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (got < megabytes * kMB) std::abort();
  });
}

double Socket(FakeClock& clock, int port, std::size_t megabytes) {
  return Seconds([&] {
    TClientSocket socket;
    std::uint64_t got = 0;
    bool closed = false;
    socket.OnConnect = [&] { socket.Send(Request(megabytes)); };
    socket.OnRead = [&] { got += socket.Receive(10240).size(); };
    socket.OnDisconnect = [&] {
      while (socket.ReceiveLength() > 0) got += socket.Receive(10240).size();
      closed = true;
    };
    socket.OnError = [](int) { std::abort(); };
    socket.SetAddress("127.0.0.1");
    socket.SetPort(port);
    socket.Open();
    Spin(clock, [&] { return closed; });
    if (got < megabytes * kMB) std::abort();
  });
}

// The pool keeps a download in memory and then writes it to its target in
// one piece; that one large write measures the file system more than the
// receiving, so the pool runs here without a target file.
double Pool(FakeClock& clock, std::size_t megabytes) {
  return Seconds([&] {
    THTTPConnections pool;
    bool done = false;
    pool.OnStatus = [&](std::string& notice, std::uint64_t) {
      if (notice.starts_with("HTTP://")) done = true;
      if (notice.starts_with("MSG NETMSG ERR")) std::abort();
    };
    pool.Download("http://bench.test/" + std::to_string(megabytes), "");
    Spin(clock, [&] { return done; });
  });
}

double Loader(FakeClock& clock, std::size_t megabytes) {
  return Seconds([&] {
    TLoadFile loader;
    bool done = false;
    loader.OnStatus = [&](std::string& notice) {
      if (notice == "FINISHED!") done = true;
      if (notice == "SOCKETERROR ") std::abort();
    };
    loader.SetPort(80);
    loader.SetServer("bench.test");
    loader.SetPath("/" + std::to_string(megabytes));
    loader.SetActive(true);
    Spin(clock, [&] { return done; });
  });
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string pattern = (fs::temp_directory_path() / "bench-download-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const fs::path folder = pattern;
  {
    paths::ScopedExeDir install(folder);
    paths::EnsureFolder("cache");
    FakeClock clock;
    ScopedService<Clock> useClock(clock);
    LoopbackSender sender;
    settings::Set("socket.connect_timeout_ms", "0");
    settings::Set("socket.idle_timeout_ms", "0");
    settings::Set("socket.hostmap", "bench.test:80=" + IntToStr(sender.Port()));
    settings::Set("http.max_reply_bytes", IntToStr(400 * static_cast<int>(kMB)));

    // Each of ours beside its peer: the two run in turn, the one first that
    // went second the round before, so that a machine busy with other work
    // slows both alike; the ratio is the median of the rounds' ratios.
    struct Side {
      const char* name;
      std::function<double(std::size_t)> run;
      std::vector<double> perMB;
    };
    struct Pair {
      Side ours, peer;
      std::vector<double> ratios;
    };
    const fs::path peerFile = folder / "cache" / "peer.bin";
    std::vector<Pair> pairs = {
        {{"client socket, 10240-byte pieces", [&](std::size_t mb) { return Socket(clock, sender.Port(), mb); }, {}},
         {"Qt socket, reading (peer)", [&](std::size_t mb) { return Peer(sender.Port(), mb, Keep::Nothing, {}); }, {}},
         {}},
        {{"file downloader into its cache", [&](std::size_t mb) { return Loader(clock, mb); }, {}},
         {"Qt socket, into a file (peer)",
          [&](std::size_t mb) { return Peer(sender.Port(), mb, Keep::File, peerFile); },
          {}},
         {}},
        {{"HTTP pool, kept in memory", [&](std::size_t mb) { return Pool(clock, mb); }, {}},
         {"Qt socket, into a buffer (peer)",
          [&](std::size_t mb) { return Peer(sender.Port(), mb, Keep::Buffer, {}); },
          {}},
         {}},
    };
    for (Pair& pair : pairs) {
      pair.ours.run(kSizesMB[0]);  // warm up
      pair.peer.run(kSizesMB[0]);
    }
    std::printf("%-34s", ("ms per MB, median of " + std::to_string(kRounds)).c_str());
    for (std::size_t mb : kSizesMB) std::printf("%9zu MB", mb);
    std::printf("  growth: 160/10  160/40\n");
    auto print = [](const Side& side) {
      std::printf("%-34s", side.name);
      for (double v : side.perMB) std::printf("%12.2f", v);
      std::printf("%15.2f %7.2f\n", side.perMB[2] / side.perMB[0], side.perMB[2] / side.perMB[1]);
    };
    for (Pair& pair : pairs) {
      for (std::size_t mb : kSizesMB) {
        std::vector<double> ours, peer, ratios;
        for (int round = 0; round < kRounds; ++round) {
          double a = 0, b = 0;
          if (round % 2 == 0) {
            a = pair.ours.run(mb);
            b = pair.peer.run(mb);
          } else {
            b = pair.peer.run(mb);
            a = pair.ours.run(mb);
          }
          ours.push_back(a);
          peer.push_back(b);
          ratios.push_back(a / b);
        }
        pair.ours.perMB.push_back(Median(ours) * 1000 / static_cast<double>(mb));
        pair.peer.perMB.push_back(Median(peer) * 1000 / static_cast<double>(mb));
        pair.ratios.push_back(Median(ratios));
      }
      print(pair.ours);
      print(pair.peer);
      std::printf("%-34s", "  ratio ours / peer, median");
      for (double r : pair.ratios) std::printf("%12.2f", r);
      std::printf("\n");
    }
    std::printf("growth: ms per MB at 160 MB over that at 10 and at 40 MB (1.00 = linear)\n");
    std::printf("what is kept in memory pays for fresh memory once it is too large for the allocator to reuse\n");
    std::printf(
        "peers: the client socket against reading, the file downloader against writing a file, the pool\n"
        "against reading into a buffer\n");
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
