#pragma once
// A script as the program takes it apart: its routines are cut out of the
// text and the rest is the run block. Gives the file line of a place in
// any of these texts, so that messages speak of the lines the author sees.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class ScriptFile {
public:
  // `text` the script's text; `lineStarts` where each of its lines starts
  // in it with the line's number in the file, in order; `runBlock` what is
  // left once the routines were cut out; `routines` their texts.
  ScriptFile(std::string text, std::vector<std::pair<std::size_t, int>> lineStarts, const std::string& runBlock,
             const std::vector<std::string>& routines);
  // A file read as it stands.
  static std::vector<std::pair<std::size_t, int>> LineStarts(const std::string& file);

  // The 1-based file line of byte `at` of the routine text `routine`, or
  // of the run block when `routine` is null; 0 when not known.
  int Line(const std::string* routine, std::size_t at) const;
  // The file line of the last byte of a routine text, or of the run block.
  int LastLine(const std::string* routine) const;
  // The file line of byte `offset` of the text; 0 for npos.
  int LineOfOffset(std::size_t offset) const;

private:
  std::size_t RoutineStart(const std::string& routine) const;
  std::size_t Offset(const std::string* routine, std::size_t at) const;

  std::string text_;
  std::vector<std::pair<std::size_t, int>> lineStarts_;
  std::size_t runBlockSize_;
  // Where each routine text stands in the text, in order.
  std::vector<std::pair<std::size_t, std::size_t>> cuts_;
};
