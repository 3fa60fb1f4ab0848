#include "base/recordfiles.h"

#include "base/gbk.h"

namespace recordfiles {
namespace {

// The digits before ".WVN" (any case), or nothing when the name is not
// "<digits>.WVN".
std::string_view Digits(std::string_view name) {
  if (name.size() <= kExtension.size() || !gbk::equalsNoCase(name.substr(name.size() - kExtension.size()), kExtension))
    return {};
  std::string_view digits = name.substr(0, name.size() - kExtension.size());
  for (char c : digits)
    if (c < '0' || c > '9') return {};
  return digits;
}

}  // namespace

int Number(std::string_view name) {
  std::string_view digits = Digits(name);
  if (digits.empty() || digits.size() > kMaxNumberDigits) return -1;
  int number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

bool IsStoreName(std::string_view name) { return gbk::equalsNoCase(name, kIndexName) || !Digits(name).empty(); }

}  // namespace recordfiles
