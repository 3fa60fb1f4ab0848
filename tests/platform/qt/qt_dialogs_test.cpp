// The windowed dialog service: a message box belongs to the window it is
// shown from, so that the desktop keeps it above that window, also above a
// dialog that stays on top.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "platform/controls/form.h"
#include "platform/controls/simulatedinput.h"
#include "platform/dialogs.h"
#include "platform/qt/controls/control_impl.h"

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
