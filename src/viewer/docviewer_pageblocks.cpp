// TDOCViewer: page blocks and the map and style callbacks of the layout -
// frameset and style blocks here, script blocks in the script host.

#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/parse/tagcutters.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"

namespace {

constexpr std::string_view kFramesetMark = "&&&@@@";
constexpr std::string_view kStyleMark = "STYLE ";

}  // namespace

void TDOCViewer::ProcessPageScript(std::string& Text) {
  try {
    if (Text.starts_with(kFramesetMark)) {
      parts_->Requests.Set(std::string(messagenames::FrameRequest) + Text.substr(kFramesetMark.size()));
      Text = parts_->Requests.Pending();
      return;
    }
    if (Text.starts_with(kStyleMark)) {
      std::string sheet = StripEnclosedText(Text, "/*", "*/");
      CutItem(sheet, ' ');
      parts_->Styles.ParseStyleSheet(sheet);
      Text.clear();
      return;
    }
  } catch (const std::exception&) {
    Text.clear();
    return;
  }
  // The objects and fields that a run block frees go when it has returned.
  RunScript([&] { parts_->Script.PageBlock(Text); });
}

void TDOCViewer::DefineMapArea(const std::string& MapName, int Command, const std::string& Value) {
  try {
    parts_->ImageMaps.DefineMap(MapName, Command, Value);
  } catch (const std::exception&) {
    // An area with numbers that cannot be read is left out.
  }
}

void TDOCViewer::FindMap(const std::string& MapName, TSingleMap*& Map) { Map = parts_->ImageMaps.FindMap(MapName); }

void TDOCViewer::FindStyle(const std::string& StyleName, TLinkStyle*& Style) {
  Style = parts_->Styles.FindStyle(StyleName);
}
