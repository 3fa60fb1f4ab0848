#pragma once
// The connection of the online Go server client: one socket, lines sent
// with a carriage return, received bytes cut into classified lines, and the
// socket's own events, all reported through OnLine:
//   998 "Connected", 999 "Disconnect", 997 and the socket error number.
// A line whose handling fails is skipped; the lines after it still come.
// Lines and events are handled one at a time, in the order they came: one
// that arrives while another is handled (a dialog's wait reads the socket)
// waits its turn.
// Setting goserver.idle_timeout_ms ends a silent connection (0: never).
// The lines and events of a connection are handled with no more than the
// rights in force where the client was made, where it was connected and
// where each line was sent (StartedRights): they are work that the connect
// and the lines set going.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/pagerights.h"
#include "base/weakref.h"
#include "net/goserver/serverlineframer.h"
#include "platform/clientsocket.h"

class TServerMessage : public TWeakTarget {
public:
  TServerMessage();
  ~TServerMessage();
  TServerMessage(const TServerMessage&) = delete;
  TServerMessage& operator=(const TServerMessage&) = delete;

  std::function<void(int code, const std::string& text)> OnLine;

  std::string Host;
  std::string Address;
  int Port = 0;

  // Needs a host or an address and a port; the outcome comes through OnLine.
  void Connect();
  // Dropped while the socket is not connected.
  void SendLine(std::string_view text);
  const std::string& Pending() const { return framer_.Pending(); }
  // Runs `action` once the line being handled has been handled, before the
  // next one; at once when no line is being handled. For what must not
  // happen inside the handling of a line, such as a dialog, whose wait
  // would hold the line's answer back.
  void AfterLine(std::function<void()> action);

private:
  void Read();
  // Queues an event and handles the queue unless it is being handled.
  void Raise(int code, const std::string& text);
  void HandleWaiting();

  std::unique_ptr<TClientSocket> socket_;
  TServerLineFramer framer_;
  std::deque<TServerLine> waiting_;
  std::deque<std::function<void()>> afterLine_;
  bool handling_ = false;
  // Those where it was connected last, lowered by each line sent since,
  // which its lines are handled with.
  StartedRights rights_;
};
