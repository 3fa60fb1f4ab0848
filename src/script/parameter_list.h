#pragma once
// The parameters of a routine header ("mode;name;" pairs) read once per
// header text: binding a call walks a ready list instead of cutting the
// text again on every call.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct RoutineParameter {
  std::string mode;  // "L" for a value parameter, else a name parameter
  std::string name;  // trimmed
};

using ParameterList = std::vector<RoutineParameter>;

// The pairs of a parameter text, cut as binding cuts them.
ParameterList ReadParameters(std::string text);

class ParameterLists {
public:
  // The list of a parameter text, read on first use; shared, so a call
  // nested in a binding may drop it from here while it is in use.
  std::shared_ptr<const ParameterList> Of(const std::string& text);

private:
  static constexpr std::size_t kMaxTexts = 512;
  std::unordered_map<std::string, std::shared_ptr<const ParameterList>> lists_;
};
