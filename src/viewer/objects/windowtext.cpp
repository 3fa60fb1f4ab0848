#include "viewer/objects/windowtext.h"

#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"

namespace {

std::int64_t Bytes(std::int64_t characters) { return kWindowBytesPerTextByte * characters; }

std::int64_t Bytes(const std::string& text) { return Bytes(static_cast<std::int64_t>(text.size())); }

}  // namespace

void SetWindowText(TCustomMemo& Memo, TextLease& Held, const std::string& Text) {
  Held.Resize(Bytes(Text));
  Memo.SetText(Text);
  Held.Resize(Bytes(Memo.Characters()));
}

void AddWindowLine(TCustomMemo& Memo, TextLease& Held, const std::string& Line) {
  // The line break before the new line is one more character.
  Held.Resize(Bytes(Memo.Characters() + 1) + Bytes(Line));
  Memo.AddLine(Line);
  Held.Resize(Bytes(Memo.Characters()));
}

void SetWindowText(TEdit& Edit, TextLease& Held, const std::string& Text) {
  Held.Resize(Bytes(Text));
  Edit.SetText(Text);
  // An edit keeps a text only up to its longest.
  Held.Resize(Bytes(Edit.Text()));
}
