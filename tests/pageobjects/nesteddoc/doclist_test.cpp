// The named nested documents of a control.
#include "pageobjects/nesteddoc/doclist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "base/geometry.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/nesteddoc/doc_fixture.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/scene/scenecontrol.h"
#include "pageobjects/text/selfedit.h"
#include "platform/canvas.h"
#include "support/pixels.h"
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
  EXPECT_EQ(first.Canvas(), &host.Canvas());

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

// A control at (20, top) of the page, 200 x 150, that shows the document
// "d" at (40, 50) in it; the document holds the control "inner", which
// paints itself red (colours are written blue, green, red). (Quoted names
// reach the verbs upper-cased.)
class NestingTest : public DocListTest {
protected:
  NestingTest() {
    members["inner.pas"] =
        "unit Inner;\r\ninterface\r\nvar\r\nBRUSH_COLOR, PEN_COLOR : string; a, b : integer;\r\n"
        "implementation\r\n"
        "procedure paint; begin BRUSH_COLOR := \"#0000FF\"; PEN_COLOR := \"#0000FF\"; a := WIDTH; b := HEIGHT;"
        " RECTANGLE(0, 0, a, b); end;\r\n"
        "procedure mousedown(btn, shift, x, y : integer); begin a := a; end;\r\nend.\r\n";
    members["INNER.TXT"] = "<SELFCONTROL NAME=inner WIDTH=60 HEIGHT=40 SRC=\"inner.pas\"></SELFCONTROL>";
  }

  // Makes the holding control at `top`; the page then shows nothing.
  void MakeOuter(int top) {
    outer = std::make_unique<TSelfControlItem>();
    outer->MakeDocuments = MakeNestedDocuments;
    outer->OnLoadScriptStream = doc->OnLoadScriptStream;
    outer->OnGetScrollOffset = [this](int& offset) { offset = scroll; };
    outer->SetCanvas(&host.Canvas());
    outer->SetLeft(20);
    outer->SetTop(top);
    outer->SetWidth(200);
    outer->SetHeight(150);
    // Its paints are counted in `x`.
    TMemoryStream unit(
        "unit Outer;\r\ninterface\r\nvar\r\nx : integer;\r\nimplementation\r\n"
        "procedure init; begin CREATEDOC(\"d\", 40, 50, 150, 90); ADDSTREAMTODOC(\"d\", \"inner.txt\");"
        " SHOWDOC(\"d\"); end;\r\n"
        "procedure paint; begin x := x + 1; PAINTDOC(\"d\"); end;\r\nend.\r\n");
    outer->LoadScriptUnitFromStream(unit, PageRights::None());
    auto* list = dynamic_cast<TDOCList*>(outer->DocumentList());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items(0).Doc.Objects().Count(), 1);
    inner = &list->Items(0).Doc.Objects().Items(0);
    host.Canvas().Brush() = {clWhite, bsSolid};
    host.Canvas().FillRect({0, 0, host.Width(), host.Height()});
  }

  // Whether the inner control shows red where the document puts it, with
  // the holding control at (left, top) of the page less its scroll, and no
  // red stands outside the holding control.
  void ExpectInnerShownOnlyInside(int left, int top) {
    EXPECT_EQ(host.Pixel(left + 40 + inner->X + 20, top + 50 + inner->Y + 20), clRed);
    const std::vector<std::string> rows = InkRows(host, clRed);
    for (int y = 0; y < host.Height(); ++y) {
      for (int x = 0; x < host.Width(); ++x) {
        const bool inside = x >= left && x < left + 200 && y >= top && y < top + 150;
        ASSERT_TRUE(inside || rows[y][x] != '#') << "red at " << x << "," << y << " outside the control";
      }
    }
  }

  int scroll = 0;
  std::unique_ptr<TSelfControlItem> outer;
  const TVCLBoard* inner = nullptr;
};

