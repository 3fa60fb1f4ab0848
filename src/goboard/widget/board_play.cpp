// TBoard: commands and moves of the host, navigation, undo, and the relays
// of the rules engine and the record.
#include <utility>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "goboard/rules/realboard.h"
#include "goboard/rules/rowcodes.h"
#include "goboard/rules/rulemessages.h"
#include "goboard/rules/singalboard.h"
#include "goboard/rules/stonecolour.h"
#include "goboard/widget/board.h"
#include "goboard/widget/boardcodes.h"
#include "goboard/widget/clicksound.h"
#include "goboard/widget/refusals.h"
#include "goboard/widget/replaystep.h"
#include "platform/wavechannel.h"

namespace {

constexpr std::string_view kFupan = "FUPAN ";

// FUPAN commands with an argument, and single FUPAN numbers.
enum : int { FupanPlay = 22, FupanComment = 30, FupanEnterVariation = 45 };
enum : int { FupanBack = 1, FupanForward = 2, FupanFirst = 3, FupanLast = 4 };
enum : int { FupanNumbers = 6, FupanUndo = 7, FupanNewVariation = 9 };

// Visits every move of the active path of `line` up to its current move:
// the moves before the position, then the active variation's path in place
// of the move at the position.
template <typename Visit>
void ForEachPathStep(const TStepList& line, Visit&& visit) {
  const TStepList* inner = line.ActiveLine();
  const int last = inner ? line.Position() - 1 : line.Position();
  for (int n = 1; n <= last; ++n) visit(line.StepAt(n));
  if (inner) ForEachPathStep(*inner, visit);
}

}  // namespace

// The last move of the active path: the current move, or the move before a
// variation that stands before its first move.
const TSingleStep* LastPathStep(const TStepList& line) {
  if (const TStepList* inner = line.ActiveLine()) {
    if (const TSingleStep* step = LastPathStep(*inner)) return step;
    return line.Position() >= 2 ? &line.StepAt(line.Position() - 1) : nullptr;
  }
  return line.Position() >= 1 ? &line.StepAt(line.Position()) : nullptr;
}

namespace {

// The count of "HANDICAP n"; false when it is no count a move can hold.
bool HandicapCount(std::string_view text, int& count) {
  return TryStrToInt(TrimView(text.substr(text.find(' ') + 1)), count) && count >= 0 && count <= 255;
}

}  // namespace

std::string TBoard::Send(std::string text) { return SendOut(OnMessage, std::move(text)); }

void TBoard::SendPendingNotice() {
  if (!PendingNotice.empty()) Send(std::exchange(PendingNotice, std::string()));
}

void TBoard::HandleRuleMessage(std::string& text) {
  if (text == rulemessage::AskRepetition) {
    text = positions_.Answer(*rules_);
  } else if (text == rulemessage::Refused) {
    Send(std::string(refusal::Refused));
  } else if (text == rulemessage::Suicide) {
    Send(std::string(refusal::Suicide));
  } else if (text.starts_with(rulemessage::RepeatTakenBack) ||
             text.starts_with(rulemessage::RepeatWithCapturesTakenBack)) {
    Send(std::string(refusal::Mark) + text);
    fullRepaint_ = true;
    Repaint();
  } else if (constexpr std::size_t side = rulemessage::Captured.size();
             text.starts_with(rulemessage::Captured) && text.size() > side + 2) {
    const int count = StrToIntDef(std::string_view(text).substr(side + 2), 0);  // after the side and its blank
    if (text[side] == rulemessage::WhiteSide) SetWhiteCaptured(whiteCaptured_ + count);
    else SetBlackCaptured(blackCaptured_ + count);
  }
}

void TBoard::HandleRecordMessage(std::string& text) {
  pathLaid_.reset();
  if (!OnMessage) return;
  if (text.find('$') != std::string::npos) Send("LD " + text);
  else if (text.find("UNDOBACK") != std::string::npos) PendingNotice = "UNDOBACK";
  else if (text.find("GOBACK") != std::string::npos) PendingNotice = "GOBACK";
  else if (text.find("NEXTBACK") != std::string::npos) PendingNotice = "NEXTBACK";
  else Send(std::string(boardcode::CurrentStep) + text);
}

