#pragma once
// qipu check RECORD: the record's mistakes with their places (what its
// reader stops at, drops or mends, what the comment pane does not show,
// and the moves that the board leaves off when it lays a line or
// variation), its warnings, then whether it writes back as it reads.
#include <string>
#include <string_view>
#include <vector>

struct TCheckReport {
  // GBK, each with its place.
  std::vector<std::string> Mistakes;
  std::vector<std::string> Warnings;
  // Whether the record writes back as it reads, after the count of the
  // mistakes when there are any: the closing line.
  std::string Closing;
  bool WritesBack = false;

  bool Passed() const { return Mistakes.empty() && WritesBack; }
  // As qipu check prints them: the mistakes, the warnings (each after
  // "warning: "), the closing line.
  std::vector<std::string> Lines() const;
};

TCheckReport CheckRecord(std::string_view fileText);
