// TNewBoardClass: the view geometry, the board's reports, loading and line
// switching.
#include "pageobjects/board/newboardclass.h"

#include <exception>
#include <utility>

#include "base/sysutils.h"
#include "goboard/widget/board.h"
#include "goboard/widget/boardcodes.h"
#include "goboard/widget/refusals.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/widgets/buttoncontainer.h"

TNewBoardClass::TNewBoardClass() = default;

TNewBoardClass::~TNewBoardClass() = default;

// Only directions 0 and 1 recompute their axis; other values keep the last size and shift.
// Direction 1 shifts the board left or up so its far part shows: with 400 pixels at 75 percent,
// the view is 300 pixels and the shift is -100.
void TNewBoardClass::ComputeView() {
  if (xDir_ == 0 || xDir_ == 1) {
    viewWidth_ = boardPixels_ * xPercent_ / 100;
    shiftX_ = xDir_ == 0 ? 0 : -(boardPixels_ * (100 - xPercent_) / 100);
  }
  if (yDir_ == 0 || yDir_ == 1) {
    viewHeight_ = boardPixels_ * yPercent_ / 100;
    shiftY_ = yDir_ == 0 ? 0 : -(boardPixels_ * (100 - yPercent_) / 100);
  }
  if (board_) {
    board_->X = shiftX_;
    board_->Y = shiftY_;
  }
}

void TNewBoardClass::SetBoardPixels(int pixels) {
  boardPixels_ = pixels;
  ComputeView();
  // The view is worked out before the board takes its new width.
  if (board_) board_->SetWidth(pixels);
}

void TNewBoardClass::SetXDir(int value) {
  xDir_ = value;
  ComputeView();
}

void TNewBoardClass::SetYDir(int value) {
  yDir_ = value;
  ComputeView();
}

void TNewBoardClass::SetXPercent(int value) {
  xPercent_ = value;
  ComputeView();
}

void TNewBoardClass::SetYPercent(int value) {
  yPercent_ = value;
  ComputeView();
}

void TNewBoardClass::EnsureBoard(int lines) {
  // A later call only resizes the existing board and keeps its record.
  if (board_) {
    board_->SetBoardSize(lines);
    return;
  }
  // The first call makes the board with the current shift and width and routes its messages to
  // BoardEvent.
  board_ = std::make_unique<TBoard>();
  board_->DrawWhenShown();
  board_->OnMessage = [this](std::string& message) { BoardEvent(message); };
  board_->X = shiftX_;
  board_->Y = shiftY_;
  board_->SetBoardSize(lines);
  board_->SetWidth(boardPixels_);
  board_->Mode = TBoard::ModeLocal;
  board_->ConfirmClick = false;
  board_->SetBackgroundStyle(0);
  board_->SetStoneStyle(1);
}

void TNewBoardClass::SetButtons(TButtonContainer* strip) {
  // A null strip only detaches it. Attaching wires the strip's commands to ButtonCommand and
  // brings its counter up to date at once.
  buttons_ = strip;
  if (!strip) return;
  strip->SetOnSendOut([this](std::string& message) { ButtonCommand(message); });
  ShowStepOnCounter();
}

void TNewBoardClass::SetStartStep(int step) {
  startStep_ = step;
  // On the main path, the board's numbering is rebased at once for the new start step.
  if (board_ && OnMainPath()) board_->NumberBase = MainPathNumberBase();
  ShowStepOnCounter();
}

void TNewBoardClass::Send(std::string text) { Raise(OnMessage, text); }

void TNewBoardClass::Changed() { Raise(OnChanged); }

// The move shown lies on the main path: its number counted from the start
// equals its place on the active line.
bool TNewBoardClass::OnMainPath() const {
  const TQipu& record = board_->Record();
  return record.GetAbsolutePosition() == record.CurrentPosition();
}

// References are shown beside the main line only in line mode 0.
bool TNewBoardClass::ShowsMainLineWithRefs() const { return board_->HasReferences() && board_->Record().LineMode == 0; }

// A start step below 1 goes to the first move.
void TNewBoardClass::GotoStart() { board_->Navigate(startStep_ >= 1 ? startStep_ : TStepList::NavFirst); }

