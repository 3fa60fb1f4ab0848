// The scene layer on its own: reading scene texts into nodes (and the
// errors that stop a read), the layout of aligned and sized nodes, mouse
// routing with hover, links and cursors, widget messages, and nodes whose
// object could not be built.
#include "pageobjects/scene/newscenedocnew.h"

#include <gtest/gtest.h>

#include <map>

#include "base/limits/pagelimits.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "markup/parse/tagcutters.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fakes/fakecursor.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "platform/gifimage.h"
#include "script/values/textbudget.h"
#include "support/gif_writer.h"

namespace {

class SceneTest : public ::testing::Test {
protected:
  // The size is set before any text loads, so every layout in these tests measures against 600 by
  // 400 until a test changes it.
  SceneTest() {
    scene.SetWidth(600);
    scene.SetHeight(400);
    // The host handler gets each message by non-const reference; the fixture keeps a copy of each
    // one in sent, in the order they arrive.
    scene.OnEventMessage = [this](std::string& msg) { sent.push_back(msg); };
  }
  void Load(const std::string& text) { scene.LoadFromText(text); }
  // Returns left, top, width and height in that order, so a whole box compares in one EXPECT_EQ;
  // the index must name an existing node.
  std::vector<int> Box(int index) {
    TSceneNodeNew& node = scene.Node(index);
    return {node.Left, node.Top, node.Width, node.Height};
  }

  // The services are declared before scene, so they are built before it and, since members are
  // destroyed in reverse order, torn down after it.
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  // dialogs must come before dialogsGuard, because the guard is initialised from it.
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  RecordingCursor cursor;
  ScopedService<CursorService> cursorGuard{cursor};
  TNewSceneDOCNew scene;
  std::vector<std::string> sent;
};

// The declaration, the comment and the nested <b> make no nodes: only IMAGE and TEXT come out.
// Attributes are split on semicolons and looked up by upper-case name (HREF). TEXT content stops
// at its first inner tag, giving "Hi". Encoding reads gb2312 although the declaration gives only a
// version.
TEST_F(SceneTest, ReadsElementsSkippingDeclarationsAndNestedTags) {
  Load(
      "<?xml version=\"1.0\"?><!-- x --><IMAGE src=\"a.bmp\";left=\"10\";top=\"20\";href=\"RUN://f()\";/>"
      "<TEXT style=\"font-size:14\">Hi<b>x</b></TEXT>");
  ASSERT_EQ(scene.NodeCount(), 2);
  EXPECT_TRUE(dialogs.calls.empty());
  TSceneNodeNew& image = scene.Node(0);
  EXPECT_EQ(image.Kind, "IMAGE");
  EXPECT_EQ(image.Left, 10);
  EXPECT_EQ(image.Top, 20);
  EXPECT_EQ(image.GetAttr("HREF"), "RUN://f()");
  EXPECT_EQ(scene.Node(1).Kind, "TEXT");
  EXPECT_EQ(scene.Node(1).Content, "Hi");
  EXPECT_EQ(scene.Version, "1.0");
  EXPECT_EQ(scene.Encoding, "gb2312");
}

// Each case appends one bad construct after a valid RECT and a comment. The read stops there,
// shows exactly one box with that case's code, and keeps the RECT.
TEST_F(SceneTest, AScanErrorIsShownAndKeepsTheNodesBeforeIt) {
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"<?xml version", 1},    {"<!-- open", 2}, {"<![CDATA[ open", 3}, {"<!FOO>", 4},
      {"<RECT left=\"1\"", 5}, {"<   >", 7},     {"<!DOCTYPE x", 1000},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the check sees only the boxes from this load.
    dialogs.calls.clear();
    Load(std::string("<RECT left=\"1\";top=\"2\";width=\"3\";height=\"4\";/><!--c-->") + c.text);
    // A count of 1 after every case also shows that a non-empty text replaces the nodes of the
    // previous load rather than adding to them.
    EXPECT_EQ(scene.NodeCount(), 1) << c.text;
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Error Code " + IntToStr(c.code)}) << c.text;
  }
}

