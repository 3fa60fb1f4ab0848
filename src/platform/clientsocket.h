#pragma once
// A non-blocking TCP client with the class library's events, on the
// user-interface thread. Error numbers use the Windows socket numbering that
// page scripts see (10061 refused, 10060 timed out, 11001 host not found ...).
//
// Settings:
//   socket.connect_timeout_ms  longest wait for a connection (0: none)
//   socket.idle_timeout_ms     longest silence of an open connection (0: none)
//   socket.hostmap             "host:port=loopbackport, ..." sends a (host,
//                              port) pair to that port on 127.0.0.1 (tests)
// A timeout ends the connection as error 10060.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The error numbers a connection ends with that a person meets.
namespace socketerror {
// The program's network module is missing: no address can be read.
constexpr int kNetworkDown = 10050;
constexpr int kReset = 10054;
constexpr int kTimedOut = 10060;
constexpr int kRefused = 10061;
constexpr int kHostNotFound = 11001;
}  // namespace socketerror

class TClientSocket {
public:
  TClientSocket();
  ~TClientSocket();
  TClientSocket(const TClientSocket&) = delete;
  TClientSocket& operator=(const TClientSocket&) = delete;

  // The name lookup starts (only when a host name is the target).
  std::function<void()> OnLookup;
  // The connection attempt starts.
  std::function<void()> OnConnecting;
  std::function<void()> OnConnect;
  // Data has arrived. Data left unread raises the event again.
  std::function<void()> OnRead;
  // The peer closed the connection in order; what it sent last can still
  // be read.
  std::function<void()> OnDisconnect;
  // The lookup, connection, transfer or a timeout failed, or the peer reset
  // the connection (10054, after OnRead for what came before it); the
  // socket is closed and raises nothing more for this connection.
  std::function<void(int errorCode)> OnError;

  // Where to connect: the address when one is set, else the host name.
  void SetHost(std::string_view host);
  void SetAddress(std::string_view address);
  void SetPort(int port);
  const std::string& Host() const { return host_; }
  const std::string& Address() const { return address_; }
  int Port() const { return port_; }

  // Milliseconds; 0 turns the timeout off. Both start from the settings.
  void SetConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
  void SetIdleTimeout(int ms) { idleTimeoutMs_ = ms; }

  // Starts a new connection (closing a previous one without events).
  void Open();
  // Closes at once, without events.
  void Close();
  // Opening or open.
  bool Active() const;
  bool Connected() const;

  // Bytes that have arrived and not been taken yet. Reading pauses while
  // a few MB wait, until the owner takes them.
  std::size_t ReceiveLength() const;
  // Takes up to `max` of them.
  std::string Receive(std::size_t max);
  // Queues bytes for sending; false when not connected.
  bool Send(std::string_view bytes);

private:
  class Impl;
  std::string host_;
  std::string address_;
  int port_ = 0;
  int connectTimeoutMs_;
  int idleTimeoutMs_;
  std::unique_ptr<Impl> impl_;
};