// An object of a nested document draws itself where the document shows it,
// whatever became of the page since the object was made: a control inside
// a document that repaints itself (here at a click) after the page moved
// or scrolled the control that holds the document leaves no copy of itself
// anywhere else on the page.
TEST_F(NestingTest, ObjectsOfADocumentDrawOnlyWhereTheDocumentShowsThem) {
  struct Case {
    const char* what;
    int madeAt;   // the control's top when the document is made
    int movedTo;  // its left when the inner control repaints (made at 20)
    int scroll;   // the page's scroll offset then
  };
  for (const Case& c : {Case{"moved", 10, 180, 0}, Case{"scrolled", 160, 20, 155}}) {
    SCOPED_TRACE(c.what);
    scroll = 0;
    MakeOuter(c.madeAt);
    outer->SetLeft(c.movedTo);
    scroll = c.scroll;
    host.Canvas().FillRect({0, 0, host.Width(), host.Height()});
    outer->MouseDown(mbLeft, ssLeft, 40 + inner->X + 10, 50 + inner->Y + 10);
    ExpectInnerShownOnlyInside(c.movedTo, c.madeAt - c.scroll);
  }
}

// An object that redraws itself with no input to the holding control (its
// own timer, a key it takes) draws on the document's face; the holding
// control shows the face a moment later, at its place now.
TEST_F(NestingTest, AnObjectThatRedrawsItselfIsShownThroughTheHoldingControl) {
  MakeOuter(10);
  outer->SetLeft(120);
  // What the making of the document showed is shown; the page is white.
  clock.Advance(TBMPDOC::kFaceShowInterval);
  host.Canvas().FillRect({0, 0, host.Width(), host.Height()});
  auto* control = dynamic_cast<TSelfControlItem*>(inner->Control());
  ASSERT_NE(control, nullptr);
  control->Repaint();
  const std::vector<std::string> before = InkRows(host, clRed);
  EXPECT_TRUE(std::ranges::none_of(before, [](const std::string& row) { return row.find('#') != std::string::npos; }))
      << "the face is shown by its holder, not drawn on the page by the object";
  clock.Advance(TBMPDOC::kFaceShowInterval);
  ExpectInnerShownOnlyInside(120, 10);

  // Shown by the holder's own paint meanwhile, the face is not shown again.
  control->Repaint();
  outer->Repaint();
  const std::string paints = outer->GetScriptVar("x");
  clock.Advance(4 * TBMPDOC::kFaceShowInterval);
  EXPECT_EQ(outer->GetScriptVar("x"), paints);
}

