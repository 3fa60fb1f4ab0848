#pragma once
// A window of another program, for tests: registered under a title in a
// window directory, it records the texts sent to it and, when told, leaves
// the directory on a chosen text, as a program asked to close does.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windowdirectory.h"

class RecordingWindow {
public:
  RecordingWindow(WindowDirectory& directory, std::string_view title);
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  std::int32_t Handle() const { return handle_; }
  bool Registered() const { return handle_ != 0; }

  std::vector<std::string> texts;
  std::vector<std::int32_t> senders;
  // The text on which the window leaves the directory; empty: never.
  std::string closeOn;

private:
  WindowDirectory& directory_;
  std::int32_t handle_;
};
