// The icon list: column layout and horizontal scrolling, captions of two
// lines and "...", selection messages, renaming with the key filter, the
// shared rename edit, menus and deleting.
#include "pageobjects/widgets/verticalcontainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/simulatedinput.h"
#include "platform/dialogs.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

namespace {

// 该名称已经存在，请重新输入！
const std::string kNameExists =
    "\xB8\xC3\xC3\xFB\xB3\xC6\xD2\xD1\xBE\xAD\xB4\xE6\xD4\xDA\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xCA\xE4\xC8\xEB\xA3\xA1";

// A list of 200 × 200 at (10, 20) with cells of 50 × 70 and icons of
// 32 × 32: an item's caption starts 38 pixels below its top, 12 a line.
class IconList : public ::testing::Test {
protected:
  IconList() {
    form.SetBounds(0, 0, 400, 300);
    form.Show();
    edit.SetParent(&form);
    edit.Hide();
    list.Name = "FOLDER";
    list.SetLeft(10);
    list.SetTop(20);
    list.SetWidth(200);
    list.SetHeight(200);
    list.SetEditControl(&edit);
    list.OnGetImage = [this](const std::string& text, std::unique_ptr<TBitmap>& picture) {
      asked.push_back(text);
      if (text.find("noicon") == std::string::npos) picture = std::make_unique<TBitmap>(32, 32);
    };
    list.OnMessage = [this](std::string& text) { events.push_back("msg " + text); };
    list.OnItemChanged = [this](const std::string& text, TVerticalItem&) { events.push_back("changed " + text); };
    list.OnItemDestroyed = [this](const std::string& text, TVerticalItem&) { events.push_back("gone " + text); };
  }
  // Pointer on an item's icon or caption, in owner coordinates.
  void OnIcon(const TVerticalItem& item) { list.MouseMove(10 + item.Bounds().Left + 25, 20 + item.Bounds().Top + 10); }
  void OnCaption(const TVerticalItem& item) {
    list.MouseMove(10 + item.Bounds().Left + 25, 20 + item.CaptionTop() + 2);
  }
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  ScopedService<const FontProvider> fixed{FixedFontProvider()};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  TForm form;
  TEdit edit;
  std::vector<std::string> asked, events;
  TVerticalContainer list;
};

using Texts = std::vector<std::string>;

}  // namespace

// Many items added at once are placed and painted once: the picture is
// that of adding them one by one, and each shown icon is asked for once.
TEST_F(IconList, ManyItemsAddedAtOnceArePaintedOnce) {
  TVerticalContainer single;
  single.SetWidth(200);
  single.SetHeight(200);
  single.OnGetImage = list.OnGetImage;
  Texts captions;
  for (int i = 0; i < 500; ++i) captions.push_back("i" + std::to_string(i));
  for (const std::string& caption : captions) single.AddItem(caption);
  asked.clear();

  const std::vector<TVerticalItem*> added = list.AddItems(captions);
  ASSERT_EQ(added.size(), captions.size());
  EXPECT_EQ(added[7], list.GetItem(7));
  EXPECT_EQ(added[7]->Caption(), "i7");
  EXPECT_EQ(asked, (Texts{"FOLDER%%i0", "FOLDER%%i1", "FOLDER%%i2", "FOLDER%%i3", "FOLDER%%i4", "FOLDER%%i5",
                          "FOLDER%%i6", "FOLDER%%i7"}));
  EXPECT_EQ(list.ContentWidth(), single.ContentWidth());
  for (int y = 0; y < list.Bitmap().Height(); y += 7)
    for (int x = 0; x < list.Bitmap().Width(); ++x)
      ASSERT_EQ(list.Bitmap().Pixel(x, y), single.Bitmap().Pixel(x, y)) << x << ", " << y;
}

