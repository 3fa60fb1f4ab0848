/*
 * Holds one move of a line: its point, colour, comment, marks, extra stones and its variation
 * lines. Each variation line is a TStepList one depth deeper. StepText writes the move-text token
 * that CutMoveToken and CutVariationBlocks read back. Variation lines report to the step through
 * OnEdge, and the step passes every message on to its owner through OnOwner.
 */
#include "goboard/record/singlestep.h"

#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/record/movetext.h"
#include "goboard/record/steplist.h"
#include "goboard/record/stepmessages.h"
#include "goboard/rules/stonecolour.h"

TSingleStep::TSingleStep(int column, int row, int colour, int lineDepth)
    : Column(static_cast<std::uint8_t>(column)),
      Row(static_cast<std::uint8_t>(row)),
      Colour(static_cast<std::uint8_t>(colour)),
      lineDepth_(lineDepth) {}

TSingleStep::~TSingleStep() = default;

// Nothing is added when there are already MaxVariations variations, or when the new line would be
// deeper than MaxDepth. The new variation becomes the selected one: Selected holds its 0-based
// index and LastAdded the new count. For example, with two variations, an add gives LastAdded 3
// and Selected 2, and the owner gets VariationAdded followed by "2".
bool TSingleStep::AddVariation(const TSendOut& onChange) {
  if (VariationCount() >= MaxVariations || lineDepth_ + 1 > MaxDepth) return false;
  auto line = std::make_unique<TStepList>(lineDepth_ + 1);
  line->OnChange = onChange;
  // Messages from the variation line come back through HandleVariationMessage.
  line->OnEdge = [this](std::string& text) { HandleVariationMessage(text); };
  variations_.push_back(std::move(line));
  LastAdded = static_cast<std::uint8_t>(VariationCount());
  Selected = VariationCount() - 1;
  SendOut(OnOwner, std::string(stepmessage::VariationAdded) + IntToStr(*Selected));
  return true;
}

// Nothing happens unless a variation is selected. After the erase, the selection is cleared rather
// than moved to another index.
void TSingleStep::DeleteVariation(int index) {
  if (!Selected || index < 0 || index >= VariationCount()) return;
  variations_.erase(variations_.begin() + index);
  Selected.reset();
}

// An index out of range is ignored.
void TSingleStep::LoadVariation(int index, std::string_view moveText) {
  if (index >= 0 && index < VariationCount()) Variation(index).ParseText(moveText);
}

// An empty text clears every mark. A text already found anywhere in Marks is not appended again.
void TSingleStep::AddMarks(std::string_view text) {
  if (text.empty()) Marks.clear();
  else if (Marks.find(text) == std::string::npos) Marks.append(text);
}

std::string TSingleStep::StepName() const {
  switch (Row) {
    case RowPass: return "PASS";
    case RowHandicap: return "HANDI " + IntToStr(Column);
    case RowWait: return "WAIT";
    case RowXWait: return "XWAIT";
    default: return CoordLetter(Column) + IntToStr(Row);
  }
}

std::string TSingleStep::StepText() const {
  std::string text = Colour == stonecolour::Black ? "B[" : "W[";
  switch (Row) {
    case RowPass: text += "WW"; break;
    // The form holds one digit; counts above 9 set no stones, as 0 does.
    case RowHandicap: text += 'Z' + IntToStr(Column <= 9 ? Column : 0); break;
    case RowWait: text += "XX"; break;
    case RowXWait: text += "VV"; break;
    default:
      // "VV" reads as XWAIT; the letters in lower case keep the corner
      // stone of a 21-line board a stone for every reader.
      text += Column == 21 && Row == 21 ? "vv" : CoordLetter(Column) + CoordLetter(Row);
      text += ExtraStones;
  }
  text += ']';
  if (!Comment.empty()) text += "<C " + EscapeTagText(Comment) + " /C>";
  if (!Marks.empty()) text += "<T " + EscapeTagText(Marks) + " /T>";
  // The count comes first, then the blocks, because CutVariationBlocks reads the count from the
  // bytes before the first "<".
  if (!variations_.empty()) {
    text += IntToStr(VariationCount());
    for (int i = 0; i < VariationCount(); ++i) text += "<V " + VariationText(i) + " /V>";
  }
  text += ';';
  return text;
}

std::string TSingleStep::VariationText(int index) const { return Variation(index).FullText(); }

void TSingleStep::HandleVariationMessage(std::string& text) {
  // When a line reports that it was emptied, the selected variation is deleted before the message
  // is passed on.
  if (text == stepmessage::LineEmptied && Selected) DeleteVariation(*Selected);
  SendOut(OnOwner, text);
}
