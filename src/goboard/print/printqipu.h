#pragma once
// Printing of a game record: its main line as one numbered diagram on a
// landscape page, with the title and date above, the notes under the
// diagram, the players and the result to the right and a framed caption
// box giving the moves shown ("1---N").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "goboard/print/printboard.h"

class PrintCanvas;

class TPrintQipu {
public:
  // Built by ParseRecord; none for a record without moves to print.
  std::unique_ptr<TPrintBoard> Board;
  // Header line 0 as a number (19 when it is none); the diagram always
  // has 19 lines.
  int PrintSize = 19;
  std::string PrintDate;      // header line 1
  std::string PrintWhite;     // line 2
  std::string PrintBlack;     // line 3
  std::string PrintGameName;  // line 5, the title
  std::string PrintResult;    // line 10

  // Reads a record text: lines end at CR and are trimmed; an empty line
  // reads as one blank.
  void LoadText(std::string_view text);
  // Header and main line of the record's lines; nothing is read from ten
  // lines or fewer. A handicap becomes stones set up without numbers;
  // comments, marks, variations, the main solution and the reference
  // lines are left out.
  void ParseRecord(const std::vector<std::string>& lines);

  // Shows the print dialog of the current print target and prints one
  // landscape page per copy. A record without a Board prints nothing;
  // printer errors are shown in a message box.
  void Print();
  // The page, W × H printer pixels.
  void DrawPage(PrintCanvas& canvas, int W, int H);
};
