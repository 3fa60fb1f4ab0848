/*
 * Keeps a window registered with the current window directory for as long as this object lives.
 */
#include "platform/eventguard.h"
#include "platform/windowdirectory.h"

ListedWindow::ListedWindow(std::string_view title, WindowDirectory::Receiver receiver) noexcept
    : directory_(Current<WindowDirectory>()) {
  if (!receiver) receiver = [](std::int32_t, const std::string&) {};
  // A throwing Register is swallowed to keep the constructor noexcept; the destructor then
  // unregisters only a handle that tests true.
  RunDroppingErrors([&] { handle_ = directory_.Register(title, std::move(receiver)); });
}

ListedWindow::~ListedWindow() {
  if (handle_) directory_.Unregister(handle_);
}
