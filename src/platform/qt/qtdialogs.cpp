#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include "base/endrequest.h"
#include "base/gbk.h"
#include "base/limits/workaccount.h"
#include "platform/application.h"
#include "platform/dialogs.h"

namespace {

// What a window manager's title bar takes beside the title: the window's
// icon, its buttons and their gaps.
constexpr int kTitleBarAllowance = 140;

QString q(std::string_view gbkText) {
  std::u16string w = gbk::toUtf16(gbkText);
  return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}

std::string g(const QString& s) {
  return gbk::fromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())));
}

// A message box is as wide as its text needs, and a window manager cuts a
// title wider than the bar; the box is made wide enough for its whole
// title (title bars use a bold face).
void FitTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = box.font();
  font.setBold(true);
  const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarAllowance;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// The title of a box that brings no caption: the program's name.
QString BoxTitle(std::string_view caption) {
  if (!caption.empty()) return q(caption);
  if (!ProgramName().empty()) return q(ProgramName());
  return QApplication::applicationName();
}

// "Text|*.txt|All|*.*" becomes "Text (*.txt);;All (*.*)".
QString qtFilter(std::string_view filter) {
  QStringList parts = q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return out.join(";;");
}

// Qt's file dialogs keep their history in a settings file that every Qt
// program of the user shares (QtProject.conf in the user's configuration
// folder). While one of ours is open, such settings go to a scratch folder
// instead, which goes with the dialog: the shared file is neither written
// nor removed.
class PrivateDialogSettings {
public:
  PrivateDialogSettings() {
    if (scratch_.isValid()) QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch_.path());
  }
  ~PrivateDialogSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  PrivateDialogSettings(const PrivateDialogSettings&) = delete;
  PrivateDialogSettings& operator=(const PrivateDialogSettings&) = delete;

private:
  QTemporaryDir scratch_;
};

class QtDialogService : public DialogService {
public:
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    // A program asked to end shows no more boxes, which would keep it
    // waiting for an answer.
    if (EndRequested()) return IDCANCEL;
    // Owned by the window the user works in, so that the desktop keeps the
    // box above it, also above a dialog that stays on top.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    QMessageBox box(owner);
    box.setText(q(text));
    box.setWindowTitle(BoxTitle(caption));
    switch (flags & 0xF0) {
      case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
      case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
      case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
      case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    struct Choice {
      QMessageBox::StandardButton button;
      int answer;
    };
    std::vector<Choice> choices;
    switch (flags & 0xF) {
      case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
      case MB_ABORTRETRYIGNORE:
        choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
      case MB_YESNOCANCEL:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
      case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
      case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
      default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    FitTitle(box);
    const limits::OutsideWork outside;
    int pressed = box.exec();
    for (const Choice& c : choices)
      if (pressed == c.button) return c.answer;
    return IDCANCEL;
  }

  bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value) override {
    bool ok = false;
    const limits::OutsideWork outside;
    QString answer = QInputDialog::getText(nullptr, q(caption), q(prompt), QLineEdit::Normal, q(value), &ok);
    if (ok) value = g(answer);
    return ok;
  }

  std::optional<std::string> OpenFileName(std::string_view caption, std::string_view filter,
                                          std::string_view initialDir) override {
    PrivateDialogSettings settings;
    const limits::OutsideWork outside;
    QString f = QFileDialog::getOpenFileName(nullptr, q(caption), q(initialDir), qtFilter(filter));
    if (f.isEmpty()) return std::nullopt;
    return g(f);
  }

  std::optional<std::string> SaveFileName(std::string_view caption, std::string_view filter,
                                          std::string_view initialDir, std::string_view fileName) override {
    QString start = q(initialDir);
    if (!fileName.empty()) start = start.isEmpty() ? q(fileName) : start + "/" + q(fileName);
    PrivateDialogSettings settings;
    const limits::OutsideWork outside;
    QString f = QFileDialog::getSaveFileName(nullptr, q(caption), start, qtFilter(filter));
    if (f.isEmpty()) return std::nullopt;
    return g(f);
  }

  std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view initialDir) override {
    PrivateDialogSettings settings;
    const limits::OutsideWork outside;
    QString d = QFileDialog::getExistingDirectory(nullptr, q(caption), q(initialDir));
    if (d.isEmpty()) return std::nullopt;
    if (q(g(d)) != d) return std::string();
    return g(d);
  }
};

}  // namespace

DialogService& QtDialogs() {
  static QtDialogService service;
  return service;
}