TEST_F(SceneTest, UnclosedPairsRunToTheEndAndStrayCloseTagsArePassedOver) {
  // The leading close tag is skipped without an error. The TEXT is never closed, so it runs to the
  // end: its content is "words", and the RECT inside it is not a node of its own.
  Load("</TEXT><RECT name=\"r\"/><TEXT name=\"t\">words<RECT/>");
  ASSERT_EQ(scene.NodeCount(), 2);
  EXPECT_EQ(scene.Node(0).Kind, "RECT");
  EXPECT_EQ(scene.Node(1).Content, "words");
  EXPECT_TRUE(dialogs.calls.empty());
  // Blanks before the final "/" still close the tag; an empty text keeps
  // the nodes.
  Load("<RECT name=\"a\" /><FOO/><image src=\"x.bmp\"/>");
  // FOO and the lower-case image are kept as nodes, giving three in all.
  ASSERT_EQ(scene.NodeCount(), 3);
  // An empty text leaves the three nodes from the previous load in place.
  Load("");
  ASSERT_EQ(scene.NodeCount(), 3);
  EXPECT_EQ(scene.Node(0).Name(), "a");
  // Both the unknown FOO and the lower-case image get SubKind "FL" and no object.
  for (int i : {1, 2}) {
    EXPECT_EQ(scene.Node(i).SubKind, "FL");
    EXPECT_EQ(scene.Node(i).ObjectType(), "");
  }
}

