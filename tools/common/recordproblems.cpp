#include "recordproblems.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "base/gbk.h"
#include "base/service.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "collected_messages.h"
#include "goboard/record/movetext.h"
#include "goboard/record/qipu.h"
#include "goboard/record/steplist.h"
#include "terminal_text.h"

namespace {

constexpr const char* kHeaderNames[TQipu::HeaderLineCount] = {
    "board size", "date", "white", "black", "remarks", "game", "commentator", "komi", "line 9", "line 10", "result"};

// The start of a move's text, enough to find it in the file.
std::string MoveStart(std::string_view token) {
  constexpr std::size_t kShown = 16;
  std::size_t end = 0;
  while (end < token.size() && end < kShown) end = gbk::nextChar(token, end);
  return std::string(token.substr(0, end)) + (end < token.size() ? "..." : "");
}

// A comment or mark that holds ">" ends at it: what follows is read as the
// rest of the move. The first such tag in `text` ("<C" or "<T" up to its
// end mark) with where it begins, or nothing.
std::optional<std::pair<std::size_t, std::string>> TagHoldingGreater(std::string_view text) {
  for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
    if (open + 2 >= text.size() || (text[open + 1] != 'C' && text[open + 1] != 'T') || text[open + 2] != ' ') continue;
    const std::string endMark = std::string(" /") + text[open + 1] + ">";
    const std::size_t end = text.find(endMark, open);
    if (end == std::string_view::npos) continue;
    const std::size_t endGreater = end + endMark.size() - 1;
    if (text.find('>', open) < endGreater)
      return std::pair(open, std::string(text.substr(open, endGreater + 1 - open)));
    open = endGreater;
  }
  return std::nullopt;
}

// The comment pane reads a comment as mark-up: a "<" in it starts a tag and
// what follows up to the next ">" is not shown ("a<b" shows as "ab"). One
// that holds the start of a comment or mark tag most likely lost its own
// end mark, and took in the moves up to the next tag's end.
void CommentsHoldingLess(const TStepList& line, const std::string& place, std::vector<std::string>& errors) {
  for (int n = 1; n <= line.Count(); ++n) {
    const TSingleStep& step = line.StepAt(n);
    if (gbk::find(step.Comment, '<') != std::string::npos) {
      const bool swallowed = gbk::contains(step.Comment, "<C") || gbk::contains(step.Comment, "<T");
      errors.push_back(place + "the comment \"" + step.Comment +
                       "\" holds \"<\", which the comment pane takes for the start of a tag and does not show: "
                       "write \"<\" as \"&#LT\" (and \">\" as \"&#GT\")" +
                       (swallowed ? "; has the comment lost its end \" /C>\" and taken in what followed?" : ""));
    }
    for (int v = 0; v < step.VariationCount(); ++v) CommentsHoldingLess(step.Variation(v), place, errors);
  }
}

// Reads a line's moves one at a time with the record's own reader.
// The file lines of a record's text: the reader joins the lines of a move
// text, so a place in it is found in the file with its line breaks taken
// out.
class FileLines {
public:
  explicit FileLines(std::string_view file) {
    int line = 1;
    for (char c : file) {
      if (c == '\n') ++line;
      else if (c != '\r') {
        joined_ += c;
        lines_.push_back(line);
      }
    }
  }
  // Where a line's text (its line breaks taken out) begins in the joined
  // file, at `from` or after; npos when it is not there.
  std::size_t Find(std::string_view text, std::size_t from) const {
    return text.empty() ? std::string::npos : joined_.find(text, from);
  }
  // The file line of a place in the joined file; 0 for npos.
  int Line(std::size_t at) const { return at < lines_.size() ? lines_[at] : 0; }
  // "line N: " for a place in the joined file; empty for npos.
  std::string Place(std::size_t at) const {
    return at < lines_.size() ? "line " + IntToStr(lines_[at]) + ": " : std::string();
  }

private:
  std::string joined_;
  std::vector<int> lines_;
};

void LineProblems(std::string_view text, const std::string& line, std::size_t start, const FileLines& file,
                  TRecordProblems& problems) {
  const std::string clean = RemoveLineBreaks(TrimView(text));
  std::string_view rest = clean;
  CollectedMessages messages;
  ScopedService<DialogService> collect(messages);
  for (int number = 1; !rest.empty(); ++number) {
    const std::string fileLine = file.Place(start == std::string::npos ? start : start + (clean.size() - rest.size()));
    std::string place = fileLine + line + "move " + IntToStr(number) + ": ";
    const auto tag = TagHoldingGreater(rest);
    auto holdsGreater = [&](std::size_t moveSize) {
      if (!tag || tag->first >= moveSize) return false;
      problems.Errors.push_back(fileLine + line + "move " + IntToStr(number) + " (" + MoveStart(rest) + "): the " +
                                (tag->second.starts_with("<C") ? "comment" : "mark") + " \"" + tag->second +
                                "\" holds \">\", which ends it there, and what follows is read as the rest of the "
                                "move: write \">\" as \"&#GT\" (and \"<\" as \"&#LT\")");
      return true;
    };
    std::string_view token;
    std::string_view after = rest;
    try {
      token = CutMoveToken(after);
    } catch (const std::exception& e) {
      if (holdsGreater(rest.size())) return;
      problems.Errors.push_back(
          fileLine + line + "move " + IntToStr(number) + " (" + MoveStart(rest) +
          "): " + (rest.find(';') == std::string_view::npos ? "the move has no final \";\"" : std::string(e.what())));
      return;
    }
    if (holdsGreater(token.size())) return;
    rest = after;
    if (!messages.Take().empty() || token.empty()) {
      problems.Errors.push_back(place + "a \"<\" without its \">\"");
      return;
    }
    place = fileLine + line + "move " + IntToStr(number) + " (" + MoveStart(token) + "): ";
    TStepList scratch;
    try {
      if (token.back() != ';') throw EConvertError("the move has no final \";\"");
      scratch.LoadMoves(token);
    } catch (const std::exception& e) {
      problems.Errors.push_back(place + e.what());
      return;
    }
    for (const std::string& message : messages.Take())
      problems.Errors.push_back(place + (message.find("tag") != std::string::npos
                                             ? "an unknown tag (a move knows \"<C ... /C>\" and \"<T ... /T>\")"
                                             : message));
    CommentsHoldingLess(scratch, place, problems.Errors);
  }
}