void TBoard::Command(std::string_view text) {
  AwaitingHost = false;
  if (text == "ERROR") {
    selected_ = false;
    ShowSelection("");
    Redraw();
    return;
  }
  if (!gbk::startsWithNoCase(text, kFupan)) return PlayMove(text);

  const std::string rest = Trim(text.substr(text.find(' ') + 1));
  const std::size_t blank = rest.find(' ');
  int number;
  if (blank != std::string::npos) {
    if (!TryStrToInt(std::string_view(rest).substr(0, blank), number)) return;
    const std::string_view argument = std::string_view(rest).substr(blank + 1);
    switch (number) {
      case FupanPlay: PlayMove(argument); break;
      case FupanComment: SetComment(std::string(argument)); break;
      case FupanEnterVariation:
        if (showNumbers_) SetShowNumbers(false);
        NumberBase = record_.GetAbsolutePosition() - 1;
        EnterVariation(StrToIntDef(TrimView(argument), 0));
        Navigate(TStepList::NavForward);
        SetShowNumbers(true);
        break;
      default: break;
    }
    return;
  }
  if (!TryStrToInt(rest, number)) return;
  switch (number) {
    case FupanBack:
    case FupanForward:
    case FupanFirst:
    case FupanLast: {
      static constexpr int codes[] = {TStepList::NavBack, TStepList::NavForward, TStepList::NavFirst,
                                      TStepList::NavLast};
      Navigate(codes[number - FupanBack]);
      Repaint();
      Redraw();
      break;
    }
    case FupanNumbers: SetShowNumbers(!showNumbers_); break;
    case FupanUndo: Undo(); break;
    case FupanNewVariation:
      if (showNumbers_) SetShowNumbers(false);
      NumberBase = record_.GetAbsolutePosition() - 1;
      NewVariation();
      SetShowNumbers(true);
      break;
    default: break;
  }
}

void TBoard::PlayMove(std::string_view text) {
  if (text.empty()) return;
  Current<WaveChannel>().Play(ClickSoundWav());
  if (!rules_) return;
  const HostMove move = ReadMove(text);
  const bool inVariation = std::as_const(record_).ActiveLine() != nullptr;
  if (record_.Position() < record_.Count()) {
    if (Mode >= ModeReadOnly && Mode <= ModePropose) AppendAtEnd(move);
    else if (inVariation) VariationRoad(move);
    return;
  }
  if (inVariation) VariationRoad(move);
  else MainRoad(move);
}

TBoard::HostMove TBoard::ReadMove(std::string_view text) const {
  HostMove move;
  if (text.empty()) return move;
  const std::string word = gbk::upper(text);
  if (word == "PASS") {
    move.Is = HostMove::Pass;
  } else if (word.starts_with("HANDICAP ")) {
    move.Is = HandicapCount(text, move.Column) ? HostMove::Handicap : HostMove::Unreadable;
  } else if (word == "XWAIT") {
    move.Is = HostMove::XWait;
  } else if (word == "WAIT" || word == "BWAIT" || word == "WWAIT") {
    move.Is = HostMove::Wait;
    if (word != "WAIT") move.Colour = word[0] == 'B' ? stonecolour::Black : stonecolour::White;
    if (text == word) move.ExactWaitColour = move.Colour;
  } else if (const auto point = ReadPointText(text, size_)) {
    move = {HostMove::Stone, point->Column, point->Row};
  } else {
    move.Is = HostMove::Unreadable;
  }
  return move;
}

// A move that the game goes on with while the reader looks at an earlier
// one: stored at the end of the active line, the picture left alone.
void TBoard::AppendAtEnd(const HostMove& move) {
  int row;
  switch (move.Is) {
    case HostMove::Pass: row = RowPass; break;
    case HostMove::Handicap: row = RowHandicap; break;
    case HostMove::Stone: row = move.Row; break;
    default: return void(Send(std::string(refusal::Refused)));
  }
  record_.AppendStep(
      move.Column, row,
      record_.DeepestLine().LastColour() == stonecolour::Black ? stonecolour::White : stonecolour::Black);
}

void TBoard::VariationRoad(const HostMove& move) {
  SyncShownGrid();
  // The move follows the current one; a line looked at before its end
  // would get it in another place than the picture shows.
  const TStepList& line = record_.DeepestLine();
  if (line.Position() != line.Count()) return;
  if (line.Position() == 0) ReplayPath();
  if (WaitColour != 0) rules_->NextColour = WaitColour;
  if (ColourOnce != 0) rules_->NextColour = std::exchange(ColourOnce, 0);
  const TPlayed played = PlayOnRules(move, MoveNumber(record_.GetAbsolutePosition() + 1));
  WaitColour = 0;
  if (!played.Stands()) return;
  rules_->NextColour = rules_->NextColour == stonecolour::Black ? stonecolour::White : stonecolour::Black;
  record_.AppendStep(played.Column, played.Row, played.Colour);
  positions_.Push(*rules_);
  Repaint();
  Redraw();
}

