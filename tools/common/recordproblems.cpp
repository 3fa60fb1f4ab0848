#include "recordproblems.h"

#include <exception>

#include "base/gbk.h"
#include "base/service.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "collected_messages.h"
#include "goboard/record/movetext.h"
#include "goboard/record/qipu.h"
#include "goboard/record/steplist.h"

namespace {

constexpr const char* kHeaderNames[TQipu::HeaderLineCount] = {
    "board size", "date", "white", "black", "remarks", "game", "commentator", "komi", "line 9", "line 10", "result"};

// A tag whose end mark is missing runs on to the next tag's end and takes
// the moves between into its text.
std::string UnclosedTag(std::string_view token) {
  for (std::string_view tag : {"<C", "<T"}) {
    const std::string close = std::string(" /") + tag[1] + ">";
    for (std::size_t at = token.find(tag); at != std::string_view::npos; at = token.find(tag, at + 2)) {
      const std::size_t end = token.find(close, at);
      const std::size_t next = token.find('<', at + 1);
      if (next != std::string_view::npos && (end == std::string_view::npos || next < end))
        return "the tag \"" + std::string(tag) + "\" has no end \"" + close + "\" before the next tag";
    }
  }
  return {};
}

// The start of a move's text, enough to find it in the file.
std::string MoveStart(std::string_view token) {
  constexpr std::size_t kShown = 16;
  std::size_t end = 0;
  while (end < token.size() && end < kShown) end = gbk::nextChar(token, end);
  return std::string(token.substr(0, end)) + (end < token.size() ? "..." : "");
}

// Reads a line's moves one at a time with the record's own reader.
void LineProblems(std::string_view text, const std::string& line, std::vector<std::string>& problems) {
  const std::string clean = RemoveLineBreaks(TrimView(text));
  std::string_view rest = clean;
  CollectedMessages messages;
  ScopedService<DialogService> collect(messages);
  for (int number = 1; !rest.empty(); ++number) {
    std::string place = line + "move " + IntToStr(number) + ": ";
    std::string_view token;
    try {
      token = CutMoveToken(rest);
    } catch (const std::exception& e) {
      problems.push_back(
          line + "move " + IntToStr(number) + " (" + MoveStart(rest) +
          "): " + (rest.find(';') == std::string_view::npos ? "the move has no final \";\"" : std::string(e.what())));
      return;
    }
    if (!messages.Take().empty() || token.empty()) {
      problems.push_back(place + "a \"<\" without its \">\"");
      return;
    }
    place = line + "move " + IntToStr(number) + " (" + MoveStart(token) + "): ";
    if (const std::string unclosed = UnclosedTag(token); !unclosed.empty()) problems.push_back(place + unclosed);
    TStepList scratch;
    try {
      if (token.back() != ';') throw EConvertError("the move has no final \";\"");
      scratch.LoadMoves(token);
    } catch (const std::exception& e) {
      problems.push_back(place + e.what());
      return;
    }
    for (const std::string& message : messages.Take())
      problems.push_back(place + (message.find("tag") != std::string::npos
                                      ? "an unknown tag (a move knows \"<C ... /C>\" and \"<T ... /T>\")"
                                      : message));
  }
}

}  // namespace

std::vector<std::string> RecordProblems(std::string_view fileText) {
  std::vector<std::string> problems;
  TQipuFileParts parts;
  try {
    parts = SplitQipuFile(fileText);
  } catch (const std::exception& e) {
    return {e.what()};
  }
  const std::size_t lines = parts.HeaderLines.size();
  // A file whose header lacks a line reads its first move line as the
  // result and shows no moves at all.
  for (std::size_t i = 1; i < lines; ++i)
    if (parts.HeaderLines[i].rfind("B[", 0) == 0 || parts.HeaderLines[i].rfind("W[", 0) == 0)
      problems.push_back("header line " + IntToStr(static_cast<int>(i + 1)) + " (" + kHeaderNames[i] +
                         ") holds moves: the header needs " + IntToStr(TQipu::HeaderLineCount) + " lines");
  if (lines + 1 < TQipu::HeaderLineCount)
    problems.push_back("the header has " + IntToStr(static_cast<int>(lines)) + " of its " +
                       IntToStr(TQipu::HeaderLineCount) + " lines");
  for (std::size_t i : {0u, 8u, 9u}) {
    if (i >= lines) continue;
    const std::string value = Trim(parts.HeaderLines[i]);
    if (StrToIntDef(value, -1) != StrToIntDef(value, -2))
      problems.push_back("header line " + IntToStr(static_cast<int>(i + 1)) + " (" + kHeaderNames[i] + "): '" + value +
                         "' is not a whole number");
  }
  if (!problems.empty()) return problems;
  LineProblems(parts.MainText, "", problems);
  LineProblems(parts.SolutionText, "solution, ", problems);
  for (std::size_t i = 0; i < parts.RefTexts.size(); ++i)
    LineProblems(parts.RefTexts[i], "reference line " + IntToStr(static_cast<int>(i + 1)) + ", ", problems);
  return problems;
}

void CheckRecordText(std::string_view fileText) {
  const std::vector<std::string> problems = RecordProblems(fileText);
  if (problems.empty()) return;
  std::string all;
  for (const std::string& problem : problems) all += (all.empty() ? "" : "\n") + problem;
  throw EConvertError(all);
}

void LoadCheckedRecord(TQipu& record, const std::string& path) {
  const std::string text = ReadFileBytes(path);
  CheckRecordText(text);
  record.LoadFromText(text);
}
