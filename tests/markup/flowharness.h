#pragma once
// A mark-up flow wired for tests: fixed-metrics fonts (one-byte character
// 6 px, two-byte character 12 px, height 12 px), a line list whose used
// widths the flow answers, and events that record what the flow sends.
#include <functional>
#include <string>
#include <vector>

#include "markup/layout/htmltable.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"

struct CreatedObject {
  std::string P1;
  std::string Name;
  int Left, Top, Width, Height;
  int Kind;
  std::string P3;
};

class FlowHarness {
public:
  explicit FlowHarness(int width = 600) {
    bitmap.Canvas().SetFontProvider(FixedFontProvider());
    lines.OnGetLineWidth = [this](int& line) { line = flow.UsedWidth(line); };
    flow.LineList = &lines;
    flow.SetCanvas(&bitmap.Canvas());
    flow.Width = width;
    flow.FirstLine = 1;
    flow.FontName = "Times New Roma";
    flow.FontSize = 12;
    flow.OnMessage = [this](std::string& m) {
      messages.push_back(m);
      if (answerMessage) answerMessage(m);
    };
    flow.OnPageBlock = [this](std::string& b) {
      pageBlocks.push_back(b);
      if (answerPageBlock) answerPageBlock(b);
    };
    flow.OnCreateObject = [this](const std::string& p1, std::string& name, int left, int top, int w, int h,
                                 std::uint8_t kind, const std::string& p3) {
      if (answerName) name = answerName;
      created.push_back({p1, name, left, top, w, h, kind, p3});
    };
    flow.OnDefineMap = [this](const std::string& name, int command, const std::string& text) {
      mapCalls.push_back(name + "|" + std::to_string(command) + "|" + text);
    };
    flow.OnMarkupProblem = [this](std::size_t at, const std::string& what) {
      problems.push_back(std::to_string(at) + ": " + what);
    };
  }

  void parse(std::string_view text) { flow.ParseMarkup(text); }

  // The flow's text runs in order (runs inside tables not included).
  std::vector<const TSimpleTextItem*> runs() const {
    std::vector<const TSimpleTextItem*> out;
    for (const TSelfObject& b : flow.Blocks())
      if (b.Run) out.push_back(b.Run.get());
    return out;
  }
  const TSimpleTextItem& run(std::size_t i) const { return *runs().at(i); }
  const THTMLTable& table(std::size_t i) const {
    std::vector<const THTMLTable*> out;
    for (const TSelfObject& b : flow.Blocks())
      if (b.Table) out.push_back(b.Table.get());
    return *out.at(i);
  }
  // The texts of all pieces of all runs, in order.
  std::vector<std::string> pieceTexts() const {
    std::vector<std::string> out;
    for (const TSimpleTextItem* r : runs())
      for (const PNewStringItem& p : r->Pieces()) out.push_back(p.Text);
    return out;
  }
  TCanvas& canvas() { return bitmap.Canvas(); }

  // Measures only; painting tests draw on bitmaps of their own.
  TBitmap bitmap{1, 1};
  TLinePropertyList lines;
  TSimpleCellItem flow;
  std::vector<std::string> messages;
  std::vector<std::string> pageBlocks;
  std::vector<CreatedObject> created;
  std::vector<std::string> mapCalls;
  // What the parser dropped or mended: where its tag begins, ": ", what.
  std::vector<std::string> problems;
  std::function<void(std::string&)> answerMessage;
  std::function<void(std::string&)> answerPageBlock;
  const char* answerName = nullptr;
};
