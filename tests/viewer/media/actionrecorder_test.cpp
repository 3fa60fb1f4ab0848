// The pen strokes: their text form, the replay by ticks of the fake clock,
// seeking, and the red pen that leaves the canvas pen as it was.
#include "viewer/media/actionrecorder.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "platform/canvas.h"
#include "platform/fakes/fakeclock.h"
#include "support/pixels.h"

namespace {

// A FakeClock is installed as the Clock service for each test's life, so only clock.Advance moves
// the replay; the recorder draws on a 100 by 40 white page.
struct ActionRecorder : testing::Test {
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  std::unique_ptr<TBitmap> page = FilledBitmap(100, 40, clWhite);
  TActionRecorder recorder;

  ActionRecorder() {
    recorder.SetCanvas(&page->Canvas());
    // Blue and width 5 differ from the red recorder pen, so ExpectPenKept can check that drawing
    // put the canvas pen back.
    page->Canvas().Pen().Color = clBlue;
    page->Canvas().Pen().Width = 5;
  }
  // Red pixels on row `y` between x0 and x1 (exclusive).
  int RedOnRow(int y, int x0, int x1) {
    int red = 0;
    for (int x = x0; x < x1; ++x) red += page->Pixel(x, y) == clRed;
    return red;
  }
  // Red pixels in column `x` around row `y`: the stroke's width.
  int RedAround(int x, int y) {
    int red = 0;
    // Seven rows, y-3 through y+3, which is wider than a two-pixel stroke.
    for (int row = y - 3; row <= y + 3; ++row) red += page->Pixel(x, row) == clRed;
    return red;
  }
  void ExpectPenKept() {
    EXPECT_EQ(page->Canvas().Pen().Color, clBlue);
    EXPECT_EQ(page->Canvas().Pen().Width, 5);
  }
};

// Horizontal strokes on rows 10 and 30, at the times 0, 30, 60 and 90.
constexpr char kFourPoints[] = "0;10;10;0; 1;90;10;30;\r\n0;10;30;60;1;90;30;90;";

TEST_F(ActionRecorder, TheTextGivesEntriesUntilAFieldIsNoNumber) {
  struct Case {
    const char* text;
    int count;
    bool fails;
  } cases[] = {
      {"0;120;45;0;1;130;50;30;", 2, false},
      {"  0;1;2;3;\r\n\r\n 1; 4;5;6;  ", 2, false},
      {"", 0, false},
      {"0;1;2;3;1;x;5;6;", 1, true},
      {"0;1;2;", 0, true},
  };
  for (const Case& c : cases) {
    // Three entries are loaded first, so the counts show that a load replaces them: empty text
    // leaves none, a bad field keeps only the entries read before it, and a cut-off entry gives
    // none.
    recorder.LoadFromText("1;0;0;0;1;1;1;1;1;2;2;2;");
    if (c.fails) EXPECT_THROW(recorder.LoadFromText(c.text), EConvertError) << c.text;
    else recorder.LoadFromText(c.text);
    EXPECT_EQ(recorder.Count(), c.count) << c.text;
  }
  // Fields come four to an entry (kind, x, y, time), so the second entry is 1;130;50;30.
  recorder.LoadFromText("0;120;45;0;1;130;50;30;");
  const TActionEntry& line = recorder.Entries(1);
  EXPECT_EQ(line.Kind, TActionEntry::kLineTo);
  EXPECT_EQ(line.X, 130);
  EXPECT_EQ(line.Y, 50);
  EXPECT_EQ(line.Time, 30u);
}

TEST_F(ActionRecorder, EachTickMovesTheClock30MsAndDrawsWhatIsDue) {
  recorder.LoadFromText(kFourPoints);
  recorder.Play();
  ASSERT_TRUE(recorder.Playing());
  EXPECT_EQ(RedOnRow(10, 0, 100), 0);
  // The entries are 30 ms apart, so each tick makes one more entry due: the index goes 2, 3, 4,
  // and the fourth ends the replay at time 90.
  for (int drawn : {2, 3, 4}) {
    clock.Advance(TActionRecorder::kTickInterval);
    EXPECT_EQ(recorder.ReplayIndex(), drawn);
  }
  EXPECT_FALSE(recorder.Playing());
  EXPECT_EQ(recorder.ReplayTime(), 90u);
  // The ends are excluded, so x 11 to 88 is 78 pixels; the stroke is 2 pixels thick although the
  // canvas pen is 5.
  EXPECT_EQ(RedOnRow(10, 11, 89), 78);
  EXPECT_EQ(RedAround(50, 10), 2);
  EXPECT_EQ(RedOnRow(30, 11, 89), 78);
  ExpectPenKept();
}

TEST_F(ActionRecorder, PauseHoldsTheClockAndResumeGoesOn) {
  recorder.LoadFromText(kFourPoints);
  recorder.Play();
  clock.Advance(30);
  // After one tick the first stroke is drawn; 300 ms while paused moves nothing, and 60 ms after
  // Resume draws the rest.
  recorder.Pause();
  clock.Advance(300);
  EXPECT_EQ(recorder.ReplayIndex(), 2);
  EXPECT_EQ(RedOnRow(30, 0, 100), 0);
  recorder.Resume();
  clock.Advance(60);
  EXPECT_EQ(recorder.ReplayIndex(), 4);
  EXPECT_FALSE(recorder.Playing());
}

TEST_F(ActionRecorder, PlayNeedsTwoEntriesLeft) {
  recorder.LoadFromText("0;10;10;0;");
  // One entry alone does not start a replay.
  recorder.Play();
  EXPECT_FALSE(recorder.Playing());
  recorder.LoadFromText(kFourPoints);
  // Past the end the last entry is still next, so Play starts and one tick finishes it.
  recorder.Seek(1000);
  recorder.Play();
  EXPECT_TRUE(recorder.Playing());
  clock.Advance(30);
  EXPECT_EQ(recorder.ReplayIndex(), 4);
  recorder.Play();
  EXPECT_FALSE(recorder.Playing()) << "nothing left to replay";
}

TEST_F(ActionRecorder, SeekDrawsUpToItsTimeOrRewinds) {
  recorder.LoadFromText("0;10;10;100;1;90;10;130;0;10;30;160;1;90;30;190;");
  // Entries fall at 100, 130, 160 and 190; seeking to 130 draws the row-10 stroke and stops there,
  // while 100, the first entry's time, rewinds to index 0 and time 0.
  recorder.Seek(130);
  EXPECT_EQ(recorder.ReplayIndex(), 1);
  EXPECT_EQ(recorder.ReplayTime(), 130u);
  EXPECT_EQ(RedOnRow(10, 11, 89), 78);
  EXPECT_EQ(RedOnRow(30, 0, 100), 0);
  ExpectPenKept();

  recorder.Seek(100);
  EXPECT_EQ(recorder.ReplayIndex(), 0);
  EXPECT_EQ(recorder.ReplayTime(), 0u);

  // Past the end: all drawn, the last entry is next; its tick ends the replay.
  recorder.Seek(5000);
  EXPECT_EQ(recorder.ReplayIndex(), 3);
  EXPECT_EQ(RedOnRow(30, 11, 89), 78);
  recorder.Resume();
  clock.Advance(30);
  EXPECT_EQ(recorder.ReplayIndex(), 4);
  EXPECT_FALSE(recorder.Playing());
}

TEST_F(ActionRecorder, DrawUpToRedrawsFromTheFirstEntryOnceTheReplayHasDrawn) {
  recorder.LoadFromText(kFourPoints);
  recorder.DrawUpTo(90);  // not positioned yet: nothing
  EXPECT_EQ(RedOnRow(10, 0, 100) + RedOnRow(30, 0, 100), 0);
  recorder.Seek(1);  // positioned, but at the first entry: still nothing
  ASSERT_EQ(recorder.ReplayIndex(), 0);
  recorder.DrawUpTo(90);
  EXPECT_EQ(RedOnRow(10, 0, 100), 0);

  recorder.Seek(0);
  recorder.Play();
  clock.Advance(TActionRecorder::kTickInterval);
  recorder.Pause();
  // Each case starts from a white page, so only the strokes of that DrawUpTo are counted.
  auto wipe = [&] {
    TCanvas& canvas = page->Canvas();
    canvas.Brush().Color = clWhite;
    canvas.FillRect(canvas.ClipRect());
  };
  struct Case {
    std::int64_t time;
    int row10, row30;
  } cases[] = {{30, 78, 0}, {90, 78, 78}, {-1, 0, 0}};
  for (const Case& c : cases) {
    wipe();
    recorder.DrawUpTo(c.time);
    EXPECT_EQ(RedOnRow(10, 11, 89), c.row10) << c.time;
    EXPECT_EQ(RedOnRow(30, 11, 89), c.row30) << c.time;
  }
  // The replay itself stays where it was.
  EXPECT_EQ(recorder.ReplayIndex(), 2);
  EXPECT_EQ(recorder.ReplayTime(), 30u);
  ExpectPenKept();
}

TEST_F(ActionRecorder, MousePointsCarryTheTimeOfDayAndClearDropsThem) {
  recorder.AddPoint(TActionEntry::kMoveTo, 10, 20);
  recorder.AddPoint(TActionEntry::kLineTo, 50, 20);
  ASSERT_EQ(recorder.Count(), 2);
  // AddPoint stamps the time of day in milliseconds, which is below 86,400,000.
  EXPECT_LT(recorder.Entries(1).Time, 24u * 60 * 60 * 1000);
  recorder.DrawAll();
  // The stroke from x 10 to 50 on row 20, with its ends excluded, covers x 11 to 48: 38 pixels.
  EXPECT_EQ(RedOnRow(20, 11, 49), 38);
  ExpectPenKept();
  recorder.Play();
  // Clear drops the entries and ends a replay that has started.
  recorder.Clear();
  EXPECT_EQ(recorder.Count(), 0);
  EXPECT_FALSE(recorder.Playing());
}

}  // namespace
