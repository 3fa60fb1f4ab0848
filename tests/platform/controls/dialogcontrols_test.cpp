// The controls of dialogs: forms shown modally, labels, group boxes and
// report lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/listview.h"
#include "platform/controls/simulatedinput.h"

namespace {

// Integer midpoint of a rectangle, rounded down: {0, 20, 400, 40} gives (200, 30), a point well
// inside a list row for the clicks below.
TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

}  // namespace

TEST(ModalForm, ShowModalRunsUntilAButtonSetsTheResultOrTheWindowCloses) {
  TForm form;
  TButton ok;
  ok.SetParent(&form);
  // Setting a modal result is what ends ShowModal's loop; the button only sets it.
  ok.OnClick = [&] { form.SetModalResult(mrOk); };
  bool modalWhileShown = false;
  // The scheduled step runs while ShowModal's loop is running, so the form is checked while shown
  // and then answered from inside the loop.
  simulate::Later([&] {
    modalWhileShown = form.Modal() && form.Visible() && QApplication::activeModalWidget() != nullptr;
    simulate::Click(ok, {5, 5});
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(modalWhileShown);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Modal());

  // Shown again, the result starts empty; closing the window cancels.
  simulate::Later([] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(form.ModalResult(), mrCancel);
}

TEST(ModalForm, AFormFreedWhileModalEndsItsLoop) {
  auto form = std::make_unique<TForm>();
  TForm& shown = *form;
  // Destroying the form from inside its own modal loop ends the loop, and ShowModal returns
  // mrCancel.
  simulate::Later([&] { form.reset(); });
  EXPECT_EQ(shown.ShowModal(), mrCancel);
  EXPECT_EQ(form, nullptr);
}

TEST(ModalForm, ScreenCentredFormsShowInTheMiddleOfTheScreen) {
  TForm form;
  form.SetBounds(0, 0, 200, 100);
  form.SetPosition(poScreenCenter);
  QRect shown;
  simulate::Later([&] {
    // The placement is read from the widget Qt shows as modal, while it is shown.
    shown = QApplication::activeModalWidget()->geometry();
    form.SetModalResult(mrOk);
  });
  form.ShowModal();
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(shown.size(), QSize(200, 100));
  // A two-pixel Manhattan tolerance allows for odd halves when the 200 × 100 window is centred in
  // the screen's available area.
  EXPECT_LE((shown.center() - screen.center()).manhattanLength(), 2);
}

TEST(GroupBox, ItsClientAreaLiesBelowTheCaptionAndInsideTheFrame) {
  TForm form;
  form.Show();
  TGroupBox group;
  group.SetParent(&form);
  group.SetCaption("\xC1\xD0\xB1\xED");  // 列表
  group.SetBounds(10, 10, 200, 150);
  TLabel filler;
  filler.SetParent(&group);
  // An alClient child fills the group's client area, so its position and size show where that area
  // lies inside the 200 × 150 box.
  filler.SetAlign(alClient);
  EXPECT_EQ(group.Caption(), "\xC1\xD0\xB1\xED");
  EXPECT_GT(filler.Top(), 0);
  EXPECT_GT(filler.Left(), 0);
  EXPECT_LE(filler.Top() + filler.Height(), 150);
  EXPECT_LE(filler.Left() + filler.Width(), 200);
  // A width equal to ClientWidth shows the filler took the whole client area and not the box's
  // full width.
  EXPECT_EQ(filler.Width(), group.ClientWidth());
}

TEST(Label, FitsItsSizeToItsCaption) {
  TForm form;
  TLabel label;
  label.SetParent(&form);
  label.SetCaption("short");
  // The label resizes itself when its caption is set; the width for the short caption is the
  // baseline.
  const int shortWidth = label.Width();
  label.SetCaption("a much longer caption");
  EXPECT_EQ(label.Caption(), "a much longer caption");
  EXPECT_GT(label.Width(), shortWidth);
  EXPECT_GT(label.Height(), 0);
}

struct ListViewTest : ::testing::Test {
  ListViewTest() {
    form.SetBounds(0, 0, 400, 300);
    form.Show();
    list.SetParent(&form);
    list.SetBounds(0, 0, 400, 300);
    list.AddColumn("\xB1\xEA\xBA\xC5", 40);  // 标号
    list.AddColumn("name", 120);
    list.AddColumn("note", 80);
    // Captions are made from each letter: "a" − 'a' + '1' gives "1", "b" gives "2" and "c" gives
    // "3"; each row's sub-items are {letter, "x"}.
    for (const char* name : {"a", "b", "c"}) list.AddItem(std::string(1, name[0] - 'a' + '1'), {name, "x"});
  }
  TForm form;
  TListView list;
};

TEST_F(ListViewTest, HoldsColumnsAndRowsOfCaptionAndSubItems) {
  EXPECT_EQ(list.ColumnCount(), 3);
  EXPECT_EQ(list.ColumnCaption(0), "\xB1\xEA\xBA\xC5");
  EXPECT_EQ(list.ColumnWidth(1), 120);
  EXPECT_EQ(list.ItemCount(), 3);
  EXPECT_EQ(list.ItemCaption(1), "2");
  EXPECT_EQ(list.SubItem(1, 0), "b");
  EXPECT_EQ(list.SubItem(1, 1), "x");
  // Deleting row 0 moves "b" up to index 0 with its caption still "2", so the caption is
  // renumbered by hand.
  list.DeleteItem(0);
  list.SetItemCaption(0, "1");
  EXPECT_EQ(list.ItemCount(), 2);
  EXPECT_EQ(list.SubItem(0, 0), "b");
  EXPECT_EQ(list.ItemCaption(0), "1");
  // An index past the rows throws std::out_of_range rather than returning an empty caption.
  EXPECT_THROW(list.ItemCaption(5), std::out_of_range);
  list.ClearItems();
  EXPECT_EQ(list.ItemCount(), 0);
  // Clearing the rows also drops the selection back to −1.
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(ListViewTest, AClickSelectsAWholeRowAndADoubleClickReportsWithItSelected) {
  EXPECT_EQ(list.ItemIndex(), -1);
  simulate::Click(list, Middle(list.ItemRect(2)));
  EXPECT_EQ(list.ItemIndex(), 2);
  // −2 is neither a row nor the "none" value −1, so it shows whether the handler ran at all.
  int selectedAtDoubleClick = -2;
  list.OnDblClick = [&] { selectedAtDoubleClick = list.ItemIndex(); };
  // The double click selects row 1 before OnDblClick runs, so the handler reads the new index.
  simulate::DoubleClick(list, Middle(list.ItemRect(1)));
  EXPECT_EQ(selectedAtDoubleClick, 1);
  list.SetItemIndex(-1);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(0);
  EXPECT_EQ(list.ItemIndex(), 0);
}
