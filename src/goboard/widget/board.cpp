// TBoard: construction, the properties and the access to the record.
#include "goboard/widget/board.h"

#include <optional>

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/service.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "goboard/rules/realboard.h"
#include "goboard/rules/rulemessages.h"
#include "goboard/rules/singalboard.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/drawbudget.h"

namespace {

// A save target that begins with this (in any case) is an SGF export.
constexpr std::string_view kSgfPrefix = "SGFFORMATSGFFORMAT";

}  // namespace

TBoard::TBoard()
    : image_(std::make_unique<TBitmap>()),
      background_(std::make_unique<TBitmap>()),
      blackStone_(std::make_unique<TBitmap>()),
      whiteStone_(std::make_unique<TBitmap>()) {
  // Record notices go to HandleRecordMessage. Copying is deleted and no move is declared, so the
  // captured this stays valid for the board's lifetime.
  record_.OnChange = [this](std::string& text) { HandleRecordMessage(text); };
}

TBoard::~TBoard() = default;

void TBoard::SetWidth(int pixels) {
  if (pixels <= 0) pixels = 10;
  // An unchanged width redoes nothing.
  if (!SetIfChanged(width_, pixels)) return;
  ComputeGeometry();
  // Before MakePictures, only the geometry follows the width; the pictures are made later.
  if (unmade_) return;
  // Both pictures are resized and filled white before the stones are made and the position is
  // drawn on them.
  for (TBitmap* picture : {image_.get(), background_.get()}) {
    picture->SetSize(width_, width_);
    picture->Canvas().Brush().Color = clWhite;
    picture->Canvas().Brush().Style = bsSolid;
    picture->Canvas().FillRect({0, 0, width_, width_});
  }
  MakeStoneBitmaps();
  Rebuild(false);
}

void TBoard::DrawWhenShown() {
  unmade_ = true;
  for (TBitmap* picture : {image_.get(), background_.get(), blackStone_.get(), whiteStone_.get()})
    picture->SetSize(0, 0);
}

bool TBoard::MakePictures() {
  if (!unmade_) return true;
  // Example: width 361 takes 4 × 361 × 361 = 521284 from the budget; when it does not fit, the
  // board stays unmade.
  if (!Current<DrawBudget>().Take(kPassesToMake * width_ * width_)) return false;
  unmade_ = false;
  const int width = width_;
  // Zeroing the width makes SetWidth see a change and not return early. unmade_ was already
  // cleared, so it goes on to make the pictures.
  width_ = 0;
  SetWidth(width);
  return true;
}

double TBoard::PixelRatio() const { return image_->PixelRatio(); }

void TBoard::SetPixelRatio(double ratio) {
  // An equal ratio redraws nothing.
  if (ratio == image_->PixelRatio()) return;
  for (TBitmap* picture : {image_.get(), background_.get(), blackStone_.get(), whiteStone_.get()})
    picture->SetPixelRatio(ratio);
  Rebuild(false);
}

bool TBoard::SetBoardSize(int lines) {
  if (lines < 1 || lines > TChainBoard::MaxSize) return false;
  // Asking for the present count returns true and keeps the record.
  if (lines == size_) return true;
  size_ = lines;
  ComputeGeometry();
  MakeStoneBitmaps();
  // The number grid and the rules engine are replaced at the new size, and each new engine gets
  // the rule callback again.
  numbers_ = std::make_unique<TSingalBoard>(size_);
  rules_ = std::make_unique<TRealBoard>(size_);
  rules_->OnRule = [this](std::string& text) { HandleRuleMessage(text); };
  shownGrid_.Resize(size_);
  record_.Clear();
  record_.BoardSize = size_;
  // The position history and the laid steps describe the old board, so they are emptied.
  positions_.Clear();
  laidSteps_.clear();
  DrawBackground();
  Repaint();
  // A first click waiting for confirmation is dropped.
  selected_ = false;
  return true;
}

void TBoard::SetShowAxis(bool on) {
  if (!SetIfChanged(showAxis_, on)) return;
  ComputeGeometry();
  MakeStoneBitmaps();
  Rebuild(true);
}

void TBoard::SetBackgroundStyle(std::uint8_t style) {
  if (!SetIfChanged(backgroundStyle_, style)) return;
  Rebuild(true);
}

void TBoard::SetStoneStyle(std::uint8_t style) {
  if (!SetIfChanged(stoneStyle_, style)) return;
  Rebuild(true);
}

void TBoard::SetBoardColor(TColor colour) {
  if (!SetIfChanged(boardColor_, colour)) return;
  Rebuild(true);
}

