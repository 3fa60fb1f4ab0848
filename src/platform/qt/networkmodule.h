#pragma once
// Inside the platform layer only: the interface of the network module,
// which reads addresses, looks host names up and tells whether the system
// is online through Qt Network (modules/network).
#include <QObject>

#include <sys/socket.h>

#include <functional>
#include <string_view>
#include <vector>

#include "base/installnames.h"

// A socket address as connect() takes it.
struct SocketAddress {
  sockaddr_storage Address{};
  socklen_t Length = 0;
};

class NetworkModule {
public:
  static constexpr std::string_view File = installnames::NetworkModule;
  static constexpr const char* Entry = "goreader_network_module";
  static constexpr int Version = 1;

  // The end of a lookup: whether the name was found, and the socket
  // addresses of the addresses found that have one.
  using LookedUp = std::function<void(bool found, std::vector<SocketAddress> addresses)>;

  virtual ~NetworkModule() = default;
  // Whether `text` (UTF-8) is an IPv4 or IPv6 address; its socket address
  // for `port` in `address`.
  virtual bool ReadAddress(std::string_view text, int port, std::vector<SocketAddress>& address) const = 0;
  // Looks the name (UTF-8) up; `done` comes from the event loop while
  // `context` lives and the lookup was not aborted. Gives the lookup's id.
  virtual int LookUp(std::string_view name, int port, QObject& context, LookedUp done) const = 0;
  virtual void Abort(int lookup) const = 0;
  // True when the system reports a connection and a TCP connection to the
  // web server of "http://<host>/" (UTF-8) opens within `timeoutMs`.
  virtual bool CheckOnline(std::string_view host, int timeoutMs) const = 0;
};
