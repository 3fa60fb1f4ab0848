// The page-object maker of this library in a page view: vector shapes are
// made, wired and loaded from the book; other kinds stay placeholders.
#include "pageobjects/pageobjectmakers.h"

#include <gtest/gtest.h>

#include "base/streams.h"
#include "package/packagewriter.h"
#include "pageobjects/shapes/shapeobject.h"
#include "platform/controls/form.h"
#include "platform/font_provider.h"
#include "support/temp_folder.h"
#include "viewer/docviewer.h"

TEST(PageObjectMakers, AShapeOnAPageIsARealShapeLoadedFromTheBook) {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  const std::string page =
      "<SELFSVG NAME=s SRC=shape.txt WIDTH=60 HEIGHT=40 ONCLICK=hit>p=1</SELFSVG>"
      "<BOARDSHOW NAME=b WIDTH=100 HEIGHT=90></BOARDSHOW>";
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
  viewer.OpenBookFile(viewer.ExeFolder + "data\\b.zvk");

  ASSERT_EQ(viewer.Objects.Count(), 2);
  auto* shape = dynamic_cast<ShapeObject*>(viewer.Objects.Items(0).Shape());
  ASSERT_NE(shape, nullptr);
  TVGShap& real = shape->Shape();
  EXPECT_EQ(real.Width(), 60);
  EXPECT_EQ(real.Height(), 40);
  EXPECT_EQ(real.OnClickHandler, "HIT");
  EXPECT_EQ(real.ArchiveName, viewer.ExeFolder + "data\\b.zvk");
  EXPECT_EQ(real.Items().Count(), 1);
  EXPECT_EQ(real.Canvas(), &viewer.Canvas());
  EXPECT_TRUE(real.OnGetScrollOffset && real.OnSendOut && real.OnLoadStream && real.OnImageRequest);
  // The board is still the view's placeholder.
  ASSERT_NE(viewer.Objects.Items(1).Board(), nullptr);
  EXPECT_EQ(viewer.Objects.Items(1).Board()->Width(), 100);
}
