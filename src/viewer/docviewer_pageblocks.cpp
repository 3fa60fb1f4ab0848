// TDOCViewer: page blocks and the map and style callbacks of the layout -
// frameset, style and script blocks, and the reading of variable
// declarations.

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/parse/tagcutters.h"
#include "script/declarations.h"
#include "viewer/docviewer.h"

namespace {

constexpr std::string_view kFramesetMark = "&&&@@@";
constexpr std::string_view kStyleMark = "STYLE ";

bool contains(std::string_view text, std::string_view part) { return gbk::find(text, part) != std::string_view::npos; }

}  // namespace

void TDOCViewer::ProcessPageScript(std::string& Text) {
  try {
    if (Text.starts_with(kFramesetMark)) {
      requests_.Set("FRAME " + Text.substr(kFramesetMark.size()));
      Text = requests_.Pending();
      return;
    }
    if (Text.starts_with(kStyleMark)) {
      std::string sheet = StripEnclosedText(Text, "/*", "*/");
      CutItem(sheet, ' ');
      styles_.ParseStyleSheet(sheet);
      Text.clear();
      return;
    }
    // Every layout pass brings the same blocks: a routine block registers
    // the first time only, and is dropped afterwards.
    if (script_.AddRoutine(Text)) {
      Text.clear();
      return;
    }
    std::string upper = gbk::upper(Text);
    if (contains(upper, "FUNCTION ") || contains(upper, "PROCEDURE ")) {
      Text.clear();
      return;
    }
    if (contains(upper, "BEGIN ") && contains(upper, "END;")) {
      std::string code = std::move(Text);
      Text.clear();
      script_.EchoText.clear();
      bool ran = false;
      RunScript([&] { ran = script_.Run(code); });
      // What the block printed takes its place; a failed block leaves none.
      if (ran) Text = script_.EchoText;
      return;
    }
    DeclareVariables(Text);
    Text.clear();
  } catch (const std::exception&) {
    Text.clear();
  }
}

void TDOCViewer::DeclareVariables(std::string text) { ::DeclareVariables(script_.Program(), std::move(text)); }

void TDOCViewer::DefineMapArea(const std::string& MapName, int Command, const std::string& Value) {
  try {
    imageMaps_.DefineMap(MapName, Command, Value);
  } catch (const std::exception&) {
    // An area with numbers that cannot be read is left out.
  }
}

void TDOCViewer::FindMap(const std::string& MapName, TSingleMap*& Map) { Map = imageMaps_.FindMap(MapName); }

void TDOCViewer::FindStyle(const std::string& StyleName, TLinkStyle*& Style) { Style = styles_.FindStyle(StyleName); }
