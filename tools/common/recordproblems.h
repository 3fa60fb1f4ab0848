#pragma once
// Reading a record file as its author needs it: every mistake the record's
// own reader stops at, drops or mends silently, with its place (a header
// line, or a move of the main line, the solution or a reference line).
#include <string>
#include <string_view>
#include <vector>

class TQipu;

// The mistakes in the text of a record file (GBK), each as "place: reason";
// empty when the record reads cleanly.
std::vector<std::string> RecordProblems(std::string_view fileText);

// Throws EConvertError that names each mistake of the record file text, one
// a line.
void CheckRecordText(std::string_view fileText);
// Reads the record file `path` into `record` once CheckRecordText passes.
void LoadCheckedRecord(TQipu& record, const std::string& path);
