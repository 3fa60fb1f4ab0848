#pragma once
// The numbered diagram of a record's main line, as printed: every stone on
// a 19-line grid with its move number, and a note for each move played
// on a point that already carries a number (a capture made room for it)
// and for each pass.
#include <array>
#include <string_view>
#include <vector>

class TPrintBoard {
public:
  static constexpr int Lines = 19;

  // `setup`: the setup string of a handicap ("B[DDBQQ]": its colour
  // letter and the letters between the brackets read as triples of
  // colour, column and row), or empty. `moveText`: move tokens, each
  // "colour[point extra];", where the extra stones are triples too. The
  // setup counts as move 1; a move's extra stones do not change the
  // numbering. WAIT and XWAIT, like passes, take a number; they and
  // points beyond the 19th line put nothing on the diagram.
  TPrintBoard(std::string_view setup, std::string_view moveText);

  struct TRepeat {
    int Move;     // the move number (a setup number when below 1)
    int Earlier;  // the number on the point; 0 for a pass
    bool MoveBlack;
    bool EarlierBlack;
  };

  // Font size of the numbers on stones; fitted when the diagram is drawn.
  int NumberFontSize = 9;
  // A handicap was set up: printed numbers are one lower.
  bool HasSetup = false;
  // Indexed [column][row], 1 to 19 each: 0 empty, a move number, or a
  // negative number for a stone set up without a number.
  std::array<std::array<int, Lines + 1>, Lines + 1> Cells{};
  // The colour of the stone on each point.
  std::array<std::array<bool, Lines + 1>, Lines + 1> Black{};
  std::vector<TRepeat> Repeats;

  // The number printed for move number `n`.
  int PrintedNumber(int n) const { return HasSetup ? n - 1 : n; }

private:
  void Enter(char column, char row, int number, bool black);
  // Enters the triples of `letters` as stones without numbers.
  void EnterSetup(std::string_view letters);

  int nextSetup_;
};

// The largest number on the diagram and in the notes.
int LastMoveNumber(const TPrintBoard& board);

// An upper-case coordinate letter to 1..21, else 0.
int PrintLetterToCoord(char letter);