void TNewBoardClass::SetNumbers(bool on) { board_->SetShowNumbers(on); }

// The number the strip's first button shows for `position` of the active
// line: counted from the start step on the main path.
std::string TNewBoardClass::CounterText(int position) const {
  // On the main path with start step 5, position 7 shows 3. Off it, the plain position shows,
  // unless the main line is shown with references; then the absolute position less the start step
  // shows.
  if (OnMainPath()) return IntToStr(position - startStep_ + 1);
  if (!ShowsMainLineWithRefs()) return IntToStr(position);
  return IntToStr(board_->Record().GetAbsolutePosition() - startStep_);
}

// The strip misses the position reports while it is detached (loading,
// switching lines); once back it shows the move on the board. Before the
// first move it shows the counter's start value, not the button's name.
void TNewBoardClass::ShowStepOnCounter() {
  if (!board_ || !buttons_) return;
  if (TGraphButton* first = buttons_->GetButton(0)) first->SetName(CounterText(board_->Record().CurrentPosition()));
}

void TNewBoardClass::PositionReport(std::string_view rest) {
  const std::size_t blank = rest.find(' ');
  // The report reads "position count". A missing or unreadable number becomes 0.
  const int position = StrToIntDef(rest.substr(0, blank), 0);
  const int count = blank == std::string_view::npos ? 0 : StrToIntDef(rest.substr(blank + 1), 0);
  currentStep_ = position;
  const std::string shown = IntToStr(position - startStep_ + 1);
  // The plain report is held back while LoadMoves runs. With a strip attached, a second report
  // goes out even while loading, numbered from the start step only on the main path.
  if (!loading_) Send(std::string(boardcode::CurrentStep) + shown);
  if (buttons_) {
    Send(std::string(boardcode::CurrentStep) + (OnMainPath() ? shown : IntToStr(position)));
    if (TGraphButton* first = buttons_->GetButton(0)) first->SetName(CounterText(position));
  }
  stepCount_ = count;
}

// After the record left a variation: renumbered from the start step on the
// main path, from the variation's first move inside another variation.
void TNewBoardClass::LeftVariation(bool renumberAlways) {
  if (OnMainPath()) {
    SetNumbers(false);
    // On the main path, numbers are turned off and rebased for the start step.
    board_->NumberBase = MainPathNumberBase();
  } else if (renumberAlways || !ShowsMainLineWithRefs()) {
    SetNumbers(false);
    // Inside another variation, the base is the absolute position less the position on the active
    // line. Numbers go off before the base changes and on again after.
    board_->NumberBase = board_->Record().GetAbsolutePosition() - board_->Record().CurrentPosition();
    SetNumbers(true);
  }
}

void TNewBoardClass::BoardEvent(std::string& message) {
  if (!board_) return;
  // Works on a copy, since the back branches clear the caller's string.
  const std::string text = message;
  if (text.starts_with(boardcode::CurrentStep)) {
    PositionReport(std::string_view(text).substr(boardcode::CurrentStep.size()));
  } else if (text.starts_with("STPC ")) {
    // Problem and joseki lists are refilled from the message and turn their mode on. A variation
    // list turns both modes off and hides the old labels and marks first.
    problemPoints_.fill({});
    LoadPointList(text, PointList::Problem);
    problemMode_ = true;
  } else if (text.starts_with("DTPC ")) {
    josekiPoints_.fill({});
    LoadPointList(text, PointList::Joseki);
    josekiMode_ = true;
  } else if (text.starts_with("VARC ")) {
    problemMode_ = josekiMode_ = false;
    HideOverlays();
    josekiPoints_.fill({});
    LoadPointList(text, PointList::Labels);
  } else if (text.starts_with("COMC ")) {
    HideOverlays();
    josekiPoints_.fill({});
    ShowComment(text);
  } else if (text.starts_with("GRA ")) {
    HideOverlays();
    josekiPoints_.fill({});
    LoadMarks(text);
  } else if (text.starts_with("NOVAR") || text == "NORMAL") {
    problemMode_ = josekiMode_ = false;
    ClearPane();
    HideOverlays();
    josekiPoints_.fill({});
    // Only NORMAL also forgets the problem points.
    if (text == "NORMAL") problemPoints_.fill({});
  } else if (text == "UNDOBACK") {
    // UNDOBACK drops the variation just played, while GOBACK and NEXTBACK leave it kept. Each then
    // steps back one move and renumbers: UNDOBACK always, the others only where references are not
    // shown.
    board_->DropVariation();
    message.clear();
    board_->Navigate(-1);
    LeftVariation(true);
  } else if (text == "GOBACK" || text == "NEXTBACK") {
    board_->LeaveVariation();
    message.clear();
    board_->Navigate(-1);
    LeftVariation(false);
  } else if (text.starts_with("C ") || text.starts_with(boardcode::Captured) || text.starts_with(refusal::Mark)) {
    // A refused move is passed on so that the reader learns why nothing
    // happened.
    Send(text);
  }
}

