// The page memo: word counts reported on change, no cutting or pasting
// while Ctrl is held, no context menu.
#include "viewer/objects/memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include "platform/controls/form.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/simulatedinput.h"

namespace {

class MemoTest : public ::testing::Test {
protected:
  // The memo needs a shown parent form for simulated keys to reach it. MemoName prefixes each
  // report as "notes:N".
  MemoTest() {
    form.SetBounds(0, 0, 300, 200);
    form.Show();
    memo.SetParent(&form);
    memo.MemoName = "notes";
    memo.OnWordCount = [this](std::string& msg) { reports.push_back(msg); };
  }

  TForm form;
  TMemo memo;
  std::vector<std::string> reports;
};

// The text box that shows `text`.
QPlainTextEdit* boxShowing(const QString& text) {
  // Scans every widget for a plain text editor whose text matches exactly; the first match wins,
  // so the texts within one test must differ.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget); box && box->toPlainText() == text) return box;
  return nullptr;
}

// Sends a mouse context-menu event to the viewport and reports whether a popup became active. The
// popup is closed so the next check starts with none.
bool opensMenu(QPlainTextEdit& box) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box.viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(box.viewport(), &event);
  QWidget* menu = QApplication::activePopupWidget();
  if (menu) menu->close();
  return menu != nullptr;
}

}  // namespace

// Typing alone reports nothing. The first key release reports "notes:1", and the second End adds
// no report because the count is unchanged. Releasing Shift after " two" reports the new count.
TEST_F(MemoTest, ANewCountIsReportedOnceAfterAKeyIsReleased) {
  simulate::Text(memo, "word");
  simulate::Key(memo, VK_END);
  simulate::Key(memo, VK_END);
  EXPECT_EQ(reports, std::vector<std::string>{"notes:1"});
  EXPECT_EQ(memo.WordCount, 1);
  simulate::Text(memo, " two");
  simulate::Key(memo, VK_SHIFT);
  EXPECT_EQ(reports.back(), "notes:2");
}

// Ctrl+V pastes nothing and reports nothing. Shift+Insert pastes and reports the three words, and
// CtrlDown is false again after the key is let go.
TEST_F(MemoTest, PastingWorksOnlyWithoutCtrl) {
  QApplication::clipboard()->setText("three more words");
  simulate::Key(memo, 'V', ssCtrl);
  EXPECT_EQ(memo.Text(), "");
  EXPECT_TRUE(reports.empty());
  simulate::Key(memo, VK_INSERT, ssShift);
  EXPECT_EQ(memo.Text(), "three more words");
  EXPECT_EQ(reports, std::vector<std::string>{"notes:3"});
  EXPECT_FALSE(memo.CtrlDown);
}

// Ctrl+X leaves the selected text in place, while Shift+Delete cuts it to the clipboard.
TEST_F(MemoTest, CuttingWorksOnlyWithoutCtrl) {
  memo.SetText("gone");
  QPlainTextEdit* box = boxShowing("gone");
  ASSERT_NE(box, nullptr);
  box->selectAll();
  simulate::Key(memo, 'X', ssCtrl);
  EXPECT_EQ(memo.Text(), "gone");
  simulate::Key(memo, VK_DELETE, ssShift);
  EXPECT_EQ(memo.Text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "gone");
}

// A plain TCustomMemo still opens its menu on a right click, so only TMemo suppresses it.
TEST_F(MemoTest, ARightClickOpensNoMenu) {
  memo.SetText("mine");
  TCustomMemo plain;
  plain.SetParent(&form);
  plain.SetText("plain");
  QPlainTextEdit* mine = boxShowing("mine");
  QPlainTextEdit* other = boxShowing("plain");
  ASSERT_TRUE(mine && other);
  EXPECT_TRUE(opensMenu(*other));
  EXPECT_FALSE(opensMenu(*mine));
}
