// The windowed dialog service: a message box belongs to the window it is
// shown from, so that the desktop keeps it above that window, also above a
// dialog that stays on top; it is titled with the program's name when it
// brings no caption, and wide enough that the title bar holds the whole
// title.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QMessageBox>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/endrequest.h"
#include "base/gbk.h"
#include "base/streams.h"
#include "platform/application.h"
#include "platform/controls/form.h"
#include "platform/controls/simulatedinput.h"
#include "platform/dialogs.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/qttranslations.h"
#include "support/modal_answers.h"
#include "support/temp_folder.h"

TEST(QtDialogs, AMessageBoxBelongsToTheModalWindowItIsShownFrom) {
  TForm dialog;
  dialog.SetStayOnTop(true);
  QWidget* owner = nullptr;
  int answer = 0;
  simulate::Later([&] {
    simulate::Later([&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      owner = box->parentWidget();
      box->button(QMessageBox::Ok)->click();
    });
    answer = QtDialogs().MessageBox("missing", "", MB_OK);
    dialog.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(owner, QtWidget(dialog));
  EXPECT_EQ(answer, IDOK);
}

namespace {

struct Shown {
  QString title;
  int width = 0;
  int titleWidth = 0;
};

// Shows a box and takes what it looks like before pressing its button.
Shown ShowBox(std::string_view text, std::string_view caption) {
  Shown shown;
  simulate::Later([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown.title = box->windowTitle();
    shown.width = box->width();
    QFont bold = box->font();
    bold.setBold(true);
    shown.titleWidth = QFontMetrics(bold).horizontalAdvance(shown.title);
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(QtDialogs().MessageBox(text, caption, MB_OK), IDOK);
  return shown;
}

}  // namespace

TEST(QtDialogs, AMessageBoxIsTitledWithTheProgramsNameAndWideEnoughForItsTitle) {
  SetProgramName(gbk::fromUtf16(u"Lumeka 阅读器"));
  struct Case {
    std::string caption;
    std::u16string title;
  } cases[] = {{"", u"Lumeka 阅读器"},
               {gbk::fromUtf16(u"本地保存棋谱时出了一个很长的问题"), u"本地保存棋谱时出了一个很长的问题"}};
  for (const Case& c : cases) {
    const Shown shown = ShowBox("OK", c.caption);
    EXPECT_EQ(shown.title, QString::fromStdU16String(c.title));
    // Beside the title a title bar holds the window's icon and buttons.
    EXPECT_GE(shown.width, shown.titleWidth + 100) << shown.title.toStdString();
  }
  SetProgramName("");
}

// The folder chooser names the kind of each folder and its date in
// Chinese, as its buttons and labels are.
TEST(QtDialogs, TheFolderChooserSpeaksChineseThroughout) {
  QtTranslations translations;
  ASSERT_TRUE(translations.Loaded()) << "qt6-translations-l10n (scripts/setup.sh) is missing";
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "sub");
  const QString sub = QString::fromStdString((folder.path() / "sub").string());
  QString kind, date;
  simulate::Later([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The list is read in the background.
    for (int i = 0; i < 2000 && (kind.isEmpty() || date.isEmpty()); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      const QModelIndex at = model->index(sub);
      kind = model->index(at.row(), 2, at.parent()).data().toString();
      date = model->index(at.row(), 3, at.parent()).data().toString();
    }
    dialog->close();
  });
  EXPECT_EQ(QtDialogs().ChooseFolder("folder", folder.path().string()), std::nullopt);
  EXPECT_EQ(kind, QString::fromStdU16String(u"\u6587\u4EF6\u5939"));  // 文件夹
  ASSERT_FALSE(date.isEmpty());
  for (QChar c : date) EXPECT_FALSE(c.isLetter() && c.unicode() < 0x80) << date.toStdString();
}

// Qt's file dialogs would write their history into the settings file that
// every Qt program of the user shares; ours leave it as it was.
TEST(QtDialogs, FileDialogsLeaveTheSharedQtSettingsFileAlone) {
  TempFolder config;
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config.path().string()));
  config.write("QtProject.conf", "[Other]\nprogram=kept\n");
  auto cancel = [] {
    simulate::Later([] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      dialog->close();
    });
  };
  cancel();
  EXPECT_EQ(QtDialogs().ChooseFolder("folder", config.path().string()), std::nullopt);
  cancel();
  EXPECT_EQ(QtDialogs().OpenFileName("open", "All|*.*", config.path().string()), std::nullopt);
  cancel();
  EXPECT_EQ(QtDialogs().SaveFileName("save", "All|*.*", config.path().string(), "a.txt"), std::nullopt);
  EXPECT_EQ(ReadFileBytes(config.path() / "QtProject.conf"), "[Other]\nprogram=kept\n");
  if (previous) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

TEST(QtDialogs, StandardButtonsSpeakChineseWithQtsOwnTranslations) {
  QtTranslations translations;
  ASSERT_TRUE(translations.Loaded()) << "qt6-translations-l10n (scripts/setup.sh) is missing";
  QString ok;
  simulate::Later([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ok = box->button(QMessageBox::Ok)->text();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(QtDialogs().MessageBox("text", "", MB_OK), IDOK);
  EXPECT_EQ(ok, QString::fromStdU16String(u"确定"));
}

// A program asked to end (by TERM, as a session ends) shows no more boxes,
// which would keep it waiting for an answer: the answer is Cancel.
TEST(QtDialogs, AProgramAskedToEndShowsNoMoreBoxes) {
  ScopedEndRequest clean;
  RequestEnd();
  ModalAnswers none({});
  EXPECT_EQ(QtDialogs().MessageBox("starting", "", MB_OK), IDCANCEL);
  EXPECT_EQ(QtDialogs().MessageBox("really?", "", MB_YESNO), IDCANCEL);
  EXPECT_EQ(none.Ran(), 0u);
}
