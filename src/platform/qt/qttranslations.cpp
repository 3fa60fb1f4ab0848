#include "platform/qt/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {
// The programs speak Chinese whatever the desktop's language is.
constexpr const char* kQtBaseTranslation = "qtbase_zh_CN";
}  // namespace

QtTranslations::QtTranslations() {
  loaded_ = translator_.load(kQtBaseTranslation, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded_) QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations() {
  if (loaded_) QCoreApplication::removeTranslator(&translator_);
}
