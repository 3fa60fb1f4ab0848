// The method words of vector shapes, self-drawn controls, scene nodes,
// memos and edits, and HIDE and SHOW on every kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/service.h"
#include "base/sysutils.h"
#include "command_fixture.h"
#include "script/stepbudget.h"
#include "script/values/textbudget.h"
#include "viewer/objects/defineditem.h"
#include "viewer/objects/windowtext.h"

using ObjectCommands = CommandTest;

TEST_F(ObjectCommands, ShapeWordsReachThePageShapeAndTheSceneShape) {
  struct Case {
    const char* word;
    const char* args;
    std::string calls;  // what each of the two shapes notes; empty: nothing
  } cases[] = {
      {"SETPAR", "\"!star 10 -1 -1 -1 45 -1 -1 0.5\",", "params star 10 -1 -1 -1 45 -1 -1 0.50"},
      {"PLAY", "", "play all"},
      {"PLAY", "\"!star\",", "play star"},
      {"PLAY", "\"star\",", "play all"},
      {"PAUSE", "\"!a\",", "pause a"},
      {"STOP", "", "stop all"},
      {"REWIND", "\"!a\",", "rewind a"},
      {"SEEK", "\"!a\",", ""},
      {"LOADFROMSTRING", "\"1|2\",", "text 1|2"},
      {"LOADFROMSTRING", "\"![a][b] [x|y][z]\",", "replace [a][b] [x|y][z]"},
      {"LOADFROMSTRING", "\"\",", ""},
  };
  Shape("S");
  NodeShape("s");
  for (const Case& c : cases) {
    Call(std::string("S.") + c.word, c.args);
    CallLog expected;
    if (!std::string(c.calls).empty()) expected = {"S " + c.calls, "s(scene) " + c.calls};
    EXPECT_EQ(Take(), expected) << c.word << " " << c.args;
  }
}

TEST_F(ObjectCommands, SetParWithoutTheMarkerEndsTheScriptWhenTheShapeExists) {
  EXPECT_NO_THROW(Call("S.SETPAR", "\"star 1 1 1 1 1 1 1 1\","));
  Shape("S");
  EXPECT_THROW(Call("S.SETPAR", "\"star 1 1 1 1 1 1 1 1\","), EConvertError);
  EXPECT_THROW(Call("S.SETPAR", "\"!star 1 1 x 1 1 1 1 1\","), EConvertError);
}

TEST_F(ObjectCommands, ShapesLoadFromTheOpenBookOrAFileTheShapeResolves) {
  // Without a book the name goes to the shape as it is: the shape resolves
  // it by the page file rule.
  Shape("S");
  Call("S.LOADFROMFILE", "\"data\\a.vg\",");
  Call("S.LOADFROMFILE", "\"!star b.vg\",");
  EXPECT_EQ(Take(), (CallLog{"S file data\\a.vg", "S replace star file b.vg"}));
  view.package = "b.zvk";
  view.members = {{"a.vg", "A"}};
  Board("S");
  Call("S.LOADFROMFILE", "\"a.vg\",");
  Call("S.LOADFROMFILE", "\"!star a.vg\",");
  EXPECT_EQ(Take(), (CallLog{"S stream A", "S replace star stream A"})) << "the board is not the first S";
}

