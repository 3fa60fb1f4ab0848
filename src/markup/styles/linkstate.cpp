#include "markup/styles/linkstate.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/styles/fontsize.h"
#include "markup/styles/styletexts.h"

namespace {

// A value of a link style, without the blanks the sheet kept, in upper
// case for the keyword entries.
std::string keyword(std::string_view value) { return gbk::upper(Trim(value)); }

// A colour of a link style; none for a value that cannot be read, which
// leaves the colour as it was rather than ending the paint. That includes a
// colour word ("red"), which the colour reader knows nothing of and would
// read as black: a link on black, its text unreadable.
std::optional<TColor> colorOf(const std::string& value) {
  if (!IsColorValue(value)) return std::nullopt;
  try {
    return ParseColorValue(value);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// FONT-SIZE values carry a unit ("12pt"); the number in front counts. None
// without one.
std::optional<int> sizeOf(const std::string& value) {
  std::string_view v = TrimView(value);
  std::size_t digits = 0;
  while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9') ++digits;
  int number = 0;
  if (digits > 0 && TryStrToInt(v.substr(0, digits), number)) return number;
  return std::nullopt;
}

void readColor(const std::string& value, TColor& colour) {
  if (const std::optional<TColor> read = colorOf(value)) colour = *read;
}

void readSize(const std::string& value, int& size) {
  if (const std::optional<int> read = sizeOf(value)) size = PageFontSize(*read, size);
}

std::string unread(std::string_view key, const std::string& value) {
  return std::string(key) + " \"" + Trim(value) + "\" cannot be read and is passed over";
}

}  // namespace

void ApplyLinkState(const TStyleFontItem& state, TFont& font, TColor& background) {
  if (!state.BackgroundColor.empty()) readColor(state.BackgroundColor, background);
  if (!state.FontFamily.empty()) font.Name = Trim(state.FontFamily);
  if (!state.FontSize.empty()) readSize(state.FontSize, font.Size);
  if (!state.Color.empty()) readColor(state.Color, font.Color);
  if (!state.FontStyle.empty()) font.Set(fsItalic, keyword(state.FontStyle) != "NORMAL");
  if (!state.FontWeight.empty()) font.Set(fsBold, keyword(state.FontWeight) != "NORMAL");
  if (!state.TextDecoration.empty()) {
    std::string decoration = keyword(state.TextDecoration);
    if (decoration == "NORMAL") {
      font.Set(fsUnderline, false);
      font.Set(fsStrikeOut, false);
    } else if (decoration == "UNDERLINE") {
      font.Set(fsUnderline, true);
    } else if (decoration == "LINE-THROUGH") {
      font.Set(fsStrikeOut, true);
    }
  }
}

std::vector<std::string> LinkStateMends(const TStyleFontItem& state) {
  std::vector<std::string> mends;
  if (!state.FontSize.empty()) {
    const std::optional<int> size = sizeOf(state.FontSize);
    if (!size) mends.push_back(unread("FONT-SIZE", state.FontSize));
    else if (IsNoFontSize(*size)) mends.push_back(NoFontSizeText("FONT-SIZE", Trim(state.FontSize)));
  }
  if (!state.Color.empty() && !colorOf(state.Color)) mends.push_back(unread("COLOR", state.Color));
  if (!state.BackgroundColor.empty() && !colorOf(state.BackgroundColor))
    mends.push_back(unread("BACKGROUND-COLOR", state.BackgroundColor));
  return mends;
}