// BytesSearched counts the bytes the parser searched on this thread. Each load must stay under
// eight times its text length, so re-scanning the text for every element would fail.
TEST_F(SceneTest, DeepOrManyElementsAreReadInOnePassOverTheText) {
  const auto repeated = [](std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  // Nesting of one name deeper than the limit: the outer element runs to
  // the end, as an unclosed one does; the nodes before it stay.
  const std::string deep = "<RECT name=\"r\"/><TEXT>a" + repeated("<TEXT>", 10000) + repeated("</TEXT>", 10001);
  // Reset here so the count covers only this load.
  ThreadWorkCount() = {};
  Load(deep);
  EXPECT_LT(ThreadWorkCount().BytesSearched, 8 * deep.size());
  ASSERT_EQ(scene.NodeCount(), 2);
  // The outer TEXT keeps only "a", the text before its first nested tag.
  EXPECT_EQ(scene.Node(1).Content, "a");
  // Nesting up to the limit still closes where it should.
  Load(repeated("<TEXT>", limits::kTagNesting) + repeated("</TEXT>", limits::kTagNesting) + "<RECT/>");
  EXPECT_EQ(scene.NodeCount(), 2);

  // Many elements, each of its own name: each is searched to its own end.
  std::string many;
  // The names N0 to N4999 are all distinct, so no close tag can match any element but its own.
  for (int i = 0; i < 5000; ++i) many += "<N" + IntToStr(i) + ">x</N" + IntToStr(i) + ">";
  ThreadWorkCount() = {};
  Load(many);
  EXPECT_LT(ThreadWorkCount().BytesSearched, 8 * many.size());
  EXPECT_EQ(scene.NodeCount(), 5000);
  EXPECT_TRUE(dialogs.calls.empty());
}

// Worked from case one: the TOP bands stack at 0..30 and 30..50. CLIENT then starts one pixel
// further in, at 1,51, and reaches the far edges: 1+599 is 600 and 51+349 is 400. In the percent
// case, 50% of 600 gives a width of 300 and 25% of 400 a height of 100. CENTER gives (600-100)/2 =
// 250, and BOTTOM gives 400-16 = 384.
TEST_F(SceneTest, AlignedNodesTakeBandsInTextOrder) {
  const struct {
    const char* text;
    std::vector<std::vector<int>> boxes;
  } cases[] = {
      {"<RECT align=\"TOP\";height=\"30\";/><RECT align=\"TOP\";height=\"20\";/><RECT align=\"CLIENT\";/>",
       {{0, 0, 600, 30}, {0, 30, 600, 20}, {1, 51, 599, 349}}},
      {"<RECT align=\"RIGHT\";width=\"100\";/>", {{500, 1, 100, 398}}},
      {"<RECT align=\"LEFT\";width=\"50\";/><RECT align=\"BOTTOM\";height=\"40\";/><RECT "
       "align=\"RIGHT\";width=\"10\";/>",
       {{0, 0, 50, 400}, {0, 360, 550, 40}, {590, 1, 10, 360}}},
      {"<RECT left=\"50%\";top=\"5\";width=\"50%\";height=\"25%\";/>", {{50, 5, 300, 100}}},
      {"<RECT width=\"100\";height=\"$10\";halign=\"CENTER\";valign=\"BOTTOM\";/>", {{250, 384, 100, 16}}},
      {"<RECT width=\"100\";height=\"10\";top=\"3\";halign=\"RIGHT\";/>", {{500, 3, 100, 10}}},
      {"<RECT width=\"100\";height=\"10\";valign=\"CENTER\";/>", {{-1, 195, 100, 10}}},
  };
  for (const auto& c : cases) {
    Load(c.text);
    ASSERT_EQ(scene.NodeCount(), static_cast<int>(c.boxes.size())) << c.text;
    for (int i = 0; i < scene.NodeCount(); ++i) EXPECT_EQ(Box(i), c.boxes[i]) << c.text << " node " << i;
  }
  // A new size lays the nodes out again.
  Load("<RECT align=\"TOP\";height=\"30\";/><RECT align=\"CLIENT\";/>");
  // Changing only the width lays the nodes out again. The TOP band becomes 300 wide, and CLIENT
  // becomes 300-1 = 299.
  scene.SetWidth(300);
  EXPECT_EQ(Box(0), (std::vector<int>{0, 0, 300, 30}));
  EXPECT_EQ(Box(1), (std::vector<int>{1, 31, 299, 369}));
}

TEST_F(SceneTest, TextAndPicturesTakeTheirOwnSize) {
  // Only a.bmp is given a size, 40 by 30; any other name leaves the bitmap as it comes.
  scene.OnGetImage = [](TBitmap& bitmap, const std::string& name) {
    if (name == "a.bmp") bitmap.SetSize(40, 30);
  };
  Load(
      "<TEXT left=\"5\";top=\"6\";width=\"1\";height=\"1\";>abc</TEXT><IMAGE src=\"a.bmp\";left=\"1\";top=\"2\";/>"
      "<IMAGE src=\"a.bmp\";width=\"10\";halign=\"LEFT\";valign=\"TOP\";/>");
  // An explicit width and height of 1 are kept, even though the text "abc" needs more room.
  EXPECT_EQ(Box(0), (std::vector<int>{5, 6, 1, 1}));
  Load(
      "<TEXT left=\"5\";top=\"6\";>abc</TEXT><IMAGE src=\"a.bmp\";left=\"1\";top=\"2\";/>"
      "<IMAGE src=\"a.bmp\";width=\"10\";halign=\"LEFT\";valign=\"TOP\";/>");
  // Without a size, the text measures itself to a non-zero box.
  EXPECT_GT(Box(0)[2], 0);
  EXPECT_GT(Box(0)[3], 0);
  // With no width or height given, the picture takes its own 40 by 30.
  EXPECT_EQ(Box(1), (std::vector<int>{1, 2, 40, 30}));
  // The given width of 10 is kept, the height comes from the picture, and LEFT/TOP place it at
  // 0,0.
  EXPECT_EQ(Box(2), (std::vector<int>{0, 0, 10, 30}));
}

// The two linked images overlap from 30 to 60. In that area the earlier node in text order wins.
TEST_F(SceneTest, TheFirstLinkedNodeUnderThePointerTakesTheRelease) {
  Load(
      "<IMAGE src=\"a.bmp\";left=\"10\";top=\"10\";width=\"50\";height=\"50\";href=\"RUN://first(1)\";/>"
      "<IMAGE src=\"b.bmp\";left=\"30\";top=\"30\";width=\"50\";height=\"50\";href=\"RUN://second()\";/>"
      "<RECT left=\"100\";top=\"100\";width=\"20\";height=\"20\";/>");
  // The shared part and the first node's right edge.
  for (int x : {40, 60}) {
    // MouseMove returns true and sets the hand cursor while a linked node is under the pointer.
    EXPECT_TRUE(scene.MouseMove(0, x, 40));
    EXPECT_EQ(cursor.Cursor(), crHandPoint);
    EXPECT_TRUE(scene.MouseDown(mbLeft, 0, x, 40));
    EXPECT_TRUE(scene.MouseUp(mbLeft, 0, x, 40));
  }
  // The press sends nothing; each release over the first image sends its href once.
  EXPECT_EQ(sent, (std::vector<std::string>{"RUN://first(1)", "RUN://first(1)"}));
  sent.clear();
  // The point 75,75 lies only inside the second image (30..80), since the first spans 10..60. A
  // release with no press before it still sends that image's link.
  EXPECT_TRUE(scene.MouseUp(mbLeft, 0, 75, 75));
  EXPECT_EQ(sent, std::vector<std::string>{"RUN://second()"});
  // No link under the pointer: the page text gets the events.
  sent.clear();
  // The RECT has no link: the move is not handled and the cursor goes back to default. The release
  // is not handled either, nor is one at 300,300, which is outside every node.
  EXPECT_FALSE(scene.MouseMove(0, 110, 110));
  EXPECT_EQ(cursor.Cursor(), crDefault);
  EXPECT_FALSE(scene.MouseUp(mbLeft, 0, 110, 110));
  EXPECT_FALSE(scene.MouseUp(mbLeft, 0, 300, 300));
  EXPECT_TRUE(sent.empty());
}

TEST_F(SceneTest, HoverPicturesAndHiddenNodes) {
  std::vector<std::string> fetched;
  // fetched records every picture name the scene asks for, in order.
  scene.OnGetImage = [&](TBitmap& bitmap, const std::string& name) {
    fetched.push_back(name);
    bitmap.SetSize(20, 20);
  };
  TBitmap back(200, 200);
  scene.SetCanvas(&back.Canvas());
  Load(
      "<IMAGE src=\"n.bmp\";mousein=\"h.bmp\";left=\"0\";top=\"0\";href=\"a\";/>"
      "<IMAGE src=\"p.bmp\";mousein=\"q.bmp\";left=\"50\";top=\"0\";/>"
      "<RECT name=\"cover\";left=\"100\";top=\"0\";width=\"20\";height=\"20\";href=\"c\";/>"
      "<IMAGE src=\"u.bmp\";left=\"100\";top=\"0\";href=\"under\";/>");
  fetched.clear();
  // Entering the linked node 0 fetches only its mousein picture, h.bmp.
  EXPECT_TRUE(scene.MouseMove(0, 5, 5));
  EXPECT_TRUE(scene.Node(0).Hover);
  EXPECT_EQ(fetched, std::vector<std::string>{"h.bmp"});
  // Leaving shows the normal picture again.
  fetched.clear();
  // Node 1 has no link, so the move returns false. Node 0 leaves hover and fetches n.bmp, while
  // q.bmp is never asked for.
  EXPECT_FALSE(scene.MouseMove(0, 55, 5));
  EXPECT_FALSE(scene.Node(0).Hover);
  EXPECT_FALSE(scene.Node(1).Hover) << "a picture without a link shows no hover picture";
  EXPECT_EQ(fetched, std::vector<std::string>{"n.bmp"});
  // A hidden node ends the search: the linked picture under it gets
  // nothing, and its link is not sent.
  scene.Nodes(2).SetVisible(false);
  EXPECT_FALSE(scene.MouseMove(0, 105, 5));
  EXPECT_NE(cursor.Cursor(), crHandPoint);
  // The release still reports handled, although no message goes out.
  EXPECT_TRUE(scene.MouseUp(mbLeft, 0, 105, 5));
  EXPECT_TRUE(sent.empty());
}

TEST_F(SceneTest, WidgetMessagesReachTheHostWithColons) {
  // Buttons are separated by "|" and their fields by ";".
  Load(
      "<BUTTONGROUP left=\"0\";top=\"0\";width=\"100\";height=\"30\";showtype=\"3\";"
      "buttons=\"NAME:a;CLICK:x;|NAME:b;CLICK:y?z;\";/>");
  ASSERT_EQ(scene.NodeCount(), 1);
  TSceneNodeNew& node = scene.Node(0);
  EXPECT_EQ(node.ObjectType(), "BGROUP");
  ASSERT_TRUE(node.ButtonStrip);
  EXPECT_EQ(node.ButtonStrip->Count(), 2);
  // "B NULL" and the CHANGEMSG are not passed on. A "?" in the B message becomes ":", and OPENBOOK
  // passes through unchanged.
  for (std::string msg : {"B NULL", "CHANGEMSG caption=x;", "B FILE?//a.txt", "OPENBOOK books\\a.zvk"})
    scene.MessageHandler(msg);
  EXPECT_EQ(sent, (std::vector<std::string>{"B FILE://a.txt", "OPENBOOK books\\a.zvk"}));
}

TEST_F(SceneTest, ToolGroupTextsGoToTheFirstToolGroup) {
  // Both TOOLGROUPs get three groups from three "|"-separated items.
  Load(
      "<TOOLGROUP left=\"0\";top=\"0\";width=\"100\";height=\"200\";"
      "items=\"CAPTION:a;NAME:x;CLICK:FILE?//b;ICON:NULL;|CAPTION:b;|CAPTION:c;\";/>"
      "<TOOLGROUP left=\"100\";top=\"0\";width=\"100\";height=\"200\";items=\"CAPTION:a;|CAPTION:b;|CAPTION:c;\";/>");
  ASSERT_EQ(scene.Node(0).ObjectType(), "TGROUP");
  TVerticalListContainer& first = *scene.Node(0).ToolGroups;
  ASSERT_EQ(first.GroupCount(), 3);
  std::string details = "CHANGEMSG caption=details;";
  // The CHANGEMSG caption sets group 2 of the first tool group. SetToolGroupPanel then sets group
  // 1, turning "?" into ":". The second tool group keeps "b", and nothing reaches the host.
  scene.MessageHandler(details);
  scene.SetToolGroupPanel("caption=panel?1;");
  EXPECT_EQ(first.Group(2).Caption(), "details");
  EXPECT_EQ(first.Group(1).Caption(), "panel:1");
  EXPECT_EQ(scene.Node(1).ToolGroups->Group(1).Caption(), "b");
  EXPECT_TRUE(sent.empty());
}

TEST_F(SceneTest, ShapesLoadTheirMemberAndHideThePointerWhenAsked) {
  // The member text is written into the stream the scene passes in, and every load returns
  // PageRights::None().
  scene.OnLoadResource = [](const std::string& name, TMemoryStream& stream) {
    if (name == "s.txt") stream.WriteString("<NEWITEM IDNAME=dot X=0 Y=0 WIDTH=10 HEIGHT=10>\n0 #FF0000\n</NEWITEM>\n");
    return PageRights::None();
  };
  Load(
      "<SELFSVG name=\"Star\";src=\"s.txt\";left=\"10\";top=\"10\";width=\"40\";height=\"40\";cursor=\"-1\";"
      "onclick=\"hit\";/><SELFSVG name=\"off\";visible=\"no\";left=\"100\";top=\"10\";width=\"40\";height=\"40\";/>");
  ASSERT_EQ(scene.Nodes(0).ObjectType(), "SELFSVG");
  // Shape() is cast to ShapeObject; the assert stops the test if it is another type.
  auto* shape = dynamic_cast<ShapeObject*>(scene.Nodes(0).Shape());
  ASSERT_NE(shape, nullptr);
  // s.txt holds one NEWITEM, so the shape has exactly one item.
  EXPECT_EQ(shape->Shape().Items().Count(), 1);
  EXPECT_EQ(shape->Shape().Name, "Star");
  EXPECT_EQ(shape->Shape().OnClickHandler, "hit");
  EXPECT_EQ(shape->Shape().Backdrop, nullptr);
  // visible="no" hides both the node and its shape.
  EXPECT_FALSE(scene.Node(1).Visible);
  EXPECT_FALSE(scene.Node(1).SvgShape->Shape().Visible());

  // cursor="-1" shows crNone while the pointer is inside the shape. Leaving it returns false and
  // restores crDefault.
  EXPECT_TRUE(scene.MouseMove(0, 20, 20));
  EXPECT_TRUE(shape->Shape().MouseInside());
  EXPECT_EQ(cursor.Cursor(), crNone);
  EXPECT_FALSE(scene.MouseMove(0, 300, 300));
  EXPECT_FALSE(shape->Shape().MouseInside());
  EXPECT_EQ(cursor.Cursor(), crDefault);
}

TEST_F(SceneTest, SelfDrawnControlsRunTheirUnitAndTakeClicksAndKeys) {
  scene.OnLoadResource = [](const std::string& name, TMemoryStream& stream) {
    // The unit's init zeroes both counters; click and keypress each add one to theirs.
    if (name == "c.pas")
      stream.WriteString(
          "unit C;\ninterface\nvar\n  clicks, keys : integer;\nimplementation\n"
          "procedure init;\nbegin\n  clicks := 0;\n  keys := 0;\nend;\n"
          "procedure click;\nbegin\n  clicks := clicks + 1;\nend;\n"
          "procedure keypress(k : string);\nbegin\n  keys := keys + 1;\nend;\nend.\n");
    return PageRights::None();
  };
  Load(
      "<SELFCONTROL name=\"Box\";src=\"c.pas\";left=\"10\";top=\"20\";width=\"80\";height=\"40\";"
      "font-size=\"14\";onclick=\"go\";ParamStr=\"A=1;\";/><BACKGROUND color=\"#FFFFFF\";/>");
  ASSERT_EQ(scene.Nodes(0).ObjectType(), "SELFCONTROL");
  auto* control = dynamic_cast<TSelfControlItem*>(scene.Nodes(0).Control());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Name, "Box");
  EXPECT_EQ(control->FontSize, 14);
  EXPECT_EQ(control->OnClickText, "go");
  // ParamStr "A=1;" yields parameter A as the quoted text "\"1\"".
  EXPECT_EQ(control->GetParam("A"), "\"1\"");
  EXPECT_EQ((std::vector<int>{control->Left(), control->Top(), control->Width(), control->Height()}),
            (std::vector<int>{10, 20, 80, 40}));
  // init has already run during the load, so clicks reads "0".
  EXPECT_EQ(control->GetScriptVar("clicks"), "0");

  // A click where it stands reaches its script; so does a key, because it
  // comes before the first node of another kind.
  EXPECT_TRUE(scene.MouseMove(0, 30, 30));
  scene.Click();
  EXPECT_EQ(control->GetScriptVar("clicks"), "1");
  char key = 'a';
  // KeyPress takes the char by reference, so a named variable is needed.
  scene.KeyPress(key);
  EXPECT_EQ(control->GetScriptVar("keys"), "1");
}

