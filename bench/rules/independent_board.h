#pragma once
// A Go board written for the bench straight from the rules, sharing no code
// with the engine: stones in chains (a ring of points each, with a count of
// liberties that counts a liberty once for every stone beside it), captures
// of the chains left without liberty, refusal of occupied points and of
// suicide, and whole-board repetition of any earlier position, found by a
// Zobrist hash of the position and confirmed on the stones. It does the
// work the engine does on the same moves, so that the bench compares like
// with like.
#include <array>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

class IndependentBoard {
public:
  static constexpr int kSide = 19;
  static constexpr int kStride = kSide + 2;
  static constexpr int kPoints = kStride * kStride;
  enum : std::uint8_t { Empty = 0, Black = 1, White = 2, Edge = 3 };
  using Stones = std::array<std::uint8_t, kPoints>;

  // The positions after each move of a line, for the repetition rule.
  class History {
  public:
    void Clear() {
      first_.clear();
      positions_.clear();
    }
    void Push(const IndependentBoard& board) {
      first_.emplace(board.hash_, static_cast<int>(positions_.size()));
      positions_.push_back(board.colour_);
    }
    // Whether an earlier position has this hash and the stones that
    // `stones` makes, which is asked only when the hash is there.
    template <typename MakeStones>
    bool Holds(std::uint64_t hash, MakeStones stones) const {
      const auto [from, to] = first_.equal_range(hash);
      if (from == to) return false;
      const Stones wanted = stones();
      for (auto it = from; it != to; ++it)
        if (positions_[static_cast<std::size_t>(it->second)] == wanted) return true;
      return false;
    }

  private:
    std::unordered_multimap<std::uint64_t, int> first_;
    std::vector<Stones> positions_;
  };

  IndependentBoard() {
    std::mt19937_64 random(1954);
    for (auto& keys : zobrist_)
      for (std::uint64_t& key : keys) key = random();
    for (int p = 0; p < kPoints; ++p) {
      const int x = p % kStride, y = p / kStride;
      neighbours_[p] = {p - 1, p + 1, p - kStride, p + kStride};
      if (x == 0 || y == 0 || x == kStride - 1 || y == kStride - 1) neighbours_[p] = {p, p, p, p};
    }
    Clear();
  }

  void Clear() {
    for (int p = 0; p < kPoints; ++p) {
      const int x = p % kStride, y = p / kStride;
      colour_[p] = x == 0 || y == 0 || x == kStride - 1 || y == kStride - 1 ? Edge : Empty;
    }
    hash_ = 0;
  }

  std::uint8_t At(int column, int row) const { return colour_[PointOf(column, row)]; }
  static int PointOf(int column, int row) { return (row + 1) * kStride + column + 1; }

  // Plays a stone (0-based column and row); gives the stones captured, or
  // -1 when the move is refused. `replay` plays a stored move: a stone
  // without liberty stays and repetition is not asked. Otherwise suicide is
  // refused, and so is a move that repeats a position of `history`.
  int Play(int column, int row, int colour, bool replay, const History* history = nullptr) {
    const int p = PointOf(column, row);
    if (colour_[p] != Empty) return -1;
    const auto stone = static_cast<std::uint8_t>(colour);
    const std::uint8_t other = stone == Black ? White : Black;
    // What the move would do, found before anything changes.
    bool liberty = false;
    int taken[4], takenCount = 0;
    std::uint64_t hash = hash_ ^ zobrist_[stone][p];
    for (int q : neighbours_[p]) {
      if (colour_[q] == Empty) {
        liberty = true;
      } else if (colour_[q] == stone) {
        if (libs_[head_[q]] > 0 && !InAtariAt(head_[q], p)) liberty = true;
      } else if (colour_[q] == other && InAtariAt(head_[q], p)) {
        const int h = head_[q];
        bool seen = false;
        for (int k = 0; k < takenCount; ++k) seen = seen || taken[k] == h;
        if (!seen) {
          taken[takenCount++] = h;
          hash ^= chainHash_[h];
        }
      }
    }
    if (!replay) {
      if (!liberty && takenCount == 0) return -1;
      if (history && history->Holds(hash, [&] { return PositionAfter(p, stone, taken, takenCount); })) return -1;
    }
    Place(p, stone);
    int captured = 0;
    for (int k = 0; k < takenCount; ++k) captured += Remove(taken[k]);
    return captured;
  }

private:
  // Whether the chain's only liberty is the point p.
  bool InAtariAt(int h, int p) const {
    return libs_[h] > 0 && libSum_[h] == std::int64_t{p} * libs_[h] && libSquares_[h] == std::int64_t{p} * p * libs_[h];
  }

  Stones PositionAfter(int p, std::uint8_t stone, const int* taken, int takenCount) const {
    Stones after = colour_;
    after[p] = stone;
    for (int k = 0; k < takenCount; ++k) {
      int s = taken[k];
      do {
        after[s] = Empty;
        s = next_[s];
      } while (s != taken[k]);
    }
    return after;
  }

  void AddLiberty(int h, int q) {
    ++libs_[h];
    libSum_[h] += q;
    libSquares_[h] += std::int64_t{q} * q;
  }
  void RemoveLiberty(int h, int q) {
    --libs_[h];
    libSum_[h] -= q;
    libSquares_[h] -= std::int64_t{q} * q;
  }

  void Place(int p, std::uint8_t stone) {
    colour_[p] = stone;
    hash_ ^= zobrist_[stone][p];
    head_[p] = next_[p] = p;
    size_[p] = 1;
    libs_[p] = 0;
    libSum_[p] = libSquares_[p] = 0;
    chainHash_[p] = zobrist_[stone][p];
    for (int q : neighbours_[p]) {
      if (colour_[q] == Empty) AddLiberty(p, q);
      else if (colour_[q] != Edge) RemoveLiberty(head_[q], p);
    }
    for (int q : neighbours_[p])
      if (colour_[q] == stone && head_[q] != head_[p]) Merge(head_[p], head_[q]);
  }

  void Merge(int a, int b) {
    if (size_[a] < size_[b]) std::swap(a, b);
    int s = b;
    do {
      head_[s] = a;
      s = next_[s];
    } while (s != b);
    std::swap(next_[a], next_[b]);
    size_[a] += size_[b];
    libs_[a] += libs_[b];
    libSum_[a] += libSum_[b];
    libSquares_[a] += libSquares_[b];
    chainHash_[a] ^= chainHash_[b];
  }

  int Remove(int h) {
    const int count = size_[h];
    hash_ ^= chainHash_[h];
    int s = h;
    do {
      colour_[s] = Empty;
      s = next_[s];
    } while (s != h);
    do {
      for (int q : neighbours_[s])
        if (colour_[q] == Black || colour_[q] == White) AddLiberty(head_[q], s);
      s = next_[s];
    } while (s != h);
    return count;
  }

  Stones colour_;
  std::array<std::array<int, 4>, kPoints> neighbours_;
  std::array<int, kPoints> head_, next_, size_, libs_;
  std::array<std::int64_t, kPoints> libSum_, libSquares_;
  std::array<std::uint64_t, kPoints> chainHash_;
  std::array<std::array<std::uint64_t, kPoints>, 3> zobrist_;
  std::uint64_t hash_ = 0;
};
