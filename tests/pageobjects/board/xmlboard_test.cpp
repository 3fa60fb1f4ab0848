#include "pageobjects/board/xmlboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "goboard/widget/board.h"
#include "goboard/widget/refusals.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/board/record_texts.h"
#include "pageobjects/board/recorddialogs.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/popupmenu.h"
#include "platform/fakes/fakeclock.h"
#include "platform/timer.h"
#include "script/values/textbudget.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kFast = "\xBF\xEC";              // 快
const std::string kVerySlow = "\xBA\xDC\xC2\xFD";  // 很慢

// A board object as a page makes it: a disabled 500 ms timer, the speed
// menu, the page's messages collected, "PLAYSOUND" answered with `soundLength`.
struct BoardObject {
  TXMLBoard object;
  Texts messages;
  std::string soundLength;

  explicit BoardObject(int width = 361, int xType = 0) {
    object.Name = "b1";
    object.OnSendOut = [this](std::string& text) {
      messages.push_back(text);
      if (text.starts_with("PLAYSOUND ")) text = soundLength;
    };
    object.SetLeft(10);
    object.SetTop(20);
    object.SetWidth(width);
    auto timer = std::make_unique<TTimer>();
    timer->SetEnabled(false);
    timer->SetInterval(500);
    object.SetAutoPlayTimer(std::move(timer));
    auto menu = std::make_unique<TPopupMenu>();
    for (const char* caption : {"\xBA\xDC\xBF\xEC", "\xBF\xEC", "\xC2\xFD", "\xBA\xDC\xC2\xFD"}) menu->Add(caption);
    object.SetSpeedMenu(std::move(menu));
    object.SetReadOnly(true);
    object.SetXType(xType);
    object.SetStartStep(1);
  }

  TBoard& board() { return *object.NewBoard().Board(); }
  TTimer& timer() { return *object.AutoPlayTimer(); }
  Texts Take() { return std::exchange(messages, {}); }

  void Load(const std::string& record) {
    TMemoryStream stream(record);
    object.LoadFromStream(stream);
  }

  // Page coordinates of the middle of a point ("DD").
  std::pair<int, int> At(const std::string& letters) {
    const TPoint corner = board().PointToPixel(letters);
    const int half = board().Step() / 2;
    return {object.Left() + 1 + board().X + corner.X + half, object.Top() + 1 + board().Y + corner.Y + half};
  }
};

std::vector<std::string> ButtonNames(const TButtonContainer& strip) {
  std::vector<std::string> names;
  for (int i = 0; i < strip.Count(); ++i) names.push_back(strip.GetButton(i)->Name());
  return names;
}

}  // namespace

TEST(BoardObject, ABoardShowWithoutAttributes) {
  BoardObject b;
  EXPECT_EQ(b.object.Width(), 361);
  EXPECT_EQ(b.object.Height(), 181);
  EXPECT_EQ(b.object.StartStep(), 1);
  EXPECT_TRUE(b.object.Visible());
  EXPECT_TRUE(b.object.ReadOnly());
  const TNewBoardClass& page = b.object.NewBoard();
  EXPECT_EQ(page.BoardPixels(), 181);
  EXPECT_EQ(page.ViewWidth(), 181);
  EXPECT_EQ(b.board().Size(), 19);
  const TBesideBoard& pane = *b.object.CommentPane();
  EXPECT_EQ(pane.Left(), 185);
  EXPECT_EQ(pane.Top(), 1);
  EXPECT_EQ(pane.Width(), 180);
  EXPECT_EQ(pane.Height(), 181);
  const TButtonContainer& strip = *b.object.Buttons();
  EXPECT_EQ(strip.Count(), 0);
  EXPECT_EQ(strip.Width(), 0);
  EXPECT_EQ(strip.Height(), 0);
}

