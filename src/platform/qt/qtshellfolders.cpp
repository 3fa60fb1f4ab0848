#include <QFile>
#include <QStandardPaths>

#include "platform/shellfolders.h"

namespace {

std::filesystem::path Location(QStandardPaths::StandardLocation location) {
  return std::filesystem::path(QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString());
}

class QtShellFolders : public ShellFolders {
public:
  std::filesystem::path Desktop() override { return Location(QStandardPaths::DesktopLocation); }
  std::filesystem::path Programs() override { return Location(QStandardPaths::ApplicationsLocation); }
};

}  // namespace

ShellFolders& ShellFolders::Fallback() {
  static QtShellFolders qt;
  return qt;
}
