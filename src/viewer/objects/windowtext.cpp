#include "viewer/objects/windowtext.h"

#include <algorithm>

#include "base/limits/workaccount.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"

namespace {

std::int64_t MemoBytes(std::int64_t characters, std::int64_t lines) {
  return kMemoBytesPerCharacter * characters + kMemoBytesPerLine * lines;
}

std::int64_t MemoBytes(const TCustomMemo& memo) { return MemoBytes(memo.Characters(), memo.LineCount()); }

// A text's characters, at most its bytes, and its lines.
std::int64_t TextBytes(const std::string& text) {
  const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  return MemoBytes(static_cast<std::int64_t>(text.size()), lines);
}

// Charges laying out `text` in a box to the work that gives it: the text
// budget does not count it (a text set, cleared and set again holds nothing
// new). False when the work cannot pay for it.
bool PayLayout(const std::string& text) {
  return limits::Charge(static_cast<std::int64_t>(text.size()) * kLayoutStepsPerCharacter);
}

}  // namespace

void SetWindowText(TCustomMemo& Memo, TextLease& Held, const std::string& Text) {
  if (!PayLayout(Text)) return;
  Held.Resize(TextBytes(Text));
  Memo.SetText(Text);
  Held.Resize(MemoBytes(Memo));
}

void AddWindowLine(TCustomMemo& Memo, TextLease& Held, const std::string& Line) {
  // The line break before the new line is one more character.
  if (!PayLayout(Line)) return;
  Held.Resize(MemoBytes(Memo) + kMemoBytesPerCharacter + TextBytes(Line));
  Memo.AddLine(Line);
  Held.Resize(MemoBytes(Memo));
}

void SetWindowText(TEdit& Edit, TextLease& Held, const std::string& Text) {
  if (!PayLayout(Text)) return;
  Held.Resize(kEditBytesPerCharacter * static_cast<std::int64_t>(Text.size()));
  Edit.SetText(Text);
  // An edit keeps a text only up to its longest.
  Held.Resize(kEditBytesPerCharacter * static_cast<std::int64_t>(Edit.Text().size()));
}
