#pragma once
// The built-in functions of expressions: mathematics, text conversion and
// cutting, random numbers, the clock, colours, a point-in-polygon test,
// files and folders below "data\" and "system\", a connectivity test and
// two dialogs. They answer before routines and the host.
#include <optional>
#include <string>
#include <string_view>

#include "script/values/operandsource.h"

class TRandom;

// The result of the built-in `upperName` for the argument token, or
// nothing when the name is not built in (the call goes to the host).
std::optional<std::string> CallBuiltIn(std::string_view upperName, std::string_view argToken, OperandSource& operands);

// Whether `upperName` is a built-in function.
bool IsBuiltIn(std::string_view upperName);

// The generator behind RANDOM and GETRANDOMSTRING (tests seed it).
TRandom& BuiltInRandom();
