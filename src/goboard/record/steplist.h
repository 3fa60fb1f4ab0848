#pragma once
// One line of moves with its current position. When a variation of the
// current move is active, navigation, edits and queries are forwarded into
// it, recursively, so the caller always works on the deepest active line.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "goboard/record/singlestep.h"
#include "goboard/record/stepmessages.h"
#include "goboard/sendout.h"

class TStepList {
public:
  // Navigation codes.
  enum : int { NavBack = -2, NavForward = -3, NavFirst = -4, NavLast = -5, NavTenForward = -6, NavTenBack = -7 };

  // `depth` is the number of variation levels above this line.
  explicit TStepList(int depth = 0) : depth_(depth) {}
  virtual ~TStepList();
  TStepList(const TStepList&) = delete;
  TStepList& operator=(const TStepList&) = delete;

  // Position changes ("position count"), "UNDOBACK ", "GOBACK ", "NEXTBACK "
  // and the load notice of a record.
  TSendOut OnChange;
  // Edge notices (stepmessage): the line emptied, backed out of, run off.
  TSendOut OnEdge;

  int Count() const { return static_cast<int>(steps_.size()); }
  int Position() const { return position_; }
  const std::optional<int>& Active() const { return active_; }
  int Depth() const { return depth_; }
  // Move n of this line, 1..Count.
  TSingleStep& StepAt(int n) { return *steps_.at(static_cast<std::size_t>(n - 1)); }
  const TSingleStep& StepAt(int n) const { return *steps_.at(static_cast<std::size_t>(n - 1)); }

  // Frees every move; no event.
  void Clear();
  // Sets the position and reports it when it changes.
  void SetPosition(int n);

  // Forwarded into the active variation.
  void AppendStep(int column, int row, int colour);
  void AddExtraStone(int column, int row, int colour);
  void DeleteLast();
  void Navigate(int code);
  // False when the move at the position takes no more variations.
  bool NewVariationHere();
  void EnterVariation(int n);
  void SetCommentHere(std::string text);
  void AddMarksHere(std::string_view text);
  std::string GetMarksHere() const;
  std::string PathText() const;

  // Answered by the deepest active line.
  int CurrentPosition() const { return DeepestLine().position_; }
  int CurrentLineCount() const { return DeepestLine().Count(); }
  bool AtLineEnd() const;
  int CurrentVariationCount() const;
  // The move number counted from the start along the active path.
  int GetAbsolutePosition() const;

  // About this line itself.
  int LastColour() const;
  int HandicapCount() const;
  std::string CurrentStepText() const;
  std::string CurrentStepName() const;

  // Make the line holding the innermost active variation current again;
  // the second also deletes that variation.
  void LeaveActiveVariation();
  void DropActiveVariation();

  // Move text of the whole line.
  std::string FullText() const;
  // Reads a move text into the line (cleared first unless the text is
  // empty). A malformed move ends the reading with EConvertError; the moves
  // read before it stay.
  void ParseText(std::string_view text);
  // Clears the line, then reads the text.
  void LoadMoves(std::string_view text);

  // Messages of the moves (stepmessage): a variation was added, and the
  // edge notices of their variations.
  void HandleStepMessage(std::string& text);

  // The active variation of the move at the position (null when none), and
  // the innermost line of the active path.
  const TStepList* ActiveLine() const;
  const TStepList& DeepestLine() const;

private:
  TStepList* ActiveLine();
  TSingleStep* CurrentStep();
  const TSingleStep* CurrentStep() const;
  void SendEdge(std::string_view notice);
  void ReadToken(std::string_view token);
  void ReadVariations(std::string_view& rest, TSingleStep& step);

  std::vector<std::unique_ptr<TSingleStep>> steps_;
  int position_ = 0;
  std::optional<int> active_;
  int depth_;
};
