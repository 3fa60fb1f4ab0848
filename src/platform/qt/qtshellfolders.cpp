#include <QFile>
#include <QStandardPaths>

#include "platform/shellfolders.h"

namespace {

std::filesystem::path Location(QStandardPaths::StandardLocation location) {
  return std::filesystem::path(QFile::encodeName(QStandardPaths::writableLocation(location)).toStdString());
}

class QtShellFolders : public ShellFolders {
public:
  // A home without a desktop folder shows no desktop entries: none is made
  // for them.
  std::filesystem::path Desktop() override {
    std::filesystem::path desktop = Location(QStandardPaths::DesktopLocation);
    std::error_code ec;
    return std::filesystem::is_directory(desktop, ec) ? desktop : std::filesystem::path();
  }
  std::filesystem::path Programs() override { return Location(QStandardPaths::ApplicationsLocation); }
};

}  // namespace

ShellFolders& ShellFolders::Fallback() {
  static QtShellFolders qt;
  return qt;
}
