#include "goboard/rules/realboard.h"

#include <stdexcept>

#include "base/sysutils.h"
#include "goboard/rules/handicap.h"
#include "goboard/rules/rowcodes.h"
#include "goboard/rules/rulemessages.h"

namespace {

// The answer to the repetition question without the part up to and
// including its first blank.
std::string_view RepeatedIndex(std::string_view answer) {
  const std::size_t blank = answer.find(' ');
  return blank == std::string_view::npos ? answer : answer.substr(blank + 1);
}

}  // namespace

TRealBoard::TRealBoard(int size) : board_(size) {
  if (size < 1 || size > TChainBoard::MaxSize) throw std::invalid_argument("a board has 1 to 21 lines");
}

bool TRealBoard::OnBoard(int column, int row) const {
  return column >= 0 && row >= 0 && column < Size() && row < Size();
}

std::uint8_t TRealBoard::Stone(int column, int row) const {
  return OnBoard(column, row) ? board_.At(TChainBoard::PointOf(column, row)) : 0;
}

void TRealBoard::CopyGrid(TSqureBoard& grid) const {
  if (grid.Size() != Size()) grid.Resize(Size());
  for (int row = 0; row < Size(); ++row)
    for (int column = 0; column < Size(); ++column) grid(row, column) = board_.At(TChainBoard::PointOf(column, row));
}

void TRealBoard::Clear() {
  board_.Clear();
  NextColour = stonecolour::Black;
  // Lifting belongs to one position; a replay starts without it.
  lifted_.clear();
}

void TRealBoard::SetStones(const std::array<std::uint8_t, TChainBoard::Points>& stones) {
  for (int row = 0; row < Size(); ++row)
    for (int column = 0; column < Size(); ++column) {
      const int point = TChainBoard::PointOf(column, row);
      board_.Set(point, stones[point]);
    }
  board_.Rebuild();
}

void TRealBoard::Rule(std::string text) { SendOutInPlace(OnRule, text); }

// Without an owner to ask there is no history, so no repetition. The move
// goes on after the answer, so the owner keeps the board, and the handler,
// while it answers: the question needs no copy of the handler.
std::string TRealBoard::AskRepetition() {
  std::string answer(OnRule ? rulemessage::AskRepetition : std::string_view());
  if (OnRule) OnRule(answer);
  return answer;
}

// A stone of a known colour on the board is by far the most frequent move,
// and one on an empty point the most frequent of those: they come first,
// and the messages are made only on the ways that send them.
bool TRealBoard::Play(int column, int row, int colour, bool replay) {
  if (!OnBoard(column, row) || (colour != TChainBoard::Black && colour != TChainBoard::White))
    return PlayCode(column, row, colour);
  const int point = TChainBoard::PointOf(column, row);
  if (board_.At(point) != TChainBoard::Empty) return Refuse(rulemessage::Refused);
  const auto stone = static_cast<std::uint8_t>(colour);
  // Suicide is refused before the stone is put down; a record's move stays.
  bool joins = false;
  if (!replay && board_.IsSuicide(point, stone, joins))
    return Refuse(joins ? rulemessage::Refused : rulemessage::Suicide);
  const int captured = board_.Place(point, stone);
  if (!replay) {
    const std::string answer = AskRepetition();
    if (!answer.empty()) return TakeBackRepeated(point, captured, answer);
  }
  if (captured > 0) ReportCaptures(colour, captured);
  return true;
}

bool TRealBoard::PlayCode(int column, int row, int colour) {
  if (row == RowPass || row == RowWait || row == RowXWait) return true;
  if (row == RowHandicap && (colour == TChainBoard::Black || colour == TChainBoard::White))
    return PlaceHandicap(column, colour);
  return Refuse(rulemessage::Refused);
}

bool TRealBoard::Refuse(std::string_view code) {
  Rule(std::string(code));
  return false;
}

bool TRealBoard::TakeBackRepeated(int point, int captured, std::string_view answer) {
  board_.TakeBack(point, captured);
  const std::string_view code = captured > 0 ? rulemessage::RepeatWithCapturesTakenBack : rulemessage::RepeatTakenBack;
  Rule(std::string(code).append(RepeatedIndex(answer)));
  return false;
}

void TRealBoard::ReportCaptures(int colour, int captured) {
  Rule(rulemessage::CapturedMessage(colour == TChainBoard::Black ? rulemessage::WhiteSide : rulemessage::BlackSide,
                                    captured));
}

bool TRealBoard::TestMove(int column, int row, int colour) {
  if (row >= RowPass && row <= RowXWait) return true;
  const int point = TChainBoard::PointOf(column, row);
  if ((colour != TChainBoard::Black && colour != TChainBoard::White) || !OnBoard(column, row) ||
      board_.At(point) != TChainBoard::Empty)
    return false;
  const auto stone = static_cast<std::uint8_t>(colour);
  bool joins = false;
  if (board_.IsSuicide(point, stone, joins)) return false;
  const int captured = board_.Place(point, stone);
  const bool legal = AskRepetition().empty();
  board_.TakeBack(point, captured);
  return legal;
}

bool TRealBoard::PlaceHandicap(int stones, int colour) {
  const THandicapSetup setup = HandicapSetup(Size(), stones);
  if (!setup.Possible) {
    Rule(std::string(rulemessage::Refused));
    return false;
  }
  for (int i = 0; i < setup.Count; ++i)
    board_.Set(TChainBoard::PointOf(setup.Points[i].Column, setup.Points[i].Row), static_cast<std::uint8_t>(colour));
  board_.Rebuild();
  return true;
}