TEST_F(SceneTest, GifPicturesAnimateFromTheirMember) {
  // A 2 by 2, two-frame GIF built from a four-colour palette.
  std::string gif = GifBytes(2, 2, {clRed, clBlue, clWhite, clBlack}, {{{0, 1, 1, 0}}, {{1, 0, 0, 1}}});
  std::vector<std::string> loaded;
  scene.OnLoadResource = [&](const std::string& name, TMemoryStream& stream) {
    loaded.push_back(name);
    // Names are matched exactly: only "a.GIF" gets data, so gone.gif loads an empty picture.
    if (name == "a.GIF") stream.WriteString(gif);
    return PageRights::None();
  };
  TBitmap back(100, 100);
  scene.SetCanvas(&back.Canvas());
  Load(
      "<IMAGE src=\"a.GIF\";left=\"5\";top=\"5\";width=\"20\";height=\"20\";/>"
      "<IMAGE src=\"gone.gif\";left=\"50\";top=\"5\";width=\"20\";height=\"20\";/>");
  TSceneNodeNew& node = scene.Node(0);
  // The upper-case extension still gives a GIFIMAGE. The lower-case gone.gif node has a picture
  // too, but it is empty.
  EXPECT_EQ(node.ObjectType(), "GIFIMAGE");
  EXPECT_EQ(node.Src, "a.GIF");
  ASSERT_TRUE(node.GifPicture);
  EXPECT_EQ(node.GifPicture->Width(), 2);
  EXPECT_TRUE(scene.Node(1).GifPicture->Empty());
  // Painting starts the animation of the picture that has frames, and not of the empty one.
  scene.PaintTo({0, 100, 0, 100, 0}, back.Canvas());
  EXPECT_TRUE(node.GifPicture->Animating());
  EXPECT_FALSE(scene.Node(1).GifPicture->Animating());
  // A layout keeps the picture; a reload reads the member again.
  scene.Relayout();
  loaded.clear();
  // A reload asks OnLoadResource for the node's Src exactly once.
  scene.ReloadNodeImage(0);
  EXPECT_EQ(loaded, std::vector<std::string>{"a.GIF"});
}

