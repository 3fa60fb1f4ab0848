#pragma once
// The Internet connection test: whether the system is online and a web
// server answers a connection. Programs use the Qt service; tests install
// a fake so that no test touches the network.
#include <string_view>

#include "base/service.h"

class ConnectivityService {
public:
  virtual ~ConnectivityService() = default;
  // True when the system reports a connection and a TCP connection to the
  // web server of "http://<host>/" opens within `timeoutMs`.
  virtual bool CheckOnline(std::string_view host, int timeoutMs) = 0;

  // The Qt service.
  static ConnectivityService& Fallback();
};
