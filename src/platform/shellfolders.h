#pragma once
// The user's desktop folder and the folder of the programs menu, where
// shortcuts go: the desktop and applications folders of the freedesktop
// conventions, which the environment (XDG_CONFIG_HOME, XDG_DATA_HOME) moves.
#include <filesystem>

#include "base/service.h"

class ShellFolders {
public:
  virtual ~ShellFolders() = default;
  // Empty when the home has no desktop folder: entries go there only where
  // one shows them.
  virtual std::filesystem::path Desktop() = 0;
  virtual std::filesystem::path Programs() = 0;

  // The folders of the user's desktop, found through Qt.
  static ShellFolders& Fallback();
};
