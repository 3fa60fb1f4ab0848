#pragma once
// Asking another program's window to close, as the installer, the
// uninstaller and the reader ask download centres: as long as a window has
// the title, it is sent "CLOSESELF" and given `waitMs` to go. The requests
// stop after kCloseRequests, so that a program that never closes does not
// hold the caller for ever; the caller goes on as it would once the window
// has gone.
#include <cstdint>
#include <functional>
#include <string_view>

inline constexpr int kCloseRequests = 20;

struct TCloseRequest {
  std::int32_t Sender = 0;
  int WaitMs = 0;
  // Called when the window went before its request reached it.
  std::function<void()> OnNotFound;
  // Called after each wait.
  std::function<void()> OnWaited;
};

// True when no window has the title any more.
bool CloseWindowTitled(std::string_view title, const TCloseRequest& request);