TEST(BoardObject, SizesOfTheBoardAloneAndOfPartialViews) {
  struct Case {
    int width, xPercent, xDir, yPercent;
    int pixels, viewWidth, viewHeight, x, height;
  } cases[] = {
      {361, 100, 0, 100, 361, 361, 361, 0, 361}, {200, 50, 1, 100, 400, 200, 400, -200, 400},
      {200, 50, 0, 50, 400, 200, 200, 0, 200},   {361, 0, 0, 100, 361, 361, 361, 0, 361},  // 0 shows the whole board
      {361, 150, 0, 250, 361, 361, 361, 0, 361},  // so does a percent above 100
  };
  for (const Case& c : cases) {
    TXMLBoard object;
    object.SetWidth(c.width);
    object.SetXDir(c.xDir);
    object.SetXPercent(c.xPercent);
    object.SetYPercent(c.yPercent);
    object.SetXType(TXMLBoard::kBoardAlone);
    const TNewBoardClass& page = object.NewBoard();
    EXPECT_EQ(page.BoardPixels(), c.pixels) << c.width << " " << c.xPercent;
    EXPECT_EQ(page.ViewWidth(), c.viewWidth) << c.width << " " << c.xPercent;
    EXPECT_EQ(page.ViewHeight(), c.viewHeight) << c.width << " " << c.xPercent;
    EXPECT_EQ(page.Board()->X, c.x);
    EXPECT_EQ(object.Height(), c.height);
    EXPECT_EQ(object.Buttons(), nullptr);
    EXPECT_EQ(object.CommentPane(), nullptr);
  }
}

// A width that leaves the board little or no room beside its panel still
// shows a board a person can read, the panel beside it: the formula gave a
// board of no pixels, which showed nothing but the strip.
TEST(BoardObject, ANarrowObjectKeepsABoardBesideItsPanel) {
  struct Case {
    int width, viewWidth;
  } cases[] = {{170, 100}, {0, 100}, {181, 100}, {280, 100}, {281, 101}, {361, 181}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    BoardObject b(c.width, 2);
    const TNewBoardClass& page = b.object.NewBoard();
    EXPECT_EQ(page.ViewWidth(), c.viewWidth);
    EXPECT_EQ(b.object.Height(), page.ViewHeight());
    EXPECT_EQ(b.object.CommentPane()->Left(), 1 + page.ViewWidth() + 3);
    EXPECT_EQ(b.board().Width(), page.BoardPixels());
  }
}

TEST(BoardObject, PanelLayouts) {
  struct Case {
    int xType, stripHeight;
    std::vector<std::string> buttons;
    std::vector<std::string> disabled;
  } cases[] = {
      // Before the first move the move counter shows its start value.
      {1,
       63,
       {"0", "PRESTEP", "NEXTSTEP", "FIRSTSTEP", "LASTSTEP", "TOOGLC", "NUMERIC", "SOLUTION", "NEXTREF", "PREREF",
        "RESTART"},
       {}},
      {2,
       42,
       {"0", "PRESTEP", "NEXTSTEP", "FIRSTSTEP", "LASTSTEP", "TOOGLC", "NUMERIC", "AUTO", "SAVE", "PRINT"},
       {"SAVE", "PRINT"}},
      {4,
       84,
       {"0", "PRESTEP", "NEXTSTEP", "FIRSTSTEP", "LASTSTEP", "TOOGLC", "NUMERIC", "AUTO", "UNDO", "PASS", "CALC",
        "OPEN", "SAVE", "PRINT", "RESEARCH"},
       {"CALC"}},
      {5,
       63,
       {"0", "PRESTEP", "NEXTSTEP", "FIRSTSTEP", "LASTSTEP", "TOOGLC", "NUMERIC", "AUTO", "OPEN", "RESEARCH", "UNDO",
        "SAVE"},
       {}},
      {6, 21, {"0", "NEXTSTEP", "NUMERIC", "RESTART"}, {}},
      {7, 0, {}, {}},
  };
  for (const Case& c : cases) {
    BoardObject b(361, c.xType);
    const TButtonContainer& strip = *b.object.Buttons();
    EXPECT_EQ(ButtonNames(strip), c.buttons) << c.xType;
    std::vector<std::string> disabled;
    for (int i = 0; i < strip.Count(); ++i)
      if (strip.GetButton(i)->Disabled()) disabled.push_back(strip.GetButton(i)->Name());
    EXPECT_EQ(disabled, c.disabled) << c.xType;
    EXPECT_EQ(strip.Height(), c.stripHeight);
    const TBesideBoard& pane = *b.object.CommentPane();
    EXPECT_EQ(pane.Height(), 181 - c.stripHeight);
    EXPECT_EQ(strip.Top(), 1 + pane.Height() + 1);
    if (c.xType == 7) continue;
    EXPECT_EQ(strip.Width(), 180);
    EXPECT_EQ(strip.Left(), 185);
    EXPECT_EQ(strip.GetButton(0)->Width(), c.xType == 5 ? 60 : 30);
    EXPECT_EQ(strip.GetButton(0)->ClickText(), "0");
    EXPECT_EQ(strip.GetButton(1)->NormalImage,
              "sys01://" + std::string(c.xType == 6 ? "\xBA\xF3" : "\xC7\xB0") + "\xD2\xBB\xCA\xD6.bmp");
    EXPECT_EQ(strip.GetButton(1)->DisableImage.substr(strip.GetButton(1)->DisableImage.size() - 6), "-3.bmp");
  }
}

