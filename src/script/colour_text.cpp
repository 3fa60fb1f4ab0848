/*
 * Turns a colour text into a colour number by looking it up, without regard to case, in a fixed
 * table of names, and reading the text as a number when no name matches.
 */
#include "script/colour_text.h"

#include <utility>

#include "platform/sysutils.h"
#include "script/script_text.h"

namespace script {
namespace {

// Names are tried in table order and the first match wins. Two names may give the same value, as
// clSilver and clLtGray both give 0xC0C0C0.
constexpr std::pair<std::string_view, std::uint32_t> kColours[] = {
    {"clBlack", 0x000000},       {"clMaroon", 0x000080},         {"clGreen", 0x008000},
    {"clOlive", 0x008080},       {"clNavy", 0x800000},           {"clPurple", 0x800080},
    {"clTeal", 0x808000},        {"clGray", 0x808080},           {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},         {"clLime", 0x00FF00},           {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},        {"clFuchsia", 0xFF00FF},        {"clAqua", 0xFFFF00},
    {"clLtGray", 0xC0C0C0},      {"clDkGray", 0x808080},         {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},  {"clSkyBlue", 0xF0CAA6},        {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},     {"clNone", 0x1FFFFFFF},         {"clDefault", 0x20000000},
    {"clScrollBar", 0x80000000}, {"clBackground", 0x80000001},   {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003}, {"clMenu", 0x80000004},   {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006}, {"clMenuText", 0x80000007},   {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009}, {"clActiveBorder", 0x8000000A}, {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C}, {"clHighlight", 0x8000000D}, {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},   {"clBtnShadow", 0x80000010},    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},   {"clInactiveCaptionText", 0x80000013}, {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015}, {"cl3DLight", 0x80000016},     {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
};

}  // namespace

std::int32_t StringToColor(std::string_view text) {
  // A value above 0x7FFFFFFF comes back negative through the cast, so 0x80000005 gives
  // -2147483643.
  for (const auto& [name, value] : kColours)
    if (SameNoCase(name, text)) return static_cast<std::int32_t>(value);
  // A text that matches no name gets its result from StrToInt, so its decimal or "$" hexadecimal
  // reading is returned.
  return StrToInt(text);
}

}  // namespace script
