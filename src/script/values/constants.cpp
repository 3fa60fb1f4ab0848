/*
 * Answers the language's named constants: a fixed table of brush styles, message-box buttons and
 * answers, cursor shapes and step codes, plus four names read from the screen service at each
 * lookup. LookupConstant takes an upper-cased name, and LookupConstantAnyCase upper-cases ASCII
 * into a stack buffer and hands it on. Both give up at once on names shorter than 4 or longer than
 * 19 characters.
 */
#include "script/values/constants.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/screen.h"

namespace script {
namespace {

// Several names share a number: CRSIZE and CRSIZEALL are both 22, and BSSOLID, MB_OK and CRDEFAULT
// are all 0.
constexpr std::array<std::pair<std::string_view, int>, 50> fixedConstants{{
    {"BSSOLID", 0},
    {"BSCLEAR", 1},
    {"BSHORIZONTAL", 2},
    {"BSVERTICAL", 3},
    {"BSFDIAGONAL", 4},
    {"BSBDIAGONAL", 5},
    {"BSCROSS", 6},
    {"BSDIAGCROSS", 7},
    {"MB_OK", 0},
    {"MB_OKCANCEL", 1},
    {"MB_ABORTRETRYIGNORE", 2},
    {"MB_YESNOCANCEL", 3},
    {"MB_YESNO", 4},
    {"MB_RETRYCANCEL", 5},
    {"IDOK", 1},
    {"IDCANCEL", 2},
    {"IDABORT", 3},
    {"IDRETRY", 4},
    {"IDIGNORE", 5},
    {"IDYES", 6},
    {"IDNO", 7},
    {"CRDEFAULT", 0},
    {"CRNONE", 1},
    {"CRARROW", 2},
    {"CRCROSS", 3},
    {"CRLBEAM", 4},
    {"CRSIZENESW", 6},
    {"CRSIZENS", 7},
    {"CRSIZENWSE", 8},
    {"CRSIZEWE", 9},
    {"CRUPARROW", 10},
    {"CRHOURGLASS", 11},
    {"CRDRAG", 12},
    {"CRNODROP", 13},
    {"CRHSPLIT", 14},
    {"CRVSPLIT", 15},
    {"CRMULTIDRAG", 16},
    {"CRSQLWAIT", 17},
    {"CRNO", 18},
    {"CRAPPSTART", 19},
    {"CRHELP", 20},
    {"CRHANDPOINT", 21},
    {"CRSIZE", 22},
    {"CRSIZEALL", 22},
    {"PRESTEP", -2},
    {"NEXTSTEP", -3},
    {"FIRSTSTEP", -4},
    {"LASTSTEP", -5},
    {"NEXTTEN", -6},
    {"PRETEN", -7},
}};

}  // namespace

bool LookupConstant(std::string_view upperName, std::string& value) {
  // IDOK (4 characters) and MB_ABORTRETRYIGNORE (19) bound every name, so other lengths miss
  // without hashing.
  if (upperName.size() < 4 || upperName.size() > 19) return false;
  // Built once, on the first call; its keys view the static array, so they outlive the map.
  static const std::unordered_map<std::string_view, int> table = [] {
    std::unordered_map<std::string_view, int> t;
    for (const auto& [name, number] : fixedConstants) t.emplace(name, number);
    return t;
  }();
  // The fixed names come first; the screen and cursor names are read anew on every call.
  if (auto it = table.find(upperName); it != table.end()) {
    value = std::to_string(it->second);
  } else if (upperName == "SCREENWIDTH") {
    value = std::to_string(Current<ScreenService>().Width());
  } else if (upperName == "SCREENHEIGHT") {
    value = std::to_string(Current<ScreenService>().Height());
  } else if (upperName == "MOUSEX") {
    value = std::to_string(Current<ScreenService>().CursorPos().x);
  } else if (upperName == "MOUSEY") {
    value = std::to_string(Current<ScreenService>().CursorPos().y);
  } else {
    return false;
  }
  return true;
}

bool LookupConstantAnyCase(std::string_view name, std::string& value) {
  // Constant names are 4 to 19 characters long.
  char upper[19];
  if (name.size() < 4 || name.size() > sizeof upper) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // Any byte of 0x80 or above means the name is no constant. Only a to z are shifted, so
    // "mouseX" becomes "MOUSEX".
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  // The view points into the local buffer and is valid for this call only.
  return LookupConstant(std::string_view(upper, name.size()), value);
}

}  // namespace script