TEST(BoardObject, BoardTypesSetThePlayMode) {
  struct Case {
    int before, type;
    int mode, liftSide;
  } cases[] = {
      {0, 4, 4, 9},  {0, 7, 7, 9},  {0, 8, 9, 9}, {0, 9, 10, 9}, {0, 10, 11, 9},
      {0, 12, 8, 9}, {0, -1, 8, 9}, {3, 5, 5, 3}, {2, 5, 5, 2},  {4, 5, 5, 9},
  };
  for (const Case& c : cases) {
    BoardObject b;
    if (c.before != 0) b.object.CallMethod("SETBOARDTYPE", IntToStr(c.before));
    b.object.CallMethod("setboardtype", IntToStr(c.type));
    EXPECT_EQ(b.board().Mode, c.mode) << c.before << " " << c.type;
    EXPECT_EQ(b.board().LiftSide, c.liftSide) << c.before << " " << c.type;
  }
  // An unchanged type changes nothing, even when the board's mode moved.
  BoardObject b;
  b.object.SetBoardType(2);
  b.board().Mode = 0;
  b.object.SetBoardType(2);
  EXPECT_EQ(b.board().Mode, 0);
  EXPECT_THROW(b.object.CallMethod("SETBOARDTYPE", "two"), EConvertError);
}

TEST(BoardObject, AutoplayStepsAndFollowsTheSoundLength) {
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  BoardObject b;
  b.Load(RecordText("B[DD];W[QQ]<C &#Sbell.wav& /C>;B[DQ];W[QD];"));
  b.Take();
  b.object.CallMethod("AUTOPLAY", "");
  EXPECT_TRUE(b.timer().Enabled());
  EXPECT_EQ(b.timer().Interval(), 800);
  b.soundLength = "2500";
  clock.Advance(800);
  // Move 2 asks for its sound; the page's answer paces the next step.
  EXPECT_EQ(b.board().Record().Position(), 2);
  EXPECT_EQ(b.timer().Interval(), 2500);
  clock.Advance(2499);
  EXPECT_EQ(b.board().Record().Position(), 2);
  clock.Advance(1);
  EXPECT_EQ(b.board().Record().Position(), 3);
  clock.Advance(2500 * 3);
  EXPECT_EQ(b.board().Record().Position(), 4);
  EXPECT_FALSE(b.timer().Enabled());

  // Without a running autoplay a sound sets no interval; an empty answer
  // gives one second.
  std::string message = "PLAYSOUND bell.wav";
  b.object.BoardMessage(message);
  EXPECT_EQ(message, "2500");
  EXPECT_FALSE(b.timer().Enabled());
  b.object.BoardMessage(message = "AUTOPLAY");
  b.soundLength = "";
  b.object.BoardMessage(message = "PLAYSOUND bell.wav");
  EXPECT_EQ(b.timer().Interval(), 1000);
  b.object.BoardMessage(message = "STOP");
  EXPECT_FALSE(b.timer().Enabled());
}

// A sound of a few milliseconds would step the autoplay, and wake the
// reader, a thousand times a second: it steps no sooner than a page's timer.
TEST(BoardObject, AShortSoundPacesTheAutoplayNoFasterThanATimer) {
  BoardObject b;
  b.Load(RecordText("B[DD];W[QQ];B[DQ];"));
  const int floor = limits::kTimerIntervalMs;
  for (const auto& [length, interval] :
       std::vector<std::pair<int, int>>{{1, floor}, {floor - 1, floor}, {floor, floor}, {floor + 1, floor + 1}}) {
    std::string message = "AUTOPLAY";
    b.object.BoardMessage(message);
    b.soundLength = IntToStr(length);
    b.object.BoardMessage(message = "PLAYSOUND bell.wav");
    EXPECT_EQ(b.timer().Interval(), interval) << length;
  }
}

