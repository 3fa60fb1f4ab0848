/*
 * Switches the record's live line between the main line, the main solution and the reference
 * lines, and reads or writes the header facts as "$"-ended text. Each switch stores the live
 * line's text into its slot first, then sets LineMode and RefIndex, then clears and parses the
 * target text. The store must come before those fields change, because LiveSlot picks the slot
 * from them.
 */
#include "goboard/record/qipu.h"

// In mode 2, a RefIndex outside 1..MaxRefs falls back to MainText.
std::string& TQipu::LiveSlot() {
  if (LineMode == 1) return SolutionText;
  if (LineMode == 2 && RefIndex >= 1 && RefIndex <= MaxRefs) return RefTexts[RefIndex - 1];
  return MainText;
}

void TQipu::StoreLiveLine() { LiveSlot() = FullText(); }

void TQipu::LoadLine(const std::string& text) {
  Clear();
  ParseText(text);
}

void TQipu::GotoMain() {
  StoreLiveLine();
  RefIndex = 0;
  LineMode = 0;
  LoadLine(MainText);
}

void TQipu::GotoMainSolution() {
  if (LineMode == 1) return;
  StoreLiveLine();
  RefIndex = 0;
  LineMode = 1;
  LoadLine(SolutionText);
}

// From the main line or the solution this goes to reference 1. At the last reference (RefIndex ==
// RefCount) nothing happens.
void TQipu::NextRef() {
  if (RefCount == 0 || (LineMode == 2 && RefIndex >= RefCount)) return;
  StoreLiveLine();
  RefIndex = LineMode == 2 ? RefIndex + 1 : 1;
  LineMode = 2;
  LoadLine(RefTexts[RefIndex - 1]);
}

// From the main line or the solution this goes to the last reference. For example, with RefCount 3
// it loads RefTexts[2].
void TQipu::PrevRef() {
  if (RefCount == 0 || (LineMode == 2 && RefIndex <= 1)) return;
  StoreLiveLine();
  RefIndex = LineMode == 2 ? RefIndex - 1 : RefCount;
  LineMode = 2;
  LoadLine(RefTexts[RefIndex - 1]);
}

std::string TQipu::GetInfo() const {
  std::string info;
  for (const std::string* field : {&GameDate, &White, &Black, &Remarks, &GameName, &Commentator, &Result}) {
    info += *field;
    info += '$';
  }
  return info;
}

// The values are cut to one byte, so 300 is stored as 44. For example, the text "d$w$" fills
// GameDate and White and clears the other six fields.
void TQipu::SetInfo(std::string_view text, int value8, int value9) {
  Line8Value = static_cast<std::uint8_t>(value8);
  Line9Value = static_cast<std::uint8_t>(value9);
  for (std::string* field : {&GameDate, &White, &Black, &Remarks, &GameName, &Commentator, &Komi, &Result}) {
    std::size_t dollar = text.find('$');
    if (dollar == std::string_view::npos) {
      field->clear();
      continue;
    }
    field->assign(text.substr(0, dollar));
    text.remove_prefix(dollar + 1);
  }
}
