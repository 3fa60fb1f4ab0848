// The client socket on POSIX sockets, with Qt's socket notifiers for the
// events and the network module (Qt's resolver) for addresses and host
// names, loaded at the first connection that needs it. Reading the socket
// here (not through QTcpSocket, which reads a reset as an orderly close)
// tells a peer that closed from a peer that reset the connection.
#include "platform/clientsocket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <vector>

#include "base/gbk.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "base/weakref.h"
#include "platform/eventguard.h"
#include "platform/pluginmodule.h"
#include "platform/qt/networkmodule.h"
#include "platform/timer.h"

namespace {

using socketerror::kHostNotFound;
using socketerror::kNetworkDown;
using socketerror::kReset;
using socketerror::kTimedOut;
// One notification reads at most this much, so that a fast peer cannot hold
// the event loop; the rest raises the notification again.
constexpr std::size_t kReadPerEvent = 1 << 20;
// The least room a read asks the socket to fill.
constexpr std::size_t kReadPiece = 64 * 1024;
// Reading pauses while this much waits unread, so that an owner that takes
// its data in small pieces does not make the buffer hold the whole stream.
constexpr std::size_t kUnreadLimit = 4 << 20;

int WinSockError(int error) {
  switch (error) {
    case ECONNREFUSED: return socketerror::kRefused;
    case ETIMEDOUT: return kTimedOut;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN: return 10051;
    case ECONNRESET:
    case EPIPE: return kReset;
    case EACCES:
    case EPERM: return 10013;
    case ENOBUFS:
    case ENOMEM:
    case EMFILE:
    case ENFILE: return 10055;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case EAFNOSUPPORT: return 10047;
    default: return 10053;  // connection aborted
  }
}

// The loopback port that the host map gives the pair (name, port), or 0.
int MappedPort(std::string_view name, int port) {
  std::string map = settings::Get("socket.hostmap", "");
  std::string_view rest = map;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    std::string_view entry = TrimView(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    std::size_t eq = entry.rfind('=');
    std::size_t colon = entry.rfind(':', eq);
    if (eq == std::string_view::npos || colon == std::string_view::npos) continue;
    int mappedFrom = 0, mappedTo = 0;
    if (!TryStrToInt(entry.substr(colon + 1, eq - colon - 1), mappedFrom)) continue;
    if (!TryStrToInt(entry.substr(eq + 1), mappedTo)) continue;
    if (mappedFrom == port && gbk::equalsNoCase(TrimView(entry.substr(0, colon)), name)) return mappedTo;
  }
  return 0;
}

// 127.0.0.1 at `port`.
SocketAddress Loopback(int port) {
  SocketAddress loopback;
  auto* in = reinterpret_cast<sockaddr_in*>(&loopback.Address);
  in->sin_family = AF_INET;
  in->sin_port = htons(static_cast<std::uint16_t>(port));
  in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  loopback.Length = sizeof(sockaddr_in);
  return loopback;
}

}  // namespace

class TClientSocket::Impl : public TWeakTarget {
public:
  explicit Impl(TClientSocket& owner)
      : owner_(owner), readNotifier_(QSocketNotifier::Read), writeNotifier_(QSocketNotifier::Write) {
    connectTimer_.SetEnabled(false);
    idleTimer_.SetEnabled(false);
    readNotifier_.setEnabled(false);
    writeNotifier_.setEnabled(false);
    QObject::connect(&readNotifier_, &QSocketNotifier::activated, &context_, [this] { Readable(); });
    QObject::connect(&writeNotifier_, &QSocketNotifier::activated, &context_, [this] { Writable(); });
  }
  ~Impl() { Drop(); }

  void Open() {
    Drop();
    const bool byName = owner_.address_.empty();
    const std::string target = byName ? owner_.host_ : owner_.address_;
    active_ = true;
    Arm(connectTimer_, owner_.connectTimeoutMs_);
    const int serial = serial_;
    const TWeakRef<Impl> alive(this);
    if (byName) {
      Raise(owner_.OnLookup);
      if (!alive || serial != serial_) return;
    }
    if (int loopback = MappedPort(target, owner_.port_)) return Connect({Loopback(loopback)});
    // Telling that the module is missing lets the event loop run.
    const NetworkModule* network = PluginInterface<NetworkModule>();
    if (!alive || serial != serial_) return;
    if (!network) return FailLater(kNetworkDown);
    const std::string name = gbk::toUtf8(target);
    std::vector<SocketAddress> address;
    if (network->ReadAddress(name, owner_.port_, address)) return Connect(std::move(address));
    lookupId_ =
        network->LookUp(name, owner_.port_, context_, [this, serial](bool found, std::vector<SocketAddress> addresses) {
          if (serial != serial_) return;
          lookupId_ = -1;
          if (!found) return Fail(kHostNotFound);
          Connect(std::move(addresses));
        });
  }