// A header line that the reader would read as a whole line of moves: the
// header most likely lacks a line, and the moves became a header field.
bool ReadsAsMoves(const std::string& line) {
  const std::string_view text = TrimView(line);
  if (text.empty() || text.back() != ';') return false;
  CollectedMessages messages;
  ScopedService<DialogService> collect(messages);
  TStepList scratch;
  try {
    scratch.LoadMoves(text);
  } catch (const std::exception&) {
    return false;
  }
  return messages.Take().empty() && scratch.Count() > 0;
}

// Each line of moves of the record file: the main line, the solution, the
// reference lines, each with its label and where its text begins in the
// joined file (npos when not found).
template <typename Visit>
void ForEachMoveText(const TQipuFileParts& parts, const FileLines& file, Visit visit) {
  const auto start = [&](const std::string& text, std::size_t from) {
    return file.Find(RemoveLineBreaks(TrimView(text)), from);
  };
  visit(parts.MainText, "", start(parts.MainText, 0), file);
  visit(parts.SolutionText, "solution, ", start(parts.SolutionText, file.Find("<M ", 0)), file);
  for (std::size_t i = 0, block = file.Find("<R ", 0); i < parts.RefTexts.size(); ++i) {
    visit(parts.RefTexts[i], "reference line " + IntToStr(static_cast<int>(i + 1)) + ", ",
          start(parts.RefTexts[i], block), file);
    block = block == std::string::npos ? block : file.Find("<R ", block + 1);
  }
}

void PrintWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) std::fprintf(stderr, "warning: %s\n", TerminalText(warning).c_str());
}

}  // namespace

TRecordProblems RecordProblems(std::string_view fileText) {
  TRecordProblems problems;
  TQipuFileParts parts;
  try {
    parts = SplitQipuFile(fileText);
  } catch (const std::exception& e) {
    problems.Errors.push_back(e.what());
    return problems;
  }
  const std::size_t lines = parts.HeaderLines.size();
  for (std::size_t i = 1; i < lines; ++i)
    if (ReadsAsMoves(parts.HeaderLines[i]))
      problems.Warnings.push_back("header line " + IntToStr(static_cast<int>(i + 1)) + " (" + kHeaderNames[i] +
                                  ") reads as moves: the header needs " + IntToStr(TQipu::HeaderLineCount) + " lines");
  if (lines < TQipu::HeaderLineCount)
    problems.Warnings.push_back("the header has " + IntToStr(static_cast<int>(lines)) + " of its " +
                                IntToStr(TQipu::HeaderLineCount) + " lines");
  for (std::size_t i : {0u, 8u, 9u}) {
    if (i >= lines) continue;
    const std::string value = Trim(parts.HeaderLines[i]);
    if (StrToIntDef(value, -1) != StrToIntDef(value, -2))
      problems.Errors.push_back("header line " + IntToStr(static_cast<int>(i + 1)) + " (" + kHeaderNames[i] + "): '" +
                                value + "' is not a whole number");
  }
  if (!problems.Errors.empty()) return problems;
  ForEachMoveText(parts, FileLines(fileText),
                  [&](const std::string& text, const std::string& label, std::size_t start, const FileLines& file) {
                    LineProblems(text, label, start, file, problems);
                  });
  return problems;
}

std::vector<std::vector<int>> MoveFileLines(std::string_view fileText) {
  std::vector<std::vector<int>> lines;
  TQipuFileParts parts;
  try {
    parts = SplitQipuFile(fileText);
  } catch (const std::exception&) {
    return lines;
  }
  CollectedMessages messages;
  ScopedService<DialogService> collect(messages);
  ForEachMoveText(parts, FileLines(fileText),
                  [&](const std::string& text, const std::string&, std::size_t start, const FileLines& file) {
                    std::vector<int>& moves = lines.emplace_back();
                    const std::string clean = RemoveLineBreaks(TrimView(text));
                    std::string_view rest = clean;
                    while (!rest.empty()) {
                      const std::size_t at = start == std::string::npos ? start : start + (clean.size() - rest.size());
                      try {
                        if (CutMoveToken(rest).empty()) break;
                      } catch (const std::exception&) {
                        break;
                      }
                      moves.push_back(file.Line(at));
                    }
                  });
  return lines;
}

void CheckRecordText(std::string_view fileText) {
  const TRecordProblems problems = RecordProblems(fileText);
  PrintWarnings(problems.Warnings);
  if (problems.Errors.empty()) return;
  std::string all;
  for (const std::string& problem : problems.Errors) all += (all.empty() ? "" : "\n") + problem;
  throw EConvertError(all);
}

void LoadCheckedRecord(TQipu& record, const std::string& path) {
  const std::string text = ReadFileBytes(path);
  if (const std::string warning = Utf8Warning(text, path); !warning.empty())
    std::fprintf(stderr, "warning: %s\n", warning.c_str());
  CheckRecordText(text);
  record.LoadFromText(text);
}
