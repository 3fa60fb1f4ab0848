#pragma once
// A launcher for tests: records what would have been started or opened and
// starts nothing.
#include <vector>

#include "platform/launcher.h"

class RecordingLauncher : public Launcher {
public:
  struct Start {
    std::filesystem::path Program;
    std::vector<std::string> Arguments;
    std::filesystem::path Folder;
  };

  std::vector<Start> starts;
  std::vector<std::string> pages;
  // What StartProgram and OpenWebPage answer.
  bool answer = true;

  bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) override {
    starts.push_back({program, arguments, folder});
    return answer;
  }
  bool OpenWebPage(std::string_view url) override {
    pages.emplace_back(url);
    return answer;
  }
};
