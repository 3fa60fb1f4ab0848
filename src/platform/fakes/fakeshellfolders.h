#pragma once
// Shell folders for tests: fixed folders, usually below a scratch folder.
#include "platform/shellfolders.h"

class FixedShellFolders : public ShellFolders {
public:
  FixedShellFolders(std::filesystem::path desktop, std::filesystem::path programs)
      : desktop_(std::move(desktop)), programs_(std::move(programs)) {}
  std::filesystem::path Desktop() override { return desktop_; }
  std::filesystem::path Programs() override { return programs_; }

private:
  std::filesystem::path desktop_;
  std::filesystem::path programs_;
};
