#pragma once
// Every line of a record that the board can show, for the tools that play
// or check its moves: the main line, the solution, the reference lines,
// and inside each of them every variation, with the moves that lead to it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TQipu;
class TSingleStep;
class TStepList;

struct TRecordLine {
  // Where the line stands, put before the number of one of its moves: ""
  // for the main line, "solution, ", "reference line 2, ", and for a
  // variation its move's place and its number, "move 5, variation 2, ".
  std::string Place;
  // The moves before the line's first move on the path that shows it.
  std::vector<const TSingleStep*> Before;
  const TStepList* Moves = nullptr;
  // The line of the file the line stands in (0 the main line, 1 the
  // solution, 2 the first reference line, ...) and, for a variation, the
  // number of the move of that line that holds it (0 for the line itself).
  std::size_t FileText = 0;
  int OuterMove = 0;

  // Where move `move` of the line stands, "line 12: move 5, variation 2,
  // move 3", the file line first when `moveLines` (MoveFileLines of the
  // record's file) knows it.
  std::string MovePlace(int move, const std::vector<std::vector<int>>& moveLines) const;
};

class TRecordLines {
public:
  // Reads the record's solution and reference texts (EConvertError when one
  // cannot be read); the record's live line is taken as the main line.
  explicit TRecordLines(const TQipu& record);
  // Each line before the variations of its moves, in the order of the
  // moves and the variations.
  const std::vector<TRecordLine>& Lines() const { return lines_; }

private:
  void Add(std::string place, std::vector<const TSingleStep*> before, const TStepList& moves, std::size_t fileText,
           int outerMove);

  std::vector<std::unique_ptr<TStepList>> read_;
  std::vector<TRecordLine> lines_;
};

// A point as the board's margins name it, with the record's letters beside:
// "Q16 (QD)" on 19 lines; only the letters for a point off the board.
std::string PointName(int column, int row, int size);
// A stone move's PointName; "PASS", "HANDI n", "WAIT" or "XWAIT".
std::string MoveName(const TSingleStep& step, int size);
