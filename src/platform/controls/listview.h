#pragma once
// A list of rows in columns (the report style of the class library's list
// view): each row has a caption, shown in the first column, and sub-items
// for the columns after it. A click selects a whole row, one row at a
// time; nothing is edited in place. OnDblClick comes after a double click
// in the list, with the row under the pointer selected.
#include <string>
#include <vector>

#include "base/geometry.h"
#include "platform/controls/wincontrol.h"

class TListView : public TWinControl {
public:
  TListView();

  // Captions are GBK; widths in pixels.
  void AddColumn(const std::string& Caption, int Width);
  int ColumnCount() const;
  std::string ColumnCaption(int Index) const;
  int ColumnWidth(int Index) const;

  // Adds a row at the end and gives its index.
  int AddItem(const std::string& Caption, const std::vector<std::string>& SubItems);
  void DeleteItem(int Index);
  void ClearItems();
  int ItemCount() const;
  std::string ItemCaption(int Index) const;
  void SetItemCaption(int Index, const std::string& Caption);
  // Empty for a column the row has no text in.
  std::string SubItem(int Index, int SubIndex) const;
  // Where the row shows, in the control's coordinates; empty while it is
  // scrolled out of sight.
  TRect ItemRect(int Index) const;

  // The selected row; -1 while none is.
  int ItemIndex() const;
  void SetItemIndex(int Index);
};
