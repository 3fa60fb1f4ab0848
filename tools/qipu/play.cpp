// qipu play RECORD|- [--size N] [--each]
// Plays a record's main line, or moves from standard input (one a line:
// D16, PASS, HANDICAP n, WAIT, XWAIT; colours take turns from black), as
// new moves on the rules engine, and prints the board after each move or
// at the end with the captured stones. Points are named as the board's
// margins name them: the column letter and the line counted from the top,
// with the record's letters beside ("Q16 (QD)" on 19 lines). A record's
// solution, reference lines and every variation are played too, each from
// the position that leads to it; of these only refusals are printed.
// A refused move prints its place and the reason, and the command ends with
// status 1. Whole-board repetition is judged against the positions after
// the earlier moves that stood, as the board does: a refusal "7 i" or "8 i"
// names the move i whose position would come back.
#include "play.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/record/qipu.h"
#include "goboard/rules/handicap.h"
#include "goboard/rules/positionhistory.h"
#include "goboard/rules/realboard.h"
#include "goboard/widget/pointtext.h"
#include "recordlines.h"
#include "recordproblems.h"
#include "replayproblems.h"
#include "terminal_text.h"

namespace {

struct TMove {
  int column = 0;  // 1-based, or the handicap count
  int row = 0;     // 1-based from the bottom, or a row code
  int colour = 1;
  std::string extra;  // extra stone triples
};

TMove MoveOf(const TSingleStep& step) {
  return {step.Column, step.Row, step.Colour, step.IsStone() ? step.ExtraStones : ""};
}

TSingleStep StepOf(const TMove& move) { return TSingleStep(move.column, move.row, move.colour); }

class TGame {
public:
  explicit TGame(int size) : board_(size) {
    board_.OnRule = [this](std::string& text) { Rule(text); };
  }

  // Gives false when the engine refuses the move; `place` names it in the
  // refusal ("move 3"), which is printed unless `quiet`.
  bool Play(const std::string& place, const TMove& move, bool quiet, bool show) {
    message_.clear();
    const bool stone = move.row >= 1 && move.row <= 21;
    const std::string name = stone ? PointName(move.column, move.row, board_.Size())
                                   : TSingleStep(move.column, move.row, move.colour).StepName();
    const char* colour = move.colour == 1 ? "B" : "W";
    const bool onBoard = !stone || (move.column >= 1 && move.column <= board_.Size() && move.row <= board_.Size());
    const bool taken = onBoard && stone && board_.Stone(move.column - 1, move.row - 1) != 0;
    const bool stood =
        board_.Play(stone ? move.column - 1 : move.column, stone ? move.row - 1 : move.row, move.colour, false);
    if (!stood) {
      if (!quiet) {
        const TSingleStep step = StepOf(move);
        std::printf("%s\n", RefusedMove(place, step, board_.Size(), RefusalReason(move, onBoard, taken)).c_str());
      }
      return false;
    }
    for (std::size_t i = 0; i + 3 <= move.extra.size(); i += 3)
      board_.Play(LetterToCoord(move.extra[i + 1]) - 1, LetterToCoord(move.extra[i + 2]) - 1,
                  move.extra[i] == 'B' ? 1 : 2, true);
    positions_.Push(board_);
    if (show) {
      std::printf("%s %s %s\n", place.c_str(), colour, name.c_str());
      Print();
    }
    return true;
  }

  void Print() const {
    std::string letters = "  ";
    for (int column = 1; column <= board_.Size(); ++column) letters.append(" ").append(CoordLetter(column));
    std::printf("%s\n", letters.c_str());
    for (int row = board_.Size() - 1; row >= 0; --row) {
      std::printf("%2d", AxisRowLabel(row + 1, board_.Size()));
      for (int column = 0; column < board_.Size(); ++column) std::printf(" %c", ".XO"[board_.Stone(column, row)]);
      std::printf("\n");
    }
    std::printf("captured: black %d, white %d\n\n", blackCaptured_, whiteCaptured_);
  }

private:
  void Rule(std::string& text) {
    if (text == "6") {
      text = positions_.Answer(board_);
    } else if (text.rfind("22 W ", 0) == 0) {
      whiteCaptured_ += StrToInt(text.substr(5));
    } else if (text.rfind("22 B ", 0) == 0) {
      blackCaptured_ += StrToInt(text.substr(5));
    } else {
      message_ = text;
    }
  }

