#pragma once
// Top-level windows found by their exact title, and the data message that
// programs send them: the sender's window handle and a text, delivered to
// the receiving window's handler on its user-interface thread; the send
// returns once that handler has returned. Windows of every program of the
// user take part, and the handle that a window gets here is the one that
// the programs write to files for each other. Titles and texts are GBK.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/service.h"

class WindowDirectory {
public:
  // Gets the sender's handle and the text up to its first zero byte.
  using Receiver = std::function<void(std::int32_t sender, const std::string& text)>;

  virtual ~WindowDirectory() = default;
  // Makes the window known under `title`; gives its handle (> 0). Throws
  // std::runtime_error when the directory cannot be used.
  virtual std::int32_t Register(std::string_view title, Receiver receiver) = 0;
  virtual void SetTitle(std::int32_t handle, std::string_view title) = 0;
  // The window is no longer found; a message being handled still completes.
  virtual void Unregister(std::int32_t handle) = 0;
  // The handle of a window with exactly this title, or 0.
  virtual std::int32_t FindWindow(std::string_view title) = 0;
  // Sends `text` to the window titled `title` and waits until its handler
  // has returned, at most the setting "windows.send_timeout_ms". A window
  // never sends to itself: the sender's own window is passed over even
  // when it has the title. False when no other window has the title or the
  // message was not handled in time.
  virtual bool Send(std::int32_t sender, std::string_view title, std::string_view text) = 0;

  // The user's directory, delivering through the Qt event loop.
  static WindowDirectory& Fallback();
};

// A window listed in the current directory for as long as this lives. A
// directory that cannot be used leaves it unlisted (handle 0): the window
// still works, other programs just cannot find it.
class ListedWindow {
public:
  ListedWindow(std::string_view title, WindowDirectory::Receiver receiver = {}) noexcept;
  ~ListedWindow();
  ListedWindow(const ListedWindow&) = delete;
  ListedWindow& operator=(const ListedWindow&) = delete;
  std::int32_t Handle() const { return handle_; }

private:
  WindowDirectory& directory_;
  std::int32_t handle_ = 0;
};

// The directory in `folder` (made private when missing), delivering
// messages through the Qt event loop when a Qt application runs.
std::unique_ptr<WindowDirectory> OpenWindowDirectory(const std::filesystem::path& folder);
