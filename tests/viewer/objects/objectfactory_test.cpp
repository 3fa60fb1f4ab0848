// The embedded-object factory: names and counters across layout passes,
// attributes as each kind reads them, "000" resources, form fields, and
// objects whose attributes do not convert.
#include <gtest/gtest.h>

#include <algorithm>

#include "../fake_pageobjects.h"
#include "../viewer_harness.h"
#include "base/colors.h"
#include "platform/controls/edit.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/radiobutton.h"
#include "platform/timer.h"
#include "support/pixels.h"
#include "viewer/objects/defineditem.h"
#include "viewer/objects/memo.h"
#include "viewer/objects/pageobjectmaker.h"

namespace {

// Makes recording stand-ins and keeps the settings it was given.
class RecordingMaker : public PageObjectMaker {
public:
  // Each maker call logs here through its fake, and places keeps each Place in the order objects
  // were made.
  CallLog log;
  std::vector<PageObjectPlace> places;
  BoardSettings board;
  SelfControlSettings control;
  ShapeSettings shape;
  GridSettings grid;
  // What the script unit or shape text held when the object was made.
  std::string loaded;

  std::unique_ptr<PageBoard> MakeBoard(PageObjectHost&, const PageObjectPlace& Place,
                                       BoardSettings& Settings) override {
    places.push_back(Place);
    // The board settings are moved in, so the timer and speed menu checked later are the ones the
    // view built.
    board = std::move(Settings);
    return std::make_unique<FakeBoard>(Place.Name, log, Place.Width, Place.Height);
  }
  std::unique_ptr<SelfDrawnControl> MakeSelfControl(PageObjectHost&, const PageObjectPlace& Place,
                                                    const SelfControlSettings& Settings) override {
    places.push_back(Place);
    control = Settings;
    // Holds the unit's bytes only when a unit stream came; a resource still to load gives "".
    loaded = Settings.ScriptUnit ? Settings.ScriptUnit->Bytes() : "";
    return std::make_unique<FakeControl>(Place.Name, log, Place.Width, Place.Height);
  }
  std::unique_ptr<VectorShape> MakeShape(PageObjectHost&, const PageObjectPlace& Place,
                                         const ShapeSettings& Settings) override {
    places.push_back(Place);
    shape = Settings;
    loaded = Settings.ShapeText ? Settings.ShapeText->Bytes() : "";
    return std::make_unique<FakeShape>(Place.Name, log, Place.Width, Place.Height);
  }
  TVCLBoard::Object MakeGrid(PageObjectHost&, const PageObjectPlace& Place, const GridSettings& Settings) override {
    places.push_back(Place);
    grid = Settings;
    return std::unique_ptr<PageObject>(std::make_unique<FakeCaptionBox>(Place.Name, log, Place.Width, Place.Height));
  }
};

// Create places each object at 5,7. CreatePageObject fills `name`, so the return is the name given
// or generated, or "" when the object is refused.
class FactoryTest : public ViewerTest {
protected:
  // The view's own call for one placeholder.
  std::string Create(const std::string& p1, std::uint8_t kind, const std::string& source = "", std::string name = "",
                     int width = 100, int height = 30) {
    viewer->CreatePageObject(p1, name, 5, 7, width, height, kind, source);
    return name;
  }
  std::vector<std::string> ObjectNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < viewer->Page().Objects().Count(); ++i) names.push_back(viewer->Page().Objects().Items(i).Name);
    return names;
  }

  RecordingMaker maker;
  // Installs the recording maker for the view's factory for the test's lifetime.
  ScopedService<PageObjectMaker> makerGuard{maker};
};

}  // namespace

