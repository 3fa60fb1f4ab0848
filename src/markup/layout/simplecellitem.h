#pragma once
// One flow of page mark-up: the text is parsed in one pass into blocks, each
// a table or a text run, laid out at once against the flow's geometry and
// kept for painting and mouse handling. A flow shows nothing by itself and
// knows nothing of the page around it: everything beyond the text goes out
// through the events its owner wires (see TMarkupEvents).
//
// The pipeline, step by step:
//  1. Parse: TSimpleCellItem::ParseMarkup hands the text to TMarkupParser
//     (layout/markupparser.cpp), which reads it with the tools of parse/:
//     a cursor (markupsource.cpp), tag and attribute cutters
//     (tagcutters.cpp, tagattributes.cpp); it decodes character references
//     (base/entities.cpp), keeps the font and format stacks (parsestacks.h)
//     and makes one block per table or text run. Embedded objects and
//     pictures become runs whose text is a placeholder (markupcodes.h,
//     parse/objectplaceholder.cpp). The parser sits with the blocks it
//     makes because a table cell parses its own content into a flow.
//  2. Style (styles/): link and text styles come from the owner's style
//     list (stylelist.cpp) through OnFindStyle; inline style texts are read
//     by styletexts.cpp.
//  3. Lay out (layout/): a run lays itself out when its text is set
//     (simpletextitem.cpp): words are cut (wordcutter.cpp), measured
//     (textmeasure.cpp, widetext.cpp) and placed line by line as
//     PNewStringItem pieces, with line metrics in the shared
//     TLinePropertyList; ruby and
//     placeholders have their own placing (simpletextitem_ruby.cpp,
//     simpletextitem_placeholders.cpp, which also asks the owner to create
//     the object). Tables build rows and cells (htmltable.cpp, tablerow.cpp,
//     tablecell.cpp), each cell a flow of its own.
//  4. Paint (paint/): the flow paints its blocks (simplecellitem_paint.cpp),
//     a run its pieces (simpletextitem_paint.cpp), tables their cells with
//     gradients and tiles (htmltable_paint.cpp, gradients.cpp, tiling.cpp).
//  5. Input (input/): mouse events are hit-tested against the pieces
//     (simpletextitem_hittest.cpp) and image maps (imagemaps.cpp), and routed
//     into tables (simplecellitem_input.cpp, htmltable_input.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/colors.h"
#include "markup/layout/heldbytes.h"
#include "markup/markupevents.h"
#include "platform/paintedbox.h"

class TCanvas;
class THTMLTable;
class TLinePropertyList;
class TSimpleTextItem;

// One block of a flow: a table (Kind 0) or a text run (Kind 1).
struct TSelfObject {
  std::uint8_t Kind = 1;
  std::unique_ptr<THTMLTable> Table;
  std::unique_ptr<TSimpleTextItem> Run;

  explicit TSelfObject(std::unique_ptr<THTMLTable> table);
  explicit TSelfObject(std::unique_ptr<TSimpleTextItem> run);
  TSelfObject(TSelfObject&&) noexcept;
  TSelfObject& operator=(TSelfObject&&) noexcept;
  ~TSelfObject();
};

class TSimpleCellItem : public TMarkupEvents, public TPaintedBox {
public:
  TSimpleCellItem();
  ~TSimpleCellItem();
  TSimpleCellItem(const TSimpleCellItem&) = delete;
  TSimpleCellItem& operator=(const TSimpleCellItem&) = delete;

  // The line list shared with the owner, which answers its used widths.
  // Set it before parsing.
  TLinePropertyList* LineList = nullptr;
  int FirstLine = 0;
  int Left = 0;
  int Top = 0;
  int MarginLeft = 0;
  int MarginRight = 0;
  int Width = 0;   // percentages in the mark-up refer to it
  int Height = 0;  // set when a parse finishes
  int TextIndent = 0;
  int LineHeight = 0;  // extra space below every line
  // 0 left-aligned, 2 centred; the CENTER tags set it, and a new parse
  // does not reset it.
  std::uint8_t Align = 0;
  // The font and vertical placement a parse starts from.
  std::string FontName;
  int FontSize = 0;
  std::uint8_t VertAlign = 0;
  TColor FontColor = 0;
  TColor BackColor = clWhite;
  // The hint of object runs.
  std::string DefaultHint;
  int FontStyle = 0;
  // Tables around this flow (0 for a flow of its own).
  int NestingLevel = 0;

  TCanvas* Canvas() const { return canvas_; }
  // Also gives the canvas to every block present.
  void SetCanvas(TCanvas* canvas);

  // Where a following flow would continue (x, top of the last line) and
  // the last line's number; -1, -1 before a parse.
  int EndX() const { return endX_; }
  int EndY() const { return endY_; }
  int LastLine() const { return lastLine_; }
  const std::string& Source() const { return source_; }
  const std::vector<TSelfObject>& Blocks() const { return blocks_; }

  void Clear();
  // Parses the text and appends its blocks. An empty text does nothing.
  // A number or colour that cannot be read is mended and told through
  // OnMarkupProblem (see markup/pagelengths.h); the rest of the text is
  // laid out.
  void ParseMarkup(std::string_view text);
  // Clears the flow and parses Source again; an error ends it quietly,
  // keeping the blocks made.
  void Reparse();

  // Paints every block (see TSimpleTextItem::Paint); the cells of tables
  // paint their own flows.
  void Paint(const TPaintArea& area, TCanvas& canvas) override;
  // Mouse events in page coordinates. Moving sends "HINT " and the hint of
  // the run under the mouse (once; "HINT " alone over no such run), with
  // the hand cursor over links, and leaves the hover look on that run
  // alone; releasing on a link sends it, as "____target____link" when it
  // names a target. Points in a table go to the cell under them.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Whether the point lies in the flow's box, edges included.
  bool Holds(int X, int Y) const override;
  // No run of the flow or of its tables keeps its hover look.
  void ClearHover();
  // The run, here or in a table, that shows its hover look; nullptr when
  // none does.
  const TSimpleTextItem* HoveredRun() const;

  // The first text run whose identifier is `name` (ignoring case): its top,
  // and its height in `height`; 0 when there is none.
  int FindIdRange(std::string_view name, int& height) const;
  // The width that the pieces of the flow's runs take on the line.
  int UsedWidth(int line) const;
  // Switches the alternative font of the first run with that identifier;
  // false when there is none.
  bool SetArbiFont(std::string_view name, bool on);

private:
  friend class TMarkupParser;
  void SendMessage(std::string text);
  // Keeps a laid-out run as the next block: its bytes, and those of the
  // lines it adds to the used widths, are taken from the owner's budget
  // first.
  TSimpleTextItem& KeepRun(std::unique_ptr<TSimpleTextItem> run);

  TCanvas* canvas_ = nullptr;
  int endX_ = -1;
  int endY_ = -1;
  int lastLine_ = 0;
  std::string source_;
  // The text's bytes, and those of the runs and tables made of it, in the
  // owner's budget (OnHold).
  THeldBytes sourceHeld_;
  THeldBytes blocksHeld_;
  std::vector<TSelfObject> blocks_;
  // The width each line's pieces take, summed as runs are kept: asking for
  // a line's width does not pass over every run of the flow again.
  std::unordered_map<int, int> lineWidths_;
  // A move has left a run here, or in a table, with its hover look since
  // the flow was last cleared: a flow that shows none is not walked to
  // clear it or to find one, as the page's host clears every flow before
  // each move goes to the one under the pointer.
  bool hoverHeld_ = false;
};
