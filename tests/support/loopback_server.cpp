/*
 * Accepts connections on a local port through Qt, keeps each accepted socket with the bytes it has
 * sent, and lets a test answer through Send, Close and Reset. Impl owns the listening QTcpServer
 * and a vector of peers. Its Accept runs on newConnection, and each socket's readyRead and
 * disconnected signals update its peer by index. OnAccept and OnData are the owner's callbacks and
 * are called from inside these signal handlers. Nothing happens unless the test's Qt event loop
 * runs, which SpinUntil and SpinFor do.
 */
#include "support/loopback_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <sys/socket.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/settings.h"

class LoopbackServer::Impl {
public:
  struct Peer {
    std::unique_ptr<QTcpSocket> socket;
    std::string received;
    bool clientClosed = false;
  };

  // Port 0 lets the system pick an unused port, which Port reads back. Throwing here leaves no
  // half-made server behind.
  explicit Impl(LoopbackServer& owner) : owner_(owner) {
    if (!server_.listen(QHostAddress(QHostAddress::LocalHost), 0))
      throw std::runtime_error("loopback server cannot listen");
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
  }

  // Sockets are disconnected before the peers are destroyed, so that a signal raised while a
  // socket closes cannot reach a lambda that uses this Impl.
  ~Impl() {
    for (auto& peer : peers_)
      if (peer.socket) QObject::disconnect(peer.socket.get(), nullptr, nullptr, nullptr);
  }

  void Accept() {
    // One newConnection signal can stand for several pending connections, so the loop takes all of
    // them.
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      const int index = static_cast<int>(peers_.size());
      // The server makes each pending socket its child. Taking it out of the server's ownership
      // leaves the unique_ptr as the only owner.
      s->setParent(nullptr);
      peers_.push_back(Peer{std::unique_ptr<QTcpSocket>(s), {}, false});
      // The lambdas hold the index, not a Peer reference. peers_ only grows, so an index stays
      // valid while push_back moves the Peer objects.
      QObject::connect(s, &QIODevice::readyRead, [this, index] { Read(index); });
      QObject::connect(s, &QAbstractSocket::disconnected, [this, index] { peers_[index].clientClosed = true; });
      if (owner_.OnAccept) owner_.OnAccept(index);
      // This reads any bytes that arrived before readyRead was connected.
      Read(index);
    }
  }

  void Read(int index) {
    Peer& peer = peers_[static_cast<std::size_t>(index)];
    QByteArray bytes = peer.socket->readAll();
    if (bytes.isEmpty()) return;
    peer.received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // OnData gets the whole text so far, not only the new bytes: "GET " and then "GET /a
    // HTTP/1.1\r\n".
    if (owner_.OnData) owner_.OnData(index, peer.received);
  }

  Peer& At(int index) { return peers_.at(static_cast<std::size_t>(index)); }
  const Peer& At(int index) const { return peers_.at(static_cast<std::size_t>(index)); }

  LoopbackServer& owner_;
  QTcpServer server_;
  std::vector<Peer> peers_;
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>(*this)) {}
LoopbackServer::~LoopbackServer() = default;

int LoopbackServer::Port() const { return impl_->server_.serverPort(); }

void LoopbackServer::ServeAs(std::string_view host) const {
  // For host "books.test:80" and port 41234 the setting becomes "books.test:80=41234".
  settings::Set("socket.hostmap", std::string(host) + "=" + std::to_string(Port()));
}
void LoopbackServer::StopListening() { impl_->server_.close(); }

void LoopbackServer::Send(int connection, std::string_view bytes) {
  impl_->At(connection).socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void LoopbackServer::Close(int connection) { impl_->At(connection).socket->disconnectFromHost(); }

void LoopbackServer::Reset(int connection) {
  QTcpSocket& socket = *impl_->At(connection).socket;
  // Buffered bytes are pushed out before the descriptor is closed, because abort drops anything
  // still queued.
  socket.flush();
  // Closing with a zero linger time sends a reset in place of a close.
  const linger now{1, 0};
  setsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
  // abort closes the descriptor at once, and the linger setting above turns that close into a
  // reset.
  socket.abort();
}

int LoopbackServer::Connections() const { return static_cast<int>(impl_->peers_.size()); }
const std::string& LoopbackServer::Received(int connection) const { return impl_->At(connection).received; }
bool LoopbackServer::ClientClosed(int connection) const { return impl_->At(connection).clientClosed; }

bool SpinUntil(const std::function<bool()>& done, int maxMs) {
  // The deadline only bounds a hang. done is checked before it, so a condition already met returns
  // true even with maxMs 0.
  QDeadlineTimer deadline(maxMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A short sleep while the condition is unmet keeps the loop from spinning at full speed
    // between events.
    if (!done()) QThread::usleep(200);
  }
  return true;
}

void SpinFor(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
}
