#include <QFontDatabase>
#include <QGuiApplication>

#include "platform/fontcoverage.h"

namespace {

class InstalledFontCoverage : public FontCoverage {
public:
  bool CoversChinese() override {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
  }
};

}  // namespace

FontCoverage& FontCoverage::Fallback() {
  static InstalledFontCoverage installed;
  return installed;
}
