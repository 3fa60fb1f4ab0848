#pragma once
// One item of an icon list: an icon that the list asks its owner for, above
// a centred caption wrapped to the cell's width (two lines and "..." while
// it is not selected). The caption is the item's identity in its list; it
// is renamed in place with the owner's edit control.
#include <any>
#include <string>

#include "base/geometry.h"

class TCanvas;
class TEdit;
class TVerticalContainer;

class TVerticalItem {
public:
  explicit TVerticalItem(TVerticalContainer& list);
  // Reports its caption to the list as destroyed.
  ~TVerticalItem();
  TVerticalItem(const TVerticalItem&) = delete;
  TVerticalItem& operator=(const TVerticalItem&) = delete;

  const std::string& Caption() const { return caption_; }
  bool Selected() const { return selected_; }
  bool Renaming() const { return renameEdit_ != nullptr; }
  // In list coordinates from the last paint; all -100 while the item lies
  // outside the visible area.
  const TRect& Bounds() const { return bounds_; }
  int CaptionLeft() const { return captionLeft_; }
  int CaptionTop() const { return captionTop_; }

  // The owner's record that the item shows (not owned).
  std::any Data;

  // Acts on a change only: selecting reports the caption through the list;
  // deselecting an item being renamed commits the new name first.
  void SetSelected(bool flag);
  // ";" and line breaks are left out, so that a caption never breaks the
  // records it is stored in. A new non-empty caption is reported.
  void SetCaption(const std::string& text);
  // Shows the edit over the caption; never for the default shelf.
  void BeginRename(TEdit* edit);
  // The rename edit's key filter: Enter takes a name that no other item
  // has (the unchanged name ends renaming), Esc ends renaming without a
  // change, ";" never passes, and at 80 bytes no more printable characters
  // do.
  void EditKeyPress(char& key);
  // Takes the edit's text as the caption, made unique with "_N"; an empty
  // text keeps the old caption. Hides and releases the edit.
  void CommitRename();
  void Paint(int x, int y, TCanvas& canvas, int width);
  void HideBounds() { bounds_ = {-100, -100, -100, -100}; }

private:
  friend class TVerticalContainer;
  void EndRename();

  TVerticalContainer& list_;
  std::string caption_;
  bool selected_ = false;
  TRect bounds_;
  int captionLeft_ = 0;
  int captionTop_ = 0;
  TEdit* renameEdit_ = nullptr;
};
