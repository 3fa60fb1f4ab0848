/*
 * Starts a server program with QProcess and waits until it accepts TCP connections on its loopback
 * port. When that fails, it records why in Impl::failure rather than throwing, so a test checks
 * Running or Failure. The destructor stops a program that is still running.
 */
#include "support/server_process.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Generous: a loaded machine can take long to start an interpreter.
constexpr int kStartMs = 60000;

bool Accepts(int port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
  // The 200 ms connect timeout keeps each probe short, so the wait loop soon notices a program
  // that has ended.
  return socket.waitForConnected(200);
}

}  // namespace

class ServerProcess::Impl {
public:
  QProcess process;
  std::string failure;
};

ServerProcess::ServerProcess(const std::string& program, std::vector<std::string> arguments, int port)
    : impl_(std::make_unique<Impl>()), port_(port != 0 ? port : FreePort()) {
  QStringList list;
  for (std::string& a : arguments) {
    for (std::size_t at = a.find("{port}"); at != std::string::npos; at = a.find("{port}"))
      a.replace(at, 6, std::to_string(port_));
    list << QString::fromStdString(a);
  }
  QProcess& p = impl_->process;
  // Standard output and error share one channel, so a single readAll gives the program's full
  // output for the failure text.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QString::fromStdString(program), list);
  if (!p.waitForStarted(kStartMs)) {
    impl_->failure = program + " did not start: " + p.errorString().toStdString();
    return;
  }
  QDeadlineTimer deadline(kStartMs);
  // Polls every 20 ms until the port accepts, the program ends, or the 60 s deadline passes.
  while (!Accepts(port_)) {
    if (p.state() != QProcess::Running || deadline.hasExpired()) {
      impl_->failure = program + " does not listen on port " + std::to_string(port_) + ": " + p.readAll().toStdString();
      return;
    }
    QThread::msleep(20);
  }
}

ServerProcess::~ServerProcess() {
  QProcess& p = impl_->process;
  if (p.state() == QProcess::NotRunning) return;
  // terminate asks the program to end. kill follows only if it has not finished within 3 seconds.
  p.terminate();
  if (!p.waitForFinished(3000)) {
    p.kill();
    p.waitForFinished(3000);
  }
}

bool ServerProcess::Running() const { return impl_->failure.empty() && impl_->process.state() == QProcess::Running; }

std::string ServerProcess::Failure() const {
  if (!impl_->failure.empty()) return impl_->failure;
  return Running() ? std::string() : "the server ended: " + impl_->process.readAll().toStdString();
}

std::string ServerProcess::Find(const std::string& program) {
  return QStandardPaths::findExecutable(QString::fromStdString(program)).toStdString();
}

int ServerProcess::FreePort() {
  QTcpServer probe;
  // Port 0 lets the system choose. The probe closes when it goes out of scope, so the port is free
  // again once returned. The result is 0 if listening fails.
  if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0)) return 0;
  return probe.serverPort();
}
