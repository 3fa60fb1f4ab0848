// The reader's frames, document windows and window pools, driven through
// the main window's dispatcher as pages drive them.
#include <algorithm>
#include <functional>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/messagenames.h"
#include "base/scrambler.h"
#include "base/workcount.h"
#include "markup/layout/simplecellitem.h"
#include "platform/controls/formchrome.h"
#include "platform/controls/simulatedinput.h"
#include "reader_harness.h"
#include "script/stepbudget.h"
#include "shell/frameviewers.h"
#include "shell/readerwindows.h"
#include "support/docviewer_access.h"
#include "support/pixels.h"
#include "support/recording_scene.h"
#include "viewer/page/doccontent.h"
#include "viewer/page/pagecore.h"

namespace {

// Gives the reader the shell's FrameViewers, ReaderWindowPools and ReaderDocWindows in place of
// what RecordingParts makes, so these tests run the frame, pool and window code itself while every
// other part stays recorded.
class BuiltWindowParts : public RecordingParts {
public:
  std::unique_ptr<ReaderFrames> MakeFrames(TForm1& o) override { return std::make_unique<FrameViewers>(o); }
  std::unique_ptr<WindowPools> MakeWindowPools(TForm1& o) override { return std::make_unique<ReaderWindowPools>(o); }
  std::unique_ptr<ReaderWindows> MakeWindows(TForm1& o) override { return std::make_unique<ReaderDocWindows>(o); }
};

// One reader built with BuiltWindowParts, two small pages in the install folder, and typed access
// to the reader's frames, pools and windows.
class ReaderWindowsTest : public ReaderTest {
protected:
  // Each page has its own title and body, so a test can tell from a viewer's page source, by "page
  // p" or "page q", which of the two it holds.
  ReaderWindowsTest() {
    install.write("p.txt", "<TITLE>p</TITLE>page p");
    install.write("q.txt", "<TITLE>q</TITLE>page q");
  }
  // These casts to references throw std::bad_cast if the reader holds parts of another type; with
  // BuiltWindowParts installed the types match.
  ReaderWindowPools& Pools() { return dynamic_cast<ReaderWindowPools&>(*reader->Pools); }
  FrameViewers& Frames() { return dynamic_cast<FrameViewers&>(*reader->Frames); }
  ReaderDocWindows& Windows() { return dynamic_cast<ReaderDocWindows&>(*reader->Windows); }
  // NETMSG text lands in this panel, so an empty result shows that a word stopped before reaching
  // the main window.
  std::string Status() { return reader->StatusBar1.PanelText(TForm1::kStatusPanel); }
  // Sends a text as the window's own page would. msg is taken by value, so any answer written into
  // it is dropped; a test that needs the answer calls DocViewerSendMessage on a named string
  // instead.
  static void Word(TDocWindow& window, std::string msg) { window.DocViewerSendMessage(msg); }

