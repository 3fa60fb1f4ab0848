#include "viewer/objects/memo.h"

#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/controls/keycodes.h"

void TMemo::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  // A key may come with Ctrl held but without a key-down of Ctrl here (the
  // memo got the focus while Ctrl was down), so its shift state counts too.
  CtrlDown = Key == VK_CONTROL || (Shift & ssCtrl) != 0;
  TCustomMemo::KeyDown(Key, Shift);
}

void TMemo::KeyUp(std::uint16_t& Key, TShiftState) {
  if (Key == VK_CONTROL) CtrlDown = false;
  CountWords();
}

void TMemo::CutToClipboard() {
  if (CtrlDown) return;
  TCustomMemo::CutToClipboard();
  CountWords();
}

void TMemo::PasteFromClipboard() {
  if (CtrlDown) return;
  TCustomMemo::PasteFromClipboard();
  CountWords();
}

void TMemo::DoContextPopup(TPoint, bool& Handled) { Handled = true; }

void TMemo::CountWords() {
  auto count = static_cast<std::uint16_t>(::CountWords(Text()));
  bool changed = count != WordCount;
  WordCount = count;
  if (OnWordCount && changed) {
    std::string message = MemoName + ":" + IntToStr(count);
    Raise(OnWordCount, message);
  }
}
