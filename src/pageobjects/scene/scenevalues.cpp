/*
 * Converts scene attribute text to colours and clamped integers through StringToColor and
 * StrToInt.
 */
#include "pageobjects/scene/scenevalues.h"

#include <algorithm>
#include <string>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/sysutils.h"

TColor SceneColor(std::string_view Value) {
  std::string text(Value);
  // E.g. "#00FF00" becomes "$00FF00"; any later "#" stays.
  if (std::size_t hash = text.find('#'); hash != std::string::npos) text[hash] = '$';
  return StringToColor(text);
}

TColor SceneColorAllHashes(std::string_view Value) { return StringToColor(gbk::replaceChar(Value, '#', '$')); }

int SceneInt(std::string_view Value) {
  return std::clamp(StrToInt(Value), -limits::kSceneNumber, limits::kSceneNumber);
}
