#include "platform/clientsocket.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <vector>

#include "base/gbk.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "platform/eventguard.h"
#include "platform/timer.h"

namespace {

constexpr int kTimedOut = 10060;

int WinSockError(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return kTimedOut;
    case QAbstractSocket::NetworkError: return 10051;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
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

// Frees a Qt socket that no longer reports anything. Inside one of its own
// signals it must outlive the signal, so it is freed from the event loop.
void Dispose(QTcpSocket* socket, bool insideItsSignal) {
  if (!socket) return;
  socket->abort();
  if (insideItsSignal)
    QTimer::singleShot(0, QCoreApplication::instance(), [owned = std::shared_ptr<QTcpSocket>(socket)] {});
  else delete socket;
}

}  // namespace

class TClientSocket::Impl {
public:
  explicit Impl(TClientSocket& owner) : owner_(owner), alive_(std::make_shared<bool>(true)) {
    connectTimer_.SetEnabled(false);
    idleTimer_.SetEnabled(false);
  }
  ~Impl() {
    *alive_ = false;
    Drop();
  }

  void Open() {
    Drop();
    const bool byName = owner_.address_.empty();
    const std::string target = byName ? owner_.host_ : owner_.address_;
    socket_ = new QTcpSocket();
    Wire();
    active_ = true;
    Arm(connectTimer_, owner_.connectTimeoutMs_);
    const int serial = serial_;
    auto alive = alive_;
    if (byName) {
      Raise(owner_.OnLookup);
      if (!*alive || serial != serial_) return;
    }
    if (int loopback = MappedPort(target, owner_.port_))
      socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(loopback));
    else socket_->connectToHost(QString::fromUtf8(gbk::toUtf8(target)), static_cast<quint16>(owner_.port_));
  }

  // Ends the connection without events.
  void Drop() {
    connectTimer_.SetEnabled(false);
    idleTimer_.SetEnabled(false);
    active_ = false;
    connected_ = false;
    pending_.clear();
    for (const auto& c : connections_) QObject::disconnect(c);
    connections_.clear();
    Dispose(std::exchange(socket_, nullptr), depth_ > 0);
    ++serial_;
  }

  bool Active() const { return active_; }
  bool Connected() const { return connected_; }
  std::size_t ReceiveLength() const { return pending_.size(); }

  std::string Receive(std::size_t max) {
    std::string taken = pending_.substr(0, max);
    pending_.erase(0, taken.size());
    return taken;
  }

  bool Send(std::string_view bytes) {
    if (!connected_ || !socket_) return false;
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    return true;
  }

private:
  // Connects a signal of the current Qt socket to a handler that runs as
  // "inside the socket's signal" (see Dispose).
  template <typename Signal, typename Handler>
  void On(Signal signal, Handler handler) {
    connections_.push_back(QObject::connect(socket_, signal, [this, handler](auto... args) {
      auto alive = alive_;
      ++depth_;
      handler(args...);
      if (*alive) --depth_;
    }));
  }

  void Wire() {
    On(&QAbstractSocket::stateChanged, [this](QAbstractSocket::SocketState state) {
      if (state == QAbstractSocket::ConnectingState) Raise(owner_.OnConnecting);
    });
    On(&QAbstractSocket::connected, [this] {
      connected_ = true;
      connectTimer_.SetEnabled(false);
      Arm(idleTimer_, owner_.idleTimeoutMs_);
      Raise(owner_.OnConnect);
    });
    On(&QIODevice::readyRead, [this] {
      Pull();
      RaiseRead();
    });
    On(&QIODevice::bytesWritten, [this](qint64) { Rearm(idleTimer_); });
    On(&QAbstractSocket::disconnected, [this] {
      Pull();
      std::string rest = std::move(pending_);
      Drop();
      pending_ = std::move(rest);
      Raise(owner_.OnDisconnect);
    });
    On(&QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
      // A peer's orderly close (or reset) is reported as "disconnected" next.
      if (error == QAbstractSocket::RemoteHostClosedError && connected_) return;
      Fail(WinSockError(error));
    });
  }

  void Fail(int code) {
    Drop();
    if (auto event = owner_.OnError) RunDroppingErrors([&] { event(code); });
  }

  void Pull() {
    if (!socket_) return;
    QByteArray bytes = socket_->readAll();
    if (bytes.isEmpty()) return;
    pending_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    Rearm(idleTimer_);
  }

  // Raises OnRead; data that the owner left unread raises it again from the
  // event loop, as long as each round takes some.
  void RaiseRead() {
    if (pending_.empty()) return;
    const std::size_t before = pending_.size();
    const int serial = serial_;
    auto alive = alive_;
    Raise(owner_.OnRead);
    if (!*alive || serial != serial_ || pending_.empty() || pending_.size() == before) return;
    std::weak_ptr<bool> weak = alive_;
    QTimer::singleShot(0, socket_, [this, weak, serial] {
      if (auto a = weak.lock(); a && *a && serial == serial_) RaiseRead();
    });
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
  std::shared_ptr<bool> alive_;
  QTcpSocket* socket_ = nullptr;
  std::vector<QMetaObject::Connection> connections_;
  std::string pending_;
  bool active_ = false;
  bool connected_ = false;
  int depth_ = 0;
  int serial_ = 0;
  TTimer connectTimer_;
  TTimer idleTimer_;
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