// A picture whose member arrives later is read on reload; a reload that
// finds nothing or a damaged member keeps what the node shows.
TEST_F(SceneTest, ReloadingANodeImageReadsItsMemberAgain) {
  std::map<std::string, std::string> members;
  // operator[] returns an empty string for any name not yet set, so unknown members load as empty
  // streams.
  scene.OnLoadResource = [&](const std::string& name, TMemoryStream& stream) {
    stream.WriteString(members[name]);
    return PageRights::None();
  };
  Load(
      "<RECT left=\"0\";top=\"0\";width=\"5\";height=\"5\";/>"
      "<IMAGE src=\"late.gif\";left=\"5\";top=\"5\";width=\"20\";height=\"20\";/>");
  // The same TGIFImage is updated in place, so this reference stays valid across reloads.
  TGIFImage& picture = *scene.Node(1).GifPicture;
  EXPECT_TRUE(picture.Empty());
  struct Step {
    std::string member;
    int width;
  } steps[] = {
      {"", 0}, {GifBytes(2, 1, {clRed, clBlue}, {{{0, 1}}}), 2},    {"GIF89a damaged", 2},
      {"", 2}, {GifBytes(3, 1, {clRed, clBlue}, {{{0, 1, 0}}}), 3},
  };
  for (const Step& step : steps) {
    members["late.gif"] = step.member;
    scene.ReloadNodeImage(1);
    EXPECT_EQ(picture.Width(), step.width) << step.member;
  }
  // Indexes outside the scene and nodes without a picture are passed over.
  for (int index : {-1, 0, 2}) scene.ReloadNodeImage(index);
  EXPECT_EQ(picture.Width(), 3);
}

