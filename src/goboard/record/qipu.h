#pragma once
// A whole game record: the header of game facts, the live line of moves
// (the main line, the main solution "M" or one of the reference lines "R")
// and the stored texts of the lines that are not loaded.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/streams.h"
#include "goboard/record/steplist.h"

// A record file cut into what its reader looks at: the header lines (the
// first eleven), the main line's move text (the lines after them, joined),
// and the texts of the solution and reference blocks, cut out of the whole
// text first.
struct TQipuFileParts {
  std::vector<std::string> HeaderLines;  // as many as the file has, at most 11
  std::string MainText;
  std::string SolutionText;
  std::vector<std::string> RefTexts;
};

// Throws EConvertError for a block without its end mark.
TQipuFileParts SplitQipuFile(std::string_view source);

class TQipu : public TStepList {
public:
  static constexpr int MaxRefs = 26;
  static constexpr int HeaderLineCount = 11;

  TQipu() = default;

  // Header, lines 0 to 10 of the record file.
  int BoardSize = 0;
  std::string GameDate;
  std::string White;  // name, or name "[" rank "]"
  std::string Black;
  std::string Remarks;
  std::string GameName;
  std::string Commentator;
  std::string Komi;
  std::uint8_t Line8Value = 0;
  std::uint8_t Line9Value = 0;
  std::string Result;

  // Stored move texts of the lines.
  std::string MainText;
  std::string SolutionText;
  std::array<std::string, MaxRefs> RefTexts;  // slot i is RefTexts[i - 1]

  std::uint8_t LineMode = 0;  // 0 main, 1 main solution, 2 reference line
  std::uint8_t RefIndex = 0;  // loaded reference slot, 0 when none
  std::uint8_t RefCount = 0;

  // Line switching; each stores the live line into its slot first.
  void GotoMain();
  void GotoMainSolution();
  void NextRef();
  void PrevRef();

  // The record file. Reading errors throw (EConvertError, EStreamError);
  // what was read before the error stays.
  void LoadFromFile(const std::filesystem::path& file);
  void LoadFromStream(TStream& stream);
  void LoadFromText(std::string_view text);
  // With `sgf` the SGF export is written instead; gives false when nothing
  // was written (an empty name, or an SGF export of an empty main line).
  // `mode` CreateNoLink for names that pages and scripts give.
  bool SaveToFile(const std::filesystem::path& file, bool sgf = false, FileMode mode = FileMode::Create);
  void SaveToStream(TStream& stream);
  // The SGF export of the main line; empty when the main line is empty.
  std::string SgfText();
  // The record file text; RecordText trimmed, RecordBody without the header.
  std::string FileText();
  std::string RecordText();
  std::string RecordBody();

  // "date$white$black$remarks$game$commentator$result$".
  std::string GetInfo() const;
  // Eight "$"-ended fields: date, white, black, remarks, game, commentator,
  // komi, result; fields after the last "$" become empty.
  void SetInfo(std::string_view text, int value8, int value9);

private:
  void StoreLiveLine();
  void LoadLine(const std::string& text);
  std::string& LiveSlot();
  std::string HeaderText() const;
  std::string BodyText() const;
};