  // Ends the connection without events.
  void Drop() {
    connectTimer_.SetEnabled(false);
    idleTimer_.SetEnabled(false);
    if (lookupId_ >= 0) PluginInterface<NetworkModule>()->Abort(lookupId_);
    lookupId_ = -1;
    readNotifier_.setEnabled(false);
    writeNotifier_.setEnabled(false);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    active_ = false;
    connected_ = false;
    connecting_ = false;
    inPos_ = 0;
    inEnd_ = 0;
    out_.clear();
    outPos_ = 0;
    addresses_.clear();
    ++serial_;
  }

  bool Active() const { return active_; }
  bool Connected() const { return connected_; }
  std::size_t ReceiveLength() const { return inEnd_ - inPos_; }

  std::string Receive(std::size_t max) {
    const std::size_t n = std::min(max, ReceiveLength());
    std::string taken(in_.data() + inPos_, n);
    inPos_ += n;
    if (inPos_ == inEnd_) inPos_ = inEnd_ = 0;
    if (connected_ && !readNotifier_.isEnabled() && ReceiveLength() < kUnreadLimit) readNotifier_.setEnabled(true);
    return taken;
  }

  // Sending happens from the event loop, so that a failure is reported
  // there and never from inside the caller.
  bool Send(std::string_view bytes) {
    if (!connected_) return false;
    out_.append(bytes);
    writeNotifier_.setEnabled(true);
    return true;
  }

private:
  void Connect(std::vector<SocketAddress> addresses) {
    addresses_ = std::move(addresses);
    next_ = 0;
    lastError_ = 0;
    const int serial = serial_;
    const TWeakRef<Impl> alive(this);
    Raise(owner_.OnConnecting);
    if (!alive || serial != serial_) return;
    TryNext();
  }

