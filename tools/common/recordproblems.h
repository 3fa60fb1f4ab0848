#pragma once
// Reading a record file as its author needs it: every mistake the record's
// own reader stops at, drops or mends silently, or that the board's comment
// pane does not show (a "<" or ">" in a comment), with its place (a header
// line, or a move of the main line, the solution or a reference line); and
// what the reader reads, but what an author seldom means.
#include <string>
#include <string_view>
#include <vector>

class TQipu;

struct TRecordProblems {
  // The record does not read as it is written: each as "place: reason".
  std::vector<std::string> Errors;
  // The record reads, but looks unlike what its author meant: a header line
  // that reads as a line of moves (a header line missing), a header of
  // fewer than 11 lines.
  std::vector<std::string> Warnings;
};

TRecordProblems RecordProblems(std::string_view fileText);

// The file line of each move of the record file's lines of moves, in the
// order the record reads them: the main line, the solution, then each
// reference line; 0 for a move whose text was not found. Empty when the
// file does not split into its parts.
std::vector<std::vector<int>> MoveFileLines(std::string_view fileText);

// Prints each warning of the record file text on standard error, then
// throws EConvertError that names each of its errors, one a line.
void CheckRecordText(std::string_view fileText);
// Reads the record file `path` into `record` once CheckRecordText passes;
// warns first when the file is saved in UTF-8.
void LoadCheckedRecord(TQipu& record, const std::string& path);
