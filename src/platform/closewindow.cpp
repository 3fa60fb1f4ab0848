/*
 * Sends the close request up to kCloseRequests times, sleeping WaitMs after each, and stops early
 * once no window has the title; a failed send calls OnNotFound.
 */
#include "platform/closewindow.h"

#include "base/installnames.h"
#include "platform/clock.h"
#include "platform/windowdirectory.h"

bool CloseWindowTitled(std::string_view title, const TCloseRequest& request) {
  WindowDirectory& windows = Current<WindowDirectory>();
  for (int sent = 0; sent < kCloseRequests; ++sent) {
    if (windows.FindWindow(title) == 0) return true;
    if (!windows.Send(request.Sender, title, installnames::CloseSelf) && request.OnNotFound) request.OnNotFound();
    Current<Clock>().Sleep(request.WaitMs);
    if (request.OnWaited) request.OnWaited();
  }
  // Checks again after the last wait, so a window that closed during it counts.
  return windows.FindWindow(title) == 0;
}
