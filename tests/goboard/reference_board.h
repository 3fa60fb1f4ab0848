#pragma once
// The rules done the plain way, as a yardstick for the engine: every
// capture question is a fresh flood fill from the neighbour. Replayed
// moves keep stones without liberty; new moves refuse suicide. No
// repetition rule.
#include <array>
#include <cstdint>

class ReferenceBoard {
public:
  static constexpr int MaxSize = 21;

  explicit ReferenceBoard(int size) : size_(size) { cells_.fill(0); }

  int Size() const { return size_; }
  std::uint8_t At(int column, int row) const { return cells_[Index(column, row)]; }
  void Clear() { cells_.fill(0); }

  // Gives the number of stones captured, or -1 when the move is refused.
  int Play(int column, int row, int colour, bool replay) {
    if (At(column, row) != 0) return -1;
    const int point = Index(column, row);
    cells_[point] = static_cast<std::uint8_t>(colour);
    const int other = 3 - colour;
    int captured = 0;
    for (int n : Neighbours(point)) {
      if (n < 0 || cells_[n] != other) continue;
      int count = Group(n);
      if (!liberty_) {
        for (int i = 0; i < count; ++i) cells_[group_[i]] = 0;
        captured += count;
      }
    }
    if (captured == 0 && !replay) {
      Group(point);
      if (!liberty_) {
        cells_[point] = 0;
        return -1;
      }
    }
    return captured;
  }

private:
  int Index(int column, int row) const { return row * MaxSize + column; }
  std::array<int, 4> Neighbours(int point) const {
    const int column = point % MaxSize, row = point / MaxSize;
    return {column > 0 ? point - 1 : -1, column < size_ - 1 ? point + 1 : -1, row > 0 ? point - MaxSize : -1,
            row < size_ - 1 ? point + MaxSize : -1};
  }
  // Collects the group on the point into group_ and notes whether it has a
  // liberty.
  int Group(int start) {
    seen_.fill(false);
    liberty_ = false;
    int count = 0;
    group_[count++] = start;
    seen_[start] = true;
    for (int i = 0; i < count; ++i)
      for (int n : Neighbours(group_[i])) {
        if (n < 0 || seen_[n]) continue;
        if (cells_[n] == 0) liberty_ = true;
        else if (cells_[n] == cells_[start]) {
          seen_[n] = true;
          group_[count++] = n;
        }
      }
    return count;
  }

  int size_;
  std::array<std::uint8_t, MaxSize * MaxSize> cells_;
  std::array<bool, MaxSize * MaxSize> seen_;
  std::array<int, MaxSize * MaxSize> group_;
  bool liberty_ = false;
};