TEST(BoardObject, SoundNamesThatLeaveTheBookAreNotSent) {
  BoardObject b;
  b.soundLength = "100";
  for (const char* name :
       {"..\\system\\x.wav", "data/../../x.wav", "/etc/passwd", "\\x.wav", "c:\\x.wav", "http://host/x.ogg", ""}) {
    std::string message = std::string("PLAYSOUND ") + name;
    b.object.BoardMessage(message);
    EXPECT_EQ(message, "") << name;
  }
  EXPECT_TRUE(b.Take().empty());
  for (const char* name : {"bell.wav", "sounds\\bell.ogg", "data\\a.wav"}) {
    std::string message = std::string("PLAYSOUND ") + name;
    b.object.BoardMessage(message);
    EXPECT_EQ(message, "100") << name;
  }
}

TEST(BoardObject, SpeedMenuChoices) {
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  BoardObject b;
  b.Load(RecordText("B[DD];W[QQ];B[DQ];"));
  b.object.SpeedMenu()->Items(1).Click();  // 快
  EXPECT_TRUE(b.timer().Enabled());
  EXPECT_EQ(b.timer().Interval(), 500);
  b.object.SpeedMenuClick(kVerySlow);
  EXPECT_EQ(b.timer().Interval(), 3000);
  b.object.SpeedMenuClick("\xD2\xFE\xB2\xD8\xD7\xF8\xB1\xEA");  // 隐藏坐标
  EXPECT_FALSE(b.timer().Enabled());
  EXPECT_FALSE(b.board().ShowAxis());
  // At the last move a speed starts nothing.
  b.object.GotoStep(TStepList::NavLast);
  b.object.SpeedMenuClick(kFast);
  EXPECT_FALSE(b.timer().Enabled());
}

TEST(BoardObject, LoadsReportTheLengthAndSetTheSolutionAndReferenceButtons) {
  BoardObject b(361, 1);
  const TButtonContainer& strip = *b.object.Buttons();
  // 正解, 下一参考 and 上一参考 are greyed when the record lacks their lines.
  const auto disabled = [&](int index) { return strip.GetButton(index)->Disabled(); };
  b.Load(RecordText("B[DD];W[QQ];B[DQ];", "B[QD];", {"B[QD];", "B[DC];"}));
  EXPECT_EQ(b.Take().back(), "4 3");
  EXPECT_FALSE(disabled(7));
  EXPECT_FALSE(disabled(8));
  EXPECT_FALSE(disabled(9));
  EXPECT_EQ(b.board().Record().Position(), 1);
  b.Load(RecordText("B[DD];W[QQ];"));
  EXPECT_EQ(b.Take().back(), "4 2");
  EXPECT_TRUE(disabled(7));
  EXPECT_TRUE(disabled(8));
  EXPECT_TRUE(disabled(9));
  b.object.CallMethod("LOADFROMSTRING", "B[CC];W[DD];B[EE];W[FF];");
  EXPECT_EQ(b.Take().back(), "4 4");
  EXPECT_EQ(b.board().Record().Position(), 4);
  // A record that breaks off keeps what was read and still reports.
  EXPECT_THROW(b.Load(RecordText("B[DD];W[QQ]")), EConvertError);
  EXPECT_EQ(b.Take().back(), "4 1");

  // A record that cannot be read, or none at all (an empty text), has no
  // line to switch to, whatever the record before it had.
  for (const std::string& unreadable : {RecordText("B[DD];W[QQ]", "B[QD];", {"B[QD];"}), std::string()}) {
    b.Load(RecordText("B[DD];", "B[QD];", {"B[QD];"}));
    ASSERT_FALSE(disabled(7));
    try {
      b.Load(unreadable);
    } catch (const EConvertError&) {
    }
    EXPECT_TRUE(disabled(7)) << unreadable;
    EXPECT_TRUE(disabled(8)) << unreadable;
    EXPECT_TRUE(disabled(9)) << unreadable;
  }
}

