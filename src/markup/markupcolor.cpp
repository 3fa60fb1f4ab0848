/*
 * Reads a page's colour text, with "#" turned into "$" for StringToColor.
 */
#include "markup/markupcolor.h"

#include "platform/gbk.h"

TColor ReadMarkupColor(std::string_view text) { return StringToColor(gbk::replaceChar(text, '#', '$')); }
