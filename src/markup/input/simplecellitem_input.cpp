// The mouse events of a flow: hover hints and cursors, clicked links, and
// routing into tables.
#include "base/sysutils.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "platform/cursor.h"

bool TSimpleCellItem::Holds(int X, int Y) const { return BoxHolds(Left, Top, Width, Height, X, Y); }

void TSimpleCellItem::MouseMove(TShiftState Shift, int X, int Y) {
  if (!Holds(X, Y)) return;
  auto block = blocks_.begin();
  for (; block != blocks_.end(); ++block) {
    if (block->Table) {
      if (block->Table->Holds(X, Y)) {
        block->Table->MouseMove(Shift, X, Y);
        break;
      }
      continue;
    }
    TSimpleTextItem& run = *block->Run;
    if (run.HitForHover(X, Y)) {
      SendMessage("HINT " + run.Hint);
      if (!run.Href.empty() || !run.UseMap.empty()) Current<CursorService>().SetCursor(crHandPoint);
      ++block;
      break;
    }
    Current<CursorService>().SetCursor(crDefault);
    SendMessage("HINT ");
  }
  // The runs after the one under the mouse are not tried; a link among them
  // that was hovered before would otherwise keep its hover look.
  for (; block != blocks_.end(); ++block)
    if (block->Run) block->Run->Hover = 0;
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
    if (!run.Target.empty()) link = "____" + run.Target + "____" + link;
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
    if (inRectangle && !Trim(run.Text()).empty()) return;
  }
}

void TSimpleCellItem::SendMessage(std::string text) {
  if (OnMessage) OnMessage(text);
}
