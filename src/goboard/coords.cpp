#include "goboard/coords.h"

namespace {
constexpr char kLetters[] = "ABCDEFGHJKLMNOPQRSTUV";
}

void CoordToLetter(int n, std::string& s) {
  if (n >= 1 && n <= 21) s.assign(1, kLetters[n - 1]);
}

std::string CoordLetter(int n) {
  std::string s;
  CoordToLetter(n, s);
  return s;
}

int LetterToCoord(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (ch < 'A' || ch > 'V' || ch == 'I') return 0;
  return ch < 'I' ? ch - 'A' + 1 : ch - 'A';
}
