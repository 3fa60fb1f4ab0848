/*
 * Replays a record's moves on a TRealBoard through ReplayStep and turns what the board refuses
 * into text: a point off the board, a handicap it cannot take, a taken point, an extra stone left
 * out. ReplayProblems gives each line and variation a fresh board and names problems by the move's
 * place; MainLineRefusals replays only the record's own steps and also keeps the refused move
 * numbers. Both replay with the board's rule messages discarded.
 */
#include "replayproblems.h"

#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/record/qipu.h"
#include "goboard/rules/realboard.h"
#include "goboard/widget/replaystep.h"
#include "recordlines.h"

namespace {

// What the board leaves off of one move, with the move's place.
void MoveProblems(const TReplayedStep& replayed, const TSingleStep& step, int size, const std::string& place,
                  std::vector<std::string>& problems) {
  const std::string at = place + " (" + (step.Colour == 1 ? "B " : "W ") + MoveName(step, size) + "): ";
  // The cases exclude each other, off-board first; a refused step on RowHandicap carries its stone
  // count in Column.
  if (replayed.OffBoard)
    problems.push_back(at + "the point lies off the board of " + IntToStr(size) + " lines; the board leaves it out");
  else if (replayed.Refused && step.Row == RowHandicap) problems.push_back(at + HandicapRefusal(step.Column, size));
  else if (replayed.Refused) problems.push_back(at + "the point is taken; the board leaves the stone out");
  // Each extra is read as a colour letter followed by two coordinate letters.
  for (const std::string& extra : replayed.ExtrasLeftOut)
    problems.push_back(at + "the extra stone " + extra.substr(0, 1) + " " +
                       PointName(LetterToCoord(extra[1]), LetterToCoord(extra[2]), size) +
                       " goes on a taken point or off the board; the board leaves it out");
}

}  // namespace

std::string RefusedMove(const std::string& place, const TSingleStep& step, int size, const std::string& reason) {
  return place + (step.Colour == 1 ? " B " : " W ") + MoveName(step, size) + " refused: " + reason;
}

TMainLineRefusals MainLineRefusals(const TQipu& record) {
  TMainLineRefusals refusals;
  const int size = record.BoardSize;
  // Sizes outside 1 to 21 give empty results without building a board.
  if (size < 1 || size > 21) return refusals;
  TRealBoard rules(size);
  rules.OnRule = [](std::string&) {};
  for (int n = 1; n <= record.Count(); ++n) {
    const TSingleStep& step = record.StepAt(n);
    const TReplayedStep replayed = ReplayStep(rules, step);
    const std::string place = "move " + IntToStr(n);
    std::string reason;
    if (replayed.OffBoard) reason = kOffBoard;
    else if (replayed.Refused && step.Row == RowHandicap) reason = HandicapRefusal(step.Column, size);
    else if (replayed.Refused) reason = kTaken;
    // Only a refused stone or handicap adds its number to Moves; left-out extras add lines alone,
    // so Lines can outnumber Moves.
    if (!reason.empty()) {
      refusals.Lines.push_back(RefusedMove(place, step, size, reason));
      refusals.Moves.push_back(n);
    }
    for (const std::string& extra : replayed.ExtrasLeftOut)
      refusals.Lines.push_back(RefusedMove(place, step, size,
                                           "its extra stone " + extra.substr(0, 1) + " " +
                                               PointName(LetterToCoord(extra[1]), LetterToCoord(extra[2]), size) +
                                               " goes on a taken point or off the board"));
  }
  return refusals;
}

std::string HandicapRefusal(int stones, int size) {
  return "no handicap of " + IntToStr(stones) + " stones can be placed on a board of " + IntToStr(size) + " lines";
}

std::vector<std::string> ReplayProblems(const TQipu& record, const std::vector<std::vector<int>>& moveLines) {
  const int size = record.BoardSize;
  // Here an unshowable size gives one problem, not an empty list.
  if (size < 1 || size > 21)
    return {"header line 1 (board size): a board of " + IntToStr(size) + " lines cannot be shown"};
  std::vector<std::string> problems;
  const TRecordLines lines(record);
  for (const TRecordLine& line : lines.Lines()) {
    // A fresh board per line; the steps in Before only rebuild the position, and their refusals
    // are not reported here.
    TRealBoard rules(size);
    rules.OnRule = [](std::string&) {};
    for (const TSingleStep* step : line.Before) ReplayStep(rules, *step);
    for (int n = 1; n <= line.Moves->Count(); ++n) {
      const TSingleStep& step = line.Moves->StepAt(n);
      MoveProblems(ReplayStep(rules, step), step, size, line.MovePlace(n, moveLines), problems);
    }
  }
  return problems;
}
