#include "pageshot.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "markup/parse/tagcutters.h"
#include "markup/styles/stylelist.h"
#include "pagesource.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "terminal_text.h"

namespace {

void print(std::ostream& log, std::string_view label, std::string_view text) {
  log << label << ": " << TerminalText(text) << "\n";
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
  flow.OnPageBlock = [&](std::string& block) {
    print(log, "page block", block);
    if (block.starts_with("STYLE ")) {
      styles.ParseStyleSheet(StripEnclosedText(std::string_view(block).substr(6), "/*", "*/"));
    } else if (!block.starts_with("&&&@@@")) {
      // No script runs here: a script shows nothing.
      block.clear();
    }
  };

  PageShotResult result;
  try {
    flow.ParseMarkup(markup);
  } catch (const EConvertError& e) {
    log << "the page ends early: " << TerminalMessage(e.what()) << "\n";
    result.complete = false;
  }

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