  // Members are built in declaration order: the parts and the guard that installs them come before
  // reader, so MakeReader already sees BuiltWindowParts, and they are destroyed after the reader.
  BuiltWindowParts built;
  ScopedService<ReaderParts> builtGuard{built};
  std::unique_ptr<TForm1> reader = MakeReader();
};

TEST_F(ReaderWindowsTest, FramesetBuildsOnTheTickFollowsFrameLinksAndTearsDownForTop) {
  // The main viewer is made and shown by hand, so the test can check that a frameset hides it and
  // a teardown shows it again.
  reader->MainViewer = std::make_unique<TDOCViewer>();
  reader->MainViewer->SetParent(&reader->Panel2);
  reader->MainViewer->Show();
  FrameViewers& frames = Frames();
  // The frameset text makes Up() true at once, but its viewers are built only on the next Timer2
  // tick. Until then a second frameset is passed over (the same Tframes stays) and the main viewer
  // is hidden.
  Send(
      *reader,
      R"(FRAME FRAMESET COLS="200,*"><FRAME NAME=menu FRAMEBORDER=1 TARGET=Main><FRAME NAME=Main SRC="FILE://p.txt">)");
  ASSERT_TRUE(frames.Up());
  Tframes* set = frames.Frames.get();
  Send(*reader, R"(FRAME FRAMESET ROWS="*"><FRAME NAME=other>)");
  EXPECT_EQ(frames.Frames.get(), set);
  EXPECT_FALSE(reader->MainViewer->Visible());
  // FindFrame matches names in any case: "MENU" finds the frame named menu and "main" finds the
  // one named Main.
  Tframenode& menu = *set->FindFrame("MENU");
  Tframenode& main = *set->FindFrame("main");
  EXPECT_EQ(menu.Viewer, nullptr);

  // The tick builds the viewers. With COLS="200,*" and a border of 1, the menu viewer starts at
  // (1, 1) and is 199 wide and height - 1 high, and the next column starts at 200. TARGET=Main is
  // kept upper-cased as FrameName, and SRC loads p.txt into main.
  frames.Timer2Timer();
  ASSERT_NE(menu.Viewer, nullptr);
  const int height = reader->Panel2.ClientHeight();
  EXPECT_EQ(std::make_tuple(menu.Viewer->Left(), menu.Viewer->Top(), menu.Viewer->Width(), menu.Viewer->Height()),
            std::make_tuple(1, 1, 199, height - 1));
  EXPECT_TRUE(menu.Viewer->InFrame);
  EXPECT_EQ(menu.Viewer->FrameName, "MAIN");
  EXPECT_EQ(main.Viewer->Left(), 200);
  EXPECT_EQ(DocViewerAccess::LastLocalPageOf(*main.Viewer), "p.txt");

  // A link prefixed with a frame's name loads into that frame's viewer.
  Send(*reader, "____main____FILE://q.txt");
  EXPECT_EQ(DocViewerAccess::LastLocalPageOf(*main.Viewer), "q.txt");

  // A TOP link hides the frame viewers at once, but the set stays up until the next tick takes it
  // down and shows the main viewer with the linked page.
  Send(*reader, "____TOP____FILE://p.txt");
  EXPECT_FALSE(main.Viewer->Visible());
  EXPECT_TRUE(frames.Up());
  frames.Timer2Timer();
  EXPECT_FALSE(frames.Up());
  EXPECT_TRUE(reader->MainViewer->Visible());
  EXPECT_EQ(DocViewerAccess::LastLocalPageOf(*reader->MainViewer), "p.txt");

  // A teardown asked for before the build's tick comes on the tick after.
  Send(*reader, R"(FRAME FRAMESET COLS="*,*"><FRAME NAME=a><FRAME NAME=b>)");
  Send(*reader, "____TOP____FILE://q.txt");
  // This first tick only builds and leaves Timer2 running. The teardown comes on the second tick,
  // after which the main viewer holds the TOP link's q.txt.
  frames.Timer2Timer();
  EXPECT_TRUE(frames.Up());
  EXPECT_TRUE(frames.Timer2.Enabled());
  frames.Timer2Timer();
  EXPECT_FALSE(frames.Up());
  EXPECT_EQ(DocViewerAccess::LastLocalPageOf(*reader->MainViewer), "q.txt");
}

TEST_F(ReaderWindowsTest, AHugeFramesetMakesABoundedNumberOfViewers) {
  reader->MainViewer = std::make_unique<TDOCViewer>();
  reader->MainViewer->SetParent(&reader->Panel2);
  std::string items;
  // 255 items in both COLS and ROWS ask for 255 x 255 = 65025 cells. The tick may make at most
  // Tframes::kMaxItems viewers, and the first frame still gets its SRC.
  for (int i = 0; i < 255; ++i) items += "1,";
  Send(*reader, "FRAME FRAMESET COLS=\"" + items + "\" ROWS=\"" + items + "\"><FRAME SRC=\"FILE://p.txt\">");
  FrameViewers& frames = Frames();
  frames.Timer2Timer();
  // Counts the frames in every group that got a viewer.
  int viewers = 0;
  for (auto& group : frames.Frames->Groups)
    for (auto& frame : group->Frames) viewers += frame->Viewer != nullptr;
  EXPECT_EQ(viewers, Tframes::kMaxItems);
  EXPECT_EQ(DocViewerAccess::LastLocalPageOf(*frames.Frames->Groups[0]->Frames[0]->Viewer), "p.txt");
  // The reader goes on: the frameset comes down for a link as usual.
  Send(*reader, "____TOP____FILE://q.txt");
  frames.Timer2Timer();
  EXPECT_FALSE(frames.Up());
  EXPECT_EQ(DocViewerAccess::LastLocalPageOf(*reader->MainViewer), "q.txt");
}

TEST_F(ReaderWindowsTest, PageLinksOpenOnlyInsideTheInstallFolderAnotherProgramsOpensAnywhere) {
  TempFolder elsewhere;
  WriteBook(elsewhere.path() / "out.zvk", {{"index.txt", "outside book"}});
  elsewhere.write("out.txt", "outside page");
  WriteBook(install.path() / "data" / "in.zvk", {{"index.txt", "inside book"}});
  const std::string outBook = paths::SystemPath(elsewhere.path() / "out.zvk");
  const std::string outPage = paths::SystemPath(elsewhere.path() / "out.txt");
  // A path relative to the install folder that leads to the outside book, so it climbs out through
  // ".." parts. Backslashes make it read as a page would write it.
  std::string climbing = paths::SystemPath(std::filesystem::relative(elsewhere.path() / "out.zvk", install.path()));
  std::replace(climbing.begin(), climbing.end(), '/', '\\');
  reader->MainViewer = std::make_unique<TDOCViewer>();
  reader->MainViewer->SetParent(&reader->Panel2);
  reader->MainViewer->Show();
  TDOCViewer& main = *reader->MainViewer;
  FrameViewers& frames = Frames();

  // "page p" as the expected text means the open was refused and the page loaded before it is
  // still there.
  struct Case {
    std::string what;
    std::function<void()> open;
    std::string shown;  // in the page source the main viewer holds afterwards
  };
  // TOP links to an outside book, an outside page or a climbing path are refused, and one to a
  // book under the install folder opens. A LOCALOPEN sent scrambled by another program through
  // WMCopyData opens the outside book.
  const Case cases[] = {
      {"TOP book outside", [&] { Send(*reader, "____TOP____OPENBOOK://" + outBook); }, "page p"},
      {"TOP page outside", [&] { Send(*reader, "____TOP____FILE://" + outPage); }, "page p"},
      {"TOP book climbing out", [&] { Send(*reader, "____TOP____OPENBOOK://" + climbing); }, "page p"},
      {"TOP book inside", [&] { Send(*reader, "____TOP____OPENBOOK://data\\in.zvk"); }, "inside book"},
      {"peer's book outside", [&] { reader->WMCopyData(0, ScrambleText("LOCALOPEN " + outBook)); }, "outside book"},
  };
  // Each case runs twice, once with the main viewer alone and once under a frameset. Clearing
  // ArchiveName and reopening p.txt first puts the viewer back at the same start.
  for (const bool framed : {false, true}) {
    for (const Case& c : cases) {
      main.ArchiveName.clear();
      main.OpenURL("FILE://p.txt", PathOrigin::Host);
      if (framed) {
        // The frameset's SRC puts q.txt into frame main while the main viewer, hidden, still holds
        // p.txt.
        Send(*reader, R"(FRAME FRAMESET COLS="*"><FRAME NAME=Main SRC="FILE://q.txt">)");
        frames.Timer2Timer();
        // A frame's own links are the page's too.
        Send(*reader, "____main____OPENBOOK://" + outBook);
        // Inside the frameset the frame's own OPENBOOK to the outside book is refused as well:
        // frame main still holds q.txt.
        EXPECT_EQ(DocViewerAccess::PageSourceOf(*frames.Frames->FindFrame("main")->Viewer), "<TITLE>q</TITLE>page q")
            << c.what;
      }
      c.open();
      if (framed) {
        // Each case, refused or not, has taken the frameset down by the following tick.
        frames.Timer2Timer();
        ASSERT_FALSE(frames.Up()) << c.what;
      }
      EXPECT_NE(DocViewerAccess::PageSourceOf(main).find(c.shown), std::string::npos)
          << c.what << (framed ? " in a frameset" : "");
    }
  }
}

TEST_F(ReaderWindowsTest, PoolNamesIgnoreCaseAndDeletedWindowsAreFreedLater) {
  TSDIPool& pool = Pools().SDIPool();
  // CREATE and a lower-case create of the same name make one node: neither the command's case nor
  // the name's case matters.
  Send(*reader, "____SDIWINDOW____CREATE A");
  Send(*reader, "____sdiwindow____create a");
  ASSERT_EQ(pool.Nodes.size(), 1u);
  // CHANGETITLE given the name in another case leaves the node's name as it was first given, "A".
  Send(*reader, "____SDIWINDOW____CHANGETITLE a");
  EXPECT_EQ(pool.Nodes[0]->Name, "A");
  // The caption is the rest of the text after the name, trimmed at both ends.
  Send(*reader, "____SDIWINDOW____CHANGECAPTION a  Some Caption ");
  EXPECT_EQ(pool.Nodes[0]->Window->Caption(), "Some Caption");
  Send(*reader, "____SDIWINDOW____CREATE B");
  // EXISTS reads the name up to a trailing underscore and answers "1" or "0".
  EXPECT_EQ(Send(*reader, "____SDIWINDOW____EXISTS b_"), "1");

  // DELETE hides a window and marks its node Deleted, but keeps the node. Each deleted node gets a
  // new name longer than one character and different from the other's, so the old name no longer
  // answers EXISTS.
  Send(*reader, "____SDIWINDOW____DELETE A");
  Send(*reader, "____SDIWINDOW____DELETE B");
  ASSERT_EQ(pool.Nodes.size(), 2u);
  for (const auto& node : pool.Nodes) {
    EXPECT_TRUE(node->Deleted);
    EXPECT_FALSE(node->Window->Visible());
    EXPECT_NE(node->Name.size(), 1u);
  }
  EXPECT_NE(pool.Nodes[0]->Name, pool.Nodes[1]->Name);
  EXPECT_EQ(Send(*reader, "____SDIWINDOW____EXISTS A_"), "0");
  TForm5* second = pool.Nodes[1]->Window.get();
  // Another create and delete frees the oldest deleted node. The pool still holds two nodes: the
  // first is now the window that was second, and the second is the deleted C.
  Send(*reader, "____SDIWINDOW____CREATE C");
  Send(*reader, "____SDIWINDOW____DELETE C");
  ASSERT_EQ(pool.Nodes.size(), 2u);
  EXPECT_EQ(pool.Nodes[0]->Window.get(), second);
  EXPECT_TRUE(pool.Nodes[1]->Deleted);
}

// Every name a page makes up would be a window: the pools stop at the
// reader's window budget, whichever pool, nested pool or road asks.
TEST_F(ReaderWindowsTest, PoolsTogetherMakeNoMoreWindowsThanTheBudget) {
  const int limit = limits::kPoolWindows;
  // limit + 20 creates leave exactly limit nodes. The name just past the limit was never made, and
  // W0 finds w0.
  for (int i = 0; i < limit + 20; ++i) Send(*reader, "____SDIWINDOW____CREATE w" + std::to_string(i));
  EXPECT_EQ(Pools().SDIPool().Nodes.size(), static_cast<std::size_t>(limit));
  EXPECT_EQ(Send(*reader, "____SDIWINDOW____EXISTS w" + std::to_string(limit) + "_"), "0");
  EXPECT_EQ(Send(*reader, "____SDIWINDOW____EXISTS W0_"), "1");

  // A budget of 4 installed now counts only the windows made from here on; windows made earlier
  // keep their shares in the budget they came from.
  PoolWindowBudget small(4);
  ScopedService<PoolWindowBudget> smallGuard(small);
  for (const char* name : {"a", "b", "c"}) Send(*reader, std::string("____SDIWINDOW____CREATE ") + name);
  // "A" names the existing "a", so it takes no share. Three SDI windows and the INB window outer
  // make up the 4 held.
  Send(*reader, "____SDIWINDOW____CREATE A");  // a name that is there makes nothing
  Send(*reader, "____INBWINDOW____INPUT outer p.txt");
  ASSERT_EQ(small.Held(), 4);
  TInBedForm& outer = *Pools().INBPool().Find("outer");
  // Past the budget no road makes a window.
  Send(*reader, "____SDIWINDOW____CREATE d");
  // With 4 of 4 held, this two-part INPUT and the nested create after it are refused like the SDI
  // create. outer still gets a SubPool, but it stays empty.
  Send(*reader, "____INBWINDOW____INPUT fifth p.txt?p.txt");
  Word(outer, "____SUBINBWINDOW____CREATE inner");
  EXPECT_EQ(small.Held(), 4);
  EXPECT_EQ(Send(*reader, "____SDIWINDOW____EXISTS d_"), "0");
  EXPECT_EQ(Send(*reader, "____INBWINDOW____EXISTS fifth_"), "0");
  ASSERT_NE(outer.SubPool, nullptr);
  EXPECT_TRUE(outer.SubPool->Nodes.empty());
  // A deleted window holds its share until a later deletion frees it.
  Send(*reader, "____SDIWINDOW____DELETE a");
  Word(outer, "____SUBINBWINDOW____CREATE inner");
  EXPECT_TRUE(outer.SubPool->Nodes.empty());
  // Deleting b frees a's share, not its own, so Held drops to 3 and inner can take the fourth.
  Send(*reader, "____SDIWINDOW____DELETE b");
  EXPECT_EQ(small.Held(), 3);
  Word(outer, "____SUBINBWINDOW____CREATE inner");
  EXPECT_EQ(outer.SubPool->Nodes.size(), 1u);
  EXPECT_EQ(small.Held(), 4);
  // The windows give their shares back to the budget they took them from,
  // which ends with this test.
  reader.reset();
  EXPECT_EQ(small.Held(), 0);
}

TEST_F(ReaderWindowsTest, InputLoadsBothPartsIntoANewWindowAndTheLastIntoAnOldOne) {
  TINBPool& pool = Pools().INBPool();
  // The same document twice into a hidden window shows it: the first part
  // did load.
  Send(*reader, "____INBWINDOW____INPUT New p.txt?p.txt");
  // Beyond loading both parts, a new name makes a window placed in the main window, and its
  // viewer's ParentTitle keeps the name's case as sent.
  TInBedForm* made = pool.Find("new");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Visible());
  EXPECT_EQ(made->Parent(), reader.get());
  EXPECT_EQ(made->Viewer->ParentTitle, "New");

  // A window made by CREATE stays hidden when INPUT later loads into it, and its CurrentDoc is the
  // last part.
  Send(*reader, "____INBWINDOW____CREATE Old");
  Send(*reader, "____INBWINDOW____INPUT old p.txt?p.txt");
  EXPECT_FALSE(pool.Find("old")->Visible());
  EXPECT_EQ(pool.Find("old")->CurrentDoc, "p.txt");

  // After a one-part INPUT whose part is a RUN link, X for the name answers "0"; after the
  // two-part form it answers "1".
  Send(*reader, "____INBWINDOW____INPUT Script RUN://f()");
  EXPECT_EQ(Send(*reader, "____INBWINDOW____X Script"), "0");
  Send(*reader, "____INBWINDOW____INPUT Script x?RUN://f()");
  EXPECT_EQ(Send(*reader, "____INBWINDOW____X Script"), "1");
}

TEST_F(ReaderWindowsTest, EmbeddedWindowsPlaceThemselvesFromTheMainWindowsEdges) {
  // The main window is 800 by 600. The embedded window is reset to (100, 20, 551, 440) before each
  // word, so each case stands alone.
  reader->SetBounds(0, 0, 800, 600);
  Send(*reader, "____INBWINDOW____CREATE e");
  TInBedForm& window = *Pools().INBPool().Find("e");
  struct Case {
    const char* word;
    int left, top, width, height;
  };
  // WIDTH TORIGHT gives 800 - 100 = 700, and a negative width is taken off that: 700 - 50 = 650.
  // LEFT -200 gives 800 - 200 = 600 and TOP -100 gives 600 - 100 = 500. HEIGHT TOBOTTOM is 600 -
  // 20 = 580 and HEIGHT -30 is 580 - 30 = 550. A word that is not a number leaves the size as it
  // was, and the word's case does not matter.
  const Case cases[] = {
      {"WIDTH TORIGHT", 100, 20, 700, 440}, {"width -50", 100, 20, 650, 440},    {"WIDTH 300", 100, 20, 300, 440},
      {"LEFT -200", 600, 20, 551, 440},     {"TOP -100", 100, 500, 551, 440},    {"HEIGHT TOBOTTOM", 100, 20, 551, 580},
      {"HEIGHT -30", 100, 20, 551, 550},    {"WIDTH twelve", 100, 20, 551, 440},
  };
  for (const Case& c : cases) {
    window.SetBounds(100, 20, 551, 440);
    Word(window, c.word);
    EXPECT_EQ(std::make_tuple(window.Left(), window.Top(), window.Width(), window.Height()),
              std::make_tuple(c.left, c.top, c.width, c.height))
        << c.word;
  }
  // ALFABLEND is held to 0..255: -5 becomes 0 here, and 300 becomes 255 on the popup below.
  Word(window, "ALFABLEND -5");
  EXPECT_EQ(window.AlphaBlendValue(), 0);
  Word(window, "title Mixed Case");
  EXPECT_EQ(window.Caption(), "Mixed Case");
  // TOOLWIN also gives the window a single border.
  Word(window, "TOOLWIN");
  EXPECT_TRUE(window.ToolWindow());
  EXPECT_EQ(window.BorderStyle(), bsSingle);
  Word(window, "VISIBLE");
  EXPECT_TRUE(window.Visible());
  Word(window, "CLOSE");
  EXPECT_FALSE(window.Visible());

  // The help popup takes LEFT -20 as a plain coordinate, not as a distance from the main window's
  // edge.
  TForm5& popup = Windows().Help();
  Word(popup, "WIDTH 300");
  Word(popup, "LEFT -20");
  EXPECT_EQ(std::make_pair(popup.Left(), popup.Width()), std::make_pair(-20, 300));
  Word(popup, "ALFABLEND 300");
  EXPECT_EQ(AlphaBlendValue(popup), 255);
  // WITHIN keeps the popup on top.
  Word(popup, "WITHIN");
  EXPECT_TRUE(StayOnTop(popup));
}

TEST_F(ReaderWindowsTest, TheMainWindowsActivationShowsEveryInnerCaptionInactiveUntilItIsPressed) {
  Send(*reader, "____INBWINDOW____CREATE one");
  Send(*reader, "____INBWINDOW____CREATE two");
  TInBedForm& one = *Pools().INBPool().Find("one");
  TInBedForm& two = *Pools().INBPool().Find("two");
  Word(one, "____SUBINBWINDOW____CREATE inner");
  TSubInBedForm& inner = *one.SubPool->Find("inner");
  // CANSIZE and VISIBLE give each window, the nested one too, a shown caption whose active look
  // can be checked.
  for (TDocWindow* window : std::initializer_list<TDocWindow*>{&one, &two, &inner}) {
    Word(*window, "CANSIZE");
    Word(*window, "VISIBLE");
  }
  const std::vector<TChildWindow*> windows = {&one, &two, &inner};
  const std::pair<const char*, std::function<void()>> events[] = {
      {"activated", [&] { simulate::Activate(*reader); }},
      {"deactivated", [&] { simulate::Activate(*reader, false); }},
      {"frame pressed", [&] { simulate::FramePress(*reader); }},
  };
  // Each event on the main window (activation, deactivation or a press on its frame) starts with
  // every caption active and must leave all three inactive.
  for (const auto& [what, event] : events) {
    for (TChildWindow* window : windows) window->SetActiveCaption(true);
    event();
    for (TChildWindow* window : windows) EXPECT_FALSE(window->ActiveCaption()) << what;
  }
  // A press on an inner window's caption gives it the active look.
  for (TChildWindow* window : std::initializer_list<TChildWindow*>{&inner, &two}) {
    // A click 10 pixels in and 5 pixels down inside a window's own caption rectangle makes that
    // caption active.
    const TRect caption = window->CaptionRect();
    simulate::Click(*window, {caption.Left + 10, caption.Top + 5});
    EXPECT_TRUE(window->ActiveCaption());
  }
}

TEST_F(ReaderWindowsTest, WordsNoWindowKnowsGoOnFromEmbeddedWindowsAndStopAtPopups) {
  Send(*reader, "____SDIWINDOW____CREATE pop");
  TForm5& popup = *Pools().SDIPool().Find("pop");
  // A pop-up's NETMSG does not reach the main window's status, yet its pool commands do, as the
  // second SDI window shows. The hint stops NETMSG the same way.
  Word(popup, "NETMSG from the pop-up");
  EXPECT_EQ(Status(), "");
  Word(popup, "____SDIWINDOW____CREATE second");
  EXPECT_TRUE(Pools().SDIPool().WindowExists("second"));
  Word(Windows().Hint(), "NETMSG from the hint");
  EXPECT_EQ(Status(), "");

  Send(*reader, "____INBWINDOW____CREATE outer");
  TInBedForm& outer = *Pools().INBPool().Find("outer");
  // An embedded window passes NETMSG on, and so does a window nested in it, whose parent is the
  // embedded window.
  Word(outer, "NETMSG from outside");
  EXPECT_EQ(Status(), "from outside");
  Word(outer, "____SUBINBWINDOW____CREATE inner");
  ASSERT_NE(outer.SubPool, nullptr);
  TSubInBedForm& inner = *outer.SubPool->Find("INNER");
  EXPECT_EQ(inner.Parent(), &outer);
  Word(inner, "NETMSG from inside");
  EXPECT_EQ(Status(), "from inside");
  // A nested window's sub-commands reach its embedded window first.
  Word(inner, "____SUBINBWINDOW____CREATE sibling");
  // The answer comes back written into the string passed, which is why a named string is used here
  // rather than Word.
  std::string query = "____SUBINBWINDOW____EXISTS sibling_";
  outer.DocViewerSendMessage(query);
  EXPECT_EQ(query, "1");
}

// A key typed while the page of an embedded or a nested window has the
// focus goes to that page: the main window gave it to its own page.
TEST_F(ReaderWindowsTest, KeysGoToThePageWhoseViewHasTheFocus) {
  reader->Show();
  // Each viewer is made while its own RecordingSceneParts is installed, so each page's key events
  // land in a log of its own.
  RecordingSceneParts mainScene, outerScene, innerScene;
  {
    ScopedService<ViewerParts> use{mainScene};
    reader->MainViewer = std::make_unique<TDOCViewer>();
    reader->MainViewer->SetParent(&reader->Panel2);
    reader->MainViewer->Show();
  }
  {
    ScopedService<ViewerParts> use{outerScene};
    Send(*reader, "____INBWINDOW____INPUT outer p.txt?p.txt");
  }
  TInBedForm& outer = *Pools().INBPool().Find("outer");
  {
    ScopedService<ViewerParts> use{innerScene};
    Word(outer, "____SUBINBWINDOW____INPUT inner q.txt?q.txt");
  }
  ASSERT_NE(outer.SubPool, nullptr);
  TSubInBedForm& inner = *outer.SubPool->Find("inner");
  inner.Show();
  struct Case {
    const char* what;
    TDOCViewer& focused;
    const std::vector<std::string>& keys;
  } cases[] = {
      {"the main page", *reader->MainViewer, mainScene.sceneLog},
      {"an embedded window's page", *outer.Viewer, outerScene.sceneLog},
      {"a nested window's page", *inner.Viewer, innerScene.sceneLog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The logs are cleared for each case. After one key, exactly one entry exists in all three
    // logs together, "key a" in lower case, and it is in the focused page's log.
    for (RecordingSceneParts* scene : {&mainScene, &outerScene, &innerScene}) scene->sceneLog.clear();
    simulate::Focus(c.focused);
    ASSERT_TRUE(c.focused.Focused());
    simulate::Key(c.focused, 'A');
    EXPECT_EQ(c.keys, std::vector<std::string>{"key a"});
    EXPECT_EQ(mainScene.sceneLog.size() + outerScene.sceneLog.size() + innerScene.sceneLog.size(), 1u);
  }
}

TEST_F(ReaderWindowsTest, LoadingShowsOnlyWhatIsLoadedAgainAndShowModalServesOnce) {
  TForm5& popup = Windows().Help();
  // A first load of a document into the hidden popup does not show it. Loading the same document
  // again does, a third load keeps it shown, and an empty name hides it.
  popup.LoadDocument("p.txt");
  EXPECT_FALSE(popup.Visible());
  popup.LoadDocument("p.txt");
  EXPECT_TRUE(popup.Visible());
  popup.LoadDocument("p.txt");
  EXPECT_TRUE(popup.Visible());
  popup.LoadDocument("");
  EXPECT_FALSE(popup.Visible());

  // After SHOWMODAL the next load runs modally. The Later callback runs inside that modal loop,
  // records Modal() and ends the loop with mrOk, after which the popup is hidden.
  Word(popup, "SHOWMODAL");
  bool modal = false;
  simulate::Later([&] {
    modal = popup.Modal();
    popup.SetModalResult(mrOk);
  });
  popup.LoadDocument("q.txt");
  EXPECT_TRUE(modal);
  EXPECT_FALSE(popup.Visible());
  // p.txt differs from the q.txt loaded before it, so this counts as a first load and leaves the
  // popup hidden. SHOWMODAL served only the one load, so ShowModalNext is cleared.
  popup.LoadDocument("p.txt");
  EXPECT_FALSE(popup.Visible());
  EXPECT_FALSE(popup.ShowModalNext);

  // With the pointer at (50, 400), the hint's left edge sits at the pointer's x and its bottom
  // kAbovePointer above the pointer's y.
  screen.cursor = {50, 400};
  Send(*reader, "HINT q.txt");
  TForm4& hint = Windows().Hint();
  EXPECT_EQ(hint.CurrentDoc, "q.txt");
  EXPECT_EQ(std::make_pair(hint.Left(), hint.Top() + hint.Height()), std::make_pair(50, 400 - TForm4::kAbovePointer));
  // HINT with nothing after the word clears the hint's document.
  Send(*reader, "HINT ");
  EXPECT_EQ(hint.CurrentDoc, "");
}

TEST_F(ReaderWindowsTest, TheHintWindowPassesOverTheWordsThatWouldMoveFadeOrSizeItAndTakesTheOthers) {
  TForm4& hint = Windows().Hint();
  hint.SetBounds(40, 50, 200, 100);
  const int alpha = AlphaBlendValue(hint);
  const TBorderStyle border = hint.BorderStyle();
  // Words that would move the hint, fade it or change its border are passed over; WIDTH and HEIGHT
  // are taken as sent.
  for (const char* word : {"LEFT 5", "TOP 7", "ALFABLEND 100", "CANSIZE"}) Word(hint, word);
  EXPECT_EQ(std::make_pair(hint.Left(), hint.Top()), std::make_pair(40, 50));
  EXPECT_EQ(AlphaBlendValue(hint), alpha);
  EXPECT_EQ(hint.BorderStyle(), border);
  Word(hint, "WIDTH 321");
  Word(hint, "HEIGHT 123");
  EXPECT_EQ(std::make_pair(hint.Width(), hint.Height()), std::make_pair(321, 123));
}

// 30 repeats of a 17-byte phrase make 510 bytes, well past the 30 bytes below which a tip counts
// as short.
std::string LongTip() {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "a long tip wraps ";
  return text;
}

TEST_F(ReaderWindowsTest, ATipFitsItsTextLiesBesideThePointerOnTheScreenAndNeverTakesTheFocus) {
  TForm4& hint = Windows().Hint();
  // The hint starts as a tip window, and the framing or modal words sent next must leave it one.
  EXPECT_TRUE(TipWindow(hint));
  // Words of a tip's page that would frame it or hold the user on it.
  for (const char* word : {"TOOLWIN", "SIZETOOLWIN", "NOBORDER", "SHOWMODAL"}) Word(hint, word);
  EXPECT_TRUE(TipWindow(hint));
  const struct {
    ScreenPoint cursor;
    std::string tip;
  } cases[] = {
      {{50, 60}, "a short tip"},         {{1020, 760}, "a tip at the corner"}, {{0, 0}, "a tip at the top"},
      {{1000, 5}, "a tip at the right"}, {{300, 700}, "a tip at the bottom"},  {{10, 10}, LongTip()},
  };
  // The pointer sits in the middle of the screen, at each edge and in a corner, so the placement
  // rules are checked where the screen leaves little room.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tip);
    screen.cursor = c.cursor;
    // Moves over a link send its tip; the second shows the window.
    Send(*reader, "HINT :TIP:" + c.tip);
    Send(*reader, "HINT :TIP:" + c.tip);
    ASSERT_TRUE(hint.Visible());
    EXPECT_FALSE(hint.Modal());
    // The window must lie wholly on the screen and must never cover the pointer's pixel.
    const TRect place{hint.Left(), hint.Top(), hint.Left() + hint.Width(), hint.Top() + hint.Height()};
    EXPECT_TRUE(place.Left >= 0 && place.Top >= 0 && place.Right <= screen.width && place.Bottom <= screen.height);
    EXPECT_FALSE(place.Left <= c.cursor.x && c.cursor.x < place.Right && place.Top <= c.cursor.y &&
                 c.cursor.y < place.Bottom);
    // Above the line under the pointer where the screen has room, so that
    // the row below stays in sight; else below the pointer.
    if (c.cursor.y >= TForm4::kAbovePointer + hint.Height())
      EXPECT_LE(place.Bottom, c.cursor.y - TForm4::kAbovePointer);
    else EXPECT_GE(place.Top, c.cursor.y + 1);
    // A thin frame around the text.
    auto shot = FilledBitmap(hint.Width(), hint.Height(), clBlack);
    // The bitmap is filled black first, so an edge pixel that PaintTo leaves unpainted fails the
    // colour check, and the pixel just inside the frame must differ from the frame colour.
    hint.PaintTo(shot->Canvas(), 0, 0);
    for (TPoint edge :
         {TPoint{0, 0}, TPoint{hint.Width() - 1, hint.Height() / 2}, TPoint{hint.Width() / 2, hint.Height() - 1}})
      EXPECT_EQ(shot->Pixel(edge.X, edge.Y), kTipFrameColour);
    EXPECT_NE(shot->Pixel(kTipFrameWidth + 1, kTipFrameWidth + 1), kTipFrameColour);
    // The whole text shows, on as few lines as the largest tip allows.
    const TDOCContent& page = hint.Viewer->Page().Content();
    EXPECT_LE(hint.Width(), TForm4::kMaxWidth);
    // The last item of the tip's laid-out page must end inside the viewer's client height, with no
    // scroll bars, so no text is cut off.
    const TSimpleCellItem& flow = page.Items(page.Count() - 1);
    EXPECT_LE(flow.Top + flow.Height, hint.Viewer->ClientHeight());
    EXPECT_GT(flow.Height, 10);
    EXPECT_EQ(hint.Viewer->ScrollBars(), ssNone);
    // A tip under 30 bytes takes one line, in a window less than half the largest width and under
    // 60 pixels high; the long tip wraps onto several lines.
    if (c.tip.size() < 30) {
      EXPECT_EQ(page.LastLine, page.FirstLine);
      EXPECT_LT(hint.Width(), TForm4::kMaxWidth / 2);
      EXPECT_LT(hint.Height(), 60);
    } else {
      EXPECT_GT(page.LastLine, page.FirstLine);
    }
    // An empty HINT hides the window before the next case.
    Send(*reader, "HINT ");
    EXPECT_FALSE(hint.Visible());
  }
  // A page is laid out first in the largest tip, inside its frame: the
  // width that the author's tools lay a tip's page out at.
  hint.SetBounds(hint.Left(), hint.Top(), TForm4::kMaxWidth, TForm4::kMaxHeight);
  EXPECT_EQ(TDOCViewer::TextWidthOf(hint.Viewer->Width()), TForm4::PageWidth());
}

TEST_F(ReaderWindowsTest, TheHintAndHelpWindowsAreMadeWhenFirstShown) {
  const std::uint64_t made = ThreadWorkCount().ControlsMade;
  // Closing, forgetting, hiding and querying on a fresh ReaderDocWindows must not add to
  // ControlsMade, so none of these calls builds the hint or help window.
  ReaderDocWindows windows(*reader);
  windows.CloseHint();
  windows.ForgetHelpDocument();
  windows.HideHintAndHelp();
  EXPECT_EQ(windows.HintDocument(), "");
  EXPECT_FALSE(windows.HintVisible());
  EXPECT_EQ(ThreadWorkCount().ControlsMade, made);
  // ShowHint is the first call that builds controls, and later calls to Hint() return that same
  // window.
  windows.ShowHint("", ":<TITLE>tip</TITLE>a tip");
  EXPECT_GT(ThreadWorkCount().ControlsMade, made);
  EXPECT_EQ(&windows.Hint(), &windows.Hint());
}

TEST_F(ReaderWindowsTest, UsersCannotCloseAWindowWhosePageIsOnLine) {
  Send(*reader, "____INBWINDOW____CREATE e");
  TInBedForm& embedded = *Pools().INBPool().Find("e");
  TForm5& popup = Windows().Help();
  const std::string page =
      ":at:<SCRIPT>var OnLine: string; hidden: integer;</SCRIPT>"
      "<SCRIPT>procedure OnHide; begin hidden := 1; end;</SCRIPT>page";
  struct Case {
    const char* online;
    bool closes;
  };
  // OnLine as the number 1 or the string "1" refuses the user's close. 0 or an empty string lets
  // the window close, which runs OnHide and sets hidden to 1.
  const Case cases[] = {{"1", false}, {"\"1\"", false}, {"0", true}, {"\"\"", true}};
  for (const Case& c : cases) {
    for (TDocWindow* window : {static_cast<TDocWindow*>(&embedded), static_cast<TDocWindow*>(&popup)}) {
      // Clearing CurrentDoc and calling Show() start each case from the page freshly loaded and
      // shown.
      window->CurrentDoc.clear();
      window->LoadDocument(page);
      window->Window().Show();
      DocViewerAccess::PartsOf(*window->Viewer).Script.Program().SetVar("OnLine", c.online);
      // hidden is set back to 0 so that only this case's close can turn it to 1.
      DocViewerAccess::PartsOf(*window->Viewer).Script.Program().SetVar("hidden", "0");
      const bool closed = window == &popup ? popup.Close() : embedded.Close();
      EXPECT_EQ(closed, c.closes) << c.online;
      EXPECT_EQ(window->Window().Visible(), !c.closes) << c.online;
      EXPECT_EQ(window->Viewer->GetScriptVariable("hidden"), c.closes ? "1" : "0") << c.online;
      // The page's own CLOSE hides it all the same.
      Word(*window, "CLOSE");
      EXPECT_FALSE(window->Window().Visible());
    }
  }
}

}  // namespace

// A window word that gives the window's viewer a new size is answered so,
// as the main window answers its own; the others stay as sent.
TEST_F(ReaderWindowsTest, WordsThatGiveAWindowsViewerANewSizeAreAnsweredSo) {
  TForm5& popup = Windows().Help();
  popup.SetBounds(10, 10, 300, 200);
  // At 300 by 200, WIDTH 300 leaves the size as it is and comes back as sent. WIDTH 320 and HEIGHT
  // 240 change the size and are answered with NewSizeAnswer. LEFT only moves the popup and TITLE
  // only names it.
  const std::string resized(messagenames::NewSizeAnswer);
  const struct {
    const char* word;
    bool newSize;
  } cases[] = {{"WIDTH 300", false}, {"WIDTH 320", true}, {"LEFT 40", false}, {"HEIGHT 240", true}, {"TITLE t", false}};
  for (const auto& c : cases) {
    std::string msg = c.word;
    popup.DocViewerSendMessage(msg);
    EXPECT_EQ(msg, c.newSize ? resized : std::string(c.word)) << c.word;
  }
}

// The tip window sizes itself to a tip that page work showed: the layout of
// the tip's page at that size is the work's too, run on its account rather
// than on a budget of its own, so that a page showing tips again and again
// cannot have their blocks run on fresh budgets.
TEST_F(ReaderWindowsTest, ATipsLayoutAtTheSizeItIsGivenRunsOnTheWorkThatShowedIt) {
  TForm4& hint = Windows().Hint();
  // The tip's page counts each run of its script in runs and loops 2000 times, so every layout
  // spends at least 2000 steps.
  const std::string tip =
      "HINT :TIP:<SCRIPT>var i, runs: integer;</SCRIPT>"
      "<SCRIPT>begin runs := runs + 1; i := 0; while i < 2000 do begin i := i + 1; end; end;</SCRIPT>";
  for (const char* text : {"a tip", "a tip that is a good deal longer than the first"}) {
    SCOPED_TRACE(text);
    // The account outlives the scope that opened it, so what it spent can still be read after the
    // work has ended.
    limits::AccountRef work;
    {
      // One million steps is ample for the two HINT sends.
      ScriptWorkScope showing(1'000'000);
      work = showing.Account();
      // Moves over a link send its tip; the second shows the window.
      Send(*reader, tip + text);
      Send(*reader, tip + text);
    }
    ASSERT_TRUE(hint.Visible());
    const std::int64_t spent = work->Steps.spent;
    const int runs = std::stoi(hint.Viewer->GetScriptVariable("RUNS"));
    // Repaint, after the scope has closed, lays the tip out once more, shown by runs going up by
    // one. The steps it spends are charged to the work that showed the tip, not to a fresh
    // account.
    hint.Viewer->Repaint();
    ASSERT_EQ(std::stoi(hint.Viewer->GetScriptVariable("RUNS")), runs + 1) << "the tip is laid out at its size";
    EXPECT_GE(work->Steps.spent - spent, 2000) << "that layout drew on the work that showed the tip";
  }
}
