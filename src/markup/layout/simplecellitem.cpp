#include "markup/layout/simplecellitem.h"

#include <exception>

#include "base/gbk.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/markupparser.h"
#include "markup/layout/simpletextitem.h"

TSelfObject::TSelfObject(std::unique_ptr<THTMLTable> table) : Kind(0), Table(std::move(table)) {}
TSelfObject::TSelfObject(std::unique_ptr<TSimpleTextItem> run) : Kind(1), Run(std::move(run)) {}
TSelfObject::TSelfObject(TSelfObject&&) noexcept = default;
TSelfObject& TSelfObject::operator=(TSelfObject&&) noexcept = default;
TSelfObject::~TSelfObject() = default;

TSimpleCellItem::TSimpleCellItem() = default;
TSimpleCellItem::~TSimpleCellItem() = default;

void TSimpleCellItem::SetCanvas(TCanvas* canvas) {
  canvas_ = canvas;
  for (TSelfObject& block : blocks_) {
    if (block.Run) block.Run->Canvas = canvas;
    if (block.Table) block.Table->Canvas = canvas;
  }
}

void TSimpleCellItem::Clear() {
  blocks_.clear();
  blocksHeld_.Release();
  endX_ = -1;
  endY_ = -1;
}

void TSimpleCellItem::ParseMarkup(std::string_view text) {
  if (text.empty()) return;
  std::string copy(text);
  sourceHeld_.Take(OnHold, HeldBytes(copy) - sourceHeld_.Bytes());
  source_ = std::move(copy);
  TMarkupParser(*this, source_).Run();
}

void TSimpleCellItem::Reparse() {
  Clear();
  try {
    ParseMarkup(source_);
  } catch (const std::exception&) {
    // A page that cannot be read to its end shows what was made of it.
  }
}

int TSimpleCellItem::FindIdRange(std::string_view name, int& height) const {
  for (const TSelfObject& block : blocks_) {
    if (block.Run && gbk::equalsNoCase(block.Run->SetId, name)) {
      height = block.Run->Height();
      return block.Run->Top();
    }
  }
  return 0;
}

bool TSimpleCellItem::SetArbiFont(std::string_view name, bool on) {
  for (TSelfObject& block : blocks_) {
    if (block.Run && gbk::equalsNoCase(block.Run->SetId, name)) {
      block.Run->AltFontOn = on ? 1 : 0;
      return true;
    }
  }
  return false;
}

int TSimpleCellItem::UsedWidth(int line) const {
  int width = 0;
  for (const TSelfObject& block : blocks_) {
    const TSimpleTextItem* run = block.Run.get();
    if (!run || line < run->FirstLine() || line > run->LastLine()) continue;
    for (const PNewStringItem& piece : run->Pieces())
      if (piece.Line == line) width += piece.Width;
  }
  return width;
}
