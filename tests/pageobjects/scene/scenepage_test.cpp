// A page with a scene in a page view on the offscreen platform: the view
// shows this library's scene, whose picture links run the page's script
// and whose bookshelf lists and opens the books of the shelf file, and one
// text box of the page and its scene holds the focus.
#include <gtest/gtest.h>

#include "base/streams.h"
#include "package/packagewriter.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/scene/sceneparts.h"
#include "pageobjects/shelf/shelffixture.h"
#include "pageobjects/text/selfedit.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "viewer/docviewer.h"
#include "viewer/page/pagecore.h"

namespace {

constexpr char kScene[] =
    "<SCENE><BACKGROUND color=\"clWhite\";/>"
    "<BOOKM file=\"..\\tryShell.shl\";left=\"0\";top=\"0\";width=\"300\";height=\"250\";/>"
    "<IMAGE src=\"p.bmp\";left=\"310\";top=\"10\";width=\"40\";height=\"30\";href=\"RUN?//hit(7)\";/></SCENE>"
    "<SCRIPT>var n: integer;</SCRIPT><SCRIPT>procedure hit(k: integer); begin n := k; end;</SCRIPT>page";

class ScenePage : public ::testing::Test {
protected:
  ScenePage() {
    form.SetBounds(0, 0, 500, 400);
    form.Show();
    viewer.SetParent(&form);
    viewer.SetBounds(0, 0, 400, 300);
  }
  // Writes a package under data/ and gives its system path.
  std::string Book(const std::string& file, const std::string& index) {
    return folder.Book(file, {{"index.txt", index}});
  }
  TNewSceneDOCNew& Scene() { return dynamic_cast<TNewSceneDOCNew&>(viewer.Page().Scene()); }
  void ClickAt(int x, int y) {
    simulate::Move(viewer, {x, y});
    simulate::Click(viewer, {x, y});
  }