// One counter runs across kinds: two boards, then an image with its own prefix, while the input
// keeps its own name x. Relayout gives the same names, finds the same board object and calls the
// maker no more, so it stays at two places.
TEST_F(FactoryTest, GeneratedNamesComeBackAtEveryLayoutPassAndFindTheObjectsMadeBefore) {
  viewer->StartLoad(":<BOARDSHOW ></BOARDSHOW><BOARDSHOW ></BOARDSHOW><IMG SRC=\"a.gif\"><INPUT NAME=x>");
  const std::vector<std::string> names = {"VCL10000", "VCL10001", "VCL_GIFIMAGE_10002", "x"};
  ASSERT_EQ(ObjectNames(), names);
  PageBoard* first = viewer->Page().Objects().Items(0).Board();
  viewer->Relayout();
  EXPECT_EQ(ObjectNames(), names);
  EXPECT_EQ(viewer->Page().Objects().Items(0).Board(), first);
  EXPECT_EQ(maker.places.size(), 2u);
  EXPECT_EQ(viewer->Page().Objects().Items(3).TypeName, kTypeEdit);
}

// Height is 570 in every case. A page board with width 0 gets 361 and no width gives 700, while a
// board input keeps 0. Only page boards are counted as page objects, hence the check for a count
// of 1. After the four loads the form holds one board input.
TEST_F(FactoryTest, BoardWidthsByKind) {
  struct Case {
    const char* page;
    int width;
  } cases[] = {
      {"<BOARDSHOW WIDTH=0></BOARDSHOW>", 361},
      {"<BOARDSHOW ></BOARDSHOW>", 700},
      {"<FORM NAME=f><BOARDINPUT NAME=b WIDTH=0></BOARDINPUT></FORM>", 0},
      {"<FORM NAME=f><BOARDINPUT NAME=b></BOARDINPUT></FORM>", 700},
  };
  for (const Case& c : cases) {
    maker.places.clear();
    viewer->StartLoad(std::string(":") + c.page);
    ASSERT_EQ(maker.places.size(), 1u) << c.page;
    EXPECT_EQ(maker.places[0].Width, c.width) << c.page;
    EXPECT_EQ(maker.places[0].Height, 570) << c.page;
    viewer->Relayout();
    if (viewer->Page().Objects().Count() == 1) {
      EXPECT_EQ(viewer->Page().Objects().Items(0).Board()->Width(), c.width) << c.page;
    }
  }
  EXPECT_EQ(viewer->Forms().BoardInputs.size(), 1u);
}