// The records boards load come out of the scripts' text budget, their
// moves and comments counted: a record past it leaves the board empty and
// its load is a script error; a second board gets only what is left.
TEST(BoardObject, RecordsHoldTheirBytesInTheTextBudget) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    BoardObject first, second;
    std::string moves;
    for (int i = 0; i < 1000; ++i) moves += "B[DD]<C " + std::string(200, 'c') + " /C>;";
    first.object.CallMethod("LOADFROMSTRING", moves);
    EXPECT_EQ(first.board().Record().Count(), 1000);
    EXPECT_GT(budget.Held(), 1000 * 200);
    EXPECT_THROW(second.object.CallMethod("LOADFROMSTRING", moves + moves), EConvertError);
    EXPECT_EQ(second.board().Record().Count(), 0);
    EXPECT_LE(budget.Held(), budget.Limit());
    first.object.CallMethod("LOADFROMSTRING", "B[CC];");
    second.object.CallMethod("LOADFROMSTRING", moves);
    EXPECT_EQ(second.board().Record().Count(), 1000);
  }
  EXPECT_EQ(budget.Held(), 0);
}

TEST(BoardObject, RecordFilesAreReadFromTheDataFolderOnly) {
  TempInstall install;
  install.write("data/a.wvn", RecordText("B[DD];"));
  install.write("data/games/b.wvn", RecordText("B[DD];W[QQ];"));
  install.write("system/c.wvn", RecordText("B[DD];W[QQ];B[DQ];"));
  install.write("cache/d.wvn", RecordText("B[DD];W[QQ];B[DQ];W[QD];"));
  install.write("e.wvn", RecordText("B[DD];W[QQ];B[DQ];W[QD];B[CC];"));
  const std::string root = paths::AppDir();
  struct Case {
    std::string name;
    const char* report;  // nothing when refused
  } cases[] = {
      {"a.wvn", "4 1"},
      {"games\\b.wvn", "4 2"},
      {"DATA\\a.wvn", "4 1"},
      {root + "data\\a.wvn", "4 1"},
      // Pages name no records of system\ or cache\: such a name is one of
      // data\, which is missing here.
      {"system/c.wvn", nullptr},
      {"cache\\d.wvn", nullptr},
      {root + "cache\\d.wvn", nullptr},
      {root + "system\\c.wvn", nullptr},
      {"..\\e.wvn", nullptr},
      {"data\\..\\e.wvn", nullptr},
      {(install.path() / "e.wvn").string(), nullptr},
  };
  for (const Case& c : cases) {
    BoardObject b;
    try {
      b.object.CallMethod("LOADFROMFILE", c.name);
    } catch (const EStreamError&) {
      // a missing file loads nothing
    }
    const Texts sent = b.Take();
    if (c.report) {
      ASSERT_FALSE(sent.empty()) << c.name;
      EXPECT_EQ(sent.back(), c.report) << c.name;
    } else {
      // Nothing loaded: no report, or that of an empty record.
      EXPECT_TRUE(sent.empty() || sent.back() == "4 0") << c.name;
    }
  }
  BoardObject b;
  b.Load(RecordText("B[DD];"));
  b.object.CallMethod("SAVETOFILE", "saved.wvn");
  EXPECT_TRUE(std::filesystem::exists(install.path() / "data" / "saved.wvn"));
  b.object.CallMethod("SAVETOFILE", "..\\escaped.wvn");
  EXPECT_FALSE(std::filesystem::exists(install.path() / "escaped.wvn"));
}