  // The engine's refusals: "1" (no such point, a taken point, a chain
  // without liberties, or a handicap the board cannot take), "3" (a lone
  // stone without liberties), "7 i" and "8 i" (the position after move i
  // would come back).
  std::string RefusalReason(const TMove& move, bool onBoard, bool taken) const {
    if (!onBoard) return kOffBoard;
    if (taken) return kTaken;
    if (move.row == RowHandicap && !HandicapSetup(board_.Size(), move.column).Possible)
      return HandicapRefusal(move.column, board_.Size());
    if (message_ == "1" || message_ == "3") return "the stone would have no liberties";
    if (message_.rfind("7 ", 0) == 0 || message_.rfind("8 ", 0) == 0)
      return "the whole board would repeat the position after move " + message_.substr(2);
    return "the rules engine says \"" + TerminalText(message_) + "\"";
  }

  TRealBoard board_;
  TPositionHistory positions_;
  std::string message_;
  int blackCaptured_ = 0, whiteCaptured_ = 0;
};

// One move a line, named as the board's margins name points; colours take
// turns, a WAIT keeps the colour to move.
std::vector<TMove> InputMoves(int size) {
  std::vector<TMove> moves;
  int colour = 1;
  for (std::string line; std::getline(std::cin, line);) {
    const std::string text = gbk::upper(Trim(line));
    if (text.empty()) continue;
    TMove move;
    move.colour = colour;
    if (text == "PASS") move.row = RowPass;
    else if (text == "WAIT") move.row = RowWait;
    else if (text == "XWAIT") move.row = RowXWait;
    else if (text.rfind("HANDICAP ", 0) == 0 || text.rfind("HANDI ", 0) == 0) {
      move.row = RowHandicap;
      move.column = StrToInt(text.substr(text.find(' ') + 1));
    } else {
      move.column = LetterToCoord(text[0]);
      const int label = StrToIntDef(text.substr(1), 0);
      if (move.column == 0 || label < 1 || label > 21) throw EConvertError("'" + line + "' is not a move");
      // The margin's numbers count from the top; a number past the board's
      // lines gives a row the engine refuses as off the board.
      move.row = label <= size ? AxisRowLabel(label, size) : label;
    }
    moves.push_back(move);
    if (move.row != RowWait) colour = 3 - colour;
  }
  return moves;
}

void Playable(int size) {
  if (size < 1 || size > 21) throw EConvertError("a board of " + IntToStr(size) + " lines cannot be played");
}

}  // namespace

int PlayCommand(const std::vector<std::string>& args) {
  std::string source;
  std::optional<int> sizeOption;
  bool each = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--each") each = true;
    else if (args[i] == "--size" && i + 1 < args.size()) sizeOption = StrToInt(args[++i]);
    else if (source.empty()) source = args[i];
    else source.clear(), i = args.size();
  }
  if (source.empty()) {
    std::fputs("usage: qipu play RECORD|- [--size N] [--each]\n", stderr);
    return 2;
  }
  if (sizeOption) Playable(*sizeOption);
  int refused = 0;
  if (source == "-") {
    const int size = sizeOption.value_or(19);
    TGame game(size);
    const std::vector<TMove> moves = InputMoves(size);
    for (std::size_t i = 0; i < moves.size(); ++i)
      if (!game.Play("move " + IntToStr(static_cast<int>(i + 1)), moves[i], false, each)) ++refused;
    if (!each) game.Print();
    return refused == 0 ? 0 : 1;
  }
  TQipu record;
  LoadCheckedRecord(record, source);
  const int size = record.BoardSize;
  Playable(size);
  if (sizeOption && *sizeOption != size)
    throw EConvertError("the record is for a board of " + IntToStr(size) + " lines, not " + IntToStr(*sizeOption));
  const TRecordLines lines(record);
  for (const TRecordLine& line : lines.Lines()) {
    const bool main = &line == &lines.Lines().front();
    TGame game(size);
    for (const TSingleStep* step : line.Before) game.Play("", MoveOf(*step), true, false);
    for (int n = 1; n <= line.Moves->Count(); ++n)
      if (!game.Play(line.Place + "move " + IntToStr(n), MoveOf(line.Moves->StepAt(n)), false, main && each)) ++refused;
    if (main && !each) game.Print();
  }
  return refused == 0 ? 0 : 1;
}
