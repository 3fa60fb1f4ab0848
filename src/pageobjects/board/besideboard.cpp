#include "pageobjects/board/besideboard.h"

#include <utility>

#include "base/setifchanged.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/eventguard.h"

namespace {

// Where the text starts below the pane's top edge.
constexpr int kTextTop = 15;
// First-line indents of an emptied pane and of a text.
constexpr int kClearIndent = 10;
constexpr int kTextIndent = 20;

}  // namespace

TBesideBoard::TBesideBoard() = default;

TBesideBoard::~TBesideBoard() = default;

void TBesideBoard::MakeBitmap() {
  bitmap_ = std::make_unique<TBitmap>(width_, height_);
  // A laid-out text keeps measuring and painting on the pane's canvas.
  if (cell_) cell_->SetCanvas(&bitmap_->Canvas());
}

bool TBesideBoard::EnsureBitmap() {
  if (!bitmap_ && width_ > 0 && height_ > 0) MakeBitmap();
  return bitmap_ != nullptr;
}

void TBesideBoard::SetWidth(int value) {
  if (!SetIfChanged(width_, value)) return;
  if (bitmap_ && height_ > 0) MakeBitmap();
}

void TBesideBoard::SetHeight(int value) {
  if (!SetIfChanged(height_, value)) return;
  if (bitmap_ && width_ > 0) MakeBitmap();
}

bool TBesideBoard::PrepareCell(int indent) {
  if (width_ <= 0 || height_ <= 0 || !EnsureBitmap()) return false;
  if (lines_) lines_->Clear();
  else lines_ = std::make_unique<TLinePropertyList>();
  if (cell_) {
    cell_->Clear();
  } else {
    cell_ = std::make_unique<TSimpleCellItem>();
    cell_->OnHold = [this](std::int64_t bytes) { Hold(bytes); };
  }
  // Line list, canvas, width, base font (size 12), line spacing 5 and the
  // first line number as a page's text has them; the pane's own margins.
  SetUpPageFlow(*cell_, *lines_, bitmap_->Canvas(), width_);
  cell_->FontColor = clBlack;
  cell_->FontStyle = 0;
  cell_->Left = 0;
  cell_->Top = kTextTop;
  cell_->MarginLeft = width_ / 20;
  cell_->MarginRight = width_ / 10;
  cell_->Height = height_;
  cell_->TextIndent = indent;
  return true;
}

void TBesideBoard::Changed() { Raise(OnChange); }

void TBesideBoard::Hold(std::int64_t bytes) {
  try {
    held_.Resize(held_.Bytes() + bytes);
  } catch (...) {
    refusal_ = std::current_exception();
    throw;
  }
}

void TBesideBoard::Clear() {
  if (width_ > 0 && height_ > 0 && !bitmap_) {
    // Nothing shown yet: an empty pane shows its frame alone, and the
    // bitmap waits until it is shown.
    cell_.reset();
    lines_.reset();
  } else if (!PrepareCell(kClearIndent)) {
    return;
  }
  Changed();
}

void TBesideBoard::SetText(std::string_view text) {
  if (!PrepareCell(kTextIndent)) return;
  refusal_ = nullptr;
  RunDroppingErrors([&] { cell_->ParseMarkup(text); });
  Changed();
  if (refusal_) std::rethrow_exception(std::exchange(refusal_, nullptr));
}

void TBesideBoard::PaintTo(int x, int y, TCanvas& canvas) {
  if (!EnsureBitmap()) return;
  // A black frame around white, whatever the text left on the canvas; a
  // pane that never had a comment shows it too.
  TCanvas& own = bitmap_->Canvas();
  own.Pen() = TPen{};
  own.Brush() = TBrush{};
  own.Rectangle(0, 0, bitmap_->Width(), bitmap_->Height());
  if (cell_) cell_->Paint({0, width_, 0, height_, 0}, own);
  canvas.Draw(x + left_, y + top_, *bitmap_);
}
