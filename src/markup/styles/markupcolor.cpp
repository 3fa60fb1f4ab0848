#include "markup/styles/markupcolor.h"

#include "base/gbk.h"

TColor ReadMarkupColor(std::string_view text) { return StringToColor(gbk::replaceChar(text, '#', '$')); }
