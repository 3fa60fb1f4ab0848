// The network module: addresses and name lookups through QHostAddress and
// QHostInfo, and the connection test through QNetworkInformation and
// QTcpSocket.
#include "platform/qt/networkmodule.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInformation>
#include <QTcpSocket>
#include <QUrl>

#include <netinet/in.h>

#include <cstring>

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The socket address of (address, port), added to `out`; nothing for an
// address family that has none.
void addSocketAddress(const QHostAddress& address, int port, std::vector<SocketAddress>& out) {
  SocketAddress socket;
  if (address.protocol() == QAbstractSocket::IPv4Protocol) {
    auto* in = reinterpret_cast<sockaddr_in*>(&socket.Address);
    in->sin_family = AF_INET;
    in->sin_port = htons(static_cast<std::uint16_t>(port));
    in->sin_addr.s_addr = htonl(address.toIPv4Address());
    socket.Length = sizeof(sockaddr_in);
  } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&socket.Address);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<std::uint16_t>(port));
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
    in6->sin6_scope_id = address.scopeId().toUInt();
    socket.Length = sizeof(sockaddr_in6);
  } else {
    return;
  }
  out.push_back(socket);
}

// The system's own view, where a reachability backend exists; without one
// the connection attempt alone decides.
bool systemReportsOffline() {
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return false;
  QNetworkInformation* info = QNetworkInformation::instance();
  return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

class QtNetwork : public NetworkModule {
public:
  bool ReadAddress(std::string_view text, int port, std::vector<SocketAddress>& address) const override {
    QHostAddress read;
    if (!read.setAddress(fromUtf8(text))) return false;
    addSocketAddress(read, port, address);
    return true;
  }

  int LookUp(std::string_view name, int port, QObject& context, LookedUp done) const override {
    return QHostInfo::lookupHost(fromUtf8(name), &context, [port, done = std::move(done)](const QHostInfo& info) {
      const QList<QHostAddress> found = info.addresses();
      std::vector<SocketAddress> addresses;
      for (const QHostAddress& address : found) addSocketAddress(address, port, addresses);
      done(info.error() == QHostInfo::NoError && !found.isEmpty(), std::move(addresses));
    });
  }

  void Abort(int lookup) const override { QHostInfo::abortHostLookup(lookup); }

  bool CheckOnline(std::string_view host, int timeoutMs) const override {
    QUrl url(QStringLiteral("http://") + fromUtf8(host) + QStringLiteral("/"), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (systemReportsOffline()) return false;
    QTcpSocket socket;
    socket.connectToHost(url.host(), static_cast<quint16>(url.port(80)));
    bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* goreader_network_module(int version) {
  static const QtNetwork module;
  return version == NetworkModule::Version ? &module : nullptr;
}