void TBoard::MainRoad(const HostMove& move) {
  SyncShownGrid();
  if (ColourOnce != 0) rules_->NextColour = ColourOnce;
  ColourOnce = 0;
  const TPlayed played = PlayOnRules(move, MoveNumber(record_.GetAbsolutePosition() + 1));
  WaitColour = static_cast<std::uint8_t>(move.ExactWaitColour);
  if (!played.Stands()) return;
  rules_->NextColour =
      static_cast<std::uint8_t>(played.Row == RowWait ? played.Colour : stonecolour::Opposite(played.Colour));
  record_.AppendStep(played.Column, played.Row, played.Colour);
  positions_.Push(*rules_);
  Send(std::string(boardcode::NextColour) + IntToStr(rules_->NextColour));
  Repaint();
  Redraw();
}

TBoard::TPlayed TBoard::PlayOnRules(const HostMove& move, int number) {
  TPlayed played;
  played.Colour = rules_->NextColour;
  if (move.Is == HostMove::None) return played;
  played.Row = CodeRefused;
  switch (move.Is) {
    case HostMove::Pass:
      if (rules_->Play(0, RowPass, played.Colour, false)) played.Row = RowPass;
      break;
    case HostMove::Handicap:
      if (rules_->Play(move.Column, RowHandicap, played.Colour, false))
        played = {move.Column, RowHandicap, played.Colour};
      break;
    case HostMove::XWait: played.Row = RowXWait; break;
    case HostMove::Wait:
      played.Row = RowWait;
      if (move.Colour != 0) played = {0, RowWait, move.Colour};
      break;
    case HostMove::Stone:
      if (rules_->Play(move.Column - 1, move.Row - 1, played.Colour, false)) {
        numbers_->SetNumber(move.Column - 1, move.Row - 1, number);
        played = {move.Column, move.Row, played.Colour};
      }
      break;
    default:
      // A count no move can hold, or not a point of this board: refused as
      // the engine refuses a point.
      Send(std::string(refusal::Refused));
      break;
  }
  return played;
}

bool TBoard::CheckMove(std::string_view text) {
  if (!rules_ || record_.Position() < record_.Count()) return false;
  SyncShownGrid();
  if (std::as_const(record_).ActiveLine()) {
    if (record_.CurrentPosition() == 0) ReplayPath();
    if (WaitColour != 0) rules_->NextColour = WaitColour;
  }
  if (ColourOnce != 0) rules_->NextColour = ColourOnce;
  return TestMove(ReadMove(text));
}

bool TBoard::TestMove(const HostMove& move) {
  const int colour = rules_->NextColour;
  switch (move.Is) {
    case HostMove::Pass: return rules_->TestMove(0, RowPass, colour);
    case HostMove::Handicap: return rules_->TestMove(move.Column, RowHandicap, colour);
    case HostMove::Wait:
    case HostMove::XWait: return true;
    case HostMove::Stone: return rules_->TestMove(move.Column - 1, move.Row - 1, colour);
    default: return false;
  }
}

bool TBoard::HandicapUncounted() const {
  return record_.Count() > 0 && record_.StepAt(1).Row == RowHandicap && Mode != ModeLocalHandicap &&
         Mode != ModeNoClicksHandicap;
}

int TBoard::MoveNumber(int index) const { return HandicapUncounted() ? index - 1 : index; }

void TBoard::ResetRules() {
  if (!rules_) return;
  rules_->Clear();
  numbers_->Clear();
  positions_.Clear();
  laidSteps_.clear();
}

// Plays the active path up to the current move again on an empty board,
// each move numbered by its place on the path; the position history is
// made anew along it. Points outside the board are passed over.
void TBoard::ReplayPath() {
  SetCapturedQuietly(0, 0);
  ResetRules();
  if (!rules_) return;
  ForEachPathStep(record_, [&](const TSingleStep& step) { LayStep(step); });
  pathLaid_ = PathLaidNow();
}

// Lays the move that follows the moves of the path laid so far (one entry
// of the position history each), numbered by its place on the path.
void TBoard::LayStep(const TSingleStep& step) {
  const int index = positions_.Count() + 1;
  TLaidStep laid{.NextColour = rules_->NextColour, .BlackCaptured = blackCaptured_, .WhiteCaptured = whiteCaptured_};
  if (ReplayStep(*rules_, step).StoneStood) {
    laid.Column = step.Column - 1;
    laid.Row = step.Row - 1;
    laid.FormerNumber = numbers_->GetNumber(laid.Column, laid.Row);
    numbers_->SetNumber(laid.Column, laid.Row, MoveNumber(index));
  }
  rules_->NextColour = step.Colour == stonecolour::Black ? stonecolour::White : stonecolour::Black;
  positions_.Push(*rules_);
  laidSteps_.push_back(laid);
}

