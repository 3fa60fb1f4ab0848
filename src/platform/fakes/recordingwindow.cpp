/*
 * Registers a window whose callback records each sender and text. It leaves the directory either
 * on the closeOn text or when destroyed, whichever comes first.
 */
#include "platform/fakes/recordingwindow.h"

RecordingWindow::RecordingWindow(WindowDirectory& directory, std::string_view title)
    : directory_(directory), handle_(directory.Register(title, [this](std::int32_t sender, const std::string& text) {
        senders.push_back(sender);
        texts.push_back(text);
        if (!closeOn.empty() && text == closeOn && handle_ != 0) {
          directory_.Unregister(handle_);
          handle_ = 0;
        }
      })) {}

RecordingWindow::~RecordingWindow() {
  if (handle_ != 0) directory_.Unregister(handle_);
}
