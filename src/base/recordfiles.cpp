#include "base/recordfiles.h"

#include "base/gbk.h"

namespace recordfiles {
namespace {

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  return name.size() > ending.size() && gbk::equalsNoCase(name.substr(name.size() - ending.size()), ending);
}

// The digits before ".WVN" (any case), or nothing when the name is not
// "<digits>.WVN".
std::string_view Digits(std::string_view name) {
  if (!EndsWithNoCase(name, kExtension)) return {};
  std::string_view digits = name.substr(0, name.size() - kExtension.size());
  for (char c : digits)
    if (c < '0' || c > '9') return {};
  return digits;
}

// A set-aside name without its ending; any other name as it is.
std::string_view RecordPart(std::string_view name) {
  return EndsWithNoCase(name, kSetAsideEnding) ? name.substr(0, name.size() - kSetAsideEnding.size()) : name;
}

}  // namespace

bool IsRecordName(std::string_view name) { return !Digits(name).empty(); }

int Number(std::string_view name) {
  std::string_view digits = Digits(RecordPart(name));
  if (digits.empty() || digits.size() > kMaxNumberDigits) return -1;
  int number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

bool IsStoreName(std::string_view name) {
  return gbk::equalsNoCase(name, kIndexName) || IsRecordName(RecordPart(name));
}

}  // namespace recordfiles
