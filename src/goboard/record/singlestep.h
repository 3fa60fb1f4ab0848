#pragma once
// One move of a game record: a stone, pass, handicap or waiting entry, with
// its comment, marks, extra stones and the variation lines that branch off
// before it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "goboard/rules/rowcodes.h"
#include "goboard/sendout.h"

class TStepList;

class TSingleStep {
public:
  // A move holds at most this many variations.
  static constexpr int MaxVariations = 156;
  // Variation lines nest at most this deep.
  static constexpr int MaxDepth = 64;

  // `lineDepth` is the nesting depth of the line that holds the move.
  TSingleStep(int column, int row, int colour, int lineDepth = 0);
  ~TSingleStep();
  TSingleStep(const TSingleStep&) = delete;
  TSingleStep& operator=(const TSingleStep&) = delete;

  std::uint8_t Column;           // stone column 1..21; the stone count of a handicap
  std::uint8_t Row;              // stone row 1..21, or one of the row codes
  std::uint8_t Colour;           // 1 black, 2 white
  std::uint8_t LastAdded = 255;  // 1-based number of the newest variation
  std::optional<int> Selected;   // variation followed from this move
  std::string Comment;
  std::string Marks;        // mark triples: kind character and point letters
  std::string ExtraStones;  // stone triples: "B" or "W" and point letters
  TSendOut OnOwner;         // the holding line's step-message handler

  bool IsStone() const { return Row >= 1 && Row <= 21; }
  int VariationCount() const { return static_cast<int>(variations_.size()); }
  TStepList& Variation(int index) { return *variations_.at(static_cast<std::size_t>(index)); }
  const TStepList& Variation(int index) const { return *variations_.at(static_cast<std::size_t>(index)); }

  // Appends an empty variation and makes it the holding line's active one.
  // Refused (false) beyond MaxVariations or MaxDepth.
  bool AddVariation(const TSendOut& onChange);
  void DeleteVariation(int index);
  void LoadVariation(int index, std::string_view moveText);

  void SetComment(std::string text) { Comment = std::move(text); }
  // Empty text clears the marks; other text is appended unless already there.
  void AddMarks(std::string_view text);
  const std::string& GetMarks() const { return Marks; }
  void AddExtraStones(std::string_view text) { ExtraStones.append(text); }

  // "PASS", "HANDI n", "WAIT", "XWAIT" or the point as D4, Q16.
  std::string StepName() const;
  // The move in the move-text form, with comment, marks and variations.
  std::string StepText() const;
  std::string VariationText(int index) const;

  // Edge notices of the variations (stepmessage); an emptied one is deleted.
  void HandleVariationMessage(std::string& text);

private:
  int lineDepth_;
  std::vector<std::unique_ptr<TStepList>> variations_;
};
