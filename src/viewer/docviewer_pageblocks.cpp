// TDOCViewer: page blocks and the map and style callbacks of the layout -
// frameset and style blocks here, script blocks in the script host.

#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/parse/tagcutters.h"
#include "viewer/docviewer.h"

namespace {

constexpr std::string_view kFramesetMark = "&&&@@@";
constexpr std::string_view kStyleMark = "STYLE ";

}  // namespace

void TDOCViewer::ProcessPageScript(std::string& Text) {
  try {
    if (Text.starts_with(kFramesetMark)) {
      requests_.Set(std::string(messagenames::FrameRequest) + Text.substr(kFramesetMark.size()));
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
  } catch (const std::exception&) {
    Text.clear();
    return;
  }
  // The objects and fields that a run block frees go when it has returned.
  RunScript([&] { script_.PageBlock(Text); });
}

void TDOCViewer::DefineMapArea(const std::string& MapName, int Command, const std::string& Value) {
  try {
    imageMaps_.DefineMap(MapName, Command, Value);
  } catch (const std::exception&) {
    // An area with numbers that cannot be read is left out.
  }
}

void TDOCViewer::FindMap(const std::string& MapName, TSingleMap*& Map) { Map = imageMaps_.FindMap(MapName); }

void TDOCViewer::FindStyle(const std::string& StyleName, TLinkStyle*& Style) { Style = styles_.FindStyle(StyleName); }
