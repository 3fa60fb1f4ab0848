#include "pageshot.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"
#include "markup/parse/tagcutters.h"
#include "markup/styles/stylelist.h"
#include "pagesource.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "script/scriptmanager.h"
#include "terminal_text.h"
#include "viewer/media/resourcecache.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/objectsettings.h"
#include "viewer/objects/vclboard.h"
#include "viewer/requests/callprogram.h"

namespace {

void print(std::ostream& log, std::string_view label, std::string_view text) {
  log << label << ": " << TerminalText(text) << "\n";
}

// A script block that holds a routine but that the reader's registry takes
// no routine from: its links and events would do nothing.
void CheckRoutineBlock(TScriptManager& routines, const std::string& block, std::ostream& log) {
  const std::string upper = gbk::upper(block);
  if (upper.find("FUNCTION ") == std::string::npos && upper.find("PROCEDURE ") == std::string::npos) return;
  if (routines.AddRoutine(block)) return;
  const std::string header = block.substr(0, std::min<std::size_t>(block.size(), 60));
  if (TScriptItem(block).Name().empty())
    print(log, "warning",
          "the reader takes no routine from \"" + header +
              "\": it joins the page's lines with nothing between them, and finds a routine's header only where "
              "VAR or BEGIN has a blank on either side; put a blank at the end of the header's line");
  else print(log, "warning", "a routine of this name came before: \"" + header + "\" is dropped");
}

// The member that an object of the page loads, with what the object is:
// a board's record, a self-drawn control's unit or a drawing ("000" and
// the name in the object's source); nothing for other objects, inline
// sources and downloads.
std::optional<std::pair<std::string, std::string>> LoadedMember(std::uint8_t kind, const std::string& source) {
  if (!source.starts_with(kResourcePrefix)) return std::nullopt;
  std::pair<std::string, std::string> loaded;
  if (kind == okBoard || kind == okBoardInput) loaded = {"the board", source.substr(kResourcePrefix.size())};
  else if (kind == okSelfControl) loaded = {"the self-drawn control", objectsettings::SplitSource(source).Resource};
  else if (kind == okShape) loaded = {"the drawing", objectsettings::SplitSource(source).Resource};
  else return std::nullopt;
  if (loaded.second.empty() || ResourceCache::IsDownload(loaded.second)) return std::nullopt;
  return loaded;
}

// The RUN:// links of the flow and of its tables' cells that call no
// routine of the page: the reader runs only the page's routines for them,
// so a click does nothing. Each is told once, where its text first stands
// in the page (a cell's flow has a text of its own).
void CheckRunLinks(const TSimpleCellItem& flow, const TScriptManager& routines, const std::string& markup,
                   std::set<std::string>& told, PageShotResult& result) {
  for (const TSelfObject& block : flow.Blocks()) {
    if (block.Table) {
      for (const auto& row : block.Table->Rows())
        for (const auto& cell : row->Cells()) CheckRunLinks(cell->Flow(), routines, markup, told, result);
      continue;
    }
    const TSimpleTextItem& run = *block.Run;
    // A link into another frame runs there.
    if (!run.Target.empty() || !run.UseMap.empty() || !gbk::startsWithNoCase(TrimView(run.Href), messagenames::RunLink))
      continue;
    const std::string href = Trim(run.Href);
    const std::string name =
        CallName(Trim(DecodeCloseParen(DecodeOpenParen(href.substr(messagenames::RunLink.size())))));
    if (routines.HasRoutine(name) || !told.insert(href).second) continue;
    const std::size_t at = gbk::find(markup, href);
    result.mistakes.emplace_back(at == std::string::npos ? 0 : at,
                                 "the link \"" + href + "\" calls \"" + name +
                                     "\", which is no routine of the page: a click on it does nothing");
  }
}

}  // namespace

PageShotResult PageShot(const std::string& markup, PageSource& source, int width, const std::filesystem::path& output,
                        std::ostream& log) {
  TBitmap measure(1, 1);
  TStyleList styles;
  TLinePropertyList lines;
  TSimpleCellItem flow;
  SetUpPageFlow(flow, lines, measure.Canvas(), width);
  flow.FontColor = clBlack;
  flow.OnImageRequest = [&](TBitmap& picture, const std::string& name) { source.LoadPicture(picture, name); };
  flow.OnFindStyle = [&](const std::string& name, TLinkStyle*& style) { style = styles.FindStyle(name); };
  flow.OnMessage = [&](std::string& message) { print(log, "message", message); };
  flow.OnObjectPlaced = [&](std::string& placed) { print(log, "object placed", placed); };
  TScriptManager routines;
  flow.OnPageBlock = [&](std::string& block) {
    print(log, "page block", block);
    if (block.starts_with("STYLE ")) {
      styles.ParseStyleSheet(StripEnclosedText(std::string_view(block).substr(6), "/*", "*/"));
    } else if (!block.starts_with("&&&@@@")) {
      // No script runs here: a script shows nothing.
      CheckRoutineBlock(routines, block, log);
      block.clear();
    }
  };

  PageShotResult result;
  flow.OnMarkupProblem = [&](std::size_t at, const std::string& what) { result.mistakes.emplace_back(at, what); };
  flow.OnCreateObject = [&](const std::string&, std::string& name, int, int, int, int, std::uint8_t kind,
                            const std::string& objectSource) {
    const auto loaded = LoadedMember(kind, objectSource);
    if (!loaded || source.HasResource(loaded->second)) return;
    const std::size_t at = gbk::findNoCase(markup, loaded->second);
    result.mistakes.emplace_back(at == std::string::npos ? 0 : at,
                                 loaded->first + (name.empty() ? "" : " \"" + name + "\"") + " loads \"" +
                                     loaded->second + "\", which the page's book or folder does not hold");
  };
  flow.ParseMarkup(markup);
  std::set<std::string> told;
  CheckRunLinks(flow, routines, markup, told, result);

  int lastLine = lines.GetLineHeight(flow.LastLine());
  int contentHeight = std::max(lastLine, 0) + std::max(flow.EndY(), 0) + 5;
  result.width = width;
  result.pageHeight = std::max({contentHeight, flow.Height, 1});
  result.height = std::min(result.pageHeight, kMaxPageShotHeight);
  TBitmap page(width, result.height);
  TCanvas& canvas = page.Canvas();
  canvas.Brush().Color = clWhite;
  canvas.FillRect({0, 0, width, result.height});
  canvas.Brush().Style = bsClear;
  flow.Paint({0, width, 0, result.height, 0}, canvas);
  page.SaveToFile(output);
  return result;
}
