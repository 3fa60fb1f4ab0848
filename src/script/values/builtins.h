#pragma once
// The built-in functions of expressions: mathematics, text conversion and
// cutting, random numbers, the clock, colours, a point-in-polygon test,
// files and folders below "data\" and "system\", a connectivity test and
// two dialogs. They answer before routines and the host.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/values/operandsource.h"

class TRandom;

// Where a built-in call finds its arguments: a function of one argument
// looks its argument token up as one operand; a function of several looks
// up the argument list, cut into pieces at commas outside quotes (the last
// piece of all also at ";"), and then each piece.
class BuiltInArguments {
public:
  virtual ~BuiltInArguments() = default;
  // The argument token looked up as one operand: its kind and value.
  virtual std::uint8_t Whole(std::string& value) = 0;
  // Looks the argument list up and cuts its first `count` pieces (fewer
  // when it has fewer); gives the length of the list's value.
  virtual std::size_t Cut(std::size_t count) = 0;
  // Piece `index` of the last cut looked up as one operand; a piece beyond
  // those cut is the empty token.
  virtual std::uint8_t Piece(std::size_t index, std::string& value) = 0;
};

// The arguments as an argument token tells them, each value looked up as
// its token in `operands`. Pieces beyond those asked for are not looked
// at: only the last piece of all is cut at ";".
class TokenArguments final : public BuiltInArguments {
public:
  TokenArguments(std::string_view token, OperandSource& operands) : token_(token), operands_(operands) {}
  std::uint8_t Whole(std::string& value) override;
  std::size_t Cut(std::size_t count) override;
  std::uint8_t Piece(std::size_t index, std::string& value) override;

private:
  std::string_view token_;
  OperandSource& operands_;
  std::vector<std::string> pieces_;
};

// A built-in function, found by its upper-cased name.
struct BuiltInFunction;
// The built-in function of that upper-cased name, or null.
const BuiltInFunction* FindBuiltIn(std::string_view upperName);
// The result of a built-in function for its arguments.
std::string CallBuiltIn(const BuiltInFunction& function, BuiltInArguments& arguments);

// The result of the built-in `upperName` for the argument token, each
// value looked up in `operands`, or nothing when the name is not built in
// (the call goes to the host).
std::optional<std::string> CallBuiltIn(std::string_view upperName, std::string_view argToken, OperandSource& operands);

// Whether `upperName` is a built-in function.
inline bool IsBuiltIn(std::string_view upperName) { return FindBuiltIn(upperName) != nullptr; }

// The generator behind RANDOM and GETRANDOMSTRING (tests seed it).
TRandom& BuiltInRandom();
