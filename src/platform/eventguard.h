#pragma once
// Entries from the event loop (timer ticks, paints, mouse and key events,
// socket events, script runs, dialog callbacks) must never let an exception
// reach Qt. Run them through one of these.
#include <exception>
#include <string>

#include "platform/dialogs.h"

// Runs `work`; a failure is shown in a message box and the program goes on.
template <typename Work>
void RunShowingErrors(Work&& work) noexcept {
  try {
    work();
  } catch (const std::exception& e) {
    try {
      Current<DialogService>().MessageBox(e.what(), "", MB_OK | MB_ICONERROR);
    } catch (...) {
    }
  } catch (...) {
  }
}

// Runs `work`; a failure is dropped silently. Returns false when it failed.
template <typename Work>
bool RunDroppingErrors(Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    return false;
  }
}
