#include "check.h"

#include <exception>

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

std::vector<std::string> TCheckReport::Lines() const {
  std::vector<std::string> lines = Mistakes;
  for (const std::string& warning : Warnings) lines.push_back("warning: " + warning);
  lines.push_back(Closing);
  return lines;
}

TCheckReport CheckRecord(std::string_view fileText) {
  TCheckReport report;
  const TRecordProblems problems = RecordProblems(fileText);
  report.Mistakes = problems.Errors;
  report.Warnings = problems.Warnings;
  if (problems.Errors.empty()) {
    TQipu record;
    record.LoadFromText(fileText);
    const std::vector<std::string> laid = ReplayProblems(record, MoveFileLines(fileText));
    report.Mistakes.insert(report.Mistakes.end(), laid.begin(), laid.end());
  }
  const std::size_t mistakes = report.Mistakes.size();
  const std::string named =
      mistakes == 0 ? std::string()
                    : std::to_string(mistakes) + (mistakes == 1 ? " mistake" : " mistakes") + " named above";
  // What the reader reads of the file, written back and read again.
  std::string written;
  try {
    TQipu record;
    record.LoadFromText(fileText);
    written = record.FileText();
  } catch (const std::exception&) {
    report.Closing = named + ": the reader does not read the record";
    return report;
  }
  TQipu again;
  again.LoadFromText(written);
  const std::string rewritten = again.FileText();
  std::string closing;
  if (rewritten != written) {
    closing = "the written record does not read back the same: different from byte " +
              std::to_string(FirstDifference(written, rewritten));
  } else if (const std::string read = ReadAs(fileText), back = ReadAs(written); read != back) {
    const std::size_t at = FirstDifference(read, back);
    closing = "written back, the record differs from the file's at \"" + read.substr(at, 24) + "\"";
  } else {
    closing = "reads and writes back the same";
    report.WritesBack = true;
  }
  report.Closing = named.empty() ? closing : named + "; " + closing;
  return report;
}
