/*
 * Implements one icon item: it paints its icon and wrapped caption at a cell the list gives,
 * records the bounds and caption position used for hit tests and the rename edit, and reports
 * selection, rename and destruction to its list. Items share rename edits; EditUsers records each
 * edit's holder, so BeginRename commits the previous holder's rename and EndRename touches only an
 * edit it still holds.
 */
#include "pageobjects/widgets/verticalitem.h"

#include <algorithm>
#include <unordered_map>

#include "base/gbk.h"
#include "base/setifchanged.h"
#include "pageobjects/shelf/bookshell.h"
#include "pageobjects/widgets/captionlines.h"
#include "pageobjects/widgets/verticalcontainer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/edit.h"
#include "platform/dialogs.h"

namespace {

// 该名称已经存在，请重新输入！
constexpr char kNameExists[] =
    "\xB8\xC3\xC3\xFB\xB3\xC6\xD2\xD1\xBE\xAD\xB4\xE6\xD4\xDA\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xCA\xE4\xC8\xEB\xA3\xA1";
constexpr char kUniqueSuffix[] = "_N";
constexpr char kEscape = '\x1B';
// Typed names stop growing at this many bytes.
constexpr std::size_t kMaxTypedBytes = 80;
constexpr int kMaxEditHeight = 60;
constexpr int kIconGap = 6;
constexpr int kShownLines = 2;

// The item that each rename edit serves now: the owner lends one edit to
// several lists, and a rename begun elsewhere ends the one before.
std::unordered_map<const TEdit*, TVerticalItem*>& EditUsers() {
  static std::unordered_map<const TEdit*, TVerticalItem*> users;
  return users;
}

std::string CleanCaption(std::string_view text) {
  std::string clean;
  // Steps one GBK character at a time; only single-byte characters are tested, so multi-byte ones
  // stay whole. Example: "a;b\r\n" becomes "ab".
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = gbk::nextChar(text, i);
    if (next != i + 1 || (text[i] != ';' && text[i] != '\r' && text[i] != '\n')) clean.append(text.substr(i, next - i));
    i = next;
  }
  return clean;
}

}  // namespace

TVerticalItem::TVerticalItem(TVerticalContainer& list) : list_(list) {}

TVerticalItem::~TVerticalItem() {
  // The edit is given back first, which also drops its key handler that captures this item.
  if (renameEdit_) EndRename();
  list_.ItemDestroyed(*this);
}

void TVerticalItem::SetSelected(bool flag) {
  if (flag == selected_) return;
  // The rename is committed while the item still counts as selected.
  if (!flag) CommitRename();
  selected_ = flag;
  if (flag) list_.ItemSelected(*this);
  else list_.ItemDeselected();
}

void TVerticalItem::SetCaption(const std::string& text) {
  const std::string clean = CleanCaption(text);
  if (!SetIfChanged(caption_, clean)) return;
  if (!caption_.empty()) list_.ItemRenamed(*this);
}

void TVerticalItem::BeginRename(TEdit* edit) {
  if (!edit || caption_ == kDefaultShelfName) return;
  auto& users = EditUsers();
  // The edit's previous item commits its name before this item takes the edit over.
  if (auto user = users.find(edit); user != users.end() && user->second != this) user->second->CommitRename();
  users[edit] = this;
  renameEdit_ = edit;
  int x = 0, y = 0;
  list_.GetOrigin(x, y);
  // Example: a caption top of 80 and item bottom of 120 give an edit 41 high.
  edit->SetBounds(x + captionLeft_, y + captionTop_, bounds_.Width() + 1,
                  std::min(bounds_.Bottom - captionTop_ + 1, kMaxEditHeight));
  edit->Show();
  edit->SetText(caption_);
  edit->SelectAll();
  edit->OnKeyPress = [this](char& key) { EditKeyPress(key); };
  edit->SetFocus();
}

void TVerticalItem::EditKeyPress(char& key) {
  if (!renameEdit_) return;
  if (key == kEscape) {
    // Ends renaming and keeps the name.
    key = 0;
    EndRename();
    return;
  }
  if (key == '\r') {
    key = 0;
    // The item's own name (in any case) is no other's: Enter keeps it.
    const std::string text = renameEdit_->Text();
    // NameTaken skips this item, so Enter on its own name in another case passes.
    if (!text.empty() && list_.NameTaken(text, this)) {
      // Renaming goes on after the message, so the name can be changed.
      Current<DialogService>().ShowMessage(kNameExists);
      return;
    }
    if (!text.empty()) SetCaption(text);
    EndRename();
    return;
  }
  const auto c = static_cast<unsigned char>(key);
  // Space, backspace and other control keys still pass at the limit, so the text can shrink.
  if (key == ';' || (renameEdit_->Text().size() >= kMaxTypedBytes && ((c >= '!' && c <= '~') || c >= 0x80))) key = 0;
}

void TVerticalItem::CommitRename() {
  if (!renameEdit_) return;
  std::string text = CleanCaption(renameEdit_->Text());
  if (!text.empty()) {
    // Clearing first keeps the item's own name from counting as taken and makes SetCaption see a
    // change, so the commit is reported even for the old name.
    caption_.clear();
    while (list_.NameExists(text)) text += kUniqueSuffix;
    SetCaption(text);
  }
  // SetCaption runs the owner's OnItemChanged, so renaming is checked again before ending it.
  if (renameEdit_) EndRename();
}

void TVerticalItem::EndRename() {
  TEdit* edit = renameEdit_;
  // Cleared before the map check, so the item stops renaming even when another item holds the
  // edit.
  renameEdit_ = nullptr;
  auto& users = EditUsers();
  if (auto user = users.find(edit); user != users.end() && user->second == this) users.erase(user);
  else return;  // another item took the edit over
  edit->OnKeyPress = nullptr;
  edit->Hide();
  edit->SetText("");
}

void TVerticalItem::Paint(int x, int y, TCanvas& canvas, int width) {
  std::unique_ptr<TBitmap> icon = list_.RequestImage(caption_);
  // Without an icon nothing is drawn and the bounds keep their earlier values.
  if (!icon) return;
  // An icon wider than the cell is drawn to the cell's width, its height in
  // proportion, so that it keeps the gap to its neighbours and the list's
  // margin.
  int iconHeight = icon->Height();
  if (icon->Width() > width && width > 0) {
    // Example: a 100 by 80 icon in a 50-wide cell is drawn 50 by 40; a 32-wide icon is centred at
    // x + 9.
    iconHeight = icon->Height() * width / icon->Width();
    canvas.StretchDraw({x, y, x + width, y + iconHeight}, *icon);
  } else {
    canvas.Draw(x + (width - icon->Width()) / 2, y, *icon);
  }
  captionLeft_ = x;
  captionTop_ = y + iconHeight + kIconGap;
  canvas.Font().Color = selected_ ? clWhite : clBlack;
  canvas.Brush() = selected_ ? TBrush{clBlue, bsSolid} : TBrush{clWhite, bsClear};
  int lineTop = captionTop_;
  std::string_view rest = caption_;
  // Each pass draws the next line FitLine takes from rest; an unselected item shows "..." as its
  // third line and stops.
  for (int count = 1; !rest.empty(); ++count) {
    std::string line = FitLine(canvas, width, rest);
    const bool cut = !selected_ && count == kShownLines + 1;
    if (cut) line = "...";
    canvas.TextOut(x + (width - canvas.TextWidth(line)) / 2, lineTop, line);
    lineTop += canvas.TextHeight(line);
    if (cut) break;
  }
  bounds_ = {x, y, x + width, lineTop};
}
