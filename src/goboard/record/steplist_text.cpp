// TStepList: reading and writing the move text of a line.
#include <string>

#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/record/movetext.h"
#include "goboard/record/steplist.h"
#include "goboard/rules/stonecolour.h"
#include "platform/dialogs.h"

namespace {

// Every parse failure leaves through this throw; ParseText does not catch it, so the moves read
// before stay in the line.
[[noreturn]] void BadMove(std::string_view what, std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid " + std::string(what));
}

// Cuts a tag piece "<C text /C>" off `rest` and gives its text, or nothing
// when the closing mark is missing.
bool CutTagText(std::string_view& rest, std::string_view closing, std::string_view& inner) {
  std::size_t end = rest.find(closing);
  if (end == std::string_view::npos) return false;
  std::string_view piece = rest.substr(0, end + closing.size());
  rest.remove_prefix(piece.size());
  // For "<C hello /C>x" the piece is the 12 characters through the closing mark, rest keeps "x",
  // and the text "hello" starts after the first blank; in "<C /C>" that blank belongs to the
  // closing mark, so start passes end and the text is empty.
  std::size_t blank = piece.find(' ');
  std::size_t start = blank + 1;
  inner = start <= end ? piece.substr(start, end - start) : std::string_view();
  return true;
}

}  // namespace

std::string TStepList::FullText() const {
  std::string text;
  for (const auto& step : steps_) text += step->StepText();
  return text;
}

std::string TStepList::PathText() const {
  if (position_ == 0) return {};
  const TStepList* inner = ActiveLine();
  std::string text;
  // At position 5 with a variation at 2, moves 1 to 4 come from this line and the last two from
  // the variation.
  const int last = inner ? position_ - 1 : position_;
  for (int n = 1; n <= last; ++n) text += StepAt(n).StepText();
  if (inner) text += inner->PathText();
  return text;
}

void TStepList::LoadMoves(std::string_view text) {
  // ParseText keeps the line for empty text, so this Clear makes an empty load end with no moves.
  Clear();
  ParseText(text);
}

void TStepList::ParseText(std::string_view text) {
  if (text.empty()) return;
  const std::string clean = RemoveLineBreaks(TrimView(text));
  Clear();
  std::string_view rest = clean;
  while (!rest.empty()) {
    std::string_view token = CutMoveToken(rest);
    if (token.empty()) break;
    ReadToken(token);
  }
}

void TStepList::ReadToken(std::string_view token) {
  if (token.back() != ';') BadMove("move", token);
  token.remove_suffix(1);
  const std::size_t close = token.find(']');
  const std::string_view head = token.substr(0, close);
  std::string_view rest = close == std::string_view::npos ? std::string_view() : token.substr(close + 1);
  // The colour letter is at 0 ('B' black, anything else white), the move code at 2 and 3, and
  // extra stone triples follow from 4.
  if (head.size() < 4) BadMove("move", head);

  const char a = head[2], b = head[3];
  int column = 0, row;
  if (a == 'W' && b == 'W') {
    row = RowPass;
  } else if (a == 'Z') {
    if (b < '0' || b > '9') BadMove("handicap", head);
    column = b - '0';
    row = RowHandicap;
  } else if (a == 'X') {
    row = RowWait;
  } else if (a == 'V' && b == 'V') {
    row = RowXWait;
  } else {
    column = LetterToCoord(a);
    row = LetterToCoord(b);
    if (column == 0 || row == 0) BadMove("point", head);
  }
  // No variation is active while reading, because ReadVariations leaves each one, so AppendStep
  // adds to this line and steps_.back() is the new move.
  AppendStep(column, row, head[0] == 'B' ? stonecolour::Black : stonecolour::White);
  TSingleStep& step = *steps_.back();

  const std::string_view extra = TrimView(head.substr(4));
  if (extra.size() % 3 != 0) BadMove("extra stone list", extra);
  for (std::size_t i = 0; i < extra.size(); i += 3) {
    const int c = LetterToCoord(extra[i + 1]), r = LetterToCoord(extra[i + 2]);
    if (c == 0 || r == 0) BadMove("extra stone", extra.substr(i, 3));
    AddExtraStone(c, r, extra[i] == 'B' ? stonecolour::Black : stonecolour::White);
  }

  while (!rest.empty()) {
    std::string_view inner;
    if (rest.substr(0, 2) == "<C" && CutTagText(rest, " /C>", inner)) {
      step.SetComment(std::string(inner));
    } else if (rest.substr(0, 2) == "<T" && CutTagText(rest, " /T>", inner)) {
      step.AddMarks(inner);
    } else if (rest.front() == '<') {
      // An unknown tag, or a <C or <T piece without its closing mark, is reported and skipped
      // through the next '>'.
      Current<DialogService>().ShowMessage("can not recognize the tag!");
      std::size_t gt = rest.find('>');
      rest.remove_prefix(gt == std::string_view::npos ? rest.size() : gt + 1);
    } else {
      ReadVariations(rest, step);
    }
  }
}

void TStepList::ReadVariations(std::string_view& rest, TSingleStep& step) {
  for (std::string_view block : CutVariationBlocks(rest)) {
    // A variation beyond MaxVariations or MaxDepth is refused and its block skipped unread.
    if (!step.AddVariation(OnChange)) continue;
    try {
      step.Variation(step.VariationCount() - 1).ParseText(VariationBlockText(block));
    } catch (...) {
      // Leaving before rethrowing keeps this line from staying inside the half-read variation.
      LeaveActiveVariation();
      throw;
    }
    LeaveActiveVariation();
  }
}
