#pragma once
// Sending through the owner event of the record model and the rules engine.
#include <string>

#include "base/events.h"

// Sends `text` through `event` when it is set and gives back the answer.
// The call goes through a copy of the handler: a receiver may free the
// sender (an emptied variation is deleted by its move) while it runs.
inline std::string SendOut(const TSendOut& event, std::string text) {
  if (event) {
    TSendOut handler = event;
    handler(text);
  }
  return text;
}

// The same, leaving the answer in `text`: no copies of the text on the way.
inline void SendOutInPlace(const TSendOut& event, std::string& text) {
  if (event) {
    TSendOut handler = event;
    handler(text);
  }
}
