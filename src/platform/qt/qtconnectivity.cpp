// The connection test through the network module, loaded at the first
// test; without the module the system counts as offline.
#include "base/gbk.h"
#include "platform/connectivity.h"
#include "platform/pluginmodule.h"
#include "platform/qt/networkmodule.h"

namespace {

class QtConnectivity : public ConnectivityService {
public:
  bool CheckOnline(std::string_view host, int timeoutMs) override {
    const NetworkModule* network = PluginInterface<NetworkModule>();
    return network && network->CheckOnline(gbk::toUtf8(host), timeoutMs);
  }
};

}  // namespace

ConnectivityService& ConnectivityService::Fallback() {
  static QtConnectivity qtService;
  return qtService;
}
