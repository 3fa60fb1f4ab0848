#include "markup/styles/styletexts.h"

#include <optional>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/styles/fontsize.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font.h"

namespace {

constexpr const char* kDefaultFamily = kDefaultFaceName;

bool keyMayStartAt(std::string_view text, std::size_t pos) {
  return pos == 0 || text[pos - 1] == ' ' || text[pos - 1] == ';';
}

// The upper-cased value of a keyword key, or nothing when the key is
// missing, badly placed or not followed by ":".
std::optional<std::string> keywordValue(std::string_view styleText, std::string_view key) {
  std::string text = Trim(gbk::upper(styleText));
  std::size_t pos = gbk::find(text, key);
  if (pos == std::string::npos || !keyMayStartAt(text, pos)) return std::nullopt;
  text = Trim(std::string_view(text).substr(pos + key.size()));
  if (text.empty() || text[0] != ':') return std::nullopt;
  text = Trim(std::string_view(text).substr(1));
  std::size_t semicolon = gbk::find(text, ';');
  if (semicolon != std::string::npos) text = Trim(std::string_view(text).substr(0, semicolon));
  return text;
}

// The value of a key with its case kept, or nothing when the key is
// missing, badly placed or not followed by a blank or ":" and a value.
std::optional<std::string> textValue(std::string_view styleText, std::string_view key) {
  std::string upper = gbk::upper(styleText);
  std::size_t pos = gbk::find(upper, key);
  if (pos == std::string::npos || !keyMayStartAt(upper, pos)) return std::nullopt;
  // Upper-casing keeps every byte's place, so both texts cut alike.
  upper = Trim(std::string_view(upper).substr(pos));
  std::string text = Trim(styleText.substr(pos));
  std::size_t colon = gbk::find(upper, ':');
  if (colon == std::string::npos || upper.size() <= key.size() + 1) return std::nullopt;
  if (upper[key.size()] != ' ' && upper[key.size()] != ':') return std::nullopt;
  text = Trim(std::string_view(text).substr(colon + 1));
  std::size_t semicolon = gbk::find(text, ';');
  return Trim(std::string_view(text).substr(0, semicolon));
}

template <std::size_t N>
int indexIn(const std::optional<std::string>& value, const std::string_view (&names)[N]) {
  if (!value) return 0;
  for (std::size_t i = 0; i < N; ++i)
    if (*value == names[i]) return static_cast<int>(i);
  return 0;
}

}  // namespace

int ParseTextDecoration(std::string_view styleText) {
  static constexpr std::string_view kNames[] = {"NORMAL", "UNDERLINE", "OVERLINE", "LINE-THROUGH", "BLINK"};
  return indexIn(keywordValue(styleText, "TEXT-DECORATION"), kNames);
}

int ParseFontWeight(std::string_view styleText) {
  static constexpr std::string_view kNames[] = {"NORMAL", "BOLD", "BOLDER", "LIGHTER"};
  return indexIn(keywordValue(styleText, "FONT-WEIGHT"), kNames);
}

int ParseFontStyle(std::string_view styleText) {
  std::optional<std::string> value = keywordValue(styleText, "FONT-STYLE");
  return value && *value != "NORMAL" ? 1 : 0;
}

TColor ParseStrokeColor(std::string_view styleText) {
  std::optional<std::string> value = textValue(styleText, "STROKE");
  return value ? ParseColorValue(*value) : 0;
}

int ParseFontSize(std::string_view styleText) {
  std::optional<std::string> value = textValue(styleText, "FONT-SIZE");
  return value ? StrToInt(*value) : 12;
}

std::string ParseFontFamily(std::string_view styleText) {
  std::optional<std::string> value = textValue(styleText, "FONT-FAMILY");
  return value ? *value : kDefaultFamily;
}

bool IsColorValue(std::string_view text) {
  const std::string_view value = TrimView(text);
  return value.starts_with('#') || value.starts_with('$') || gbk::find(value, '(') != std::string_view::npos;
}

TColor ParseColorValue(std::string_view text) {
  std::string value = Trim(text);
  if (!value.empty() && value[0] == '#') value[0] = '$';
  if (!value.empty() && value[0] == '$') return StrToInt(value);
  std::size_t open = gbk::find(value, '(');
  if (open == std::string::npos) return 0;
  std::size_t close = gbk::find(value, ')', open);
  std::string inside = value.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  int parts[3];
  for (int& part : parts) {
    std::size_t comma = gbk::find(inside, ',');
    part = StrToInt(Trim(std::string_view(inside).substr(0, comma)));
    inside = comma == std::string::npos ? std::string() : inside.substr(comma + 1);
  }
  return RGB(parts[0], parts[1], parts[2]);
}

void MeasureStyledText(std::string_view text, std::string_view styleText, int& width, int& height) {
  std::string family = kDefaultFamily;
  int size = 12;
  std::string_view rest = styleText;
  for (std::size_t colon = gbk::find(rest, ':'); colon != std::string_view::npos; colon = gbk::find(rest, ':')) {
    std::string key = Trim(gbk::upper(rest.substr(0, colon)));
    rest = rest.substr(colon + 1);
    std::size_t semicolon = gbk::find(rest, ';');
    std::string_view value = rest.substr(0, semicolon);
    if (key == "FONT-SIZE") size = PageFontSize(StrToInt(Trim(value)), size);
    else if (key == "FONT-FAMILY") family = Trim(value);
    if (semicolon == std::string_view::npos) break;
    rest = rest.substr(semicolon + 1);
  }
  TBitmap scratch(50, 50);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Name = family;
  canvas.Font().Size = size;
  width = canvas.TextWidth(text);
  height = canvas.TextHeight(text);
}
