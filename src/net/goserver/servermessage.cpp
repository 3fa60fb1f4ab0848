/*
 * Drives one socket for the server client. Each read goes through the framer into a queue of
 * classified lines, and the socket's connect, disconnect and error events join the same queue with
 * their own codes. HandleWaiting empties that queue one entry at a time into OnLine and runs the
 * actions that AfterLine queued after each line. It stops at once when a handler destroyed the
 * object. Connect starts the rights and each sent line joins them, and every line is handled under
 * the rights held then.
 */
#include "net/goserver/servermessage.h"

#include "base/settings.h"
#include "base/sysutils.h"
#include "net/goserver/serverlinecodes.h"
#include "platform/eventguard.h"

TServerMessage::TServerMessage() : socket_(std::make_unique<TClientSocket>()) {
  socket_->SetIdleTimeout(settings::GetInt("goserver.idle_timeout_ms", 0));
  socket_->OnConnect = [this] { Raise(lineclass::Connected, "Connected"); };
  socket_->OnRead = [this] { Read(); };
  socket_->OnDisconnect = [this] {
    // Handling the last lines can destroy this object, so the weak reference is taken first and
    // the disconnect event is raised only if the object still lives.
    const TWeakRef<TServerMessage> alive(this);
    Read();  // what the server sent last
    if (alive) Raise(lineclass::Disconnected, "Disconnect");
  };
  socket_->OnError = [this](int code) { Raise(lineclass::SocketError, IntToStr(code)); };
}

TServerMessage::~TServerMessage() = default;

void TServerMessage::Connect() {
  // Without a port and a host or address nothing happens. While the socket is active a second
  // Connect is ignored.
  if ((Host.empty() && Address.empty()) || Port == 0) return;
  if (socket_->Active()) return;
  socket_->SetHost(Host);
  socket_->SetAddress(Address);
  socket_->SetPort(Port);
  rights_.Start();
  socket_->Open();
}

void TServerMessage::SendLine(std::string_view text) {
  if (!socket_->Connected()) return;
  // What the server answers comes of the line too.
  rights_.Join();
  std::string line(text);
  line += '\r';
  socket_->Send(line);
}

void TServerMessage::AfterLine(std::function<void()> action) {
  if (!handling_) {
    RunDroppingErrors(action);
    return;
  }
  afterLine_.push_back(std::move(action));
}

void TServerMessage::Read() {
  for (TServerLine& line : framer_.Feed(socket_->Receive(socket_->ReceiveLength())))
    waiting_.push_back(std::move(line));
  HandleWaiting();
}

void TServerMessage::Raise(int code, const std::string& text) {
  waiting_.push_back({code, text});
  HandleWaiting();
}

void TServerMessage::HandleWaiting() {
  // A nested call, such as a dialog's wait reading the socket, only queues. The outer loop picks
  // the new entries up in their order.
  if (handling_) return;
  handling_ = true;
  const SentRights sent(rights_.Held());
  const TWeakRef<TServerMessage> alive(this);
  while (!waiting_.empty()) {
    const TServerLine line = std::move(waiting_.front());
    waiting_.pop_front();
    // OnLine is copied before the call, so a handler that reassigns OnLine does not destroy the
    // function it is running in.
    if (auto onLine = OnLine) RunDroppingErrors([&] { onLine(line.code, line.text); });
    // If a handler destroyed this object, no member may be touched, so the loop returns without
    // resetting handling_.
    if (!alive) return;
    while (!afterLine_.empty()) {
      const std::function<void()> action = std::move(afterLine_.front());
      afterLine_.pop_front();
      RunDroppingErrors(action);
      if (!alive) return;
    }
  }
  handling_ = false;
}
