#pragma once
// A single-line edit. With a password character it shows that character
// for every character of its text. Enter comes to KeyPress as 13.
#include <string>

#include "platform/controls/wincontrol.h"

class TEdit : public TWinControl {
public:
  TEdit();

  // GBK.
  std::string Text() const;
  // Whether Text() holds the whole text: false when a character that GBK
  // cannot hold was typed or pasted, which Text() gives as "?".
  bool TextFitsGbk() const;
  void SetText(const std::string& Text);
  // Selects the whole text, so that typing replaces it.
  void SelectAll();
  // 0: the text shows as it is.
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char PasswordChar);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Style);
  // A read-only edit takes no typing, cutting or pasting.
  bool ReadOnly() const;
  void SetReadOnly(bool ReadOnly);
  // The selection, through the clipboard.
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();

private:
  char passwordChar_ = 0;
  TBorderStyle borderStyle_ = bsSingle;
};