// Attribute values arrive upper-cased (#ffcc00 becomes #FFCC00). READONLY=no reads as false, and
// an absent SHOWAXIS stays unset. The auto-play timer starts disabled at 500 ms with a four-item
// speed menu. The record is read from the book and is the board's first logged call.
TEST_F(FactoryTest, BoardAttributesArriveUpperCasedAndItsRecordLoadsFromTheBook) {
  WriteBook(install.path() / "data/b.zvk",
            {{"index.txt", "<BOARDSHOW NAME=b SRC=rec.txt START=5 READONLY=no COLOR=#ffcc00></BOARDSHOW>"},
             {"rec.txt", "RECORD"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  EXPECT_EQ(maker.board.Start, 5);
  EXPECT_EQ(maker.board.ReadOnly, false);
  EXPECT_EQ(maker.board.ShowAxis, std::nullopt);
  EXPECT_EQ(maker.board.Color, "#FFCC00");
  // "棋谱传送中，请等待。。。"
  EXPECT_EQ(maker.board.Comment,
            "\xC6\xE5\xC6\xD7\xB4\xAB\xCB\xCD\xD6\xD0\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xA1\xA3\xA1\xA3\xA1\xA3");
  ASSERT_TRUE(maker.board.AutoPlayTimer && maker.board.SpeedMenu);
  EXPECT_FALSE(maker.board.AutoPlayTimer->Enabled());
  EXPECT_EQ(maker.board.AutoPlayTimer->Interval(), 500);
  ASSERT_EQ(maker.board.SpeedMenu->Count(), 4);
  EXPECT_EQ(maker.board.SpeedMenu->Items(0).Caption(), "\xBA\xDC\xBF\xEC");  // 很快
  EXPECT_EQ(viewer->Page().Objects().Items(0).ResourceName, "rec.txt");
  ASSERT_FALSE(maker.log.empty());
  EXPECT_EQ(maker.log[0], "b load RECORD");
}

// The missing and the broken record each get a comment naming the file. The web source on port 1
// gets none, and all three boards stay on the page.
TEST_F(FactoryTest, ABoardSaysWhenItsRecordIsMissingOrCannotBeRead) {
  WriteBook(install.path() / "data/b.zvk",
            {{"index.txt",
              "<BOARDSHOW NAME=gone SRC=gone.wvn></BOARDSHOW><BOARDSHOW NAME=bad SRC=bad.wvn></BOARDSHOW>"
              "<BOARDSHOW NAME=web SRC=\"HTTP://127.0.0.1:1/r.wvn\"></BOARDSHOW>"},
             {"bad.wvn", "BROKEN"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  std::vector<std::string> comments;
  for (const std::string& line : maker.log)
    if (line.find(" comment ") != std::string::npos) comments.push_back(line);
  // "找不到棋谱：" and "无法读取棋谱：" with the name; a download waits.
  EXPECT_EQ(comments, (std::vector<std::string>{"gone comment \xD5\xD2\xB2\xBB\xB5\xBD\xC6\xE5\xC6\xD7\xA3\xBAgone.wvn",
                                                "bad comment \xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xC6\xE5\xC6\xD7\xA3\xBA"
                                                "bad.wvn"}));
  EXPECT_EQ(viewer->Page().Objects().Count(), 3);
  // The board without its record loads an empty one, which offers no line
  // to switch to.
  EXPECT_NE(std::find(maker.log.begin(), maker.log.end(), "gone load "), maker.log.end());
}

TEST_F(FactoryTest, SelfDrawnObjectsKeepOneEventAndWaitForAResourceThatIsMissing) {
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}, {"unit.txt", "UNIT"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));

  // Of two handlers only ONCLICK is kept, and its function is upper-cased. #0000ff reads as red
  // because the low byte holds red. The attribute key matches in any case, and the font name is
  // upper-cased. The text after "000unit.txt;" becomes ParamStr, trimmed. A unit found in the book
  // leaves ResourceName empty.
  Create(";ONKEYDOWN;kd;;ONCLICK;go;;BGCOLOR;#0000ff;;FONT-name;kai;", 103, "000unit.txt; a=1; ");
  EXPECT_EQ(maker.control.Handler.Event, ObjectEvent::Click);
  EXPECT_EQ(maker.control.Handler.Function, "GO");
  EXPECT_EQ(maker.control.BackColor, clRed);
  EXPECT_EQ(maker.control.FontName, "KAI");
  EXPECT_EQ(maker.control.ParamStr, "a=1;");
  EXPECT_EQ(maker.loaded, "UNIT");
  EXPECT_EQ(viewer->Page().Objects().Items(0).ResourceName, "");

  // later.txt is not in the book, so nothing loads and ResourceName keeps it to wait for. Here
  // VISIBLE;NO leaves Visible unset, while the next shape's "no" gives false.
  Create(";ONCLICK;c;;VISIBLE;NO;", 108, "000later.txt");
  EXPECT_EQ(maker.shape.Handler.Event, ObjectEvent::Click);
  EXPECT_EQ(maker.shape.Visible, std::nullopt);
  EXPECT_EQ(maker.loaded, "");
  EXPECT_EQ(viewer->Page().Objects().Items(1).ResourceName, "later.txt");

  Create(";VISIBLE;no;", 108, " p=2; ");
  EXPECT_EQ(maker.shape.Visible, false);
  EXPECT_EQ(maker.shape.ParamStr, "p=2;");
  EXPECT_EQ(viewer->Page().Objects().Items(2).TypeName, kTypeShape);
}

// #00FF00 gives clLime either way round, while " #0000FF " is trimmed and gives clRed. &#59
// becomes ";", so "40&#5960" reads as "40;60". Unset attributes such as the header height stay
// nullopt.
TEST_F(FactoryTest, GridAttributesAreReadAsWrittenWithRedInTheLowByte) {
  Create(
      ";ODDCOLOR;#00FF00;;FONT-COLOR; #0000FF ;;EVENCOLOR;clYellow;;WIDTHSTRING;40&#5960;;SHOWHEADER;yes;;"
      "FONT-NAME;Kai;;MINROWS;3;",
      109);
  EXPECT_EQ(maker.grid.OddColor, clLime);
  EXPECT_EQ(maker.grid.FontColor, clRed);
  EXPECT_EQ(maker.grid.EvenColor, clYellow);
  EXPECT_EQ(maker.grid.WidthString, "40;60");
  EXPECT_EQ(maker.grid.ShowHeader, true);
  EXPECT_EQ(maker.grid.FontName, "Kai");
  EXPECT_EQ(maker.grid.MinRows, 3);
  EXPECT_EQ(maker.grid.HeaderHeight, std::nullopt);
  EXPECT_EQ(ObjectNames(), std::vector<std::string>{"VCL_GRID_10000"});
  EXPECT_EQ(viewer->Page().Objects().Items(0).TypeName, kTypeGrid);
}

TEST_F(FactoryTest, CaptionBoxesTakeThePagesColoursFontAndCaption) {
  // #FF0000 gives clBlue, with red in the low byte. The source becomes the caption, and the
  // picture is drawn at once, with the background at 1,1 inside the border.
  Create(";BGCOLOR;#FF0000;;LINE-COLOR;clBlack;;FONT-SIZE;12;;FONT-NAME;kai;", 102, "Title", "", 80, 20);
  auto* box = dynamic_cast<TDefinedItem*>(viewer->Page().Objects().Items(0).CaptionBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(viewer->Page().Objects().Items(0).TypeName, kTypeCaptionBox);
  EXPECT_EQ(box->BackColor, clBlue);
  EXPECT_EQ(box->LineColor, clBlack);
  EXPECT_EQ(box->FontSize, 12);
  EXPECT_EQ(box->FontName, "KAI");
  EXPECT_EQ(box->Caption(), "Title");
  ASSERT_NE(box->Bitmap(), nullptr);
  EXPECT_EQ(box->Bitmap()->Pixel(1, 1), clBlue);
  EXPECT_EQ(box->Left, 5);
  EXPECT_EQ(box->Top, 7);
}

// Each bad value drops only its own object: "after" is still made, and the name was generated
// before the failure. No case reaches the maker, and the kind 6 field adds no board input. A bad
// caption box in a page load is skipped, while the next box and the trailing text remain.
TEST_F(FactoryTest, AValueThatDoesNotConvertLeavesOutOnlyItsObject) {
  struct Case {
    std::uint8_t kind;
    const char* attributes;
  } cases[] = {
      {101, ";START;five;"},       {102, ";BGCOLOR;#GG0000;"}, {102, ";FONT-SIZE;1x;"}, {103, ";LINE-COLOR;nocolour;"},
      {109, ";ODDCOLOR;#00FF0X;"}, {109, ";CELLHEIGHT;tall;"}, {6, "f;;XTYPE;x;"},
  };
  for (const Case& c : cases) {
    viewer->StartLoad(":<B>text</B>");
    std::string name = Create(c.attributes, c.kind);
    Create("", 106, "", "after");
    EXPECT_EQ(ObjectNames(), std::vector<std::string>{"after"}) << c.attributes;
    EXPECT_TRUE(viewer->Forms().BoardInputs.empty());
    EXPECT_FALSE(name.empty());
  }
  EXPECT_TRUE(maker.places.empty());
  // The page itself shows on around a bad object.
  viewer->StartLoad(":<DEFINEITEM BGCOLOR=#XYZ>a</DEFINEITEM><DEFINEITEM NAME=ok>b</DEFINEITEM>tail");
  EXPECT_EQ(ObjectNames(), std::vector<std::string>{"ok"});
  EXPECT_NE(viewer->Page().Content().Source.find("tail"), std::string::npos);
}

TEST_F(FactoryTest, FormFieldsBecomeControlsOfTheView) {
  // A first value of "f " puts each field in a form. The kinds map to input, password, file
  // select, submit, text area, hidden and select.
  Create("f ", 1, "v", "t");
  Create("f ", 9, "", "p");
  Create("f ", 2, "", "file", 200);
  Create("f ", 3, "OK", "go");
  Create("f ", 5, "body", "area");
  Create("f ", 7, "h", "hid");
  Create("f ", 10, "a;Alpha;b;Beta;", "sel");
  TFormObject& forms = viewer->Forms();
  ASSERT_EQ(forms.Inputs.size(), 2u);
  EXPECT_EQ(forms.Inputs[0]->Control->Text(), "v");
  EXPECT_EQ(forms.Inputs[0]->Control->Parent(), viewer.get());
  EXPECT_EQ(forms.Inputs[1]->Control->PasswordChar(), '*');
  ASSERT_EQ(forms.FileSelects.size(), 1u);
  // The 200 width is split as a 150 edit, a 2 gap and a 48 button, which starts at 5 + 150 + 2.
  EXPECT_EQ(forms.FileSelects[0]->Edit->Width(), 150);
  EXPECT_EQ(forms.FileSelects[0]->Button->Left(), 5 + 150 + 2);
  EXPECT_EQ(forms.FileSelects[0]->Button->Width(), 48);
  EXPECT_NE(forms.FileSelects[0]->OpenDialog, nullptr);
  ASSERT_EQ(forms.SubmitButtons.size(), 1u);
  EXPECT_EQ(forms.SubmitButtons[0]->Button->Caption(), "OK");
  ASSERT_EQ(forms.TextAreas.size(), 1u);
  auto* memo = dynamic_cast<TMemo*>(forms.TextAreas[0]->Control.get());
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->MemoName, "area");
  EXPECT_EQ(memo->Font().Name, "\xB7\xC2\xCB\xCE");  // 仿宋
  EXPECT_EQ(memo->Text(), "body");
  ASSERT_EQ(forms.Hiddens.size(), 1u);
  ASSERT_EQ(forms.Selects.size(), 1u);
  EXPECT_EQ(forms.Selects[0]->ChosenValue(), "a");
  // A hidden field met again stays as it was.
  Create("f ", 7, "new", "hid");
  EXPECT_EQ(forms.Hiddens.size(), 1u);
  EXPECT_EQ(forms.Hiddens[0]->Value, "h");
}

// A radio with no group name is refused and gets "". Radio control names count from VCL1000, apart
// from the page objects' counter. " blue checked" gives the value blue and a checked button.
TEST_F(FactoryTest, RadioButtonsNeedAGroupNameAndGetFreshControlNames) {
  EXPECT_EQ(Create("f ", 8, "x"), "");
  Create("f ", 8, "red", "colour");
  Create("f ", 8, " blue checked", "colour");
  const auto& radios = viewer->Forms().Radios;
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_EQ(radios[0]->Name, "colour");
  EXPECT_EQ(radios[0]->Control->Name(), "VCL1000");
  EXPECT_EQ(radios[0]->Value, "red");
  EXPECT_EQ(radios[1]->Control->Name(), "VCL1001");
  EXPECT_EQ(radios[1]->Value, "blue");
  EXPECT_TRUE(radios[1]->Control->Checked());
}

// Outside a form, kinds 1, 9 and 105 become hidden page edits and a memo, sharing the page
// counter. The memo is named after its object, and the form gets no inputs.
TEST_F(FactoryTest, InputsOutsideAFormAreEditsOfThePage) {
  EXPECT_EQ(Create("", 1, "hello"), "VCL_EDIT_10000");
  EXPECT_EQ(Create("", 9), "VCL_EDIT_10001");
  EXPECT_EQ(Create("", 105, "text"), "VCL_MEMO_10002");
  ASSERT_EQ(viewer->Page().Objects().Count(), 3);
  auto* edit = dynamic_cast<TEdit*>(viewer->Page().Objects().Items(0).Window());
  auto* password = dynamic_cast<TEdit*>(viewer->Page().Objects().Items(1).Window());
  auto* memo = dynamic_cast<TMemo*>(viewer->Page().Objects().Items(2).Window());
  ASSERT_TRUE(edit && password && memo);
  EXPECT_EQ(edit->Text(), "hello");
  EXPECT_EQ(edit->PasswordChar(), 0);
  EXPECT_EQ(password->PasswordChar(), '*');
  EXPECT_EQ(edit->Font().Name, "sylfaen");
  EXPECT_FALSE(edit->Visible());
  EXPECT_EQ(memo->MemoName, "VCL_MEMO_10002");
  EXPECT_TRUE(viewer->Forms().Inputs.empty());
  // Other field kinds outside a form stay fields.
  Create("", 3, "OK", "go");
  EXPECT_EQ(viewer->Forms().SubmitButtons.size(), 1u);
}

// The fallback board takes the object's size. Once painted, its inside at x+60 is not white, while
// x+125, past its 120 width, stays white.
TEST_F(FactoryTest, TheFallbackMakerPaintsAPlaceholderOfTheObjectsSize) {
  ScopedService<PageObjectMaker> fallback(PageObjectMaker::Fallback());
  viewer->StartLoad(":<BOARDSHOW WIDTH=120 HEIGHT=80></BOARDSHOW>");
  ASSERT_EQ(viewer->Page().Objects().Count(), 1);
  PageBoard* board = viewer->Page().Objects().Items(0).Board();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Width(), 120);
  EXPECT_EQ(board->Height(), 80);
  viewer->Repaint();
  const TVCLBoard& entry = viewer->Page().Objects().Items(0);
  auto shot = FilledBitmap(viewer->Width(), viewer->Height(), clWhite);
  viewer->PaintTo(shot->Canvas(), 0, 0);
  EXPECT_NE(shot->Pixel(entry.X + 60, entry.Y + 1), clWhite);
  EXPECT_EQ(shot->Pixel(entry.X + 125, entry.Y + 1), clWhite);
}

TEST_F(FactoryTest, SceneControlsAreOwnedByTheView) {
  TComponent* memo = nullptr;
  TComponent* menu = nullptr;
  TComponent* edit = nullptr;
  // Starts non-null so the test can see an unknown kind set it to nullptr.
  TComponent* none = reinterpret_cast<TComponent*>(1);
  // Kinds 0 to 3 ask for a memo, a popup menu, an edit and an unknown kind; each control made is
  // owned by the view.
  viewer->Page().Scene().OnCreateControl(0, memo);
  viewer->Page().Scene().OnCreateControl(1, menu);
  viewer->Page().Scene().OnCreateControl(2, edit);
  viewer->Page().Scene().OnCreateControl(3, none);
  auto* sceneMemo = dynamic_cast<TMemo*>(memo);
  ASSERT_NE(sceneMemo, nullptr);
  EXPECT_EQ(sceneMemo->Owner(), viewer.get());
  EXPECT_EQ(sceneMemo->Parent(), viewer.get());
  EXPECT_FALSE(sceneMemo->Visible());
  ASSERT_NE(dynamic_cast<TPopupMenu*>(menu), nullptr);
  EXPECT_EQ(menu->Owner(), viewer.get());
  auto* sceneEdit = dynamic_cast<TEdit*>(edit);
  ASSERT_NE(sceneEdit, nullptr);
  // The bookshelf renames in place with it: it lies on the view, hidden.
  EXPECT_EQ(sceneEdit->Parent(), viewer.get());
  EXPECT_FALSE(sceneEdit->Visible());
  EXPECT_EQ(none, nullptr);
  // The scene reaches the same call.
  TComponent* fromScene = nullptr;
  parts.scene->OnCreateControl(1, fromScene);
  EXPECT_NE(dynamic_cast<TPopupMenu*>(fromScene), nullptr);
}