// Empties the overlays, runs the load, goes to the start step and fires
// OnChanged; a reading error comes out after that, with what was read kept.
template <class Load>
void TNewBoardClass::Loading(Load&& load) {
  // Going to the start step and firing OnChanged happen even when the load throws. The board shows
  // what was read before the error is passed on.
  if (!board_) return;
  ClearOverlays();
  std::exception_ptr failure;
  try {
    load();
  } catch (...) {
    failure = std::current_exception();
  }
  GotoStart();
  Changed();
  if (failure) std::rethrow_exception(failure);
}

void TNewBoardClass::LoadFromStream(TStream& stream) {
  Loading([&] { board_->LoadFromStream(stream); });
}

void TNewBoardClass::LoadFromFile(const std::filesystem::path& file) {
  Loading([&] { board_->LoadFromFile(file); });
}

void TNewBoardClass::LoadMoves(std::string_view text) {
  if (!board_) return;
  ClearOverlays();
  // Reports from the walk to the first move are held back by loading_. The walk to the last move
  // runs with it cleared.
  loading_ = true;
  std::exception_ptr failure;
  try {
    board_->LoadMoves(text);
  } catch (...) {
    failure = std::current_exception();
  }
  board_->Navigate(TStepList::NavFirst);
  loading_ = false;
  board_->Navigate(TStepList::NavLast);
  Changed();
  if (failure) std::rethrow_exception(failure);
}

void TNewBoardClass::SetBoardSize(int lines) {
  if (!board_) return;
  ClearOverlays();
  // Zero or the current size keeps the board as it is; the overlays are cleared either way.
  if (lines != 0 && lines != board_->Size()) board_->SetBoardSize(lines);
}

void TNewBoardClass::ClearOverlays() {
  labels_.fill({});
  marks_.fill({});
  problemPoints_.fill({});
  josekiPoints_.fill({});
}

void TNewBoardClass::HideOverlays() {
  // Hiding keeps the labels' contents, unlike ClearOverlays, which empties them.
  for (VariationLabel& label : labels_) label.Visible = false;
  for (VariationLabel& mark : marks_) mark.Visible = false;
}

void TNewBoardClass::RebuildMarks() {
  if (!board_) return;
  // Every mark is hidden first, so a mark missing from the new triples does not stay shown.
  for (VariationLabel& mark : marks_) mark.Visible = false;
  ReadMarkTriples(board_->GetMarks());
}

void TNewBoardClass::GotoMainSolve() {
  if (!board_) return;
  // Both go back to the board's reset position, turn the modes and answered off, and renumber for
  // the main path before going to the start step. They differ only in where the record moves.
  problemMode_ = josekiMode_ = answered_ = false;
  board_->ResetPosition();
  board_->Record().GotoMainSolution();
  board_->NumberBase = MainPathNumberBase();
  GotoStart();
  Changed();
}

void TNewBoardClass::GotoNextRef() {
  if (!board_) return;
  problemMode_ = josekiMode_ = answered_ = false;
  board_->ResetPosition();
  // The record moves on to its next reference instead of the main solution.
  board_->Record().NextRef();
  board_->NumberBase = MainPathNumberBase();
  GotoStart();
  Changed();
}
