/*
 * Keeps a flow's blocks, which are tables and laid-out text runs, with each line's summed piece
 * widths, and counts their memory. ParseMarkup keeps the source and runs the mark-up parser, which
 * hands runs back through KeepRun. Reparse clears and parses the kept source again. Lookups by
 * SetId use the first run whose name matches, ignoring case.
 */
#include "markup/layout/simplecellitem.h"

#include <exception>
#include <optional>

#include "base/gbk.h"
#include "base/workcount.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/markupparser.h"
#include "markup/layout/simpletextitem.h"

// Kind 0 marks a table block, 1 a run block.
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
    // Existing blocks get the new canvas too, so they measure on it.
    if (block.Run) block.Run->Canvas = canvas;
    if (block.Table) block.Table->Canvas = canvas;
  }
}

void TSimpleCellItem::Clear() {
  blocks_.clear();
  lineWidths_.clear();
  blocksHeld_.Release();
  endX_ = -1;
  endY_ = -1;
}

void TSimpleCellItem::ParseMarkup(std::string_view text) {
  if (text.empty()) return;
  std::string copy(text);
  // Takes only the size change from what is already held for the old source.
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

// Gives the matching run's top and sets height; gives 0 and leaves height alone when nothing
// matches.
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
  ++ThreadWorkCount().ItemsScanned;
  auto width = lineWidths_.find(line);
  return width == lineWidths_.end() ? 0 : width->second;
}

TSimpleTextItem& TSimpleCellItem::KeepRun(std::unique_ptr<TSimpleTextItem> run) {
  // A line's entry: its key and sum, and the node and bucket that hold them.
  constexpr std::int64_t kLineEntryBytes = 2 * sizeof(int) + 2 * sizeof(void*);
  std::int64_t bytes = run->HeldBytes();
  std::optional<int> last;
  for (const PNewStringItem& piece : run->Pieces()) {
    if (piece.Line != last && !lineWidths_.contains(piece.Line)) bytes += kLineEntryBytes;
    last = piece.Line;
  }
  blocksHeld_.Take(OnHold, bytes);
  for (const PNewStringItem& piece : run->Pieces()) {
    ++ThreadWorkCount().ItemsScanned;
    lineWidths_[piece.Line] += piece.Width;
  }
  blocks_.emplace_back(std::move(run));
  return *blocks_.back().Run;
}