TEST_F(IconList, ItemsFillColumnsTopDownAndScrollAcross) {
  for (int i = 0; i < 9; ++i) list.AddItem("i" + std::to_string(i));
  // Two cells a column in 200 pixels: (5, 5), (5, 80), (60, 5) ...
  EXPECT_EQ(list.GetItem(0)->Bounds(), (TRect{5, 5, 55, 55}));
  EXPECT_EQ(list.GetItem(1)->Bounds().Top, 80);
  EXPECT_EQ(list.GetItem(2)->Bounds().Left, 60);
  EXPECT_EQ(list.GetItem(6)->Bounds().Left, 170);
  // The fifth column starts at 225, past the edge.
  EXPECT_EQ(list.GetItem(8)->Bounds(), (TRect{-100, -100, -100, -100}));
  EXPECT_EQ(list.ContentWidth(), 275);
  ASSERT_NE(list.ScrollBar(), nullptr);
  const TselfScrollBar& bar = *list.ScrollBar();
  EXPECT_FALSE(bar.IsVertical());
  EXPECT_EQ(bar.Top(), 200 - 16);
  EXPECT_EQ(bar.Width(), 200);
  EXPECT_EQ(list.Bitmap().Width(), 198);

  // The bar's right arrow scrolls an item's width, its small step of 50:
  // 31 pixels of a track of 168 for 275, so Round(31 × 275 / 168) = 51.
  EXPECT_EQ(bar.SmallStep(), 50);
  list.MouseMove(10 + 195, 20 + 192);
  list.Click();
  EXPECT_EQ(list.ScrollOffset(), 51);
  EXPECT_EQ(list.GetItem(0)->Bounds().Left, 5 - 51);
  EXPECT_EQ(list.ContentWidth(), 275);
}

TEST_F(IconList, UnselectedCaptionsShowTwoLinesAndDots) {
  TVerticalItem& long4 = list.AddItem(std::string(32, 'a'));                      // 8 letters a line
  TVerticalItem& two = list.AddItem("\xD2\xBB\xD2\xBB\xD2\xBB\xD2\xBB\xD2\xBB");  // 一 five times: 4 + 1
  EXPECT_EQ(long4.Bounds().Bottom, 5 + 38 + 3 * 12);
  EXPECT_EQ(two.Bounds().Bottom, 80 + 38 + 2 * 12);
  OnIcon(long4);
  list.Click();
  EXPECT_EQ(long4.Bounds().Bottom, 5 + 38 + 4 * 12);
  TVerticalItem& bare = list.AddItem("noicon");
  EXPECT_EQ(bare.Bounds(), (TRect{}));  // not painted without an icon
  EXPECT_EQ(asked.back(), "FOLDER%%noicon");
}

TEST_F(IconList, AnIconWiderThanItsCellIsDrawnToTheCellsWidth) {
  list.OnGetImage = [](const std::string&, std::unique_ptr<TBitmap>& picture) {
    picture = FilledBitmap(100, 40, clRed);
  };
  TVerticalItem& wide = list.AddItem("wide");
  list.AddItem("next");
  // 100 × 40 in a cell of 50: 50 × 20, inside the list's margin of 5 and
  // clear of the next column.
  EXPECT_EQ(wide.CaptionTop(), 5 + 20 + 6);
  const TBitmap& shown = list.Bitmap();
  const int middle = 5 + 10;
  EXPECT_EQ(shown.Pixel(4, middle), clWhite);
  EXPECT_EQ(shown.Pixel(5, middle), clRed);
  EXPECT_EQ(shown.Pixel(54, middle), clRed);
  EXPECT_EQ(shown.Pixel(55, middle), clWhite);
  EXPECT_EQ(shown.Pixel(5, 5 + 20), clWhite);
}

TEST_F(IconList, SwitchingTheSelectionClearsBeforeItSelects) {
  TVerticalItem& a = list.AddItem("A");
  TVerticalItem& b = list.AddItem("B");
  OnIcon(a);
  list.Click();
  OnIcon(b);
  list.Click();
  EXPECT_EQ(Take(), (Texts{"changed FOLDER;;A", "msg FOLDER;;CLR", "changed FOLDER;;B"}));
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_TRUE(b.Selected());

  list.MouseMove(10 + 150, 20 + 150);  // on no item
  list.Click();
  EXPECT_EQ(list.Selected(), nullptr);
  EXPECT_EQ(Take(), (Texts{"msg FOLDER;;CLR"}));
  OnIcon(a);
  list.DblClick();
  EXPECT_EQ(Take(), (Texts{"changed FOLDER;;A", "msg BOOK DBLCLICK"}));
  list.MouseMove(500, 500);  // outside: clicks do nothing
  list.Click();
  EXPECT_TRUE(a.Selected());
}