TEST(BoardObject, ScriptMethodsThroughOneEntry) {
  struct Printer : RecordDialogs {
    Texts printed;
    std::optional<TSaved> Save(std::string_view, const TWriteRecord&) override { return std::nullopt; }
    std::optional<std::filesystem::path> Open() override { return std::nullopt; }
    void Print(std::string_view text) override { printed.emplace_back(text); }
  } printer;
  ScopedService<RecordDialogs> usePrinter(printer);
  BoardObject b;
  b.object.SetReadOnly(false);
  b.Load(RecordText("B[DD];W[QQ];"));
  b.object.CallMethod("GOTOSTEP", "-5");
  EXPECT_EQ(b.board().Record().Position(), 2);
  b.object.CallMethod("RECEIVESTEP", "B[DC]");
  EXPECT_EQ(StoneAt(b.board(), "DC"), 'X');
  b.object.CallMethod("RECEIVESTEP", "W[WW]");
  EXPECT_EQ(b.board().Record().FullText(), "B[DD];W[QQ];B[DC];W[WW];");
  b.object.CallMethod("RECEIVESTEP", "B[DZ]");  // no such row
  EXPECT_EQ(b.board().Record().Count(), 4);
  EXPECT_EQ(b.object.CallMethod("GETQIPU_EX", ""), "B[DD];W[QQ];B[DC];W[WW];");
  EXPECT_TRUE(b.object.CallMethod("GETQIPU", "").starts_with("19\r\n2024-1-1\r\n"));
  EXPECT_EQ(b.object.CallMethod("ADDQIPUTOPOST", ""), b.object.CallMethod("GETQIPU", "") + "\r\n");
  EXPECT_EQ(b.object.CallMethod("CALCRESULT", ""), "0 0");
  b.object.CallMethod("TOOGLENUMBER", "");
  EXPECT_TRUE(b.board().ShowNumbers());
  b.object.CallMethod("TOGGLENUMBER", "");
  EXPECT_FALSE(b.board().ShowNumbers());
  b.object.CallMethod("HIDECURSOR", "");
  EXPECT_FALSE(b.board().ShowCursor());
  b.object.CallMethod("ADDGRAPH", "0DD1QQ");
  EXPECT_EQ(b.board().GetMarks(), "0DD1QQ");
  EXPECT_TRUE(b.object.NewBoard().Marks()[1].Visible);
  b.object.CallMethod("CHANGEJIESHUO", "well played");
  EXPECT_EQ(b.object.CallMethod("GETQIPU_EX", ""), "B[DD];W[QQ];B[DC];W[WW]<C well played /C><T 0DD1QQ /T>;");
  b.object.CallMethod("SETREADONLY", "2");
  EXPECT_FALSE(b.object.ReadOnly());
  b.object.CallMethod("SETREADONLY", "1");
  EXPECT_TRUE(b.object.ReadOnly());
  b.object.CallMethod("CHANGEOUTDRAW", "1");
  EXPECT_TRUE(b.object.NewBoard().OutsideMarks);
  b.object.CallMethod("PRINTOUT", "");
  EXPECT_EQ(printer.printed, Texts{b.object.GetQipuText()});
  b.object.CallMethod("HIDE", "");
  EXPECT_FALSE(b.object.Visible());
  b.object.CallMethod("SHOW", "");
  EXPECT_TRUE(b.object.Visible());
  EXPECT_THROW(b.object.CallMethod("DOREMOVE", "one_DD"), EConvertError);
  b.object.CallMethod("DOREMOVE", "1");
  b.object.CallMethod("CLEAR", "");
  EXPECT_EQ(b.board().Record().Count(), 0);
  EXPECT_EQ(StoneAt(b.board(), "DD"), '.');
  b.object.CallMethod("CHANGEBOARDSIZE", "13");
  EXPECT_EQ(b.board().Size(), 13);
  b.object.CallMethod("CHANGEBOARDSIZE", "40");
  EXPECT_EQ(b.board().Size(), 13);
  EXPECT_EQ(b.object.CallMethod("NOSUCHMETHOD", "x"), "");
}

TEST(BoardObject, TheMouseReachesTheBoardAndTheStrip) {
  BoardObject b(361, 6);
  b.object.SetReadOnly(false);
  b.Load(RecordText("B[QQ];W[QD];"));
  // A release on the strip's NEXTSTEP button (the second, at 30..60).
  const TButtonContainer& strip = *b.object.Buttons();
  const int x = b.object.Left() + strip.Left() + 45, y = b.object.Top() + strip.Top() + 10;
  b.object.MouseMove(0, x, y);
  b.object.MouseDown(mbLeft, 0, x, y);
  b.object.MouseUp(mbLeft, 0, x, y);
  EXPECT_EQ(b.board().Record().Position(), 2);
  // A click on the board plays; a hidden object takes no clicks.
  const auto [px, py] = b.At("DD");
  b.object.MouseMove(0, px, py);
  b.object.MouseUp(mbLeft, 0, px, py);
  EXPECT_EQ(StoneAt(b.board(), "DD"), 'X');
  b.object.SetVisible(false);
  const auto [qx, qy] = b.At("CC");
  b.object.MouseMove(0, qx, qy);
  b.object.MouseUp(mbLeft, 0, qx, qy);
  EXPECT_EQ(StoneAt(b.board(), "CC"), '.');
}

