/*
 * ReplayStep plays a step's stone or handicap and then its extra stones on the engine. Each result
 * is recorded in TReplayedStep instead of being reported.
 */
#include "goboard/widget/replaystep.h"

#include <string_view>

#include "goboard/record/singlestep.h"
#include "goboard/rules/realboard.h"
#include "goboard/rules/stonecolour.h"
#include "goboard/widget/pointtext.h"

TReplayedStep ReplayStep(TRealBoard& rules, const TSingleStep& step) {
  TReplayedStep replayed;
  const int size = rules.Size();
  if (step.IsStone()) {
    replayed.OffBoard = step.Column > size || step.Row > size;
    if (!replayed.OffBoard) {
      // Steps store 1-based points, while the engine is addressed 0-based.
      replayed.StoneStood = rules.Play(step.Column - 1, step.Row - 1, step.Colour, true);
      replayed.Refused = !replayed.StoneStood;
    }
  } else if (step.Row == RowHandicap) {
    // A handicap passes the step's column unchanged together with the RowHandicap row.
    replayed.Refused = !rules.Play(step.Column, RowHandicap, step.Colour, true);
  }
  const std::string_view extra = step.ExtraStones;
  // Extras are read as three-character triples. "BDDWQD" gives two triples, and a shorter tail is
  // ignored.
  for (std::size_t i = 0; i + 3 <= extra.size(); i += 3) {
    const auto point = ReadRecordLetters(extra.substr(i + 1, 2), size);
    // Any colour character other than 'B' is played as white.
    if (!point ||
        !rules.Play(point->Column - 1, point->Row - 1, extra[i] == 'B' ? stonecolour::Black : stonecolour::White, true))
      replayed.ExtrasLeftOut.emplace_back(extra.substr(i, 3));
  }
  return replayed;
}
