#include "platform/qt/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {
// The programs speak Chinese whatever the desktop's language is.
constexpr const char* kQtBaseTranslation = "qtbase_zh_CN";
constexpr const char* kChineseLocale = "zh_CN.UTF-8";
// The words of the file dialogs' kinds of file, which Qt's translations
// lack.
constexpr const char* kIconProviderContext = "QAbstractFileIconProvider";
const struct {
  const char* source;
  const char16_t* text;
} kKinds[] = {
    {"Folder", u"文件夹"}, {"Drive", u"驱动器"}, {"Unknown", u"未知"}, {"Alias", u"替身"}, {"Shortcut", u"快捷方式"},
};
}  // namespace

QString QtTranslations::MissingWords::translate(const char* context, const char* sourceText, const char*, int) const {
  if (!context || !sourceText || std::strcmp(context, kIconProviderContext) != 0) return {};
  for (const auto& kind : kKinds)
    if (std::strcmp(sourceText, kind.source) == 0) return QString::fromUtf16(kind.text);
  return {};
}

QtTranslations::QtTranslations() {
  loaded_ = translator_.load(kQtBaseTranslation, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded_) QCoreApplication::installTranslator(&translator_);
  QCoreApplication::installTranslator(&missing_);
}

QtTranslations::~QtTranslations() {
  QCoreApplication::removeTranslator(&missing_);
  if (loaded_) QCoreApplication::removeTranslator(&translator_);
}

void UseChineseSystemLocale() {
  // Qt takes the system's locale from LC_ALL first; the variable is set
  // only while Qt reads it, so that neither the C library nor the programs
  // this one starts see it.
  const char* previous = std::getenv("LC_ALL");
  const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
  ::setenv("LC_ALL", kChineseLocale, 1);
  QLocale::system();
  if (kept) ::setenv("LC_ALL", kept->c_str(), 1);
  else ::unsetenv("LC_ALL");
}
