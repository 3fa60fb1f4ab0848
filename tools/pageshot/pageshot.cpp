#include "pageshot.h"

#include <algorithm>

#include "base/gbk.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "markup/parse/tagcutters.h"
#include "markup/styles/stylelist.h"
#include "pagesource.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "script/scriptmanager.h"
#include "terminal_text.h"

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
  flow.ParseMarkup(markup);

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