TEST_F(SceneTest, AHostMayReplaceTheSceneFromAWidgetMessage) {
  scene.OnGetImage = [](TBitmap& bitmap, const std::string&) { bitmap.SetSize(20, 20); };
  // This handler replaces the whole scene from inside the message callback.
  scene.OnEventMessage = [this](std::string& msg) {
    sent.push_back(msg);
    scene.LoadFromText("<RECT name=\"next\"/>");
  };
  Load("<BUTTONGROUP left=\"0\";top=\"0\";width=\"100\";height=\"30\";buttons=\"NAME:a;CLICK:go;NORMAL:a.bmp;\";/>");
  // The pointer must be over the button before Click. The message is "B " followed by the button's
  // CLICK text.
  scene.MouseMove(0, 10, 10);
  scene.Click();
  EXPECT_EQ(sent, std::vector<std::string>{"B go"});
  // Only one message is sent, and afterwards the scene holds just the node from the new text.
  ASSERT_EQ(scene.NodeCount(), 1);
  EXPECT_EQ(scene.Nodes(0).Name(), "next");
}

TEST_F(SceneTest, ANodeWhoseObjectFailedStaysWithoutItAndIsSafe) {
  TBitmap back(200, 200);
  scene.SetCanvas(&back.Canvas());
  // "wide" is not a number, so building the BUTTONGROUP throws EConvertError. The RECT before it
  // stays, and the RECT after it is never read.
  EXPECT_THROW(Load("<RECT left=\"0\";top=\"0\";width=\"5\";height=\"5\";/>"
                    "<BUTTONGROUP left=\"0\";top=\"0\";width=\"100\";height=\"30\";buttons=\"NAME:a;WIDTH:wide;\";/>"
                    "<RECT name=\"never\"/>"),
               EConvertError);
  ASSERT_EQ(scene.NodeCount(), 2);
  TSceneNodeNew& node = scene.Node(1);
  EXPECT_FALSE(node.HasObject());
  EXPECT_EQ(node.ObjectType(), "");
  // The node keeps its width of 100 from its attributes, even though it has no object.
  EXPECT_EQ(node.Width, 100);
  // Every later call finds no object and goes on.
  EXPECT_FALSE(scene.MouseMove(0, 50, 10));
  EXPECT_TRUE(scene.MouseDown(mbLeft, 0, 50, 10));
  EXPECT_TRUE(scene.MouseUp(mbLeft, 0, 50, 10));
  scene.Click();
  scene.DblClick();
  scene.Relayout();
  scene.PaintTo({0, 200, 0, 200, 0}, back.Canvas());
}

