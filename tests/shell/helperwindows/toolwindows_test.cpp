// The animation window with its frames, pictures and shape, and the debug
// window.
#include "base/paths.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "platform/canvas.h"
#include "platform/fakes/fakeclock.h"
#include "script/values/textbudget.h"
#include "shell/reader_harness.h"
#include "shell/readertoolwindows.h"

namespace fs = std::filesystem;

namespace {

// A picture of one colour, in the format its name tells.
std::string PictureBytes(TColor colour, TPictureFormat format, int size = 8) {
  TBitmap bitmap;
  bitmap.SetSize(size, size);
  bitmap.Canvas().Brush().Color = colour;
  bitmap.Canvas().FillRect(TRect{0, 0, size, size});
  TMemoryStream stream;
  // The whole stream becomes the string, so a test can write it as a loose file or as an archive
  // member.
  bitmap.SaveToStream(stream, format);
  return std::string(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

// Members are built in declaration order, so the clock and dialog services are in place before the
// window exists; the window's timer runs on the fake clock, so only Advance calls make ticks.
class AnimationTest : public ::testing::Test {
protected:
  // Every picture used is filled with one colour, so this one pixel names the frame on show; Box
  // must already exist.
  TColor Shown() { return window.Box->Picture().Pixel(2, 2); }

  TempInstall install;
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  TAnimateWindow window;
};

}  // namespace

// The waits show the timing: the first tick, at 1000 ms, loads b and sets its 60 ms while the box
// stays white; each later tick shows the picture loaded before it and loads the next with that
// frame's delay, so lime comes 60 ms later, blue 70, and after the wrap red 50.
TEST_F(AnimationTest, EachPictureShowsOneTickAfterItWasLoaded) {
  install.write("anim/a.bmp", PictureBytes(clRed, TPictureFormat::Bmp));
  install.write("anim/b.bmp", PictureBytes(clLime, TPictureFormat::Bmp));
  install.write("anim/c.bmp", PictureBytes(clBlue, TPictureFormat::Bmp));
  // Each line is a delay in milliseconds, a semicolon and a picture path relative to the install
  // folder.
  install.write("anim/list.txt", "50;anim\\a.bmp\r\n60;anim\\b.bmp\r\n70;anim\\c.bmp\r\n");
  window.Command("FILENAME", "anim\\list.txt");
  ASSERT_NE(window.Box, nullptr);
  EXPECT_EQ(window.FrameLines.size(), 3u);
  window.Command("START", "");
  EXPECT_TRUE(window.Visible());
  clock.Advance(1000);  // the first tick, at the timer's first interval
  EXPECT_EQ(Shown(), clWhite);
  const struct {
    int wait;
    TColor colour;
  } ticks[] = {{60, clLime}, {70, clBlue}, {50, clRed}, {60, clLime}};
  for (const auto& t : ticks) {
    // One millisecond short of each wait the old colour must remain and the last millisecond must
    // bring the new one, so each delay is kept exactly.
    clock.Advance(t.wait - 1);
    const TColor before = Shown();
    clock.Advance(1);
    EXPECT_NE(before, t.colour);
    EXPECT_EQ(Shown(), t.colour);
  }
  window.Command("SUSPEND", "");
  clock.Advance(1000);
  EXPECT_EQ(Shown(), clLime);
  window.Command("HIDE", "");
  EXPECT_FALSE(window.Visible());
}

TEST_F(AnimationTest, AFrameThatIsNoNumberOrZeroStopsTheAnimation) {
  for (const char* list : {"x;a.bmp\n10;b.bmp", "0;a.bmp\n10;b.bmp"}) {
    window.SetFrames(list);
    // Current is set to 0 before each list, so the first tick loads frame 2 with its valid 10 ms
    // and the next tick reaches frame 1, whose delay is no number or zero.
    window.Box->Driver.Current = 0;
    window.ResumeAnimation();
    clock.Advance(1000);  // the first tick: frame 2 sets 10 ms
    clock.Advance(10);    // frame 1's delay
    // Current must then stay where the bad frame left it for a whole second.
    const int at = window.Box->Driver.Current;
    clock.Advance(1000);
    EXPECT_EQ(window.Box->Driver.Current, at) << list;
    // Pausing and putting the interval back to 1000 ms gives the second list the same start, so
    // its first Advance(1000) is again the first tick.
    window.PauseAnimation();
    window.Box->Driver.Timer.SetInterval(1000);
  }
}

TEST_F(AnimationTest, PicturesComeFromTheArchiveOrTheInstallFolderAndAreReadByTheirNames) {
  // The format is not taken from the last extension alone: .jpg in either case, even before
  // another extension, means JPEG; .jpeg and anything else mean BMP.
  EXPECT_EQ(FrameFormat("a.JPG"), TPictureFormat::Jpeg);
  EXPECT_EQ(FrameFormat("dir/a.jpg"), TPictureFormat::Jpeg);
  EXPECT_EQ(FrameFormat("a.jpg.bmp"), TPictureFormat::Jpeg);
  EXPECT_EQ(FrameFormat("a.jpeg"), TPictureFormat::Bmp);
  EXPECT_EQ(FrameFormat("a.bmp"), TPictureFormat::Bmp);
  // q.bmp holds JPEG bytes under a BMP name, and r.bmp is 5 pixels wide so the width tells which
  // member was read.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"p.jpg", PictureBytes(clRed, TPictureFormat::Jpeg)},
      {"q.bmp", PictureBytes(clRed, TPictureFormat::Jpeg)},
      {"r.bmp", PictureBytes(clBlue, TPictureFormat::Bmp, 5)}};
  WriteBook(install.path() / "data" / "anim.zvk", members);
  TempFolder elsewhere;
  WriteBook(elsewhere.path() / "anim.zvk", members);
  const fs::path outside = elsewhere.write("outside.bmp", PictureBytes(clBlue, TPictureFormat::Bmp));
  fs::create_symlink(elsewhere.path() / "anim.zvk", install.path() / "data" / "out.zvk");
  // An absolute path to the inside archive, padded with spaces that must be shed for it to be
  // found.
  const std::string inside = " " + paths::AppDir() + "data\\anim.zvk ";
  struct Case {
    std::string archive, name;
    int width;  // of the picture loaded; 0: none
  } cases[] = {
      {inside, "p.jpg", 8},
      {inside, "q.bmp", 0},  // a JPEG named as a BMP
      {inside, "r.bmp", 5},
      {inside, "none.bmp", 0},
      {"data\\anim.zvk", "r.bmp", 5},
      // A page's archive outside the install folder is never opened.
      {paths::SystemPath(elsewhere.path() / "anim.zvk"), "r.bmp", 0},
      {"data\\..\\..\\" + paths::SystemPath(elsewhere.path().filename()) + "\\anim.zvk", "r.bmp", 0},
      {"data\\out.zvk", "r.bmp", 0},
      {"", "..\\outside.bmp", 0},
      {"", paths::SystemPath(outside), 0},
  };
  // An empty archive name reads the picture as a file under the install folder; a width of 0 means
  // the bitmap stayed empty.
  for (const Case& c : cases) {
    window.Command("ARCHIVENAME", c.archive);
    TBitmap bitmap;
    window.LoadFrameImage(bitmap, c.name);
    EXPECT_EQ(bitmap.Width(), c.width) << c.archive << " " << c.name;
  }
}

TEST_F(AnimationTest, WhiteLetsTheDesktopThrough) {
  install.write("big.bmp", PictureBytes(clRed, TPictureFormat::Bmp, 40));
  window.SetFrames("10;big.bmp\n10;big.bmp");
  window.Command("START", "");
  clock.Advance(1000);
  clock.Advance(10);  // the red picture is drawn at (1, 1)
  ASSERT_EQ(Shown(), clRed);
  // Inside the red 40-pixel square drawn from (1, 1) the desktop is covered; (0, 0), left of its
  // corner, and (200, 200), past its far side, show through.
  EXPECT_FALSE(window.ShowsThrough(10, 10));
  EXPECT_TRUE(window.ShowsThrough(0, 0));
  EXPECT_TRUE(window.ShowsThrough(200, 200));
}

TEST_F(AnimationTest, GeometryWordsAndUnknownWords) {
  window.Command("WIDTH", "120");
  window.Command("HEIGHT", " 90");
  window.Command("LEFT", "7");
  window.Command("TOP", "9");
  window.Command("BOGUS", "1");
  window.Command("START", "");  // no frames yet: shows, nothing plays
  EXPECT_EQ(window.Box, nullptr);
  EXPECT_EQ(window.Width(), 120);
  EXPECT_EQ(window.Height(), 90);
  EXPECT_EQ(window.Left(), 7);
  EXPECT_EQ(window.Top(), 9);
}

TEST(DebugWindow, IsMadeWhenFirstNeededCollectsLinesAndClears) {
  // The count of controls made on this thread shows the debug window is not built with the tool
  // windows, only by the first Debug() call.
  const std::uint64_t made = ThreadWorkCount().ControlsMade;
  ReaderToolWindows tools;
  EXPECT_FALSE(tools.DebugVisible());
  EXPECT_EQ(ThreadWorkCount().ControlsMade, made);
  tools.Debug().Show();
  EXPECT_TRUE(tools.DebugVisible());
  tools.AddDebugLine("DEBUG one --morvald");
  EXPECT_NE(tools.Debug().Memo1.Text().find("DEBUG one --morvald"), std::string::npos);
  tools.Debug().Button1.OnClick();
  EXPECT_EQ(tools.Debug().Memo1.Text(), "");
}

// The debug window's lines come out of the scripts' text budget as a
// page's memo's do: lines past it are refused, and a cleared window makes
// room again.
TEST(DebugWindow, LinesHoldTheirBytesInTheTextBudget) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    ReaderToolWindows tools;
    tools.Debug().Show();
    const std::string line(100 << 10, 'd');
    tools.AddDebugLine(line);
    tools.AddDebugLine(line);
    // The test expects the third line to be refused although three lines' bare bytes, 307200, are
    // below the 1048576 limit.
    EXPECT_THROW(tools.AddDebugLine(line), EConvertError);
    // The refused line leaves the memo as it was: two lines and two more bytes.
    EXPECT_EQ(tools.Debug().Memo1.Text().size(), 2 * line.size() + 2);
    tools.Debug().Button1.OnClick();
    tools.AddDebugLine(line);
    EXPECT_LE(budget.Held(), budget.Limit());
  }
  EXPECT_EQ(budget.Held(), 0);
}
