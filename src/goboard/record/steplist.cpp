/*
 * Keeps one line of moves with a 1-based position (0 before the first move) and an optional index
 * of the active variation of the move at that position. Edits and navigation first follow
 * ActiveLine and recurse into the innermost active line, while queries read DeepestLine. Position
 * changes go out through OnChange and edge notices through OnEdge. Each new move has its OnOwner
 * bound to HandleStepMessage, where a new variation's index arrives and becomes active_, and where
 * the move passes on its variations' edge notices.
 */
#include "goboard/record/steplist.h"

#include <algorithm>
#include <utility>

#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/rules/stonecolour.h"

TStepList::~TStepList() = default;

TStepList* TStepList::ActiveLine() { return const_cast<TStepList*>(std::as_const(*this).ActiveLine()); }

const TStepList* TStepList::ActiveLine() const {
  // Null unless position_ names a move and active_ names one of its variations; the checks keep an
  // out-of-range index away from at().
  if (!active_ || position_ < 1 || position_ > Count()) return nullptr;
  const TSingleStep& step = StepAt(position_);
  if (*active_ < 0 || *active_ >= step.VariationCount()) return nullptr;
  return &step.Variation(*active_);
}

const TStepList& TStepList::DeepestLine() const {
  const TStepList* line = this;
  while (const TStepList* inner = line->ActiveLine()) line = inner;
  return *line;
}

TSingleStep* TStepList::CurrentStep() { return const_cast<TSingleStep*>(std::as_const(*this).CurrentStep()); }

const TSingleStep* TStepList::CurrentStep() const {
  return position_ >= 1 && position_ <= Count() ? &StepAt(position_) : nullptr;
}

// The edge handler may delete this line (an emptied variation), so sending
// is the last thing a caller does.
void TStepList::SendEdge(std::string_view notice) { SendOut(OnEdge, std::string(notice)); }

void TStepList::Clear() {
  steps_.clear();
  steps_.shrink_to_fit();
  position_ = 0;
  active_.reset();
}

void TStepList::SetPosition(int n) {
  // Only a real change is reported, as position and count, e.g. "3 12".
  if (!SetIfChanged(position_, n)) return;
  SendOut(OnChange, IntToStr(position_) + " " + IntToStr(Count()));
}

void TStepList::AppendStep(int column, int row, int colour) {
  if (TStepList* inner = ActiveLine()) return inner->AppendStep(column, row, colour);
  auto step = std::make_unique<TSingleStep>(column, row, colour, depth_);
  step->OnOwner = [this](std::string& text) { HandleStepMessage(text); };
  steps_.push_back(std::move(step));
  // The position follows the new move only when it stood at the old end: at 3 of 3 the push makes
  // 4 moves and the position goes to 4; at 2 of 3 it stays at 2; an empty line at 0 goes to 1.
  if (Count() - position_ == 1) SetPosition(Count());
}

void TStepList::AddExtraStone(int column, int row, int colour) {
  if (TStepList* inner = ActiveLine()) return inner->AddExtraStone(column, row, colour);
  // A stone without letters would corrupt the move text.
  if (steps_.empty() || !IsCoord(column) || !IsCoord(row)) return;
  std::string triple(1, colour == stonecolour::Black ? 'B' : 'W');
  triple.append(CoordLetter(column)).append(CoordLetter(row));
  // The stones go onto the last move of the line, not onto the move at the position.
  steps_.back()->AddExtraStones(triple);
}

void TStepList::DeleteLast() {
  if (TStepList* inner = ActiveLine()) return inner->DeleteLast();
  if (steps_.empty()) return;
  steps_.pop_back();
  // The position moves only when it stood on the removed move: at 5 of 5 it becomes 4, at 2 of 5
  // it stays.
  if (position_ == Count() + 1) SetPosition(Count());
  if (steps_.empty()) SendEdge(stepmessage::LineEmptied);
}

void TStepList::Navigate(int code) {
  if (TStepList* inner = ActiveLine()) return inner->Navigate(code);
  // An empty line answers every code with the emptied notice.
  if (steps_.empty()) return SendEdge(stepmessage::LineEmptied);
  const int count = Count();
  switch (code) {
    case NavBack:
      if (position_ > 0) {
        SetPosition(position_ - 1);
        // BackedOut is sent only when the step reaches 0, before the line's first move.
        if (position_ == 0) SendEdge(stepmessage::BackedOut);
      }
      return;
    case NavForward:
      if (position_ < count) SetPosition(position_ + 1);
      else SendEdge(stepmessage::RanOffEnd);
      return;
    case NavFirst: SetPosition(1); return;
    case NavLast:
    case NavTenForward:
      if (position_ == count) return SendEdge(stepmessage::RanOffEnd);
      // From 5 of 12, ten forward gives 12 (capped); at 12 either code sends RanOffEnd instead of
      // moving.
      SetPosition(code == NavLast ? count : std::min(position_ + 10, count));
      return;
    case NavTenBack:
      // From 7 ten back gives 1, never 0, and at 1 or 0 nothing happens, so this code never backs
      // out of the line.
      if (position_ >= 2) SetPosition(std::max(position_ - 10, 1));
      return;
    default:
      // Other values are 1-based move numbers; numbers outside 1..Count are ignored.
      if (code >= 1 && code <= count) SetPosition(code);
  }
}