TEST_F(IconList, NewItemsAreNumberedMadeUniqueSelectedAndRenamed) {
  list.AddItem("One");
  list.AddItem("Item yes2");
  TVerticalItem& added = list.AddNewItem("Item yes");
  EXPECT_EQ(added.Caption(), "Item yes2_N");
  EXPECT_TRUE(added.Selected());
  ASSERT_TRUE(added.Renaming());
  EXPECT_TRUE(edit.Visible());
  EXPECT_EQ(edit.Text(), "Item yes2_N");
  // At the list's origin plus the caption's place; as wide as the cell + 1.
  EXPECT_EQ(edit.Left(), 10 + added.CaptionLeft());
  EXPECT_EQ(edit.Top(), 20 + added.CaptionTop());
  EXPECT_EQ(edit.Width(), 51);
  EXPECT_EQ(list.AddNewItem("Item yes").Caption(), "Item yes3");
  EXPECT_FALSE(added.Renaming());  // deselecting committed it
}

TEST_F(IconList, RenameKeyFilterAndEnter) {
  TVerticalItem& a = list.AddItem("A");
  list.AddItem("Taken");
  OnIcon(a);
  list.Click();
  OnCaption(a);
  list.Click();
  ASSERT_TRUE(a.Renaming());
  Take();

  // Enter on the item's own name, and Esc on any text, end renaming and
  // change nothing.
  for (const std::uint16_t key : {VK_RETURN, VK_ESCAPE}) {
    edit.SetText(key == VK_RETURN ? "A" : "Other");
    simulate::Key(edit, key);
    EXPECT_FALSE(a.Renaming()) << key;
    EXPECT_FALSE(edit.Visible()) << key;
    EXPECT_EQ(a.Caption(), "A") << key;
    list.Click();
    ASSERT_TRUE(a.Renaming()) << key;
  }
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(Take().empty());

  edit.SetText(std::string(79, 'x'));
  simulate::Text(edit, ";ab \xD2\xBB");  // ";" never; 'b' past 80 bytes
  EXPECT_EQ(edit.Text(), std::string(79, 'x') + "a ");
  char back = 8;
  a.EditKeyPress(back);
  EXPECT_EQ(back, 8);

  edit.SetText("taken");
  simulate::Key(edit, VK_RETURN);  // another item's name, in any case
  EXPECT_EQ(dialogs.boxTexts(), Texts{kNameExists});
  EXPECT_TRUE(a.Renaming());
  edit.SetText("New;name");  // pasted
  simulate::Key(edit, VK_RETURN);
  EXPECT_EQ(a.Caption(), "Newname");
  EXPECT_FALSE(a.Renaming());
  EXPECT_FALSE(edit.Visible());
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(Take(), (Texts{"changed ;;FOLDER;;Newname"}));
  // The list shows the new name at once: painting it again changes nothing.
  TBitmap shown;
  shown.Assign(list.Bitmap());
  list.Paint();
  EXPECT_TRUE(SamePixels(shown, list.Bitmap()));
}

TEST_F(IconList, PressElsewhereCommitsTheRenameUniquely) {
  TVerticalItem& a = list.AddItem("A");
  list.AddItem("B");
  OnIcon(a);
  list.Click();
  OnCaption(a);
  list.Click();
  edit.SetText("b");
  OnCaption(a);
  list.MouseDown(mbLeft, 0, 10 + 30, 20 + a.CaptionTop());  // on the caption: renaming goes on
  EXPECT_TRUE(a.Renaming());
  OnIcon(a);
  list.MouseDown(mbLeft, 0, 10 + 30, 20 + 10);  // above it: committed
  EXPECT_EQ(a.Caption(), "b_N");
  EXPECT_FALSE(a.Renaming());

  // An empty text keeps the caption.
  OnCaption(a);
  list.Click();
  edit.SetText("");
  list.MouseMove(10 + 150, 20 + 150);
  list.Click();
  EXPECT_EQ(a.Caption(), "b_N");
}

TEST_F(IconList, TheDefaultShelfIsNeverRenamed) {
  TVerticalItem& shelf = list.AddItem("\xD0\xC2\xCF\xC2\xD4\xD8\xB5\xC4\xCA\xE9\xBC\xAE");  // 新下载的书籍
  OnIcon(shelf);
  list.Click();
  OnCaption(shelf);
  list.Click();
  EXPECT_FALSE(shelf.Renaming());
  EXPECT_FALSE(edit.Visible());
}

