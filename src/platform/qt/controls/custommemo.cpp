#include "platform/controls/custommemo.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

// Mouse and menu events reach a text box through its viewport; cutting and
// pasting keys go to the control's own handlers.
class MemoWidget : public Bridged<QPlainTextEdit> {
protected:
  bool viewportEvent(QEvent* event) override {
    QtCallScope scope;
    if (control && Dispatch(*viewport(), event)) return true;
    return Bridged<QPlainTextEdit>::viewportEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    auto* memo = static_cast<TCustomMemo*>(control);
    if (memo && event->matches(QKeySequence::Cut)) {
      memo->CutToClipboard();
    } else if (memo && event->matches(QKeySequence::Paste)) {
      memo->PasteFromClipboard();
    } else {
      Bridged<QPlainTextEdit>::keyPressEvent(event);
      return;
    }
    event->accept();
  }
};

Qt::ScrollBarPolicy policy(bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; }

}  // namespace

TCustomMemo::TCustomMemo() : TWinControl(MakeImpl<MemoWidget>()) {
  SetBounds(0, 0, 185, 89);
  SetScrollBars(ssNone);
  SetBorderStyle(bsSingle);
}

std::string TCustomMemo::Text() const {
  QString text = QtWidgetAs<MemoWidget>(*this)->toPlainText();
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return GbkText(text);
}

void TCustomMemo::SetText(const std::string& Text) {
  QString text = QtText(Text);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QtWidgetAs<MemoWidget>(*this)->setPlainText(text);
}

void TCustomMemo::AddLine(const std::string& Line) {
  QString line = QtText(Line);
  line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QtWidgetAs<MemoWidget>(*this)->appendPlainText(line);
}

std::int64_t TCustomMemo::Characters() const {
  // The document counts a closing paragraph mark besides the text.
  return QtWidgetAs<MemoWidget>(*this)->document()->characterCount() - 1;
}

std::int64_t TCustomMemo::LineCount() const { return QtWidgetAs<MemoWidget>(*this)->document()->blockCount(); }

bool TCustomMemo::ReadOnly() const { return QtWidgetAs<MemoWidget>(*this)->isReadOnly(); }

void TCustomMemo::SetReadOnly(bool ReadOnly) { QtWidgetAs<MemoWidget>(*this)->setReadOnly(ReadOnly); }

void TCustomMemo::SetWordWrap(bool WordWrap) {
  wordWrap_ = WordWrap;
  QtWidgetAs<MemoWidget>(*this)->setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetScrollBars(TScrollStyle Style) {
  auto* memo = QtWidgetAs<MemoWidget>(*this);
  memo->setVerticalScrollBarPolicy(policy(Style == ssVertical || Style == ssBoth));
  memo->setHorizontalScrollBarPolicy(policy(Style == ssHorizontal || Style == ssBoth));
}

void TCustomMemo::SetBorderStyle(TBorderStyle Style) {
  borderStyle_ = Style;
  auto* memo = QtWidgetAs<MemoWidget>(*this);
  // The platform's own frame of a text box, as an edit wears it.
  memo->setFrameShape(Style != bsNone ? QFrame::StyledPanel : QFrame::NoFrame);
  memo->setFrameShadow(QFrame::Sunken);
}

void TCustomMemo::CutToClipboard() { QtWidgetAs<MemoWidget>(*this)->cut(); }

void TCustomMemo::CopyToClipboard() { QtWidgetAs<MemoWidget>(*this)->copy(); }

void TCustomMemo::PasteFromClipboard() { QtWidgetAs<MemoWidget>(*this)->paste(); }
