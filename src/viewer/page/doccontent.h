#pragma once
// The text layer of a page view: a stack of mark-up flows, one below the
// other, that share one canvas, width, line list and set of owner events.
// A page is one flow; mark-up that a script appends becomes further flows
// below it, with line numbers running on through all of them.
//
// Every layout (Replace, Append, Relayout) parses the flows' mark-up again,
// so the events reach the owner again each time. A flow being laid out may
// run scripts that replace the page: flows freed meanwhile go only when the
// layout has returned, and a flow made for a page that was replaced is
// dropped.
//
// The mark-up the layer keeps and what its flows make of it (runs, pieces,
// tables) come out of the scripts' text budget as they are made. A layout
// that would pass it stops there: a replaced page shows what was made
// before, an appended text is not added at all; either is then a script
// error.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "markup/layout/linepropertylist.h"
#include "markup/markupevents.h"
#include "platform/mouse.h"
#include "platform/paintedbox.h"
#include "script/values/textbudget.h"
#include "viewer/objects/deferredfree.h"

class TCanvas;
class TSimpleCellItem;
class TSimpleTextItem;

class TDOCContent {
public:
  // Between a flow's end and the next flow's top.
  static constexpr int kFlowGap = 5;
  // A replaced page's height leaves out this much of its last flow's end,
  // never a part of what its blocks draw.
  static constexpr int kEndAllowance = 18;

  TDOCContent();
  ~TDOCContent();
  TDOCContent(const TDOCContent&) = delete;
  TDOCContent& operator=(const TDOCContent&) = delete;

  TCanvas* Canvas = nullptr;
  int NextLeft = 0;
  int NextTop = 0;
  TGetImage OnGetImage;
  TFindMapEvent OnFindMap;
  TFindStyleEvent OnFindStyle;
  TCreateObjectEvent OnCreateObject;
  TSendMessage OnPageBlock;
  TSendMessage OnObjectPlaced;
  TDefineMapEvent OnDefineMap;
  TSendMessage OnLink;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int ContentHeight = 0;
  // The page's mark-up: the replaced text and every appended one after it.
  std::string Source;
  int FirstLine = 1;
  int LastLine = 0;
  TLinePropertyList Lines;

  int Count() const { return static_cast<int>(flows_.size()); }
  const TSimpleCellItem& Items(int Index) const { return *flows_.at(static_cast<std::size_t>(Index)); }

  // Frees every flow; the line list stays.
  void Clear();
  void SetCanvas(TCanvas* canvas) { Canvas = canvas; }
  // The text becomes the page's one flow.
  void Replace(const std::string& Text);
  // A new flow below the others.
  void Append(const std::string& Text);
  // The bytes that Source and the flows hold in the text budget.
  std::int64_t HeldBytes() const { return held_.Bytes(); }
  // Lays every flow out again for the current Width.
  void Relayout();
  void Paint(const TPaintArea& Area, TCanvas& Canvas);
  // Page coordinates; the first flow whose box holds the point (edges
  // included) gets the event. The other flows lose their hover look on a
  // move; a move that no flow holds is one over nothing: the default cursor
  // and an empty tip ("HINT " through OnLink).
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // No run keeps its hover look.
  void ClearHover();
  // The run under the mouse that shows its hover look, or nullptr.
  const TSimpleTextItem* HoveredRun() const;
  // The line list's question: a line number in, the width its runs use out.
  void LineWidth(int& Line) const;
  // The top of the first paragraph marked with that SETID name and its
  // height; 0 when no flow has one.
  int FindIdRange(std::string_view Name, int& Height) const;
  bool SetArbiFont(std::string_view Name, bool On);

private:
  // The budget's side of the flows' OnHold; a refusal is kept for the
  // layout that met it.
  void Hold(std::int64_t bytes);
  // Source takes the text's bytes in place of `replaced` of its own.
  void HoldSource(std::size_t replaced, std::size_t added);
  // False when the budget refused the flow: it stays with what was made
  // before, unless it must be laid out `whole`; then it is dropped.
  bool MakeFlow(const std::string& text, bool whole);
  // Sets a flow up as every flow of the layer is, at the given place.
  void Prepare(TSimpleCellItem& flow, int left, int top, int firstLine);
  // Parses the flow's text; the next flow's top and the last line follow
  // from where it ended. False when the page was replaced meanwhile.
  bool LayOut(TSimpleCellItem& flow, const std::string& text);
  TSimpleCellItem* FlowAt(int X, int Y) const;
  // The height of the page from its top to the end of its last flow, less
  // the end allowance.
  int ReplacedHeight() const;

  // Declared first: flows give their bytes back when they go.
  TextLease held_;
  std::exception_ptr refusal_;
  std::vector<std::unique_ptr<TSimpleCellItem>> flows_;
  // Counts Clears, so that a layout notices a page replaced under it.
  std::uint64_t generation_ = 0;
  // Layouts in progress (a page block may append text while its own flow
  // is laid out): the flows after one being laid out again still hold
  // their old lines.
  int layingOut_ = 0;
  // The bottom of the blocks of the flow laid out last.
  int blocksBottom_ = 0;
  DeferredFree retired_;
};
