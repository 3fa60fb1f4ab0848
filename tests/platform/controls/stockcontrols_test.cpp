// The stock controls: edits with their password character and key hook,
// memos with their clipboard hooks, radio groups, drop-down lists and
// popup menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "platform/canvas.h"
#include "platform/controls/combobox.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/radiobutton.h"
#include "platform/controls/simulatedinput.h"
#include "support/pixels.h"

namespace {

struct StockControl : ::testing::Test {
  StockControl() {
    form.SetBounds(0, 0, 300, 200);
    form.Show();
  }
  // Paints the control onto a white bitmap of its own size, so two controls with equal bounds can
  // be compared pixel by pixel.
  std::unique_ptr<TBitmap> Shot(TControl& control) {
    auto shot = FilledBitmap(control.Width(), control.Height(), clWhite);
    control.PaintTo(shot->Canvas(), 0, 0);
    return shot;
  }
  TForm form;
};

}  // namespace

TEST_F(StockControl, PasswordEditShowsItsCharacterForEveryCharacter) {
  TEdit secret, plainStars, plainText;
  // All three get the same bounds, so their shots are the same size and can be compared.
  for (TEdit* e : {&secret, &plainStars, &plainText}) {
    e->SetParent(&form);
    e->SetBounds(0, 0, 80, 21);
  }
  secret.SetPasswordChar('*');
  secret.SetText("abc");
  plainStars.SetText("***");
  plainText.SetText("abc");
  EXPECT_EQ(secret.Text(), "abc");
  // The password edit draws the same pixels as one holding literal asterisks, while Text still
  // returns the real characters.
  EXPECT_TRUE(SamePixels(*Shot(secret), *Shot(plainStars)));
  EXPECT_FALSE(SamePixels(*Shot(secret), *Shot(plainText)));
}

TEST_F(StockControl, EditTakesTypedTextAndItsKeyHookSeesEnterAndCanSwallow) {
  TEdit edit;
  edit.SetParent(&form);
  std::string seen;
  edit.OnKeyPress = [&](char& key) {
    // Each key arrives as one byte, so a double-byte character comes as two calls; Enter arrives
    // as 13.
    seen += std::to_string(static_cast<unsigned char>(key)) + " ";
    // Setting the key to 0 swallows it: the 'x' never reaches the text.
    if (key == 'x') key = 0;
  };
  simulate::Text(edit, "a\xD6\xD0x");  // a, 中, x
  simulate::Key(edit, VK_RETURN);
  // Enter passes the hook but adds nothing to the single-line edit.
  EXPECT_EQ(edit.Text(), "a\xD6\xD0");
  EXPECT_EQ(seen, "97 214 208 120 13 ");
}

namespace {

// Counts every paste request and passes it on to the base memo only when refuse is false.
class PickyMemo : public TCustomMemo {
public:
  bool refuse = true;
  int pastes = 0;
  void PasteFromClipboard() override {
    ++pastes;
    if (!refuse) TCustomMemo::PasteFromClipboard();
  }
};

}  // namespace

TEST_F(StockControl, MemoPastesGoThroughItsHookByEitherKey) {
  PickyMemo memo;
  memo.SetParent(&form);
  memo.SetText("a\r\nb");
  EXPECT_EQ(memo.Text(), "a\r\nb");
  // The memo is emptied so that a paste shows as the whole text.
  memo.SetText("");
  QApplication::clipboard()->setText("pasted");
  // Ctrl+V reaches the override, which refuses, so the text stays empty.
  simulate::Key(memo, 'V', ssCtrl);
  EXPECT_EQ(memo.pastes, 1);
  EXPECT_EQ(memo.Text(), "");
  memo.refuse = false;
  // Shift+Insert goes through the same override, which now lets the clipboard text in.
  simulate::Key(memo, VK_INSERT, ssShift);
  EXPECT_EQ(memo.pastes, 2);
  EXPECT_EQ(memo.Text(), "pasted");
}

TEST_F(StockControl, RadioButtonsOfOneParentAreOneGroup) {
  TRadioButton a, b;
  a.SetParent(&form);
  b.SetParent(&form);
  b.SetTop(30);
  a.SetChecked(true);
  int clicks = 0;
  b.OnClick = [&] { ++clicks; };
  // The click at (5, 38) lies 8 pixels inside b, whose top is 30. It is sent to the form, and it
  // must reach b for b to become checked.
  simulate::Click(form, {5, 38});
  // Checking b unchecks a because both have the form as parent.
  EXPECT_TRUE(b.Checked());
  EXPECT_FALSE(a.Checked());
  EXPECT_EQ(clicks, 1);
}

