#pragma once
// A multi-line edit. Cutting and pasting, by key (Ctrl+X, Shift+Delete,
// Ctrl+V, Shift+Insert) or by call, go through the virtual CutToClipboard
// and PasteFromClipboard, so that a subclass can refuse them or act after
// them; a subclass keeps the context menu away with DoContextPopup.
#include <cstdint>
#include <string>

#include "platform/controls/edit.h"
#include "platform/controls/scrollbars.h"

class TCustomMemo : public TWinControl {
public:
  TCustomMemo();

  // GBK; lines end with CR LF.
  std::string Text() const;
  void SetText(const std::string& Text);
  // Appends Line as a new last line.
  void AddLine(const std::string& Line);
  // The characters the memo holds, a line break counting one, without
  // reading its text out.
  std::int64_t Characters() const;
  // Its lines, without reading its text out.
  std::int64_t LineCount() const;
  // A read-only memo takes no typing, cutting or pasting.
  bool ReadOnly() const;
  void SetReadOnly(bool ReadOnly);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool WordWrap);
  // The bars that show always; ssNone: none ever.
  void SetScrollBars(TScrollStyle Style);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Style);

  virtual void CutToClipboard();
  void CopyToClipboard();
  virtual void PasteFromClipboard();

private:
  bool wordWrap_ = true;
  TBorderStyle borderStyle_ = bsSingle;
};