TEST_F(SceneTest, PaintsBackgroundsRectanglesAndTexts) {
  TBitmap back(100, 100);
  Load(
      "<BACKGROUND color=\"#0000FF\";/>"
      "<RECT left=\"10\";top=\"10\";width=\"20\";height=\"20\";LineColor=\"NONE\";FillColor=\"clLime\";/>"
      "<RECT left=\"40\";top=\"40\";width=\"20\";height=\"20\";FillColor=\"clBlue\";/>"
      "<TEXT left=\"0\";top=\"80\";style=\"color:#00FF00\">WWW</TEXT>");
  // Node 2 is the RECT at 40,40; once hidden, 50,50 shows the background.
  scene.Node(2).SetVisible(false);
  scene.PaintTo({0, 100, 0, 100, 0}, back.Canvas());
  // The point 90,5 lies outside every node, so it shows the background.
  EXPECT_EQ(back.Pixel(90, 5), clRed) << "#0000FF is blue, green, red";
  // With LineColor NONE there is no border, so 15,15 shows the lime fill.
  EXPECT_EQ(back.Pixel(15, 15), clLime);
  EXPECT_EQ(back.Pixel(50, 50), clRed) << "a hidden node is not painted";
}

// A font size of 0 would draw a scene's text one pixel high and give its
// control unreadable text: the text keeps the size it has without one, and
// so does the control.
TEST_F(SceneTest, AFontSizeOf0KeepsTheSizeTheTextHasWithoutOne) {
  // The fixed test font has one size; the installed fonts show the fault.
  ScopedService<const FontProvider> installed{InstalledFontProvider()};
  // Loads a white scene with one TEXT and one SELFCONTROL, then paints it into a new bitmap.
  // Returns the bitmap, the TEXT's box, and the control's font size, or -1 if there is no control.
  const auto paint = [&](const std::string& style, const std::string& control) {
    Load("<BACKGROUND color=\"clWhite\";/><TEXT left=\"0\";top=\"10\";style=\"" + style +
         "\">WWW</TEXT><SELFCONTROL left=\"0\";top=\"60\";width=\"50\";height=\"20\";" + control + "/>");
    auto back = std::make_unique<TBitmap>(100, 100);
    scene.PaintTo({0, 100, 0, 50, 0}, back->Canvas());
    auto* item = dynamic_cast<TSelfControlItem*>(scene.Node(2).Control());
    EXPECT_NE(item, nullptr);
    // The bitmap is held in a unique_ptr so it can be moved out in the tuple.
    return std::tuple(std::move(back), Box(1), item ? item->FontSize : -1);
  };
  // The same scene is painted once with font size 0 on both nodes and once with no size.
  const auto [zero, zeroBox, zeroSize] = paint("font-size:0", "font-size=\"0\";");
  const auto [own, ownBox, ownSize] = paint("color:#000000", "");
  EXPECT_EQ(zeroSize, ownSize);
  EXPECT_EQ(zeroBox, ownBox);
  // Rows 0 to 49 are compared. dark > 0 proves the unsized text really drew black pixels, so zero
  // differences means the same text.
  int differ = 0, dark = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      differ += zero->Pixel(x, y) != own->Pixel(x, y);
      dark += own->Pixel(x, y) == clBlack;
    }
  EXPECT_GT(dark, 0);
  EXPECT_EQ(differ, 0);
}

}  // namespace

