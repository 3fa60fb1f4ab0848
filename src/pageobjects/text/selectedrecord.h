#pragma once
// TSelectedRecord: the selection of one multi-line text box, shared by its
// document, paragraphs and runs. The start is the anchor; the end follows
// moves made with Shift alone and mouse drags. The runs are not owned: the
// document clears the record before it frees any run or paragraph.
#include <cstdint>

class TNewTextItem;

struct TSelectedRecord {
  std::int32_t StartOffset = 0;
  std::int32_t EndOffset = 0;
  bool Active = false;
  TNewTextItem* StartRun = nullptr;
  TNewTextItem* EndRun = nullptr;

  void Clear() { *this = TSelectedRecord{}; }
};