// 指定手, which does nothing, does not stay lit after its click; a button
// that acts keeps the look of the button under the pointer.
TEST(BoardObject, TheChosenMoveButtonLetsGoOfItsHighlightWhenClicked) {
  BoardObject b(361, 1);
  b.Load(RecordText("B[QQ];W[QD];"));
  const TButtonContainer& strip = *b.object.Buttons();
  for (int index : {5, 2}) {
    const TGraphButton& button = *strip.GetButton(index);
    const int x = b.object.Left() + strip.Left() + button.Left() + 10;
    const int y = b.object.Top() + strip.Top() + button.Top() + 10;
    b.object.MouseMove(0, x, y);
    ASSERT_TRUE(button.Hot()) << index;
    b.object.MouseDown(mbLeft, 0, x, y);
    b.object.MouseUp(mbLeft, 0, x, y);
    EXPECT_FALSE(button.Pressed()) << index;
    EXPECT_EQ(button.Hot(), index != 5) << index;
  }
  EXPECT_EQ(b.board().Record().Position(), 2);
}

TEST(BoardObject, MessagesToThePage) {
  BoardObject b;
  for (std::string message : {"COMMENT hello", "NETWORK D4", "C DD", "22 B 3", "3 5", "NWS 1", "SETCAP x$y$", "E7 2"})
    b.object.BoardMessage(message);
  EXPECT_EQ(b.Take(),
            (Texts{"COMMENT b1_hello", "NETWORK D4", "C DD", "22 B 3", "3 5", "NETMSG " + refusal::Reason("E7 2")}));
}

// A move the rules refuse on a free board leaves the board as it was and
// tells the page why, for the reader's status bar: a stone already there,
// a ko taken back at once.
TEST(BoardObject, ARefusedMoveTellsThePageWhy) {
  BoardObject b(361, 6);
  b.object.SetReadOnly(false);
  b.Load(RecordText("B[DF];W[EF];B[CE];W[DE];B[DD];W[ED];B[AA];W[FE];B[EE];"));
  b.board().Navigate(-5);
  struct Case {
    const char* point;
    std::string reason;
  } cases[] = {{"EE", refusal::Reason(refusal::Occupied)}, {"DE", refusal::Reason("E8 8")}};
  for (const Case& c : cases) {
    const char* point = c.point;
    const std::string before = b.board().PositionText();
    b.Take();
    const auto [x, y] = b.At(point);
    b.object.MouseMove(0, x, y);
    b.object.MouseUp(mbLeft, 0, x, y);
    const Texts told = b.Take();
    ASSERT_FALSE(told.empty()) << point;
    EXPECT_EQ(told.back(), "NETMSG " + c.reason) << point;
    EXPECT_EQ(b.board().PositionText(), before) << point;
    EXPECT_EQ(b.board().Record().Count(), 9) << point;
  }
  // Once the board moves on, the reason goes from the status bar.
  const auto [x, y] = b.At("JJ");
  b.object.MouseMove(0, x, y);
  b.object.MouseUp(mbLeft, 0, x, y);
  const Texts after = b.Take();
  EXPECT_EQ(std::count(after.begin(), after.end(), "NETMSG "), 1);
  EXPECT_EQ(StoneAt(b.board(), "JJ"), 'O');
}

// A board's pictures wait until it is first shown: a page's boards that
// never show hold and draw no pixels of their own, nor does the comment
// pane a loaded record empties.
TEST(BoardObject, MakesItsPicturesWhenFirstShown) {
  ThreadWorkCount() = {};
  BoardObject b(700);
  b.Load(RecordText("B[DD];"));
  EXPECT_EQ(ThreadWorkCount().PixelsDrawn, 0u);
  EXPECT_LT(ThreadWorkCount().PixelsAllocated, 700u * 10);
  EXPECT_EQ(b.board().Image().Width(), 0);
  EXPECT_EQ(b.object.CommentPane()->Bitmap(), nullptr);
  TBitmap page(720, 720);
  b.object.Paint({0, 720, 0, 720, 0}, page.Canvas());
  ASSERT_EQ(b.board().Image().Width(), b.board().Width());
  ASSERT_NE(b.object.CommentPane()->Bitmap(), nullptr);
  EXPECT_EQ(StoneAt(b.board(), "DD"), 'X');
  // The picture made late shows the record's move (the stone left of the
  // last move's marker) where the page shows it.
  const auto [x, y] = b.At("DD");
  const int half = b.board().StoneSide() / 2, dx = -half / 2;
  const int ix = x - 11 - b.board().X, iy = y - 21 - b.board().Y;
  EXPECT_EQ(b.board().Image().Pixel(ix + dx, iy), b.board().BlackStone().Pixel(half + dx, half));
  EXPECT_EQ(page.Pixel(x + dx, y), b.board().Image().Pixel(ix + dx, iy));
}

