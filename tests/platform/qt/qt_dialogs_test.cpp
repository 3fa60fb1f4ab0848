// The message boxes of the Qt dialog service as a window manager shows
// them: titled with the program's name when they bring no caption, and
// wide enough that the title bar holds the whole title.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

#include "base/gbk.h"
#include "platform/application.h"
#include "platform/dialogs.h"

namespace {

struct Shown {
  QString title;
  int width = 0;
  int titleWidth = 0;
};

// Shows a box and takes what it looks like before pressing its button.
Shown ShowBox(std::string_view text, std::string_view caption) {
  Shown shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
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

TEST(QtMessageBox, IsTitledWithTheProgramsNameAndWideEnoughForItsTitle) {
  const std::string name = gbk::fromUtf16(u"Lumeka 阅读器");
  const std::string caption = gbk::fromUtf16(u"本地保存棋谱时出了一个很长的问题");
  SetProgramName(name);
  struct Case {
    std::string caption;
    std::u16string title;
  } cases[] = {{"", u"Lumeka 阅读器"}, {caption, u"本地保存棋谱时出了一个很长的问题"}};
  for (const Case& c : cases) {
    const Shown shown = ShowBox("OK", c.caption);
    EXPECT_EQ(shown.title, QString::fromStdU16String(c.title));
    // Beside the title a title bar holds the window's icon and buttons.
    EXPECT_GE(shown.width, shown.titleWidth + 100) << shown.title.toStdString();
  }
  SetProgramName("");
}
