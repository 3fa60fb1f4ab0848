#pragma once
// A compiled point of a script block and the compile-time stack of status
// codes that resolves IF, ELSE, REPEAT, WHILE and BEGIN...END.
#include <cstdint>
#include <string>
#include <vector>

enum : std::uint8_t {
  pointAssignment = 0,
  pointConditional = 1,
  pointMarker = 2,
  pointStatement = 3,
  pointJump = 4,
  pointLoopTest = 6,
  pointNone = 255,
};

// Targets are 1-based point numbers; 0 means unset.
struct ExecPoint {
  bool operator==(const ExecPoint&) const = default;
  std::uint8_t kind = pointNone;
  std::int32_t target1 = 0;
  std::int32_t target2 = 0;
  std::string text1;
  std::string text2;
};

using PointList = std::vector<ExecPoint>;

// Status codes: 1 IF; 2 BEGIN; 22 BEGIN of a THEN branch; 42 BEGIN of a
// WHILE body; 52 BEGIN of an ELSE branch; 4 jump over an ELSE branch;
// 6 WHILE; 7 ELSE; 8 REPEAT; 14 jump placed after a THEN block.
class TStatusStack {
public:
  void Push(std::uint8_t code, std::int32_t number) { pairs_.push_back({code, number}); }
  // On an empty stack the out-parameters keep their values.
  void Pop(std::uint8_t& code, std::int32_t& number) {
    if (pairs_.empty()) return;
    code = pairs_.back().code;
    number = pairs_.back().number;
    pairs_.pop_back();
  }
  std::uint8_t TopCode() const { return pairs_.empty() ? 0 : pairs_.back().code; }
  std::size_t Size() const { return pairs_.size(); }
  bool operator==(const TStatusStack&) const = default;

private:
  struct Pair {
    std::uint8_t code;
    std::int32_t number;
    bool operator==(const Pair&) const = default;
  };
  std::vector<Pair> pairs_;
};