TEST_F(IconList, AnEditLentToTwoListsServesOneRenameAtATime) {
  TVerticalContainer books;
  books.Name = "BLIST";
  books.SetTop(250);
  books.SetWidth(200);
  books.SetHeight(100);
  books.SetEditControl(&edit);
  books.OnGetImage = list.OnGetImage;
  TVerticalItem& shelf = list.AddNewItem("S");
  edit.SetText("Shelf name");
  TVerticalItem& book = books.AddItem("Book");
  books.MouseMove(30, 250 + 10);
  books.Click();
  books.MouseMove(30, 250 + book.CaptionTop() + 1);
  books.Click();
  EXPECT_EQ(shelf.Caption(), "Shelf name");  // taken as typed when the other rename began
  EXPECT_FALSE(shelf.Renaming());
  EXPECT_TRUE(book.Renaming());
  EXPECT_EQ(edit.Text(), "Book");
  list.DeleteSelected();  // no rename of its own to commit: the book keeps the edit
  EXPECT_TRUE(book.Renaming());
}

TEST_F(IconList, MenusShowByTheirEntries) {
  TPopupMenu menu;
  menu.Add("new");
  menu.Add("delete");
  list.SetPopupMenu(&menu);
  TVerticalItem& a = list.AddItem("A");
  list.MouseUp(mbRight, 0, 100, 100);
  EXPECT_FALSE(menu.Items(1).Enabled());
  OnIcon(a);
  list.Click();
  list.MouseUp(mbRight, 0, 100, 100);
  EXPECT_TRUE(menu.Items(1).Enabled());
}

// The menu acts on what the right button pressed: the item under the
// pointer becomes the selected one, and a press on no item clears the
// selection.
TEST_F(IconList, ARightPressSelectsTheItemUnderThePointer) {
  TVerticalItem& a = list.AddItem("A");
  TVerticalItem& b = list.AddItem("B");
  OnIcon(a);
  list.Click();
  Take();
  const struct {
    const TVerticalItem* pressed;  // none: a press on no item
    const TVerticalItem* selected;
    Texts events;
  } cases[] = {
      {&b, &b, {"msg FOLDER;;CLR", "changed FOLDER;;B"}},
      {&b, &b, {}},
      {nullptr, nullptr, {"msg FOLDER;;CLR"}},
      {&a, &a, {"changed FOLDER;;A"}},
  };
  for (const auto& c : cases) {
    const int x = c.pressed ? 10 + c.pressed->Bounds().Left + 25 : 10 + 150;
    const int y = c.pressed ? 20 + c.pressed->Bounds().Top + 10 : 20 + 150;
    list.MouseDown(mbRight, 0, x, y);
    EXPECT_EQ(list.Selected(), c.selected);
    EXPECT_EQ(Take(), c.events);
  }
}

TEST_F(IconList, DeletingAndClearingReportEveryItem) {
  list.DeleteSelected();  // nothing selected: nothing happens
  for (int i = 0; i < 7; ++i) list.AddItem("i" + std::to_string(i));
  list.MouseMove(10 + 195, 20 + 192);  // the bar's right arrow
  list.Click();
  ASSERT_GT(list.ScrollOffset(), 0);
  TVerticalItem* last = list.GetItem(6);
  list.MouseMove(10 + last->Bounds().Left + 20, 20 + 10);
  list.Click();
  Take();
  list.DeleteSelected();
  EXPECT_EQ(Take(), (Texts{"msg FOLDER;;CLR", "gone FOLDER;;i6"}));
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(list.ScrollOffset(), 0);  // moved back by a column, not below 0

  list.MouseMove(10 + 20, 20 + 10);
  list.Click();
  Take();
  list.Clear();
  const Texts expected = {"msg FOLDER;;CLR", "gone FOLDER;;i0", "gone FOLDER;;i1", "gone FOLDER;;i2",
                          "gone FOLDER;;i3", "gone FOLDER;;i4", "gone FOLDER;;i5"};
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(list.SelectedCount(), 0);
  EXPECT_EQ(list.FindItem("I0"), nullptr);
}
