#pragma once
// Inside the platform layer only: GBK text to and from Qt's strings.
#include <QString>

#include <string>
#include <string_view>

#include "base/gbk.h"

inline QString QtText(std::string_view gbkText) {
  std::u16string wide = gbk::toUtf16(gbkText);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

inline std::string GbkText(const QString& text) {
  return gbk::fromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

// Typed text as GBK bytes: a character that GBK cannot hold is left out
// (a "?" in its place would type a character the user never typed).
inline std::string GbkTypedText(const QString& text) {
  std::string out;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString one = text.mid(i, n);
    i += n;
    std::string bytes = GbkText(one);
    if (bytes == "?" && one != QStringLiteral("?")) continue;
    out += bytes;
  }
  return out;
}
