#pragma once
// Square grids of the board, indexed row first.
#include <cstdint>
#include <vector>

template <typename T>
class TGrid {
public:
  explicit TGrid(int size = 0) { Resize(size); }

  int Size() const { return size_; }
  // Makes a grid of size x size zeros.
  void Resize(int size) {
    size_ = size > 0 ? size : 0;
    cells_.assign(static_cast<std::size_t>(size_ * size_), T{});
  }
  void Fill(T value) { cells_.assign(cells_.size(), value); }
  T& operator()(int row, int column) { return cells_.at(Index(row, column)); }
  const T& operator()(int row, int column) const { return cells_.at(Index(row, column)); }
  bool operator==(const TGrid&) const = default;

private:
  std::size_t Index(int row, int column) const {
    if (row < 0 || row >= size_ || column < 0 || column >= size_) return cells_.size();  // at() refuses it
    return static_cast<std::size_t>(row * size_ + column);
  }

  int size_ = 0;
  std::vector<T> cells_;
};

// Stone colours (0 empty, 1 black, 2 white) or count codes.
using TSqureBoard = TGrid<std::uint8_t>;
// Move numbers.
using TSqureInt = TGrid<std::int32_t>;
