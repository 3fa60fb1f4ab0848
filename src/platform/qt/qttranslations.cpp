#include "platform/qt/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {
// The programs speak Chinese whatever the desktop's language is.
constexpr const char* kQtBaseTranslation = "qtbase_zh_CN";
}  // namespace

QtTranslations::QtTranslations() : previousLocale_(QLocale()) {
  loaded_ = translator_.load(kQtBaseTranslation, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded_) QCoreApplication::installTranslator(&translator_);
  // What Qt words by the locale rather than by its translation: the dates
  // and the kinds of file ("文件夹") in the file and folder dialogs.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

QtTranslations::~QtTranslations() {
  QLocale::setDefault(previousLocale_);
  if (loaded_) QCoreApplication::removeTranslator(&translator_);
}
