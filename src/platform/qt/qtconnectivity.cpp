#include <QNetworkInformation>
#include <QTcpSocket>
#include <QUrl>

#include "base/gbk.h"
#include "platform/connectivity.h"

namespace {

// The system's own view, where a reachability backend exists; without one
// the connection attempt alone decides.
bool systemReportsOffline() {
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return false;
  QNetworkInformation* info = QNetworkInformation::instance();
  return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

class QtConnectivity : public ConnectivityService {
public:
  bool CheckOnline(std::string_view host, int timeoutMs) override {
    QUrl url(QString::fromStdString("http://" + gbk::toUtf8(host) + "/"), QUrl::StrictMode);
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

ConnectivityService& ConnectivityService::Fallback() {
  static QtConnectivity qtService;
  return qtService;
}
