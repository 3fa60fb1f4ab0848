// TSimpleCellItem: painting a flow: every block in order; tables paint their cells' flows.
#include "markup/layout/htmltable.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"

void TSimpleCellItem::Paint(const TPaintArea& area, TCanvas& canvas) {
  for (TSelfObject& block : blocks_) {
    if (block.Run) block.Run->Paint(area, canvas);
    else block.Table->Paint(area, canvas);
  }
}
