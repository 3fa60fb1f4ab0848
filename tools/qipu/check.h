#pragma once
// qipu check RECORD: the record's mistakes with their places (what its
// reader stops at, drops or mends, and the moves that the board leaves
// off when it lays a line or variation), its warnings, then whether it
// writes back as it reads.
#include <string>
#include <string_view>
#include <vector>

struct TCheckReport {
  std::vector<std::string> Lines;  // GBK, one a printed line
  bool Passed = false;
};

TCheckReport CheckRecord(std::string_view fileText);
