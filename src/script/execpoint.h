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

// Status codes on the compile-time stack, each with the point it refers to.
enum : std::uint8_t {
  statusNone = 0,         // the stack is empty
  statusIf = 1,           // an IF's conditional point
  statusBegin = 2,        // a BEGIN of its own
  statusElseJump = 4,     // the jump over an ELSE branch
  statusWhile = 6,        // a WHILE's loop test
  statusElse = 7,         // an ELSE's marker
  statusRepeat = 8,       // a REPEAT's marker
  statusThenJump = 14,    // the jump placed after a THEN block
  statusThenBegin = 22,   // the BEGIN of a THEN branch
  statusWhileBegin = 42,  // the BEGIN of a WHILE body
  statusElseBegin = 52,   // the BEGIN of an ELSE branch
};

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
  std::uint8_t TopCode() const { return pairs_.empty() ? std::uint8_t{statusNone} : pairs_.back().code; }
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
