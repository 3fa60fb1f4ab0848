// The page's embedded objects: hit tests on all four edges, every entry
// under the pointer gets the event, shapes get every press, keys go to the
// self-drawn controls, painting in the band, names exact or case-free, and
// entries cleared from inside their own events go only afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakeclock.h"
#include "support/gif_writer.h"
#include "support/pixels.h"
#include "viewer/fake_pageobjects.h"
#include "viewer/objects/vclobject.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Fixture that builds a TVCLObject list of fake page objects which all write to one CallLog, so
// each test reads back the calls in the order the list made them.
struct ObjectList : ::testing::Test {
  template <class Fake, class Interface>
  Fake& Add(std::uint8_t kind, const char* type, const std::string& name, int x, int y, int w, int h,
            const std::string& source = "") {
    // The fake gets the entry's name, the shared log and the size. A reference is kept before
    // ownership passes through Bind into the entry, so the test can still reach the fake once the
    // list owns it.
    auto fake = std::make_unique<Fake>(name, log, w, h);
    Fake& made = *fake;
    auto entry = std::make_unique<TVCLBoard>(kind);
    entry->X = x;
    entry->Y = y;
    entry->Bind(name, source, std::unique_ptr<Interface>(std::move(fake)));
    entry->TypeName = type;
    list.AddItem(std::move(entry));
    return made;
  }
  FakeBoard& Board(const std::string& name, int x, int y, int w, int h, const std::string& source = "") {
    return Add<FakeBoard, PageBoard>(vkBoard, kTypeBoard, name, x, y, w, h, source);
  }
  FakeControl& Control(const std::string& name, int x, int y, int w, int h) {
    return Add<FakeControl, SelfDrawnControl>(vkSelfControl, kTypeSelfControl, name, x, y, w, h);
  }
  FakeShape& Shape(const std::string& name, int x, int y, int w, int h) {
    return Add<FakeShape, VectorShape>(vkShape, kTypeShape, name, x, y, w, h);
  }
  // Returns everything logged since the last call and leaves the log empty, so each expectation
  // sees only the calls of the step just before it.
  CallLog Take() { return std::exchange(log, {}); }

  CallLog log;
  TVCLObject list;
};

}  // namespace

