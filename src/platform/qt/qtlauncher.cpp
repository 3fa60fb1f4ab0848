#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "base/gbk.h"
#include "platform/launcher.h"

namespace {

QString FromGbk(std::string_view text) {
  std::u16string wide = gbk::toUtf16(text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

QString FromPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

class QtLauncher : public Launcher {
public:
  bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder) override {
    QStringList list;
    for (const std::string& argument : arguments) list << FromGbk(argument);
    return QProcess::startDetached(FromPath(program), list, FromPath(folder));
  }

  bool OpenWebPage(std::string_view url) override { return QDesktopServices::openUrl(QUrl(FromGbk(url))); }
};

}  // namespace

Launcher& Launcher::Fallback() {
  static QtLauncher qt;
  return qt;
}
