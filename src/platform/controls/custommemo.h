#pragma once
// A multi-line edit. Cutting and pasting, by key (Ctrl+X, Shift+Delete,
// Ctrl+V, Shift+Insert) or by call, go through the virtual CutToClipboard
// and PasteFromClipboard, so that a subclass can refuse them or act after
// them; a subclass keeps the context menu away with DoContextPopup.
#include <string>

#include "platform/controls/edit.h"
#include "platform/controls/scrollbars.h"

class TCustomMemo : public TWinControl {
public:
  TCustomMemo();

  // GBK; lines end with CR LF.
  std::string Text() const;
  void SetText(const std::string& Text);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool WordWrap);
  // The bars that show always; ssNone: none ever.
  void SetScrollBars(TScrollStyle Style);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Style);
  // A read-only memo shows and scrolls its text but takes no typing.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool ReadOnly);

  virtual void CutToClipboard();
  virtual void PasteFromClipboard();

private:
  bool wordWrap_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  bool readOnly_ = false;
};
