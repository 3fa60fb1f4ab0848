#pragma once
// A TCP server on 127.0.0.1 for tests of network clients. It records the
// exact bytes that each connection receives and answers as the test says,
// through its event and its Send and Close calls. Everything runs on the Qt
// event loop of the test; SpinUntil drives it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class LoopbackServer {
public:
  LoopbackServer();  // listens on an unused port
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const;
  // Connections that the code under test opens to `host` ("name:port")
  // come to this server instead: the socket host map names only it, so no
  // name lookup leaves the machine.
  void ServeAs(std::string_view host) const;
  // Stops listening, so that new connections are refused.
  void StopListening();

  // A client connected; connections are numbered from 0 in arrival order.
  std::function<void(int connection)> OnAccept;
  // Bytes arrived; `received` is everything that connection sent so far.
  std::function<void(int connection, const std::string& received)> OnData;

  void Send(int connection, std::string_view bytes);
  // Closes after the bytes sent so far have gone out.
  void Close(int connection);
  // Resets the connection at once: the client sees a reset, not a close.
  void Reset(int connection);

  int Connections() const;
  const std::string& Received(int connection) const;
  // The connection is closed: the client closed its end, or Close or Reset
  // has closed the server's end (the client may not have seen that yet).
  bool ClientClosed(int connection) const;

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs the Qt event loop until `done` answers true or `maxMs` of wall time
// have passed (a bound against hangs, not a time limit); gives `done()`.
bool SpinUntil(const std::function<bool()>& done, int maxMs = 5000);
// Runs the event loop for a short while so that pending events arrive.
void SpinFor(int ms);
