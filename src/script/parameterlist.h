#pragma once
// The parameters of a routine header ("mode;name;" pairs), read once per
// compile of the routine: binding a call walks a ready list instead of
// cutting the text again on every call.
#include <string>
#include <string_view>
#include <vector>

struct RoutineParameter {
  std::string mode;  // "L" for a value parameter, else a name parameter
  std::string name;  // trimmed
  bool byValue = false;
  // A value parameter with a plain name: the routine's own variable it is
  // (-1 when none, or not yet known).
  int slot = -1;
};

using ParameterList = std::vector<RoutineParameter>;

// The pairs of a parameter text, cut as binding cuts them.
ParameterList ReadParameters(std::string_view text);
