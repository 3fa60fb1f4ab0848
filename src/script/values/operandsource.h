#pragma once
// What the built-in functions need of an expression evaluator: looking up
// one operand token (a literal, a number, an item or a name) as a value
// and its kind.
#include <cstdint>
#include <string>
#include <string_view>

class OperandSource {
public:
  virtual ~OperandSource() = default;
  virtual std::uint8_t GetOperand(std::string_view token, std::string& value) = 0;
};