TEST(BoardObject, PaintsWhereThePageShowsIt) {
  BoardObject b(361, 1);
  b.Load(RecordText("B[DD];"));
  TBitmap page(400, 400);
  const auto blank = FilledBitmap(400, 400, clBlack);
  page.Canvas().Draw(0, 0, *blank);
  // Scrolled by 100: the object's top is at 20 - 100 on the canvas, out of
  // a band that starts at 0 and is 50 high... until the band reaches it.
  b.object.Paint({0, 400, 0, 50, 300}, page.Canvas());
  EXPECT_TRUE(SamePixels(page, *blank));
  b.object.Paint({0, 400, 0, 50, 100}, page.Canvas());
  EXPECT_EQ(page.Pixel(10 + 1 + 5, 20 - 100 + 1 + 100), b.board().Image().Pixel(5, 100));
  b.object.SetVisible(false);
  page.Canvas().Draw(0, 0, *blank);
  b.object.Paint({0, 400, 0, 400, 0}, page.Canvas());
  EXPECT_TRUE(SamePixels(page, *blank));
  b.object.SetVisible(true);
  // The parts repaint themselves on the page canvas at the scrolled place.
  b.object.SetCanvas(&page.Canvas());
  b.object.OnGetScrollOffset = [](int& offset) { offset = 10; };
  b.object.CallMethod("ADDMESSAGE", "note");
  const TBesideBoard& pane = *b.object.CommentPane();
  EXPECT_EQ(page.Pixel(10 + pane.Left() - 1, 20 - 10 + pane.Top() + 1), clBlack);
  EXPECT_EQ(page.Pixel(10 + pane.Left() + 1, 20 - 10 + pane.Top() + 1), clWhite);
}

TEST(BoardObject, BoardColoursAndLines) {
  BoardObject b;
  b.object.SetBoardColor("#0000FF");
  EXPECT_EQ(b.board().BoardColor(), clRed);
  b.object.SetBoardColor("CLBLUE");
  EXPECT_EQ(b.board().BoardColor(), clBlue);
  EXPECT_THROW(b.object.SetBoardColor("wood"), EConvertError);
  EXPECT_EQ(b.board().BoardColor(), clBlue);

  b.Load(RecordText("B[DD];W[QQ];", "B[QD];W[DC];B[CC];", {"B[PP];"}));
  b.object.CallMethod("GOTOMAINSOLVE", "");
  EXPECT_EQ(b.board().Record().LineMode, 1);
  EXPECT_EQ(b.board().Record().Position(), 1);
  EXPECT_EQ(StoneAt(b.board(), "QD"), 'X');
  b.object.CallMethod("GOTOREF", "");
  EXPECT_EQ(b.board().Record().LineMode, 2);
  EXPECT_EQ(StoneAt(b.board(), "PP"), 'X');
}

TEST(BoardObject, MarksFromPagePictures) {
  BoardObject b;
  b.object.OnImageRequest = [](TBitmap& picture, const std::string& name) {
    if (name == "spec_2_.bmp") picture.Assign(*FilledBitmap(4, 4, clLime));
  };
  b.Load(RecordText("B[DD];"));
  b.object.CallMethod("CHANGEOUTDRAW", "1");
  b.object.CallMethod("ADDGRAPH", "2QQ0CC");
  TBitmap page(400, 300);
  b.object.Paint({0, 400, 0, 300, 0}, page.Canvas());
  const auto [qx, qy] = b.At("QQ");
  EXPECT_EQ(page.Pixel(qx, qy), clLime);
  // A kind without a picture is not drawn at all.
  const auto [cx, cy] = b.At("CC");
  EXPECT_EQ(page.Pixel(cx, cy), b.board().Image().Pixel(cx - 11, cy - 21));
}