// The scene text and its nodes come out of the scripts' text budget: a
// scene of many nodes stops once the next node would pass it, keeping the
// nodes made before, and a cleared scene gives its nodes back.
TEST(SceneBudget, TheTextAndTheNodesHoldTheirBytesInTheBudget) {
  // A budget of 1 << 20 bytes is installed as the service for this test.
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    TNewSceneDOCNew scene;
    scene.SetWidth(600);
    scene.SetHeight(400);
    std::string text;
    // 20000 RECTs are more than the budget can hold, so the load throws partway through.
    for (int i = 0; i < 20000; ++i) text += "<RECT name=\"r" + IntToStr(i) + "\"/>";
    EXPECT_THROW(scene.LoadFromText(text), EConvertError);
    // The nodes made before the throw are kept, and the budget never goes past its limit.
    EXPECT_GT(scene.NodeCount(), 0);
    EXPECT_LT(scene.NodeCount(), 20000);
    EXPECT_LE(budget.Held(), budget.Limit());
    // Loading a small text gives the old nodes' bytes back, leaving well under 4096 held.
    scene.LoadFromText("<RECT name=\"a\"/>");
    EXPECT_EQ(scene.NodeCount(), 1);
    EXPECT_LT(budget.Held(), 4096);
  }
  // Once the scene is destroyed, every byte it held has been returned.
  EXPECT_EQ(budget.Held(), 0);
}
