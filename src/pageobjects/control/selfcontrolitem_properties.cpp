// TSelfControlItem: the named values its scripts read and write.
#include <algorithm>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/styles/fontsize.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "platform/canvas.h"
#include "platform/cursor.h"

namespace {

// A colour value: quotes dropped, "#" read as "$" (blue, green, red).
TColor ColourOf(std::string value) {
  std::erase(value, '"');
  return StringToColor(gbk::replaceChar(value, '#', '$'));
}

// A colour answered to a script: its name or "#" and eight digits, quoted.
std::string ColourText(TColor colour) { return "\"" + gbk::replaceChar(ColorToString(colour), '$', '#') + "\""; }

// A switch is on for 1 only.
bool SwitchOf(const std::string& value) { return StrToInt(Trim(value)) == 1; }

std::string Flag(bool on) { return on ? "1" : "0"; }

// The file name part of a package path (either slash).
std::string FileNamePart(const std::string& path) {
  std::size_t slash = gbk::findLastOf(path, "\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TSelfControlItem::ApplyToBoxes() {
  if (EditBox) {
    EditBox->FontName = FontName;
    EditBox->FontSize = FontSize;
  }
  if (MultiLineBox) {
    MultiLineBox->FontName = FontName;
    MultiLineBox->FontSize = FontSize;
    MultiLineBox->FontColor = FontColor;
    MultiLineBox->BrushColor = BrushColor;
  }
}

void TSelfControlItem::SetPropertyHandler(const std::string& Name, std::string& Value) {
  const std::string name = gbk::upper(Name);
  TCanvas* canvas = DrawingCanvas();
  auto fontStyle = [&](bool& flag, int bit) {
    flag = SwitchOf(Value);
    if (canvas) canvas->Font().Set(bit, flag);
  };
  if (name == "TRANSPARENT") {
    std::string value = Value;
    std::erase(value, '"');
    Transparent = value == "1";
  } else if (name == "TRANSPARENTCOLOR") {
    TransparentColor = ColourOf(Value);
  } else if (name == "BORDER_COLOR") {
    PenColor = ColourOf(Value);
    if (Documents) Documents->SetFrameColor(PenColor);
    return;
  } else if (name == "PEN_COLOR") {
    PenColor = ColourOf(Value);
    if (canvas) canvas->Pen().Color = PenColor;
  } else if (name == "PEN_WIDTH") {
    PenWidth = StrToInt(Trim(Value));
    if (canvas) canvas->Pen().Width = PenWidth;
  } else if (name == "FONT_NAME") {
    std::string value = Value;
    std::erase(value, '"');
    FontName = value;
    if (canvas) canvas->Font().Name = FontName;
  } else if (name == "FONT_SIZE") {
    FontSize = PageFontSize(StrToInt(Trim(Value)), FontSize);
    if (canvas) canvas->Font().Size = FontSize;
  } else if (name == "FONT_COLOR") {
    FontColor = ColourOf(Value);
    if (canvas) canvas->Font().Color = FontColor;
  } else if (name == "FONT_BOLD") {
    fontStyle(Bold, fsBold);
  } else if (name == "FONT_ITALIC") {
    fontStyle(Italic, fsItalic);
  } else if (name == "FONT_UNDERLINE") {
    fontStyle(Underline, fsUnderline);
  } else if (name == "FONT_STRIKEOUT") {
    fontStyle(StrikeOut, fsStrikeOut);
  } else if (name == "BRUSH_COLOR") {
    BrushColor = ColourOf(Value);
    if (canvas) canvas->Brush().Color = BrushColor;
  } else if (name == "BRUSH_STYLE") {
    // Ordinals beyond the hatches read as a clear brush.
    BrushStyle = StrToInt(Trim(Value));
    const int style = BrushStyle >= bsSolid && BrushStyle <= bsDiagCross ? BrushStyle : bsClear;
    if (canvas) canvas->Brush().Style = static_cast<TBrushStyle>(style);
  } else if (name == "CURSOR") {
    CursorNo = StrToInt(Trim(Value));
    Current<CursorService>().SetCursor(CursorNo == 0 ? crDefault : -CursorNo);
    return;
  } else {
    return;
  }
  ApplyToBoxes();
}

void TSelfControlItem::GetPropertyHandler(const std::string& Name, std::string& Value, std::uint8_t& Kind) {
  if (std::string param = GetParam(Name); !param.empty()) {
    Value = param;
    Kind = kindString;
    return;
  }
  const std::string name = gbk::upper(Name);
  auto answer = [&](std::string value, std::uint8_t kind) {
    Value = std::move(value);
    Kind = kind;
  };
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  if (name == "TRANSPARENT") answer(Flag(Transparent), kindInteger);
  else if (name == "TRANSPARENTCOLOR") answer(ColourText(TransparentColor), kindString);
  else if (name == "PEN_COLOR") answer(ColourText(PenColor), kindString);
  else if (name == "FONT_COLOR") answer(ColourText(FontColor), kindString);
  else if (name == "BRUSH_COLOR") answer(ColourText(BrushColor), kindString);
  else if (name == "PEN_WIDTH") answer(IntToStr(PenWidth), kindInteger);
  else if (name == "FONT_SIZE") answer(IntToStr(FontSize), kindInteger);
  else if (name == "BRUSH_STYLE") answer(IntToStr(BrushStyle), kindInteger);
  else if (name == "FONT_NAME") answer(quoted(FontName), kindString);
  else if (name == "FONT_BOLD") answer(Flag(Bold), kindInteger);
  else if (name == "FONT_ITALIC") answer(Flag(Italic), kindInteger);
  else if (name == "FONT_UNDERLINE") answer(Flag(Underline), kindInteger);
  else if (name == "FONT_STRIKEOUT") answer(Flag(StrikeOut), kindInteger);
  else if (name == "SELF") answer(quoted(this->Name), kindString);
  else if (name == "ONCLICK") answer(quoted(OnClickText), kindString);
  else if (name == "WIDTH") answer(IntToStr(width_), kindInteger);
  else if (name == "HEIGHT") answer(IntToStr(height_), kindInteger);
  else if (name == "MOUSE_X") answer(IntToStr(MouseX), kindInteger);
  else if (name == "MOUSE_Y") answer(IntToStr(MouseY), kindInteger);
  else if (name == "ARCHIVENAME") answer(FileNamePart(ArchiveName), kindString);
}
