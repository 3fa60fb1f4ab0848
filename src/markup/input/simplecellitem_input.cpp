// TSimpleCellItem: the mouse events of a flow: hover hints and cursors, clicked links, and
// routing into tables.
#include <utility>

#include "base/messagenames.h"
#include "base/sysutils.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"
#include "platform/cursor.h"

bool TSimpleCellItem::Holds(int X, int Y) const { return BoxHolds(Left, Top, Width, Height, X, Y); }

void TSimpleCellItem::MouseMove(TShiftState Shift, int X, int Y) {
  // Only the run under the mouse keeps its hover look: a link left behind,
  // here or in a cell of a table, is drawn as a plain link again.
  ClearHover();
  if (!Holds(X, Y)) return;
  CursorService& cursor = Current<CursorService>();
  cursor.SetCursor(crDefault);
  for (TSelfObject& block : blocks_) {
    if (block.Table) {
      if (!block.Table->Holds(X, Y)) continue;
      // A cell's flow answers for the text in it; the rest of the table,
      // below a cell's text or on its borders, is over nothing.
      const bool overFlow = block.Table->FlowHolds(X, Y);
      hoverHeld_ = true;
      block.Table->MouseMove(Shift, X, Y);
      if (!overFlow) SendMessage(std::string(messagenames::HintWord));
      return;
    }
    TSimpleTextItem& run = *block.Run;
    if (run.HitForHover(X, Y)) {
      hoverHeld_ = true;
      if (!run.Href.empty() || !run.UseMap.empty()) cursor.SetCursor(crHandPoint);
      SendMessage(std::string(messagenames::HintWord) + run.Hint);
      return;
    }
  }
  // One empty hint for a move over nothing: a hint per run passed would
  // take down the hint of the run under the mouse each time it came up.
  SendMessage(std::string(messagenames::HintWord));
}

void TSimpleCellItem::ClearHover() {
  if (!std::exchange(hoverHeld_, false)) return;
  for (TSelfObject& block : blocks_) {
    if (block.Run) {
      block.Run->Hover = 0;
      continue;
    }
    for (const auto& row : block.Table->Rows())
      for (const auto& cell : row->Cells()) cell->Flow().ClearHover();
  }
}

const TSimpleTextItem* TSimpleCellItem::HoveredRun() const {
  if (!hoverHeld_) return nullptr;
  for (const TSelfObject& block : blocks_) {
    if (block.Run) {
      if (block.Run->Hover) return block.Run.get();
      continue;
    }
    for (const auto& row : block.Table->Rows())
      for (const auto& cell : row->Cells())
        if (const TSimpleTextItem* run = cell->Flow().HoveredRun()) return run;
  }
  return nullptr;
}

void TSimpleCellItem::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Holds(X, Y)) return;
  for (TSelfObject& block : blocks_) {
    if (block.Table) {
      if (block.Table->Holds(X, Y)) {
        block.Table->MouseUp(Button, Shift, X, Y);
        return;
      }
      continue;
    }
    TSimpleTextItem& run = *block.Run;
    if (!run.HitForClick(X, Y)) continue;
    std::string link = run.Href;
    // A map's link was put into Href by the hit test; it is not the run's.
    if (!run.UseMap.empty()) run.Href.clear();
    if (!run.Target.empty()) link = messagenames::Targeted(run.Target, link);
    SendMessage(std::move(link));
    return;
  }
}

void TSimpleCellItem::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Holds(X, Y)) return;
  for (TSelfObject& block : blocks_) {
    if (block.Table) {
      if (block.Table->Holds(X, Y)) {
        block.Table->MouseDown(Button, Shift, X, Y);
        return;
      }
      continue;
    }
    const TSimpleTextItem& run = *block.Run;
    bool inRectangle =
        X >= run.Left() && X <= run.Left() + run.Width() && Y >= run.Top() && Y <= run.Top() + run.Height();
    if (inRectangle && !TrimView(run.Text()).empty()) return;
  }
}

void TSimpleCellItem::SendMessage(std::string text) {
  if (OnMessage) OnMessage(text);
}
