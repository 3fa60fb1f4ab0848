#pragma once
// The move number written on each point, from which the board draws
// numbered stones.
#include <cstdint>

#include "goboard/rules/grid.h"

class TSingalBoard {
public:
  explicit TSingalBoard(int size) : Numbers(size) {}

  TSqureInt Numbers;

  int Size() const { return Numbers.Size(); }
  // Column and row are 0-based; points off the board are ignored.
  void SetNumber(int column, int row, int number) {
    if (OnBoard(column, row)) Numbers(row, column) = number;
  }
  int GetNumber(int column, int row) const { return OnBoard(column, row) ? Numbers(row, column) : 0; }
  void Clear() { Numbers.Fill(0); }

private:
  bool OnBoard(int column, int row) const { return column >= 0 && row >= 0 && column < Size() && row < Size(); }
};
