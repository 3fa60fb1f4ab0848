/*
 * Backs the single-line edit control with a Qt line edit, converting its text between GBK bytes
 * and Qt strings on each read and write. Password masking works by installing a proxy style on the
 * widget that answers Qt's password hints. SetPasswordChar removes any earlier such style before
 * it installs a new one.
 */
#include "platform/controls/edit.h"

#include <QLineEdit>
#include <QProxyStyle>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

namespace {

using EditWidget = Bridged<QLineEdit>;

// The style hint is the only way to choose the character that a Qt
// password field shows.
class PasswordStyle : public QProxyStyle {
public:
  explicit PasswordStyle(QChar shown) : shown_(shown) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return shown_.unicode();
    // A zero delay masks each typed character at once, instead of showing it briefly first.
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }

private:
  QChar shown_;
};

}  // namespace

// A new edit starts at 121×21 at the parent's origin.
TEdit::TEdit() : TWinControl(MakeImpl<EditWidget>()) { SetBounds(0, 0, 121, 21); }

std::string TEdit::Text() const { return GbkText(QtWidgetAs<EditWidget>(*this)->text()); }

// Converting to GBK and back must give the same string. A character that GBK cannot hold changes
// in the round trip, and the result is then false.
bool TEdit::TextFitsGbk() const {
  const QString text = QtWidgetAs<EditWidget>(*this)->text();
  return QtText(GbkText(text)) == text;
}

void TEdit::SetText(const std::string& Text) { QtWidgetAs<EditWidget>(*this)->setText(QtText(Text)); }

void TEdit::SelectAll() { QtWidgetAs<EditWidget>(*this)->selectAll(); }

void TEdit::SetPasswordChar(char PasswordChar) {
  passwordChar_ = PasswordChar;
  auto* edit = QtWidgetAs<EditWidget>(*this);
  // Only a style of this file's own type is removed. The widget is detached from it before it is
  // deleted, so the widget never points at a freed style.
  if (auto* old = dynamic_cast<PasswordStyle*>(edit->style())) {
    edit->setStyle(nullptr);
    delete old;
  }
  // A zero character turns masking off and leaves the widget on its default style.
  if (PasswordChar == 0) {
    edit->setEchoMode(QLineEdit::Normal);
    return;
  }
  // The char is read as one GBK byte. If it converts to no character, the mask falls back to '*'.
  QString shown = QtText(std::string(1, PasswordChar));
  // The widget frees its style with itself.
  auto* style = new PasswordStyle(shown.isEmpty() ? QChar('*') : shown.front());
  style->setParent(edit);
  edit->setStyle(style);
  edit->setEchoMode(QLineEdit::Password);
}

bool TEdit::ReadOnly() const { return QtWidgetAs<EditWidget>(*this)->isReadOnly(); }

void TEdit::SetReadOnly(bool ReadOnly) { QtWidgetAs<EditWidget>(*this)->setReadOnly(ReadOnly); }

void TEdit::CutToClipboard() { QtWidgetAs<EditWidget>(*this)->cut(); }

void TEdit::CopyToClipboard() { QtWidgetAs<EditWidget>(*this)->copy(); }

void TEdit::PasteFromClipboard() { QtWidgetAs<EditWidget>(*this)->paste(); }

void TEdit::SetBorderStyle(TBorderStyle Style) {
  borderStyle_ = Style;
  // Every style except bsNone keeps the frame.
  QtWidgetAs<EditWidget>(*this)->setFrame(Style != bsNone);
}