TEST_F(StockControl, DropDownListHoldsCaptionsAndItsChoice) {
  TComboBox box;
  box.SetParent(&form);
  for (const char* caption : {"one", "two"}) box.AddItem(caption);
  EXPECT_EQ(box.ItemCount(), 2);
  box.SetItemIndex(1);
  EXPECT_EQ(box.Text(), "two");
  EXPECT_EQ(box.Item(0), "one");
  box.ClearItems();
  // Clearing the items drops the choice back to −1 and empties the text.
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Text(), "");
}

TEST(PopupMenu, ItemsKeepCaptionsAndTagsAndTheMenuMayGoInItsOwnClick) {
  auto menu = std::make_unique<TPopupMenu>();
  menu->Add("\xBA\xDC\xBF\xEC", 1);  // 很快
  TMenuItem& slow = menu->Add("&slow", 2);
  EXPECT_EQ(menu->Count(), 2);
  EXPECT_EQ(menu->Items(0).Caption(), "\xBA\xDC\xBF\xEC");
  int chosen = 0;
  slow.OnClick = [&] {
    // Tag holds the number passed to Add. It is read before the handler frees the menu that owns
    // this item.
    chosen = slow.Tag;
    menu.reset();
  };
  // Click returns normally even though its handler destroyed the menu.
  slow.Click();
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(menu, nullptr);
}

TEST(PopupMenu, SubmenusSeparatorsAndDisabledItems) {
  TPopupMenu menu;
  TMenuItem& move = menu.Add("move");
  // A "-" caption is kept as written.
  TMenuItem& line = menu.Add("-");
  EXPECT_EQ(line.Caption(), "-");
  std::vector<int> chosen;
  // Each sub-item's handler captures its own i, so the recorded number tells which item ran.
  for (int i = 0; i < 3; ++i) move.Add("shelf " + std::to_string(i), i).OnClick = [&chosen, i] { chosen.push_back(i); };
  ASSERT_EQ(move.Count(), 3);
  move.Items(2).Click();
  move.Items(1).SetEnabled(false);
  // A disabled item ignores Click, so chosen stays {2}.
  move.Items(1).Click();
  EXPECT_FALSE(move.Items(1).Enabled());
  EXPECT_EQ(chosen, std::vector<int>{2});

  // Rebuilt children are chosen by what they are now.
  move.Clear();
  // After Clear, index 0 holds the new item, and clicking it runs the new handler, not the old
  // shelf 0's.
  move.Add("only").OnClick = [&chosen] { chosen.push_back(9); };
  move.Items(0).Click();
  EXPECT_EQ(chosen, (std::vector<int>{2, 9}));
}

TEST_F(StockControl, EditSelectsAllSoTypingReplacesTheText) {
  TEdit edit;
  edit.SetParent(&form);
  edit.SetText("old name");
  // Typing replaces a selection, so SelectAll lets the typed text take over the whole field.
  edit.SelectAll();
  simulate::Text(edit, "new");
  EXPECT_EQ(edit.Text(), "new");
}

// Text that GBK cannot hold reads back with "?" in place of those
// characters; the edit tells, so that a file name is not taken for another.
TEST_F(StockControl, EditTellsWhenItsTextHoldsCharactersGbkCannot) {
  TEdit edit;
  edit.SetParent(&form);
  struct Case {
    const char* pasted;
    bool fits;
  } cases[] = {{"/home/王/Lumeka", true}, {"/home/Groß/Lumeka", false}, {"\xF0\x9F\x98\x80", false}, {"a?b", true}};
  for (const Case& c : cases) {
    edit.SetText("");
    // Each case enters the emptied edit as UTF-8 text through the clipboard and a paste.
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    edit.PasteFromClipboard();
    EXPECT_EQ(edit.TextFitsGbk(), c.fits) << c.pasted;
  }
  // Bytes set directly with SetText, not pasted, also count as fitting.
  edit.SetText("/home/\xCD\xF5");
  EXPECT_TRUE(edit.TextFitsGbk());
}