bool TStepList::NewVariationHere() {
  if (TStepList* inner = ActiveLine()) return inner->NewVariationHere();
  TSingleStep* step = CurrentStep();
  // At position 0 there is no move, so the result is false.
  return step && step->AddVariation(OnChange);
}

void TStepList::EnterVariation(int n) {
  if (TStepList* inner = ActiveLine()) return inner->EnterVariation(n);
  TSingleStep* step = CurrentStep();
  if (!step || n < 1 || n > step->VariationCount()) return;
  // n is 1-based, Selected and active_ hold the 0-based index, and the variation starts before its
  // first move.
  step->Selected = n - 1;
  active_ = n - 1;
  step->Variation(n - 1).SetPosition(0);
}

void TStepList::SetCommentHere(std::string text) {
  if (TStepList* inner = ActiveLine()) return inner->SetCommentHere(std::move(text));
  if (TSingleStep* step = CurrentStep()) step->SetComment(std::move(text));
}

void TStepList::AddMarksHere(std::string_view text) {
  if (TStepList* inner = ActiveLine()) return inner->AddMarksHere(text);
  if (TSingleStep* step = CurrentStep()) step->AddMarks(text);
}

std::string TStepList::GetMarksHere() const {
  const TSingleStep* step = DeepestLine().CurrentStep();
  return step ? step->GetMarks() : std::string();
}

bool TStepList::AtLineEnd() const {
  const TStepList& line = DeepestLine();
  return line.position_ == line.Count();
}

int TStepList::CurrentVariationCount() const {
  const TSingleStep* step = DeepestLine().CurrentStep();
  return step ? step->VariationCount() : 0;
}

int TStepList::GetAbsolutePosition() const {
  const TStepList* inner = ActiveLine();
  // The variation takes the place of the move at the position: at move 5 with the variation at 3
  // the result is 5 + 3 - 1 = 7.
  return inner ? position_ + inner->GetAbsolutePosition() - 1 : position_;
}

int TStepList::LastColour() const { return steps_.empty() ? 0 : steps_.back()->Colour; }

int TStepList::HandicapCount() const {
  // Only the first move is checked for a handicap entry; its Column holds the stone count.
  return !steps_.empty() && steps_.front()->Row == RowHandicap ? steps_.front()->Column : 0;
}

std::string TStepList::CurrentStepText() const {
  const TSingleStep* step = CurrentStep();
  return step ? step->StepText() : std::string();
}

std::string TStepList::CurrentStepName() const {
  const TSingleStep* step = CurrentStep();
  return step ? step->StepName() : std::string();
}

void TStepList::LeaveActiveVariation() {
  TStepList* inner = ActiveLine();
  if (!inner) {
    active_.reset();
    return;
  }
  // Only the line directly above the innermost variation resets active_; outer lines keep theirs,
  // so the active path ends one level higher.
  if (inner->ActiveLine()) inner->LeaveActiveVariation();
  else active_.reset();
}

void TStepList::DropActiveVariation() {
  TStepList* inner = ActiveLine();
  if (!inner) {
    active_.reset();
    return;
  }
  if (inner->ActiveLine()) return inner->DropActiveVariation();
  // CurrentStep is not null here: ActiveLine found a variation, so the position names a move.
  CurrentStep()->DeleteVariation(*active_);
  active_.reset();
}

void TStepList::HandleStepMessage(std::string& text) {
  // The size check requires an index after the prefix.
  if (text.size() > stepmessage::VariationAdded.size() && text.starts_with(stepmessage::VariationAdded)) {
    active_ = StrToInt(std::string_view(text).substr(stepmessage::VariationAdded.size()));
    return;
  }
  // Backing out of a variation or running off its end leaves it active:
  // the owner of the record decides.
  if (text == stepmessage::BackedOut) return void(SendOut(OnChange, "GOBACK "));
  if (text == stepmessage::RanOffEnd) return void(SendOut(OnChange, "NEXTBACK "));
  // Any other message, LineEmptied included, ends the active variation; only LineEmptied is passed
  // on, as "UNDOBACK ".
  active_.reset();
  if (text == stepmessage::LineEmptied) SendOut(OnChange, "UNDOBACK ");
}
