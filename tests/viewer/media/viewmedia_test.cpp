// The view's mouse recorder on its own: which mouse events it takes from the
// page and what it records; and the sound buffer a resource loader fills.
#include "viewer/media/viewmedia.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/canvas.h"
#include "platform/fakes/fakeclock.h"
#include "support/pixels.h"

namespace {

struct ViewMediaTest : testing::Test {
  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  std::unique_ptr<TBitmap> page = FilledBitmap(100, 40, clWhite);
  ViewMedia media{page->Canvas()};
};

TEST_F(ViewMediaTest, TheMouseRecorderTakesTheLeftButtonsStrokesAndKeepsMovesFromThePage) {
  enum Event { Press, Move, Release };
  struct Step {
    Event event;
    TMouseButton button;
    bool taken;
    bool strokeAfter;
    int points;
  } steps[] = {
      {Move, mbLeft, true, false, 0},      // between strokes the move is kept from the page
      {Press, mbRight, false, false, 0},   // other buttons reach the page
      {Press, mbLeft, true, true, 1},      // a stroke starts at the point pressed
      {Move, mbLeft, true, true, 2},       // and draws a line to each point moved to
      {Release, mbRight, false, true, 2},  // only the left button's release ends it
      {Release, mbLeft, true, false, 2},
  };
  for (const auto& recording : {false, true}) {
    media.Strokes().Clear();
    if (recording) media.StartMouseRecording();
    int x = 10;
    for (const Step& s : steps) {
      x += 20;
      bool taken = s.event == Press  ? media.StrokePress(s.button, x, 20)
                   : s.event == Move ? media.StrokeMove(x, 20)
                                     : media.StrokeRelease(s.button);
      EXPECT_EQ(taken, recording && s.taken) << recording << " step " << x;
      EXPECT_EQ(media.StrokeActive(), recording && s.strokeAfter) << recording << " step " << x;
      EXPECT_EQ(media.Strokes().Count(), recording ? s.points : 0) << recording << " step " << x;
    }
  }
  EXPECT_EQ(page->Pixel(80, 20), clRed) << "the line from the press to the move";

  media.StrokePress(mbLeft, 5, 5);
  media.StopMouseRecording();
  EXPECT_FALSE(media.StrokeActive()) << "stopping ends a stroke under way";
  EXPECT_FALSE(media.StrokeMove(50, 5));
}

TEST_F(ViewMediaTest, ASoundLoadedReplacesTheOneBeforeAndAMissingOneLeavesItEmpty) {
  const std::map<std::string, std::string> book = {{"a.wav", "RIFF one"}, {"b.ogg", "OggS two"}};
  media.OnLoadResource = [&](const std::string& name, TMemoryStream& stream) {
    if (auto it = book.find(name); it != book.end()) stream.WriteString(it->second);
  };
  EXPECT_TRUE(media.LoadSound("a.wav"));
  EXPECT_EQ(media.SoundBytes(), "RIFF one");
  EXPECT_TRUE(media.LoadSound("b.ogg"));
  EXPECT_EQ(media.SoundBytes(), "OggS two");
  EXPECT_FALSE(media.LoadSound("none.wav"));
  EXPECT_EQ(media.SoundBytes(), "");
}

}  // namespace