  ShelfFolder folder;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  ScenePageParts parts;
  ScopedService<ViewerParts> partsGuard{parts};
  TForm form;
  TDOCViewer viewer;
};

TEST_F(ScenePage, APictureLinkRunsThePageScriptAndTheShelfListsItsBooks) {
  const std::string one = Book("one.zvk", "the first book");
  folder.WriteShelf({"DGo;C;1;", "FOne;2001;2024-1-1 1:00:00;Au;Go;" + one + ";11;"});
  viewer.OpenBookFile(Book("page.zvk", kScene));

  ASSERT_EQ(viewer.Page().Scene().NodeCount(), 3);
  TSceneNodeNew& shelfNode = Scene().Node(1);
  ASSERT_EQ(shelfNode.ObjectType(), "BKM");
  TBookContainer& shelf = *shelfNode.BookShelf;
  // The page's path leads nowhere else: only the file name counts.
  EXPECT_EQ(shelf.ShelfFile(), folder.ShelfFile());
  ASSERT_EQ(shelf.ShelfList().Count(), 1);
  EXPECT_EQ(shelf.ShelfList().GetItem(0)->Caption(), "Go");

  const TRect& shelfIcon = shelf.ShelfList().GetItem(0)->Bounds();
  ClickAt(1 + shelfIcon.Left + 20, 1 + shelfIcon.Top + 10);
  ASSERT_EQ(shelf.BookList().Count(), 1);
  EXPECT_EQ(shelf.BookList().GetItem(0)->Caption(), "One");

  ClickAt(320, 20);
  for (int i = 0; i < 10; ++i) clock.Advance(10);
  EXPECT_EQ(viewer.GetScriptVariable("N"), "7");

  // A double click on the book opens it in the view.
  const TRect& bookIcon = shelf.BookList().GetItem(0)->Bounds();
  const TPoint onBook{1 + bookIcon.Left + 20, 102 + bookIcon.Top + 10};
  simulate::Move(viewer, onBook);
  simulate::DoubleClick(viewer, onBook);
  for (int i = 0; i < 10; ++i) clock.Advance(10);
  EXPECT_EQ(viewer.ArchiveName, one);
  EXPECT_EQ(viewer.Page().Scene().NodeCount(), 0);
  EXPECT_TRUE(dialogs.calls.empty());
}

// Every bookshelf of the view's scenes borrows the view's one rename edit:
// an edit lent to each shelf stayed with the view until it closed, and
// took the room of the page's own controls.
TEST_F(ScenePage, TheShelvesOfEveryPageShownBorrowOneEdit) {
  folder.WriteShelf({"DGo;C;1;"});
  const std::string page = Book("page.zvk", kScene);
  const int before = TControl::Counted();
  for (int i = 0; i < 3; ++i) viewer.OpenBookFile(page);
  EXPECT_EQ(TControl::Counted(), before + 1);
  EXPECT_NE(Scene().Node(1).BookShelf, nullptr);
}

TEST_F(ScenePage, OneTextBoxOfThePageAndItsSceneHoldsTheFocus) {
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  const std::string unit =
      "unit Box;\r\ninterface\r\nimplementation\r\nprocedure init; begin SETASEDIT(\"abcdefgh\"); end;\r\n";
  viewer.OpenBookFile(folder.Book(
      "boxes.zvk",
      {{"index.txt",
        "<SCENE><SELFCONTROL name=\"inscene\";src=\"box.pas\";left=\"10\";top=\"200\";width=\"120\";"
        "height=\"24\";/></SCENE><SELFCONTROL NAME=onpage WIDTH=120 HEIGHT=24 SRC=\"box.pas\"></SELFCONTROL>"},
       {"box.pas", unit}}));
  ASSERT_EQ(viewer.Page().Objects().Count(), 1);
  auto* page = dynamic_cast<TSelfControlItem*>(viewer.Page().Objects().Items(0).Control());
  ASSERT_TRUE(page && page->EditBox);
  ASSERT_EQ(viewer.Page().Scene().NodeCount(), 1);
  TSelfControlItem* scene = Scene().Node(0).SelfControl.get();
  ASSERT_TRUE(scene && scene->EditBox);
  const TPoint onPage{viewer.Page().Objects().Items(0).X + 12, viewer.Page().Objects().Items(0).Y + 8};
  const TPoint inScene{10 + 12, 200 + 8};
  // The host window hands the view its keys.
  auto type = [&](char key) { viewer.PageKeyPress(key); };

  ClickAt(onPage.X, onPage.Y);
  EXPECT_TRUE(page->EditBox->Focused());
  ClickAt(inScene.X, inScene.Y);
  EXPECT_TRUE(scene->EditBox->Focused());
  EXPECT_FALSE(page->EditBox->Focused());
  type('z');
  EXPECT_EQ(scene->GetEditText(), "ABzCDEFGH");
  EXPECT_EQ(page->GetEditText(), "ABCDEFGH");

  ClickAt(onPage.X, onPage.Y);
  EXPECT_TRUE(page->EditBox->Focused());
  EXPECT_FALSE(scene->EditBox->Focused());
  type('y');
  EXPECT_EQ(page->GetEditText(), "AByCDEFGH");
  EXPECT_EQ(scene->GetEditText(), "ABzCDEFGH");
}

// The wheel over the scene's item groups scrolls them and leaves the page
// where it is; elsewhere it scrolls the page.
TEST_F(ScenePage, TheWheelOverTheItemGroupsScrollsThemNotThePage) {
  std::string groups;
  for (int g = 0; g < 4; ++g) groups += "CAPTION:G" + std::to_string(g) + ";NAME:item;CLICK:c;ICON:NULL; |";
  std::string text;
  for (int line = 0; line < 80; ++line) text += "a line of the page<BR>";
  viewer.OpenBookFile(Book("panel.zvk", "<SCENE><TOOLGROUP left=\"0\";top=\"0\";width=\"150\";height=\"120\";items=\"" +
                                            groups + "\";/></SCENE>" + text));
  ASSERT_EQ(viewer.Page().Scene().NodeCount(), 1);
  const TVerticalListContainer& panel = *Scene().Node(0).ToolGroups;
  ASSERT_NE(panel.ScrollBar(), nullptr);
  // The host scrolls the page by a wheel turn that no part of the page
  // takes, as the reader's window does.
  viewer.OnMouseWheel = [&](TShiftState, int delta, TPoint, bool& handled) { viewer.ScrollByWheel(delta, handled); };

  simulate::Wheel(viewer, {60, 60}, -120);
  EXPECT_GT(panel.ScrollOffset(), 0);
  EXPECT_EQ(viewer.ScrollY(), 0);
  simulate::Wheel(viewer, {300, 60}, -120);
  EXPECT_GT(viewer.ScrollY(), 0);
}

// A scene's drawing whose member the book does not hold, or that names
// none, leaves the scene under it as it is.
TEST_F(ScenePage, ADrawingWithNothingToDrawLeavesTheSceneUnderIt) {
  viewer.OpenBookFile(Book("page.zvk",
                           "<SCENE><BACKGROUND color=\"clWhite\";/>"
                           "<SELFSVG left=\"10\";top=\"10\";width=\"120\";height=\"40\";src=\"nothere.vg\";/>"
                           "<SELFSVG left=\"10\";top=\"60\";width=\"120\";height=\"40\";/></SCENE>"));
  ASSERT_EQ(viewer.Page().Scene().NodeCount(), 3);
  viewer.Repaint();
  auto shot = std::make_unique<TBitmap>(400, 300);
  viewer.PaintTo(shot->Canvas(), 0, 0);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150; ++x) ASSERT_EQ(shot->Pixel(x, y), clWhite) << x << "," << y;
}

}  // namespace
