/*
 * Maps a GBK face name to an installed font family through a fixed table, compared with
 * gbk::equalsNoCase; the first match wins.
 */
#include "platform/fonttable.h"

#include <array>

#include "base/gbk.h"

namespace {

struct FaceMapping {
  const char* face;  // GBK
  const char* family;
};

constexpr std::array<FaceMapping, 10> kFaces{{
    {"\xCB\xCE\xCC\xE5", "WenQuanYi Zen Hei"},  // 宋体
    {"SimSun", "WenQuanYi Zen Hei"},
    {"\xBF\xAC\xCC\xE5_GB2312", "WenQuanYi Zen Hei"},  // 楷体_GB2312
    {"\xB7\xC2\xCB\xCE", "WenQuanYi Zen Hei"},         // 仿宋
    {"\xBA\xDA\xCC\xE5", "WenQuanYi Micro Hei"},       // 黑体
    {"Times New Roma", "DejaVu Serif"},
    {"Times New Roman", "DejaVu Serif"},
    {"sylfaen", "DejaVu Serif"},
    {"Arial", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
}};

}  // namespace

std::string FontFamilyFor(std::string_view name) {
  for (const FaceMapping& m : kFaces)
    if (gbk::equalsNoCase(name, m.face)) return m.family;
  // An unknown face is returned as its own name converted from GBK to UTF-8, so an ASCII name such
  // as "Verdana" stays "Verdana".
  return gbk::toUtf8(name);
}