TEST_F(ObjectCommands, HideAndShowReachEveryKindAndAlwaysRepaint) {
  Control("c");
  Shape("s");
  Board("b");
  TCustomMemo& memo = Memo("m");
  NodeControl("nc");
  NodeShape("ns");
  Node("plain");
  Node("widget", "BKM");
  struct Case {
    const char* name;
    const char* args;
    CallLog calls;
  } cases[] = {
      {"C", "", {"c hide"}},
      {"s", "", {"s hide"}},
      {"s", "\"![a][b]\",", {"s hide [a][b]"}},
      {"b", "", {"b call HIDE "}},
      {"nc", "", {"nc(scene) hide"}},
      {"ns", "\"!a\",", {"ns(scene) hide a"}},
      {"plain", "", {"plain node hidden"}},
      {"widget", "", {}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    view.followUp.clear();
    Call(std::string(c.name) + ".HIDE", c.args);
    EXPECT_EQ(Take(), c.calls) << c.name;
    EXPECT_EQ(view.followUp, "paint") << c.name;
  }
  Call("M.HIDE");
  EXPECT_FALSE(memo.Visible());
  Call("M.SHOW");
  EXPECT_TRUE(memo.Visible());
}

TEST_F(ObjectCommands, MemosAddLinesAndEditsTakeTheText) {
  Control("box");
  TCustomMemo& memo = Memo("box");
  TEdit& edit = Edit("line");
  Call("BOX.SETTEXT", "\"a&#13&#10b\",");
  EXPECT_EQ(memo.Text(), "a\r\nb");
  Call("BOX.ADDTEXT", "\"say &quot;hi&quot;, &#401&#41 5&#37\",");
  EXPECT_EQ(memo.Text(), "a\r\nb\r\nsay \"hi\", (1) 5%");
  Call("LINE.ADDTEXT", "\"x\",");
  Call("LINE.ADDTEXT", "\"y\",");
  EXPECT_EQ(edit.Text(), "y");
  Call("LINE.READONLY");
  EXPECT_TRUE(edit.ReadOnly());
  Call("LINE.READONLY");
  EXPECT_FALSE(edit.ReadOnly());
  EXPECT_TRUE(Take().empty()) << "the control named box is not a memo";
}

TEST_F(ObjectCommands, ControlWordsReachThePageControlAndTheSceneControl) {
  struct Case {
    const char* word;
    const char* args;
    std::string calls;
  } cases[] = {
      {"SETCAPTION", "\"f&#40x&#41, y\",", "text f(x) y"},
      {"CHANGEVAR", "\"count\",5,", "var count=5"},
      {"CHANGEVAR", " \"s\",\"a,b\",", "var s=\"a"},
      {"RUNMETHOD", "\"Go(&quot;x&quot;, &#38quot;y)\",", "run Go(\"x\", &quot;y)"},
  };
  Control("C");
  NodeControl("c");
  for (const Case& c : cases) {
    Call(std::string("C.") + c.word, c.args);
    EXPECT_EQ(Take(), (CallLog{"C " + c.calls, "c(scene) " + c.calls})) << c.word;
  }
}

TEST_F(ObjectCommands, ChangeMsgGivesTheSceneItsToolPanel) {
  Call("ANY.CHANGEMSG", "\"a:*x*;\",");
  EXPECT_EQ(Take(), CallLog{"view tool panel a:\"x\";"});
}

TEST_F(ObjectCommands, ChangeCaptionReachesTheCaptionBoxThenTheFormsTextInput) {
  auto box = [&](const std::string& name) -> TDefinedItem& {
    auto item = std::make_unique<TDefinedItem>();
    TDefinedItem& made = *item;
    made.SetCaption("-");
    auto entry = std::make_unique<TVCLBoard>(vkCaptionBox);
    entry->Bind(name, "", std::unique_ptr<PageObject>(std::move(item)));
    entry->TypeName = kTypeCaptionBox;
    AddEntry(std::move(entry));
    return made;
  };
  TDefinedItem& first = box("Name");
  TDefinedItem& second = box("name");
  Control("late");
  TDefinedItem& late = box("late");

  Call("NAME.CHANGECAPTION", "\"a,b\",");
  EXPECT_EQ(first.Caption(), "ab");  // the first box of the name, case ignored
  EXPECT_EQ(second.Caption(), "-");
  EXPECT_EQ(Take(), CallLog{"view input NAME = ab"}) << "then the forms' text input of the name";
  // A first object of the name that is no caption box ends the search.
  Call("LATE.CHANGECAPTION", "\"x\",");
  EXPECT_EQ(late.Caption(), "-");
}

namespace {

// Made before the page's objects, which give their bytes back to it.
struct SmallTextBudget {
  TextBudget budget{1 << 20};
  ScopedService<TextBudget> installed{budget};
};

class LeasedObjectCommands : public SmallTextBudget, public CommandTest {};

}  // namespace

// What scripts put into memos and edits comes out of the text budget, as
// the controls hold it: lines added past it are a script error and the memo
// keeps what it showed; a shorter text gives back. Short lines count their
// blocks, so a loop adding empty lines runs out too.
TEST_F(LeasedObjectCommands, MemosAndEditsHoldTheirTextInTheBudget) {
  TCustomMemo& memo = Memo("box");
  TEdit& edit = Edit("line");
  const std::string line(100 << 10, 'x');
  int lines = 0;
  try {
    for (; lines < 100; ++lines) Call("BOX.ADDTEXT", "\"" + line + "\",");
  } catch (const EConvertError&) {
  }
  EXPECT_EQ(lines, 2);
  const std::string shown = memo.Text();
  EXPECT_EQ(shown.size(), 2 * line.size() + 2);
  EXPECT_GT(budget.Held(), 8 * static_cast<std::int64_t>(line.size()));
  EXPECT_THROW(Call("LINE.SETTEXT", "\"" + line + "\","), EConvertError);
  EXPECT_TRUE(edit.Text().empty());
  EXPECT_THROW(Call("BOX.SETTEXT", "\"" + line + line + line + "\","), EConvertError);
  EXPECT_TRUE(memo.Text() == shown);
  Call("BOX.SETTEXT", "\"short\",");
  Call("LINE.ADDTEXT", "\"" + line + "\",");
  // An edit keeps what it can hold of a text, and counts that.
  EXPECT_FALSE(edit.Text().empty());
  EXPECT_LE(budget.Held(), 2 * static_cast<std::int64_t>(edit.Text().size()) + 1000);

  Call("LINE.SETTEXT", "\"\",");
  int empty = 0;
  try {
    for (; empty < 100'000; ++empty) Call("BOX.ADDTEXT", "\"\",");
  } catch (const EConvertError&) {
  }
  EXPECT_LT(empty, static_cast<int>(budget.Limit() / kMemoBytesPerLine));
}

// Laying out a text given to a memo or an edit costs its steps, though a
// text set and cleared again holds nothing new in the budget: the piece of
// work pays for as many texts as its steps allow, and a text it cannot pay
// for leaves the box as it was.
TEST_F(ObjectCommands, TextsGivenToMemosAndEditsAreChargedTheirLayout) {
  TCustomMemo& memo = Memo("box");
  TEdit& edit = Edit("line");
  const std::string text(10'000, 'x');
  constexpr int kAffordable = 5;
  struct Case {
    std::string box, word;
    std::function<std::string()> shown;
  } cases[] = {
      {"BOX", "SETTEXT", [&] { return memo.Text(); }},
      {"BOX", "ADDTEXT", [&] { return memo.Text(); }},
      {"LINE", "SETTEXT", [&] { return edit.Text(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box + "." + c.word);
    int paid = 0;
    std::string before;
    {
      ScriptWorkScope work(kAffordable * static_cast<std::int64_t>(text.size()) * kLayoutStepsPerCharacter);
      for (; paid < 4 * kAffordable; ++paid) {
        before = c.shown();
        const std::string numbered = IntToStr(paid) + text;
        Call(c.box + "." + c.word, "\"" + numbered + "\",");
        if (!c.shown().ends_with(numbered)) break;
      }
    }
    EXPECT_GE(paid, kAffordable - 1);
    EXPECT_LE(paid, kAffordable);
    EXPECT_TRUE(c.shown() == before) << "the box keeps what it showed";
    Call(c.box + ".SETTEXT", "\"\",");
  }
}

// Captions come out of the text budget: every caption box of a page given
// a long caption in turn is refused once the next would pass it, and keeps
// its caption.
TEST_F(LeasedObjectCommands, CaptionsHoldTheirBytesInTheBudget) {
  std::vector<TDefinedItem*> boxes;
  for (int i = 0; i < 5; ++i) {
    auto item = std::make_unique<TDefinedItem>();
    boxes.push_back(item.get());
    item->SetCaption("-");
    auto entry = std::make_unique<TVCLBoard>(vkCaptionBox);
    entry->Bind("B" + IntToStr(i), "", std::unique_ptr<PageObject>(std::move(item)));
    entry->TypeName = kTypeCaptionBox;
    AddEntry(std::move(entry));
  }
  const std::string caption(300 << 10, 'c');
  int set = 0;
  try {
    for (; set < 5; ++set) Call("B" + IntToStr(set) + ".CHANGECAPTION", "\"" + caption + "\",");
  } catch (const EConvertError&) {
  }
  EXPECT_EQ(set, 3);
  EXPECT_EQ(boxes[3]->Caption(), "-");
  EXPECT_LE(budget.Held(), budget.Limit());
}
