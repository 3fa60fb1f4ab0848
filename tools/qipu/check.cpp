#include "check.h"

#include "goboard/record/qipu.h"
#include "recordproblems.h"
#include "replayproblems.h"

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The record as its reader sees it. The line breaks inside a move text
// carry nothing: the reader joins its lines, and the writer cuts them into
// pieces of 64 bytes. The writer writes a comment's "<" and ">" as "&#LT"
// and "&#GT", which the comment pane shows as the same characters.
std::string ReadAs(std::string_view text) {
  const TQipuFileParts parts = SplitQipuFile(text);
  std::string out;
  for (const std::string& line : parts.HeaderLines) out += line + "\n";
  out += parts.MainText + "\n<M " + parts.SolutionText;
  for (const std::string& ref : parts.RefTexts) out += "\n<R " + ref;
  ReplaceAll(out, "&#LT", "<");
  ReplaceAll(out, "&#GT", ">");
  return out;
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

}  // namespace

TCheckReport CheckRecord(std::string_view fileText) {
  TCheckReport report;
  const TRecordProblems problems = RecordProblems(fileText);
  report.Lines = problems.Errors;
  for (const std::string& warning : problems.Warnings) report.Lines.push_back("warning: " + warning);
  if (!problems.Errors.empty()) return report;
  TQipu record;
  record.LoadFromText(fileText);
  const std::vector<std::string> laid = ReplayProblems(record);
  report.Lines.insert(report.Lines.end(), laid.begin(), laid.end());
  if (!laid.empty()) return report;
  const std::string written = record.FileText();
  TQipu again;
  again.LoadFromText(written);
  const std::string rewritten = again.FileText();
  if (rewritten != written) {
    report.Lines.push_back("the written record does not read back the same: different from byte " +
                           std::to_string(FirstDifference(written, rewritten)));
    return report;
  }
  const std::string read = ReadAs(fileText), back = ReadAs(written);
  if (read != back) {
    const std::size_t at = FirstDifference(read, back);
    report.Lines.push_back("written back, the record differs from the file's at \"" + read.substr(at, 24) + "\"");
    return report;
  }
  report.Lines.push_back("reads and writes back the same");
  report.Passed = true;
  return report;
}
