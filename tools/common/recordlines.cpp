/*
 * Builds the list of a record's lines. The record's own main line comes first; its solution and
 * reference texts are then parsed into step lists owned by read_. Add walks each line recursively,
 * so that every variation becomes a line with the moves before it. MovePlace and the name helpers
 * turn a line's move, or a point, into text for the tools' messages.
 */
#include "recordlines.h"

#include "base/sysutils.h"
#include "goboard/record/qipu.h"
#include "goboard/widget/pointtext.h"

TRecordLines::TRecordLines(const TQipu& record) {
  Add("", {}, record, 0, 0);
  auto read = [this](const std::string& place, const std::string& text, std::size_t fileText) {
    auto line = std::make_unique<TStepList>();
    line->LoadMoves(text);
    Add(place, {}, *line, fileText, 0);
    read_.push_back(std::move(line));
  };
  if (!record.SolutionText.empty()) read("solution, ", record.SolutionText, 1);
  // Reference texts past MaxRefs are skipped even when RefCount is larger; the first one has file
  // text 2.
  for (int i = 0; i < record.RefCount && i < TQipu::MaxRefs; ++i)
    read("reference line " + IntToStr(i + 1) + ", ", record.RefTexts[static_cast<std::size_t>(i)],
         static_cast<std::size_t>(i) + 2);
}

void TRecordLines::Add(std::string place, std::vector<const TSingleStep*> before, const TStepList& moves,
                       std::size_t fileText, int outerMove) {
  lines_.push_back({place, before, &moves, fileText, outerMove});
  for (int n = 1; n <= moves.Count(); ++n) {
    const TSingleStep& step = moves.StepAt(n);
    for (int v = 0; v < step.VariationCount(); ++v)
      Add(place + "move " + IntToStr(n) + ", variation " + IntToStr(v + 1) + ", ", before, step.Variation(v), fileText,
          outerMove > 0 ? outerMove : n);
    // Pushed after the variations, because a move's variations start in place of that move, not
    // after it.
    before.push_back(&step);
  }
}

std::string TRecordLine::MovePlace(int move, const std::vector<std::vector<int>>& moveLines) const {
  const int fileMove = OuterMove > 0 ? OuterMove : move;
  std::string fileLine;
  if (FileText < moveLines.size() && fileMove >= 1 && static_cast<std::size_t>(fileMove) <= moveLines[FileText].size())
    if (const int line = moveLines[FileText][static_cast<std::size_t>(fileMove) - 1]; line > 0)
      fileLine = "line " + IntToStr(line) + ": ";
  return fileLine + Place + "move " + IntToStr(move);
}

std::string PointName(int column, int row, int size) {
  const TBoardPoint point{column, row};
  const std::string letters = RecordLetters(point);
  if (column < 1 || row < 1 || column > size || row > size) return letters;
  return AxisPointText(point, size) + " (" + letters + ")";
}

std::string MoveName(const TSingleStep& step, int size) {
  return step.IsStone() ? PointName(step.Column, step.Row, size) : step.StepName();
}