// Takes back the last move laid: the stones of the position before it, as
// the history keeps them, its move number, the colour to move and the
// capture totals, of which the page hears those that change.
void TBoard::UnlayStep() {
  const TLaidStep laid = laidSteps_.back();
  laidSteps_.pop_back();
  positions_.Pop();
  if (positions_.Count() == 0) rules_->Clear();
  else rules_->SetStones(positions_.LastStones());
  rules_->NextColour = static_cast<std::uint8_t>(laid.NextColour);
  if (laid.Column >= 0) numbers_->SetNumber(laid.Column, laid.Row, laid.FormerNumber);
  SetBlackCaptured(laid.BlackCaptured);
  SetWhiteCaptured(laid.WhiteCaptured);
}

TBoard::TPathLaid TBoard::PathLaidNow() const {
  const TStepList& line = record_.DeepestLine();
  return {
      &line,          line.Position(), rules_ ? rules_->Hash() : 0, positions_.Count(), rules_ ? rules_->NextColour : 0,
      blackCaptured_, whiteCaptured_,  HandicapUncounted()};
}

// A step forward from a position that is still the path laid: the record
// moves its innermost line on by one move, or stays at its end, so the
// path laid and that one move are the whole path. False, with nothing
// done, when the position shown is not the path laid.
bool TBoard::StepForward() {
  if (!rules_ || pathLaid_ != PathLaidNow()) return false;
  const TStepList& line = record_.DeepestLine();
  const bool atEnd = line.Position() >= line.Count();
  TPathLaid expected = *pathLaid_;
  if (!atEnd) ++expected.Position;
  record_.Navigate(TStepList::NavForward);
  // The host that the record told of the move, or of its end, may have
  // changed the record, the line included, or the board: unless the same
  // line now stands one move on (or still at its end) over the same
  // position, the path is laid again.
  if (!rules_ || PathLaidNow() != expected) {
    SetCapturedQuietly(0, 0);
    ReplayPath();
    return true;
  }
  if (!atEnd) {
    const TStepList& now = record_.DeepestLine();
    LayStep(now.StepAt(now.Position()));
  }
  pathLaid_ = PathLaidNow();
  return true;
}

// A step back from a position that is still the path laid, each of its
// moves laid one by one: the record moves its innermost line back by one
// move, so the path laid without its last move is the whole path. False,
// with nothing done, when the position shown is not such a path, or when
// the innermost line stands before its first move.
bool TBoard::StepBack() {
  if (!rules_ || pathLaid_ != PathLaidNow() || laidSteps_.empty() ||
      laidSteps_.size() != static_cast<std::size_t>(positions_.Count()))
    return false;
  if (record_.DeepestLine().Position() == 0) return false;
  TPathLaid expected = *pathLaid_;
  --expected.Position;
  record_.Navigate(TStepList::NavBack);
  // As on a step forward, the host that the record told may have changed
  // the record or the board.
  if (!rules_ || PathLaidNow() != expected) {
    SetCapturedQuietly(0, 0);
    ReplayPath();
    return true;
  }
  UnlayStep();
  pathLaid_ = PathLaidNow();
  return true;
}

// One report on the move shown, after navigation.
void TBoard::Report() {
  const TSingleStep* step = LastPathStep(record_);
  if (!step) return;
  const std::string text = step->StepText();
  if (step->Row == RowWait) Send("STPC " + text);
  else if (step->Row == RowXWait) Send("DTPC " + text);
  else if (step->VariationCount() > 0) Send("VARC " + text);
  else if (!step->Comment.empty()) Send("COMC " + text);
  else if (!step->Marks.empty()) Send("GRA " + text);
  else Send("NOVAR ");
}

void TBoard::Navigate(int code) {
  SyncShownGrid();
  const bool stepped = code == TStepList::NavForward ? StepForward() : code == TStepList::NavBack && StepBack();
  if (!stepped) {
    SetCapturedQuietly(0, 0);
    if (code != -1) record_.Navigate(code);
    ReplayPath();
  }
  Repaint();
  Report();
  Redraw();
  SendPendingNotice();
}

void TBoard::Undo() {
  SyncShownGrid();
  if (record_.Count() == 0) return;
  ResetRules();
  record_.DeleteLast();
  ReplayPath();
  Repaint();
  Redraw();
  if (record_.Count() > 0) SendPendingNotice();
}

TBoardPoint TBoard::GetLastMovePoint() const {
  const TSingleStep* step = LastPathStep(record_);
  if (!step || !step->IsStone() || step->Column > size_ || step->Row > size_) return {};
  return {step->Column, step->Row};
}
