// The page-object maker of this library in a page view: boards and vector
// shapes are made, wired and loaded from the book; record grids are made
// and answer the page's scripts.
#include "pageobjects/pageobjectmakers.h"
#include "base/paths.h"

#include <gtest/gtest.h>

#include "base/streams.h"
#include "package/packagewriter.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "platform/controls/form.h"
#include "platform/controls/popupmenu.h"
#include "platform/fontprovider.h"
#include "support/temp_folder.h"
#include "viewer/docviewer.h"

TEST(PageObjectMakers, ShapesBoardsAndGridsOnAPageAreTheRealObjects) {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  const std::string page =
      "<SELFSVG NAME=s SRC=shape.txt WIDTH=60 HEIGHT=40 ONCLICK=hit>p=1</SELFSVG>"
      "<BOARDSHOW NAME=b WIDTH=100 HEIGHT=90></BOARDSHOW>"
      "<GRIDOBJECT NAME=g WIDTHSTRING=30&#5950 SHOWHEADER=yes MINROWS=7 ODDCOLOR=#00FF00></GRIDOBJECT>";
  {
    std::filesystem::create_directories(install.path() / "data");
    TFileStream out(install.path() / "data" / "b.zvk", FileMode::Create);
    TPackageWriter writer(out);
    writer.AddMember("index.txt", page);
    writer.AddMember("shape.txt", "<NEWITEM IDNAME=dot X=0 Y=0 WIDTH=10 HEIGHT=10>\n0 #FF0000\n</NEWITEM>\n");
    writer.Finish(3, {});
  }
  TForm form;
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  TDOCViewer viewer;
  viewer.SetParent(&form);
  viewer.SetBounds(0, 0, 400, 300);
  viewer.OpenBookFile(paths::AppDir() + "data\\b.zvk");

  ASSERT_EQ(viewer.Page().Objects().Count(), 3);
  auto* shape = dynamic_cast<ShapeObject*>(viewer.Page().Objects().Items(0).Shape());
  ASSERT_NE(shape, nullptr);
  TVGShap& real = shape->Shape();
  EXPECT_EQ(real.Width(), 60);
  EXPECT_EQ(real.Height(), 40);
  EXPECT_EQ(real.OnClickHandler, "HIT");
  EXPECT_EQ(real.ArchiveName, paths::AppDir() + "data\\b.zvk");
  EXPECT_EQ(real.Items().Count(), 1);
  EXPECT_EQ(real.Canvas(), &viewer.Canvas());
  EXPECT_TRUE(real.OnGetScrollOffset && real.OnSendOut && real.OnLoadStream && real.OnImageRequest);
  auto* board = dynamic_cast<TXMLBoard*>(viewer.Page().Objects().Items(1).Board());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Name, "b");
  EXPECT_EQ(board->Left(), viewer.Page().Objects().Items(1).X);
  EXPECT_EQ(board->StartStep(), 1);
  EXPECT_TRUE(board->ReadOnly());
  ASSERT_NE(board->SpeedMenu(), nullptr);
  EXPECT_EQ(board->SpeedMenu()->Count(), 4);
  EXPECT_TRUE(board->OnSendOut && board->OnGetScrollOffset && board->OnImageRequest);
  auto* grid = dynamic_cast<TSelfDrawGrid*>(viewer.Page().Objects().Items(2).Window());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Parent(), &viewer);
  EXPECT_TRUE(grid->ShowHeader());
  EXPECT_EQ(grid->ShouldRows(), 7);
  EXPECT_EQ(grid->OddColor(), clLime);
  EXPECT_TRUE(grid->OnSendOut && grid->OnGetImage);
  // The page's scripts reach the real grid by its name.
  viewer.ScriptExternalCall("G.SETSORTNAME", "\"RANK\",");
  viewer.ScriptExternalCall("G.ADDDATA", "\"NAME=alice;RANK=3;\",");
  viewer.ScriptExternalCall("G.ADDDATA", "\"NAME=bob;RANK=5;\",");
  ASSERT_EQ(grid->Records().Count(), 2);
}
