#pragma once
// The multi-line text box of pages: memo objects, the text areas of forms
// and the memos that scenes ask for. It counts the words typed into it and
// reports a new count to its owner, refuses cutting and pasting while Ctrl
// is held (Ctrl+X and Ctrl+V do nothing; Shift+Delete and Shift+Insert
// work), and shows no context menu.
#include <cstdint>
#include <string>

#include "base/events.h"
#include "platform/controls/custommemo.h"

class TMemo : public TCustomMemo {
public:
  // The count last reported.
  std::uint16_t WordCount = 0;
  // The Ctrl key is held.
  bool CtrlDown = false;
  // The object or field name reported with the count.
  std::string MemoName;
  // Gets MemoName, ":" and the count in decimal when the count changed.
  TSendMessage OnWordCount;

  void CutToClipboard() override;
  void PasteFromClipboard() override;

protected:
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  // Counts the words; the key goes no further.
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;

private:
  void CountWords();
};
