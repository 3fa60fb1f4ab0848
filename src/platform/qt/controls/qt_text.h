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
