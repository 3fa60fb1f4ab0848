#pragma once
// A drop-down list: the user picks one of its captions and cannot type.
#include <string>

#include "platform/controls/wincontrol.h"

class TComboBox : public TWinControl {
public:
  TComboBox();

  // Captions are GBK.
  void AddItem(const std::string& Caption);
  void ClearItems();
  int ItemCount() const;
  std::string Item(int Index) const;
  // -1 while nothing is chosen.
  int ItemIndex() const;
  void SetItemIndex(int Index);
  // The chosen caption; empty while nothing is chosen.
  std::string Text() const;

  // After the user chose another entry.
  TNotifyEvent OnChange;
};
