#pragma once
// One stored move of a record laid on the rules engine again, as the board
// lays its path after every navigation: the stone (passed over when its
// point lies off the board) or the handicap, then the move's extra stones;
// a pass or a wait lays nothing. What did not go on the board is told, so
// that the tools that check records can name it; the board itself hears of
// the engine's refusals through its rule messages.
#include <string>
#include <vector>

class TRealBoard;
class TSingleStep;

struct TReplayedStep {
  // A stone move whose stone now stands on its point.
  bool StoneStood = false;
  // A stone on a taken point, or a handicap the board cannot take.
  bool Refused = false;
  // A stone whose point lies outside the board.
  bool OffBoard = false;
  // The extra stone triples ("B" or "W" and the point letters) that were
  // not laid: their point is taken or lies outside the board.
  std::vector<std::string> ExtrasLeftOut;
};

TReplayedStep ReplayStep(TRealBoard& rules, const TSingleStep& step);
