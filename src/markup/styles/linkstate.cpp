#include "markup/styles/linkstate.h"

#include <string>
#include <string_view>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/styles/fontsize.h"
#include "markup/styles/styletexts.h"

namespace {

// A value of a link style, without the blanks the sheet kept, in upper
// case for the keyword entries.
std::string keyword(std::string_view value) { return gbk::upper(Trim(value)); }

// A colour of a link style; a value that cannot be read leaves the colour
// as it was rather than ending the paint. That includes a colour word
// ("red"), which the colour reader knows nothing of and would read as
// black: a link on black, its text unreadable.
void readColor(const std::string& value, TColor& colour) {
  if (!IsColorValue(value)) return;
  try {
    colour = ParseColorValue(value);
  } catch (const EConvertError&) {
  }
}

// FONT-SIZE values carry a unit ("12pt"); the number in front counts.
void readSize(const std::string& value, int& size) {
  std::string_view v = TrimView(value);
  std::size_t digits = 0;
  while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9') ++digits;
  int number = 0;
  if (digits > 0 && TryStrToInt(v.substr(0, digits), number)) size = PageFontSize(number, size);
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