// The pointer that leaves a document, for elsewhere in its control or out
// of the control, leaves the document's page as it leaves a page of the
// view: no link inside keeps its hover look and no control inside keeps
// the pointer.
TEST_F(NestingTest, ThePointerLeavingADocumentLeavesItsPage) {
  members["INNER.TXT"] = "<A HREF=\"x\">link</A><BR>" + members["INNER.TXT"];
  struct Road {
    const char* what;
    void (*leave)(TSelfControlItem&);
  };
  const Road roads[] = {
      {"within the control", [](TSelfControlItem& c) { c.MouseMove(0, 5, 5); }},
      {"out of the control", [](TSelfControlItem& c) { c.SetMouseInside(false); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    MakeOuter(0);
    const TBMPDOC& d = dynamic_cast<TDOCList&>(*outer->DocumentList()).Items(0).Doc;
    const auto* control = dynamic_cast<TSelfControlItem*>(inner->Control());
    ASSERT_NE(control, nullptr);
    TSimpleTextItem* link = nullptr;
    for (const TSelfObject& block : d.Content().Items(0).Blocks())
      if (block.Run && block.Run->Href == "x") link = block.Run.get();
    ASSERT_NE(link, nullptr);
    std::optional<TPoint> onLink;
    for (int y = link->Top() + 1; !onLink && y <= link->Top() + link->Height(); ++y)
      for (int x = link->Left() + 1; !onLink && x <= link->Left() + link->Width(); ++x)
        if (link->HitForClick(x, y)) onLink = TPoint{x, y};
    ASSERT_TRUE(onLink);
    // The control's points of the document's (X, Y): its corner plus one.
    auto moveTo = [&](int x, int y) { outer->MouseMove(0, 40 + x - 1, 50 + y - 1); };

    outer->SetMouseInside(true);
    moveTo(onLink->X, onLink->Y);
    ASSERT_EQ(d.Content().HoveredRun(), link);
    road.leave(*outer);
    EXPECT_EQ(d.Content().HoveredRun(), nullptr);

    outer->SetMouseInside(true);
    moveTo(inner->X + 10, inner->Y + 10);
    ASSERT_TRUE(control->MouseInside());
    road.leave(*outer);
    EXPECT_FALSE(control->MouseInside());
  }
}

// One caret shows on a page, whichever host holds the text box that takes
// the focus: the page's own, or one inside a nested document of a control
// on the page (so that no key goes into two boxes).
TEST_F(DocListTest, ATextBoxThatTakesTheFocusInsideADocumentTakesItFromThePage) {
  members["edit.pas"] =
      "unit Edit;\r\ninterface\r\nvar\r\nx : integer;\r\nimplementation\r\n"
      "procedure init; begin SETASEDIT(\"\"); end;\r\nend.\r\n";
  members["outer.pas"] =
      "unit Outer;\r\ninterface\r\nvar\r\nx : integer;\r\nimplementation\r\n"
      "procedure init; begin CREATEDOC(\"d\", 40, 50, 150, 90); ADDSTREAMTODOC(\"d\", \"box.txt\");"
      " SHOWDOC(\"d\"); end;\r\n"
      "procedure paint; begin PAINTDOC(\"d\"); end;\r\nend.\r\n";
  members["BOX.TXT"] = "<SELFCONTROL NAME=inner WIDTH=60 HEIGHT=20 SRC=\"edit.pas\"></SELFCONTROL>";
  doc->SetText(
      "<SELFCONTROL NAME=a WIDTH=60 HEIGHT=20 SRC=\"edit.pas\"></SELFCONTROL>"
      "<SELFCONTROL NAME=outer WIDTH=200 HEIGHT=150 SRC=\"outer.pas\"></SELFCONTROL>");
  doc->SetShown(true);
  ASSERT_EQ(doc->Objects().Count(), 2);
  const TVCLBoard& pageBox = doc->Objects().Items(0);
  const TVCLBoard& holder = doc->Objects().Items(1);
  auto* list = dynamic_cast<TDOCList*>(dynamic_cast<TSelfControlItem&>(*holder.Control()).DocumentList());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items(0).Doc.Objects().Count(), 1);
  const TVCLBoard& innerBox = list->Items(0).Doc.Objects().Items(0);
  auto focused = [](const TVCLBoard& entry) {
    const auto* control = dynamic_cast<const TSelfControlItem*>(entry.Control());
    return control && control->EditBox && control->EditBox->Focused();
  };
  auto press = [&](int x, int y) {
    doc->MouseDown(mbLeft, 0, x, y);
    doc->MouseUp(mbLeft, 0, x, y);
  };

  press(pageBox.X + 5, pageBox.Y + 5);
  ASSERT_TRUE(focused(pageBox));
  // The document's point (x, y) is the holder's (40 + x - 1, 50 + y - 1).
  press(holder.X + 40 + innerBox.X + 4, holder.Y + 50 + innerBox.Y + 4);
  ASSERT_TRUE(focused(innerBox));
  EXPECT_FALSE(focused(pageBox));
  press(pageBox.X + 5, pageBox.Y + 5);
  ASSERT_TRUE(focused(pageBox));
  EXPECT_FALSE(focused(innerBox));
}

}  // namespace