// The board at 10,20 sized 30 by 40 spans x 10..40 and y 20..60. Each corner is a hit and one
// pixel past each edge is a miss, so the far edges at 10+30 and 20+40 count as inside.
TEST_F(ObjectList, AllFourEdgesAreInside) {
  Board("b", 10, 20, 30, 40);
  struct Case {
    int x, y;
    bool hit;
  };
  const Case cases[] = {{10, 20, true}, {40, 60, true},  {40, 20, true},  {10, 60, true},
                        {9, 30, false}, {41, 30, false}, {20, 19, false}, {20, 61, false}};
  for (const Case& c : cases) {
    list.MouseDown(mbLeft, 0, c.x, c.y);
    EXPECT_EQ(Take().size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
  }
}

// Each entry gets the pointer minus its own origin: 40-10,45-10 gives 30,35 for c1 and 40-30,45-30
// gives 10,15 for c2. The distant shape still gets the press, with negative coordinates. The
// release at 200,200 reaches only the shape: 200-500 is -300.
TEST_F(ObjectList, EveryEntryUnderThePointerGetsItInOrderAndInItsOwnCoordinates) {
  Board("b", 0, 0, 100, 100);
  Control("c1", 10, 10, 50, 50);
  Control("c2", 30, 30, 50, 50);
  Shape("s", 500, 500, 10, 10);
  list.MouseDown(mbLeft, 0, 40, 45);
  EXPECT_THAT(Take(), ElementsAre("b down 40,45", "c1 down 30,35", "c2 down 10,15", "s down -460,-455"));
  list.MouseUp(mbLeft, 0, 200, 200);
  EXPECT_THAT(Take(), ElementsAre("s up -300,-300"));
}

// Boards get a move only while they are under the pointer. Controls and shapes are also told in or
// out on every move. LastX keeps the last pointer position, and Click goes to the entries under
// it: the board gets "after" and the control gets "click".
TEST_F(ObjectList, MovesMarkTheMouseInsideAndClicksGoWhereTheLastMoveWas) {
  Board("b", 0, 0, 20, 20);
  Control("c", 10, 10, 20, 20);
  Shape("s", 100, 100, 5, 5);
  list.MouseMove(0, 15, 15);
  EXPECT_THAT(Take(), ElementsAre("b move 15,15", "c in", "c move 5,5", "s out"));
  list.MouseMove(0, 102, 101);
  EXPECT_THAT(Take(), ElementsAre("c out", "s in", "s move 2,1"));
  EXPECT_EQ(list.LastX, 102);
  list.MouseMove(0, 15, 15);
  Take();
  list.Click();
  EXPECT_THAT(Take(), ElementsAre("b after", "c click"));
}

// Each key event reaches both self-drawn controls, including c2 far from the pointer, before the
// next event is sent. The board and the shape get none.
TEST_F(ObjectList, KeysGoToEverySelfDrawnControlOnly) {
  Board("b", 0, 0, 20, 20);
  Control("c1", 0, 0, 5, 5);
  Shape("s", 0, 0, 5, 5);
  Control("c2", 900, 900, 5, 5);
  char key = 'k';
  std::uint16_t code = VK_RETURN;
  list.KeyPress(key);
  list.KeyDown(code, 0);
  list.KeyUp(code, 0);
  EXPECT_THAT(Take(),
              ElementsAre("c1 press k", "c2 press k", "c1 keydown 13", "c2 keydown 13", "c1 keyup 13", "c2 keyup 13"));
}

// Names are split at colons, trimmed and matched without case, and only self-drawn controls
// answer. The empty name inside " a ::b" ends the list, so b is not hidden there. The board named
// "a" never answers.
TEST_F(ObjectList, HidingAndShowingTakeCaseFreeNamesOfSelfDrawnControlsUntilAnEmptyName) {
  Control("a", 0, 0, 5, 5);
  Control("b", 0, 0, 5, 5);
  Board("a", 0, 0, 5, 5);
  list.HideItems(" a ::b");
  EXPECT_THAT(Take(), ElementsAre("a hide"));
  list.ShowItems("A:B");
  EXPECT_THAT(Take(), ElementsAre("a show", "b show"));
  list.Relayout();
  EXPECT_THAT(Take(), ElementsAre("a refresh", "b refresh"));
}

// HasItem compares names exactly. MoveItem moves only the first entry with the name, so the second
// "ABC" keeps its width of 50. A width of -1 sends no width call but is still stored in the entry.
// The height sends no call in these cases.
TEST_F(ObjectList, NamesAreFoundExactlyAndMoveItemMovesTheFirst) {
  Board("ABC", 0, 0, 50, 50);
  Shape("s", 0, 0, 5, 5);
  FakeBoard& second = Board("ABC", 0, 0, 50, 50);
  EXPECT_TRUE(list.HasItem("ABC"));
  EXPECT_FALSE(list.HasItem("abc"));
  Take();
  list.MoveItem("ABC", 7, 8, -1, 99);
  EXPECT_THAT(Take(), ElementsAre("ABC left 7", "ABC top 8"));
  EXPECT_EQ(list.Items(0).Width, -1);
  EXPECT_EQ(second.Width(), 50);
  list.MoveItem("s", 1, 2, 30, -1);
  EXPECT_THAT(Take(), ElementsAre("s left 1", "s top 2", "s width 30"));
  list.MoveItem("abc", 1, 1, 1, 1);
  EXPECT_THAT(Take(), IsEmpty());
  // A page replaced keeps none of the old names.
  list.Clear();
  // After Clear, the new board named ABC is the first one found, so it takes the move.
  EXPECT_FALSE(list.HasItem("ABC"));
  Board("ABC", 0, 0, 50, 50);
  Take();
  list.MoveItem("ABC", 3, 4, -1, -1);
  EXPECT_THAT(Take(), ElementsAre("ABC left 3", "ABC top 4"));
}

// A source that is not a "000" path is loaded at once and kept as Source. "000games\\a.qp" is not
// loaded: the text after its three-character prefix becomes ResourceName and Source stays empty. A
// GIF's source becomes its ResourceName as written.
TEST_F(ObjectList, BoardSourcesLoadOrNameAMemberAndGifSourcesNameTheirResource) {
  Board("inline", 0, 0, 5, 5, "B[pd]");
  FakeBoard& later = Board("later", 0, 0, 5, 5, "000games\\a.qp");
  EXPECT_THAT(Take(), ElementsAre("inline load B[pd]"));
  EXPECT_EQ(list.Items(0).Source, "B[pd]");
  EXPECT_EQ(list.Items(1).ResourceName, "games\\a.qp");
  EXPECT_EQ(list.Items(1).Source, "");
  (void)later;

  auto gif = std::make_unique<TVCLBoard>(vkGifImage);
  gif->Bind("g", "pic.gif", std::make_unique<TGIFImage>());
  EXPECT_EQ(gif->ResourceName, "pic.gif");
  EXPECT_EQ(gif->Source, "");
}

// The view is 400 tall and scrolled by 50, so the band is page y 50..450. "above" ends at 49 and
// "below" starts at 451, each just outside. The control at 5000 is still handed the paint call and
// tests the band itself.
TEST_F(ObjectList, BoardsPaintOnlyInTheBandAndOtherObjectsTestItThemselves) {
  Board("in", 0, 390, 10, 10);
  Board("above", 0, 0, 10, 49);
  Board("below", 0, 451, 10, 10);
  Control("c", 0, 5000, 10, 10);
  auto canvas = FilledBitmap(1, 1, clWhite);
  list.Paint({0, 300, 0, 400, 50}, canvas->Canvas());
  EXPECT_THAT(Take(), ElementsAre("in paint 400,50", "c paint 400,50"));
}

// A GIF draws on its entry's Canvas, not on the canvas passed to Paint, so the page bitmap shows
// what was drawn. The first entry has no canvas, the second has no picture, and neither changes
// the page; width stays 0.
TEST_F(ObjectList, AGifWithoutACanvasOrPictureIsNeverDrawnAndOneWithBothPlaysInPlace) {
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  auto page = FilledBitmap(20, 20, clWhite);
  auto add = [&](bool withCanvas, bool withPicture) {
    auto gif = std::make_unique<TGIFImage>();
    if (withPicture) {
      TMemoryStream bytes(GifBytes(2, 2, {clRed}, {{{0, 0, 0, 0}, 100}}));
      gif->LoadFromStream(bytes);
    }
    auto entry = std::make_unique<TVCLBoard>(vkGifImage);
    entry->X = 4;
    entry->Y = 14;
    entry->Canvas = withCanvas ? &page->Canvas() : nullptr;
    entry->Bind("g", "g.gif", std::move(gif));
    entry->TypeName = kTypeGifImage;
    list.AddItem(std::move(entry));
  };
  add(false, true);
  add(true, false);
  auto other = FilledBitmap(20, 20, clWhite);
  list.Paint({0, 20, 0, 20, 10}, other->Canvas());
  EXPECT_TRUE(SamePixels(*page, *FilledBitmap(20, 20, clWhite)));
  EXPECT_EQ(list.Items(0).Width, 0);

  // With both a canvas and a picture, the entry takes the picture's width of 2. It draws at X 4
  // and Y 14-10, so pixels 4..5 turn red and 6,6 stays white. Scrolling by 100 puts it out of view
  // and its animation stops.
  add(true, true);
  list.Paint({0, 20, 0, 20, 10}, other->Canvas());
  EXPECT_EQ(list.Items(2).Width, 2);
  EXPECT_EQ(page->Pixel(4, 4), clRed);
  EXPECT_EQ(page->Pixel(5, 5), clRed);
  EXPECT_EQ(page->Pixel(6, 6), clWhite);
  EXPECT_TRUE(list.Items(2).Gif()->Animating());
  list.Paint({0, 20, 0, 20, 100}, other->Canvas());
  EXPECT_FALSE(list.Items(2).Gif()->Animating());
  // "g" first matches entry 0, which has a picture but no canvas. Its width of 0 is replaced by
  // the picture's width of 2.
  list.MoveItem("g", 0, 0, 0, 0);
  EXPECT_EQ(list.Items(0).Width, 2);  // a GIF of width 0 takes its picture's
}

namespace {

// Real controls on a shown 300 by 300 form. Each starts hidden at 60 by 20, and the list places
// and shows it while painting.
struct WindowEntries : ObjectList {
  WindowEntries() {
    form.SetBounds(0, 0, 300, 300);
    form.Show();
  }
  template <class Control>
  Control& AddWindow(std::uint8_t kind, const char* type, const std::string& name, int x, int y) {
    auto control = std::make_unique<Control>();
    Control& made = *control;
    control->SetParent(&form);
    control->SetBounds(0, 0, 60, 20);
    control->Hide();
    auto entry = std::make_unique<TVCLBoard>(kind);
    entry->X = x;
    entry->Y = y;
    entry->Bind(name, "", std::unique_ptr<TWinControl>(std::move(control)));
    entry->TypeName = type;
    list.AddItem(std::move(entry));
    return made;
  }
  TForm form;
};

}  // namespace

// Scrolled by 400, the memo at Y 500 shows at top 100 with its border set to single. Scrolled by
// 521, its top is -21 and its bottom -1 is above the view, so it hides.
TEST_F(WindowEntries, AMemoScrolledOutIsHiddenAndShowsAtItsNewPlaceWhenBack) {
  auto& memo = AddWindow<TCustomMemo>(vkMemo, kTypeMemo, "m", 10, 500);
  memo.SetBorderStyle(bsNone);
  auto canvas = FilledBitmap(300, 300, clWhite);
  list.Paint({0, 300, 0, 300, 0}, canvas->Canvas());
  EXPECT_FALSE(memo.Visible());
  list.Paint({0, 300, 0, 300, 400}, canvas->Canvas());
  EXPECT_TRUE(memo.Visible());
  EXPECT_EQ(memo.Left(), 10);
  EXPECT_EQ(memo.Top(), 100);
  EXPECT_EQ(memo.BorderStyle(), bsSingle);
  list.Paint({0, 300, 0, 300, 521}, canvas->Canvas());
  EXPECT_FALSE(memo.Visible());
}

// Only Enter raises OnEditEnter, with the edit's name. The handler clears the list from inside the
// edit's own key event, and afterwards both the list and the form have no controls left.
TEST_F(WindowEntries, EnterInAnEditRaisesItsNameAndMayClearThePageSafely) {
  AddWindow<TEdit>(vkEdit, kTypeEdit, "first", 0, 0);
  auto& edit = AddWindow<TEdit>(vkEdit, kTypeEdit, "VCL_EDIT_10001", 0, 30);
  auto canvas = FilledBitmap(300, 300, clWhite);
  list.Paint({0, 300, 0, 300, 0}, canvas->Canvas());
  std::vector<std::string> entered;
  list.OnEditEnter = [&](std::string& name) {
    entered.push_back(name);
    list.Clear();
  };
  simulate::Key(edit, 'A');
  EXPECT_THAT(entered, IsEmpty());
  simulate::Key(edit, VK_RETURN);
  EXPECT_THAT(entered, ElementsAre("VCL_EDIT_10001"));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(form.ControlCount(), 0);
}

// The freed flags show when each fake is destroyed. Clear inside c1's press holds back every free
// until MouseDown returns.
TEST_F(ObjectList, ClearedFromInsideAnObjectsEventTheEntriesGoWhenTheEventIsOver) {
  bool firstFreed = false, secondFreed = false;
  FakeControl& first = Control("c1", 0, 0, 10, 10);
  FakeControl& second = Control("c2", 0, 0, 10, 10);
  first.freed = &firstFreed;
  second.freed = &secondFreed;
  first.onMouseDown = [&] {
    list.Clear();
    EXPECT_FALSE(firstFreed);  // its own code is still running
  };
  list.MouseDown(mbLeft, 0, 5, 5);
  EXPECT_TRUE(firstFreed);
  EXPECT_TRUE(secondFreed);
  // The cleared list's walk stopped: the second control got nothing.
  EXPECT_THAT(Take(), ElementsAre("c1 down 5,5"));
  EXPECT_EQ(list.Count(), 0);
}