  // Starts connecting to the next address; a failure that comes at once is
  // reported from the event loop.
  void TryNext() {
    while (next_ < addresses_.size()) {
      const SocketAddress& address = addresses_[next_++];
      fd_ = ::socket(address.Address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd_ < 0) {
        lastError_ = errno;
        continue;
      }
      if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address.Address), address.Length) == 0 ||
          errno == EINPROGRESS) {
        // Writable once connected (or once the attempt has failed).
        connecting_ = true;
        writeNotifier_.setSocket(fd_);
        readNotifier_.setSocket(fd_);
        writeNotifier_.setEnabled(true);
        return;
      }
      lastError_ = errno;
      ::close(fd_);
      fd_ = -1;
    }
    FailLater(lastError_ != 0 ? WinSockError(lastError_) : kHostNotFound);
  }

  // A failure found at once, reported from the event loop.
  void FailLater(int code) {
    const int serial = serial_;
    QTimer::singleShot(0, &context_, [this, serial, code] {
      if (serial == serial_) Fail(code);
    });
  }

  void Writable() {
    if (connecting_) return ConnectDone();
    Flush();
  }

  void ConnectDone() {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    writeNotifier_.setEnabled(false);
    if (error != 0) {
      lastError_ = error;
      ::close(fd_);
      fd_ = -1;
      connecting_ = false;
      return TryNext();
    }
    connecting_ = false;
    connected_ = true;
    connectTimer_.SetEnabled(false);
    Arm(idleTimer_, owner_.idleTimeoutMs_);
    readNotifier_.setEnabled(true);
    Raise(owner_.OnConnect);
  }

  void Flush() {
    while (outPos_ < out_.size()) {
      const ssize_t n = ::send(fd_, out_.data() + outPos_, out_.size() - outPos_, MSG_NOSIGNAL);
      if (n > 0) {
        outPos_ += static_cast<std::size_t>(n);
        Rearm(idleTimer_);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      return Fail(WinSockError(errno));
    }
    out_.clear();
    outPos_ = 0;
    writeNotifier_.setEnabled(false);
  }

  // Room for at least kReadPiece more bytes after the unread ones. What
  // has been taken is dropped from the front only once it is at least half
  // of the buffer, and the buffer doubles when it grows, so reading stays
  // linear in the bytes.
  void MakeRoom() {
    if (inPos_ > 0 && inPos_ >= inEnd_ / 2) {
      std::memmove(in_.data(), in_.data() + inPos_, inEnd_ - inPos_);
      inEnd_ -= inPos_;
      inPos_ = 0;
    }
    if (in_.size() - inEnd_ < kReadPiece) in_.resize(std::max(2 * in_.size(), inEnd_ + kReadPiece));
  }

  void Readable() {
    std::size_t got = 0;
    bool closed = false;
    int error = 0;
    while (got < kReadPerEvent && ReceiveLength() < kUnreadLimit) {
      // The socket's bytes go straight behind the unread ones.
      MakeRoom();
      const ssize_t n = ::recv(fd_, in_.data() + inEnd_, std::min(in_.size() - inEnd_, kReadPerEvent - got), 0);
      if (n > 0) {
        inEnd_ += static_cast<std::size_t>(n);
        got += static_cast<std::size_t>(n);
        continue;
      }
      if (n == 0) closed = true;
      else if (errno == EINTR) continue;
      else if (errno != EAGAIN && errno != EWOULDBLOCK) error = errno;
      break;
    }
    if (got > 0) Rearm(idleTimer_);
    if (!closed && ReceiveLength() >= kUnreadLimit) readNotifier_.setEnabled(false);
    const int serial = serial_;
    const TWeakRef<Impl> alive(this);
    // What came before a close or a reset is offered once; the rest is
    // for OnDisconnect to take.
    if (got > 0) RaiseRead(!closed && error == 0);
    if (!alive || serial != serial_) return;
    if (closed) PeerClosed();
    else if (error != 0) Fail(WinSockError(error));
  }

  // The peer closed in order: what it sent last stays to be read.
  void PeerClosed() {
    std::string rest(in_.data() + inPos_, ReceiveLength());
    Drop();
    in_ = std::move(rest);
    inEnd_ = in_.size();
    Raise(owner_.OnDisconnect);
  }

  void Fail(int code) {
    Drop();
    if (auto event = owner_.OnError) RunDroppingErrors([&] { event(code); });
  }

  // Raises OnRead; with `again`, data that the owner left unread raises it
  // again at once, as long as each round takes some. A notification reads
  // at most kReadPerEvent beyond what was left unread, so the rounds are
  // bounded too.
  void RaiseRead(bool again) {
    const int serial = serial_;
    const TWeakRef<Impl> alive(this);
    for (std::size_t before = ReceiveLength(); before > 0; before = ReceiveLength()) {
      Raise(owner_.OnRead);
      if (!again || !alive || serial != serial_ || ReceiveLength() == before) return;
    }
  }

  // The owner may replace or free the event while it runs, so it runs from
  // a copy.
  static void Raise(const std::function<void()>& event) {
    if (auto copy = event) RunDroppingErrors(copy);
  }

  void Arm(TTimer& timer, int ms) {
    timer.SetEnabled(false);
    if (ms <= 0) return;
    timer.SetInterval(ms);
    timer.SetOnTimer([this] { Fail(kTimedOut); });
    timer.SetEnabled(true);
  }

  static void Rearm(TTimer& timer) {
    if (!timer.Enabled()) return;
    timer.SetEnabled(false);
    timer.SetEnabled(true);
  }

  TClientSocket& owner_;
  QSocketNotifier readNotifier_;
  QSocketNotifier writeNotifier_;
  int fd_ = -1;
  int lookupId_ = -1;
  std::vector<SocketAddress> addresses_;
  std::size_t next_ = 0;
  int lastError_ = 0;
  // Received bytes from inPos_ up to inEnd_ are unread; the rest of the
  // buffer is room for the next read.
  std::string in_;
  std::size_t inPos_ = 0;
  std::size_t inEnd_ = 0;
  // Bytes from outPos_ on are still to be sent.
  std::string out_;
  std::size_t outPos_ = 0;
  bool active_ = false;
  bool connecting_ = false;
  bool connected_ = false;
  int serial_ = 0;
  TTimer connectTimer_;
  TTimer idleTimer_;
  // Receives the notifiers' and the resolver's calls; freed first, so that
  // none arrives while the rest is being freed.
  QObject context_;
};

TClientSocket::TClientSocket()
    : connectTimeoutMs_(settings::GetInt("socket.connect_timeout_ms", 30000)),
      idleTimeoutMs_(settings::GetInt("socket.idle_timeout_ms", 60000)),
      impl_(std::make_unique<Impl>(*this)) {}

TClientSocket::~TClientSocket() = default;

void TClientSocket::SetHost(std::string_view host) { host_ = host; }
void TClientSocket::SetAddress(std::string_view address) { address_ = address; }
void TClientSocket::SetPort(int port) { port_ = port; }

void TClientSocket::Open() { impl_->Open(); }
void TClientSocket::Close() { impl_->Drop(); }
bool TClientSocket::Active() const { return impl_->Active(); }
bool TClientSocket::Connected() const { return impl_->Connected(); }
std::size_t TClientSocket::ReceiveLength() const { return impl_->ReceiveLength(); }
std::string TClientSocket::Receive(std::size_t max) { return impl_->Receive(max); }
bool TClientSocket::Send(std::string_view bytes) { return impl_->Send(bytes); }
