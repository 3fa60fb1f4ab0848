/*
 * Builds the handicap points for a board size: corners first, then side midpoints in pairs, and
 * the centre for odd counts of five or more.
 */
#include "goboard/rules/handicap.h"

THandicapSetup HandicapSetup(int size, int stones) {
  THandicapSetup setup;
  if (size <= 9) {
    setup.Possible = false;
    return setup;
  }
  if (stones < 1 || stones > 9) return setup;
  if (stones >= 5 && size % 2 == 0) {
    setup.Possible = false;
    return setup;
  }
  // On 19 lines: far 15, near 3, mid 9.
  const int far = size - 4, near = 3, mid = size / 2;
  auto add = [&setup](int row, int column) { setup.Points[setup.Count++] = {row, column}; };
  add(far, far);
  if (stones >= 2) add(near, near);
  if (stones >= 3) add(near, far);
  if (stones >= 4) add(far, near);
  if (stones >= 6) {
    add(mid, near);
    add(mid, far);
  }
  if (stones >= 8) {
    add(far, mid);
    add(near, mid);
  }
  if (stones % 2 == 1 && stones >= 5) add(mid, mid);
  return setup;
}
