#pragma once
// The events through which components talk to their owners. The owner wires
// them right after construction; a sender calls an event only when it is
// assigned, so an unassigned event leaves the message as the sender wrote it.
#include <functional>
#include <string>
#include <utility>

class TBitmap;

// One text message to the owner. The owner may overwrite `Msg` to answer;
// the sender reads it again after the call.
using TSendMessage = std::function<void(std::string& Msg)>;

// The same shape and answer rule, for page objects, grids and document
// sub-windows (their `OnSendOut`).
using TSendOut = std::function<void(std::string& Msg)>;

// Asks the owner to fill `TheP` with the image named by `theLink`; the
// bitmap stays the caller's.
using TGetImage = std::function<void(TBitmap& TheP, const std::string& theLink)>;

// Calls an event through a copy of it: a handler may reassign or clear the
// very event it was called through (a page replaced from inside its own
// message), which must not destroy the function while it runs. Nothing
// happens while the event is unassigned.
template <typename Event, typename... Args>
void Raise(const Event& event, Args&&... args) {
  if (!event) return;
  Event handler = event;
  handler(std::forward<Args>(args)...);
}
