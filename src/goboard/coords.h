#pragma once
// Board coordinate letters: A to V without I stand for 1 to 21.
#include <string>

inline bool IsCoord(int n) { return n >= 1 && n <= 21; }

// Sets `s` to the letter of `n` for n = 1..21; leaves it unchanged otherwise.
void CoordToLetter(int n, std::string& s);
// The letter of n (1..21), or an empty text.
std::string CoordLetter(int n);
// The number 1..21 of a letter in either case; 0 for every other character.
int LetterToCoord(char ch);