void TBoard::SetShowNumbers(bool on) {
  if (!SetIfChanged(showNumbers_, on)) return;
  // Repaint draws the position, SyncShownGrid updates the grid of what was drawn, and Redraw tells
  // the host, since Repaint alone makes no OnRedraw.
  shownGrid_.Fill(0);
  Repaint();
  SyncShownGrid();
  Redraw();
}

void TBoard::SetShowCursor(bool on) {
  if (!SetIfChanged(showCursor_, on)) return;
  Repaint();
  // A waiting first click gets its marker again on the fresh picture.
  if (selected_) ShowSelection(SelectedPoint);
  SyncShownGrid();
  Redraw();
}

void TBoard::SetBlackCaptured(int count) {
  if (!SetIfChanged(blackCaptured_, count)) return;
  // The message is sent only when the count changed.
  Send(rulemessage::CapturedMessage(rulemessage::BlackSide, count));
}

void TBoard::SetWhiteCaptured(int count) {
  if (!SetIfChanged(whiteCaptured_, count)) return;
  Send(rulemessage::CapturedMessage(rulemessage::WhiteSide, count));
}

void TBoard::SetCapturedQuietly(int black, int white) {
  // Unlike the two setters, this sends no captured-count message.
  blackCaptured_ = black;
  whiteCaptured_ = white;
}

void TBoard::DrawTo(TCanvas& canvas, int x, int y) const { canvas.Draw(x, y, *image_); }

void TBoard::ResetPosition() {
  marker_ = {};
  NumberBase = 0;
  // Numbers are switched off directly, without the repaint that SetShowNumbers would do.
  showNumbers_ = false;
  shownGrid_.Fill(0);
  ResetRules();
  // The repaint starts from the background, so no stone of the old position is left.
  fullRepaint_ = true;
  Repaint();
}

void TBoard::ClearAll() {
  ResetPosition();
  record_.Clear();
  positions_.Clear();
}

void TBoard::LoadFromStream(TStream& stream) { record_.LoadFromStream(stream); }

void TBoard::LoadFromFile(const std::filesystem::path& file) { record_.LoadFromFile(file); }

void TBoard::LoadMoves(std::string_view text) { record_.LoadMoves(text); }

std::string TBoard::GetRecordText() { return record_.RecordText(); }

std::string TBoard::GetRecordBody() { return record_.RecordBody(); }

void TBoard::WriteRecordToStream(TStream& stream) { record_.SaveToStream(stream); }

bool TBoard::SaveToFile(std::string_view target) {
  bool sgf = false;
  // Example: "sgfformatsgfformatgame1" is an SGF export of "game1"; the prefix matches in any
  // case.
  if (gbk::startsWithNoCase(target, kSgfPrefix)) {
    sgf = true;
    target.remove_prefix(kSgfPrefix.size());
  }
  std::optional<std::string_view> header;
  if (!sgf) {
    // A header is read only for non-SGF saves: "game1?a$b$…" writes "game1" with the header after
    // "?". An SGF name keeps any "?".
    const std::size_t mark = gbk::find(target, '?');
    if (mark != std::string_view::npos) {
      header = target.substr(mark + 1);
      target = target.substr(0, mark);
    }
  }
  const auto file = pagefiles::RecordFile(target, pagefiles::Use::Write);
  // A refused name returns before the header is set, so the record stays as it was.
  if (!file) return false;
  // The header stays set on the record even when the write below fails.
  if (header) record_.SetInfo(*header, 1, 0);
  paths::EnsureFolder(pagefiles::kData);
  // The name comes from a page or a script: a link standing in its place
  // is not followed, and a write that fails is a save that failed.
  try {
    // Only stream errors become false; any other exception passes to the caller.
    return record_.SaveToFile(*file, sgf, FileMode::CreateNoLink);
  } catch (const EStreamError&) {
    return false;
  }
}

void TBoard::AddMarks(std::string_view text) { record_.AddMarksHere(text); }

std::string TBoard::GetMarks() const { return record_.GetMarksHere(); }

void TBoard::SetComment(std::string text) { record_.SetCommentHere(std::move(text)); }

void TBoard::EnterVariation(int n) { record_.EnterVariation(n); }

bool TBoard::NewVariation() { return record_.NewVariationHere(); }

void TBoard::LeaveVariation() {
  record_.LeaveActiveVariation();
  // The position and line count, as in "12 30", are handled as if the record had sent them, so the
  // board follows the new place.
  std::string report = IntToStr(record_.CurrentPosition()) + " " + IntToStr(record_.CurrentLineCount());
  HandleRecordMessage(report);
}

void TBoard::DropVariation() {
  record_.DropActiveVariation();
  // As in LeaveVariation, the board is told where the record now stands.
  std::string report = IntToStr(record_.CurrentPosition()) + " " + IntToStr(record_.CurrentLineCount());
  HandleRecordMessage(report);
}
