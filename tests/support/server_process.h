#pragma once
// A server program (a web server, a test's server script) that a test starts
// on a free loopback port and that stops with the object, so that no test
// depends on a server started by hand.
#include <memory>
#include <string>
#include <vector>

class ServerProcess {
public:
  // Starts `program` with `arguments`, each "{port}" in them replaced by
  // `port` (0: a free port), and waits until that port takes connections.
  ServerProcess(const std::string& program, std::vector<std::string> arguments, int port = 0);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const;
  int Port() const { return port_; }
  // Why it is not running: the program's own output, or what failed.
  std::string Failure() const;

  // The program's full path on PATH, or empty when it is not installed.
  static std::string Find(const std::string& program);
  // A loopback port that nothing listens on now.
  static int FreePort();

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};
