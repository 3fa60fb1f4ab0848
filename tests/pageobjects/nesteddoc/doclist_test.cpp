// The named nested documents of a control.
#include "pageobjects/nesteddoc/doclist.h"

#include <gtest/gtest.h>

#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/nesteddoc/doc_fixture.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/scene/scenecontrol.h"
#include "viewer/docviewer.h"

namespace {

class DocListTest : public DocTest {
protected:
  NestedDocumentSetup Setup(const std::string& name, int x = 0, int y = 0) {
    NestedDocumentSetup setup;
    setup.Name = name;
    setup.X = x;
    setup.Y = y;
    setup.Width = 100;
    setup.Height = 50;
    setup.Canvas = &host.Canvas();
    setup.OriginX = 5;
    setup.OriginY = 6;
    setup.OnSendOut = [this](std::string& msg) { sent.push_back(msg); };
    return setup;
  }

  TDOCList list;
};

TEST_F(DocListTest, NamesInTwoCasesLiveSideBySide) {
  list.SetPackagePath("data\\book.zvk");
  EXPECT_TRUE(list.AddDoc(Setup("Box")));
  EXPECT_TRUE(list.AddDoc(Setup("BOX")));
  EXPECT_FALSE(list.AddDoc(Setup("Box")));
  ASSERT_EQ(list.Count(), 2);
  TBMPDOC& first = list.Items(0).Doc;
  TBMPDOC& second = list.Items(1).Doc;
  EXPECT_EQ(second.PackagePath, "data\\book.zvk");
  EXPECT_EQ(first.DocOrigin(), (TPoint{5, 6}));

  list.ShowDoc("box");
  EXPECT_TRUE(first.Shown());
  EXPECT_FALSE(second.Shown());
  list.ResizeDoc("box", 70, 80);
  EXPECT_EQ(first.Width(), 70);
  EXPECT_EQ(second.Height(), 80);
  list.HideDoc("BOX");
  EXPECT_FALSE(first.Shown());
  EXPECT_FALSE(list.PaintDoc("nobody", 0, host.Canvas()));
  EXPECT_TRUE(list.PaintDoc("box", 0, host.Canvas()));
}

TEST_F(DocListTest, TextsAreDecodedAndTheFirstTextIsReadBack) {
  EXPECT_EQ(list.GetFirstDocText(), "");
  list.AddDoc(Setup("a"));
  list.AddDoc(Setup("b"));
  EXPECT_FALSE(list.SetDocText("c", "x"));
  EXPECT_TRUE(list.SetDocText("B", "&#LTB&#GTbold&#LT/B&#GT &quot;q&quot;"));
  EXPECT_EQ(list.Items(1).GetText(), "<B>bold</B> \"q\"");
  EXPECT_EQ(list.GetFirstDocText(), "") << "the first document never received mark-up";
  TMemoryStream stream(std::string("one\r\ntwo"));
  EXPECT_TRUE(list.LoadDocStream("a", stream));
  EXPECT_EQ(list.GetFirstDocText(), "onetwo");
}

TEST_F(DocListTest, ClearDocEmptiesTheDocumentAndItsPackagePath) {
  list.SetPackagePath("data\\book.zvk");
  list.AddDoc(Setup("a"));
  list.SetDocText("a", "text");
  EXPECT_FALSE(list.ClearDoc("z"));
  EXPECT_TRUE(list.ClearDoc("A"));
  EXPECT_FALSE(list.Items(0).Doc.HasFlow());
  EXPECT_EQ(list.Items(0).Doc.PackagePath, "");
}

TEST_F(DocListTest, InputReachesShownDocumentsUnderThePoint) {
  list.AddDoc(Setup("a", 10, 20));
  list.AddDoc(Setup("b", 200, 20));
  list.SetDocText("a", "<SCENE><RECT/></SCENE>text");
  EXPECT_FALSE(list.MouseDown(mbLeft, 0, 15, 25)) << "hidden";
  list.ShowDoc("a");
  list.ShowDoc("b");
  parts.sceneLog.clear();
  // Edges count; the document sees its own corner plus one.
  EXPECT_TRUE(list.MouseDown(mbLeft, 0, 10, 20));
  EXPECT_TRUE(list.MouseDown(mbLeft, 0, 110, 70));
  EXPECT_FALSE(list.MouseDown(mbLeft, 0, 111, 70));
  Texts downs;
  for (const std::string& line : parts.sceneLog)
    if (line.starts_with("down ")) downs.push_back(line);
  // Both scenes log here; only "a" lies under the points.
  EXPECT_EQ(downs, (Texts{"down 0 1,1", "down 0 101,51"}));
  EXPECT_TRUE(list.Click());
}

TEST_F(DocListTest, MarqueesPauseByNameOrAll) {
  NestedDocumentSetup marquee = Setup("m");
  marquee.Marquee = true;
  list.AddDoc(marquee);
  list.AddDoc(Setup("plain"));
  list.SetDocText("m", "scrolling");
  list.ShowDoc("m");
  TBMPDOC& doc = list.Items(0).Doc;
  EXPECT_TRUE(doc.MarqueeRunning());
  list.PauseMarquees("");
  EXPECT_FALSE(doc.MarqueeRunning());
  list.ResumeMarquees("other");
  EXPECT_FALSE(doc.MarqueeRunning());
  list.ResumeMarquees("M");
  EXPECT_TRUE(doc.MarqueeRunning());
  list.SetFrameColor(clRed);
  EXPECT_EQ(list.Items(1).Doc.FrameColor, clRed);
}

// A control gets its nested documents from whoever makes it: the maker of
// page objects (for the page view and for a nested document) and a scene
// each hand it a real list.
TEST_F(DocListTest, EveryMakerOfAControlGivesItNestedDocuments) {
  TDOCViewer view;
  const PageObjectPlace place{"c", 0, 0, 50, 40};
  const SelfControlSettings settings;
  std::vector<std::unique_ptr<SelfDrawnControl>> controls;
  controls.push_back(makers.MakeSelfControl(view, place, settings));
  controls.push_back(MakeSceneControl(SceneControlSettings{}));
  controls.push_back(makers.MakeSelfControl(*doc, place, settings));
  for (const auto& made : controls) {
    auto* control = dynamic_cast<TSelfControlItem*>(made.get());
    ASSERT_NE(control, nullptr);
    EXPECT_NE(dynamic_cast<TDOCList*>(control->DocumentList()), nullptr);
  }
}

}  // namespace
