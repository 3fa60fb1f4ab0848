#pragma once
// The rules engine: the stones of one position, moves with captures,
// refusal of occupied points and suicide, the whole-board repetition
// question to the owner, handicap stones, lifting of dead groups before
// counting, and the count of territory.
//
// Rule messages through OnRule are named in rulemessages.h: refusals,
// the repetition question to the owner, moves taken back for repeating a
// position, and captures.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "goboard/rules/chainboard.h"
#include "goboard/rules/grid.h"
#include "goboard/sendout.h"

class TRealBoard {
public:
  // Count codes of CountTerritory, besides the stones 1 and 2.
  enum : std::uint8_t { BlackTerritory = 10, WhiteTerritory = 20, Neutral = 30, LiftedBlack = 60, LiftedWhite = 120 };

  // `size` lines, 1 to 21 (std::invalid_argument otherwise).
  explicit TRealBoard(int size);

  int Size() const { return board_.Size(); }
  std::uint8_t NextColour = stonecolour::Black;  // the owner keeps the colour to move here
  TSendOut OnRule;
  // Groups lifted as dead, oldest first: "D4;D5;B|Q16;W|".
  const std::string& Lifted() const { return lifted_; }

  // 0 empty, 1 black, 2 white; column and row 0-based.
  std::uint8_t Stone(int column, int row) const;
  void CopyGrid(TSqureBoard& grid) const;
  // The position's Zobrist hash and its stones on the bordered grid, for
  // the owner's position history.
  std::uint64_t Hash() const { return board_.Hash(); }
  const std::array<std::uint8_t, TChainBoard::Points>& StoneBytes() const { return board_.Colours(); }

  // Empties the board for a new position; black to move, nothing lifted.
  void Clear();
  // Sets every point as `stones` (StoneBytes of a board of this size)
  // holds it, without any rule, as a position that was kept.
  void SetStones(const std::array<std::uint8_t, TChainBoard::Points>& stones);

  // Plays a stone (0-based column and row) or a row code: pass, WAIT and
  // XWAIT change nothing; a handicap sets `column` stones. `replay` for
  // moves stored in a record: no repetition question, and a stone without
  // liberty stays. True when the move stands; a refusal leaves the
  // position as it was.
  bool Play(int column, int row, int colour, bool replay);
  // Whether Play would let a new move stand; the position is unchanged.
  bool TestMove(int column, int row, int colour);

  // Lifts the group on the point as dead: its number of stones, plus
  // BlackGroup for black; 0 for an empty point.
  static constexpr int BlackGroup = 1000;
  int LiftGroup(int column, int row);
  // The lifted group holding a point written as D16: put back, or only
  // looked up; its code as LiftGroup gives it, 0 when none.
  int RestoreGroupAt(std::string_view point);
  int LiftedGroupCode(std::string_view point) const;
  // Puts back every lifted group; "black$white" stone counts, or an empty
  // text when nothing was lifted.
  std::string RestoreAll();

  // Fills `grid` with the stones and the count codes of the empty regions
  // and the lifted groups; black and white get the territory points.
  void CountTerritory(TSqureBoard& grid, int& black, int& white) const;

private:
  bool OnBoard(int column, int row) const;
  void Rule(std::string text);
  std::string AskRepetition();
  // Pass, waits and handicap, and the refusal of other moves off the board
  // or without a colour.
  bool PlayCode(int column, int row, int colour);
  // Sends the refusal and gives false.
  bool Refuse(std::string_view code);
  // Takes back the move on `point` that removed `captured` stones for
  // repeating the position the owner's answer names; gives false.
  bool TakeBackRepeated(int point, int captured, std::string_view answer);
  void ReportCaptures(int colour, int captured);
  bool PlaceHandicap(int stones, int colour);
  void CollectGroup(int point, std::string& list, std::array<bool, TChainBoard::Points>& seen) const;
  std::string PointText(int point) const;
  void PutStones(std::string_view list, std::uint8_t colour);
  std::size_t FindLifted(std::string_view point, std::size_t& length) const;

  TChainBoard board_;
  std::string lifted_;
};
