#include "markup/styles/markupcolor.h"

#include "base/gbk.h"
#include "base/sysutils.h"

TColor ReadMarkupColor(std::string_view text) { return StringToColor(gbk::replaceChar(text, '#', '$')); }

TColor ReadMarkupColor(std::string_view text, TColor fallback, std::string_view name, const markup::TValueMend& mend) {
  try {
    return ReadMarkupColor(text);
  } catch (const EConvertError&) {
    if (mend) mend(markup::MendedValueText(name, text, ""));
    return fallback;
  }
}
