// The background sound list: its entries, the moves between them, the end of
// a sound, the stored ends of newer packages and the list file.
#include <algorithm>

#include "base/paths.h"
#include "base/scrambler.h"
#include "base/workcount.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakeclock.h"
#include "shell/reader_harness.h"
#include "shell/readersoundlist.h"
#include "shell/readerwindows.h"
#include "shell/sounds/backgroundsound.h"
#include "support/docviewer_access.h"
#include "support/pixels.h"

namespace fs = std::filesystem;

namespace {

class RecordingPlayer : public BackgroundPlayer {
public:
  int status = kIdle;
  std::int64_t position = 0, length = 0;
  std::vector<std::string> played;  // the bytes of each sound played
  std::vector<int> jumps;
  int stops = 0;

  // Every call is counted, but only a playing or paused sound goes idle and reports its end
  // through OnDone; tests also call Stop directly to make a sound end.
  void Stop() override {
    ++stops;
    if (status == kIdle) return;
    status = kIdle;
    if (OnDone) OnDone();
  }
  void Play(TMemoryStream* Stream) override {
    // The stream's bytes are kept, so tests compare what was heard by content.
    played.emplace_back(Stream->Memory(), static_cast<std::size_t>(Stream->Size()));
    status = kPlaying;
  }
  // Pause acts only while playing and Resume only while paused, so the status tells a pause from a
  // stop.
  void Pause() override {
    if (status == kPlaying) status = kPaused;
  }
  void Resume() override {
    if (status == kPaused) status = kPlaying;
  }
  int GetStatus() override { return status; }
  std::int64_t GetPosition() override { return position; }
  std::int64_t GetLength() override { return length; }
  void JumpTo(int Percent) override { jumps.push_back(Percent); }
  void SetVolume(int) override {}
};

class SoundListTest : public ::testing::Test {
protected:
  // Each test gets a book in the install folder's data folder whose three members hold their
  // names: s0 holds zero, s1 one, s2 two.
  SoundListTest() {
    WriteBook(install.path() / "data" / "book.zvk", {{"s0.ogg", "zero"}, {"s1.ogg", "one"}, {"s2.ogg", "two"}});
  }
  // The book's absolute path, with backslashes, as entries name it.
  std::string Book() const { return paths::AppDir() + "data\\book.zvk"; }
  // A list of three entries, members s0 to s2 of the book.
  void AddThree() {
    // An entry is index|id|package|member|; the ids are equal, so the indexes 1 to 3 keep the
    // three apart.
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(sounds->AddEntry(std::to_string(i + 1) + "|id|" + Book() + "|s" + std::to_string(i) + "|"));
  }
  std::string ListFile() const { return paths::AppDir() + "system\\MDC.shl"; }
  std::vector<std::string> FileLines() const {
    std::vector<std::string> lines;
    // Each line ends in CRLF and is scrambled on its own; a line that does not unscramble reads as
    // ?, and bytes after the last CRLF are dropped.
    std::string bytes = ReadFileBytes(paths::HostPath(ListFile()));
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n")) {
      lines.push_back(UnscrambleText(bytes.substr(0, at)).value_or("?"));
      bytes.erase(0, at + 2);
    }
    return lines;
  }

  TempInstall install;
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  // Declared before sounds so it exists when sounds is built; sounds owns it, and the raw pointer
  // is good only while that sounds lives, which is why tests that replace sounds make a new player
  // first.
  RecordingPlayer* player = new RecordingPlayer;
  std::unique_ptr<TBackGroundSound> sounds =
      std::make_unique<TBackGroundSound>(std::unique_ptr<RecordingPlayer>(player));
};

}  // namespace

TEST_F(SoundListTest, AnEntryIsNamedByItsIdAndIndex) {
  // An entry is refused when its index and id are both already in the list, whatever its member;
  // the id is compared with case, as S1 is taken.
  EXPECT_TRUE(sounds->AddEntry("2|s1|" + Book() + "|s0|"));
  EXPECT_FALSE(sounds->AddEntry("2|s1|" + Book() + "|s1|"));
  EXPECT_TRUE(sounds->AddEntry("3|s1|" + Book() + "|s1|"));
  EXPECT_TRUE(sounds->AddEntry("2|S1|" + Book() + "|s1|"));
  EXPECT_EQ(sounds->Count(), 3);
}

// Pages name the package, so the list reads only packages inside the
// install folder: when an entry is added, loaded and played.
TEST_F(SoundListTest, PackagesOutsideTheInstallFolderAreNeitherTakenKeptNorPlayed) {
  TempFolder elsewhere;
  WriteBook(elsewhere.path() / "x.zvk", {{"s0.ogg", "outside"}});
  const std::string outside = paths::SystemPath(elsewhere.path() / "x.zvk");
  // A link inside the data folder that points at the outside package.
  fs::create_symlink(elsewhere.path() / "x.zvk", install.path() / "data" / "link.zvk");
  const std::string root = paths::AppDir();
  struct Case {
    std::string package;
    bool taken;
  } cases[] = {
      {Book(), true},
      {"data\\book.zvk", true},  // relative to the install folder
      {outside, false},
      {root + "data\\..\\..\\" + paths::SystemPath(elsewhere.path().filename()) + "\\x.zvk", false},
      {root + "data\\link.zvk", false},
      {root + "data", false},  // a folder
      {root + "data\\missing.zvk", false},
      {root + "data\\book.zvk" + std::string(1, '\0') + "x", false},
  };
  // Three head lines come first, read in the list-file test below as the current index, the play
  // position and Mode; the entries follow.
  std::string lines = ScrambleText("0") + "\r\n" + ScrambleText("-1") + "\r\n" + ScrambleText("-1") + "\r\n";
  int id = 0;
  for (const Case& c : cases) {
    // Each case has its own id, so no entry is refused as a duplicate.
    const std::string entry = "1|id" + std::to_string(++id) + "|" + c.package + "|s0|";
    EXPECT_EQ(sounds->AddEntry(entry), c.taken) << c.package;
    lines += ScrambleText(entry) + "\r\n";
  }
  ASSERT_EQ(sounds->Count(), 2);
  // Both taken entries name the same book's s0, one by an absolute and one by a relative path.
  for (int i = 0; i < 2; ++i) sounds->PlayEntry(i);
  EXPECT_EQ(player->played, (std::vector<std::string>{"zero", "zero"}));

  // A list written by other hands keeps only the two.
  install.write("system/MDC.shl", lines);
  TBackGroundSound loaded(std::make_unique<RecordingPlayer>());
  loaded.LoadList(ListFile());
  // The same cases written straight into the file are dropped on load, and the file is rewritten
  // with the three head lines and the two entries.
  EXPECT_EQ(loaded.Count(), 2);
  EXPECT_EQ(FileLines().size(), 5u);

  // A package that became a link out of the folder after it was added
  // plays nothing.
  fs::remove(install.path() / "data" / "book.zvk");
  fs::create_symlink(elsewhere.path() / "x.zvk", install.path() / "data" / "book.zvk");
  player->played.clear();
  // The package is checked again when played, not only when added.
  sounds->PlayEntry(0);
  EXPECT_TRUE(player->played.empty());
}

TEST_F(SoundListTest, MovesStartAtOnceWhenIdleAndThroughTheEndOfTheSoundWhenPlaying) {
  AddThree();
  struct Case {
    const char* what;
    int status, current;
    void (TBackGroundSound::*move)();
    std::vector<std::string> played;  // at once, then after the end of the sound
  } cases[] = {
      {"next after the last", BackgroundPlayer::kIdle, 2, &TBackGroundSound::PlayNext, {"zero"}},
      {"previous before the first", BackgroundPlayer::kIdle, 0, &TBackGroundSound::PlayPrevious, {"two"}},
      {"first", BackgroundPlayer::kIdle, 2, &TBackGroundSound::PlayFirst, {"zero"}},
      {"last while playing", BackgroundPlayer::kPlaying, 0, &TBackGroundSound::PlayLast, {"two"}},
      {"next while playing", BackgroundPlayer::kPlaying, 0, &TBackGroundSound::PlayNext, {"one"}},
      {"previous while playing", BackgroundPlayer::kPlaying, 2, &TBackGroundSound::PlayPrevious, {"one"}},
      {"first while playing", BackgroundPlayer::kPlaying, 1, &TBackGroundSound::PlayFirst, {"zero"}},
      {"next while paused resumes", BackgroundPlayer::kPaused, 0, &TBackGroundSound::PlayNext, {}},
  };
  // Moves wrap at both ends; from a pause, PlayNext resumes the paused sound and plays nothing
  // new.
  for (const Case& c : cases) {
    player->played.clear();
    player->status = c.status;
    sounds->CurrentIndex = c.current;
    (sounds.get()->*c.move)();
    // A move while playing only stops the sound; the fake's Stop reports the end through OnDone,
    // and the chosen entry starts once the clock runs, here within 100 ms.
    if (c.status == BackgroundPlayer::kPlaying) {
      EXPECT_TRUE(player->played.empty()) << c.what;  // stopped, waiting for the end
      clock.Advance(100);
    }
    EXPECT_EQ(player->played, c.played) << c.what;
    EXPECT_EQ(player->status, BackgroundPlayer::kPlaying) << c.what;
    // The fake never ends a sound by itself, so a further second brings nothing.
    clock.Advance(1000);
    EXPECT_EQ(player->played, c.played) << c.what;  // nothing more until the sound ends
  }
}

TEST_F(SoundListTest, AModeRepeatsItsEntryAndAPauseIsResumed) {
  AddThree();
  // With Mode 1 the sound heard is one, member s1; Stop on the fake stands for its end, and 100 ms
  // later the same sound plays again.
  sounds->Mode = 1;
  sounds->Play();
  player->Stop();  // the sound ends
  clock.Advance(100);
  EXPECT_EQ(player->played, (std::vector<std::string>{"one", "one"}));
  // The list's Stop pauses rather than stops, and Play then resumes that pause without a new Play
  // on the player.
  sounds->Stop();
  EXPECT_EQ(player->status, BackgroundPlayer::kPaused);
  sounds->Play();
  EXPECT_EQ(player->status, BackgroundPlayer::kPlaying);
  EXPECT_EQ(player->played.size(), 2u);
}

TEST_F(SoundListTest, NewerPackagesHaveTheTwoEndsOfLongSoundsExchanged) {
  // The first 1024 bytes are a and the last 1024 z, so an exchange of the two ends is visible; at
  // 2048 bytes those ends are the two halves.
  std::string long2048(2048, 'm');
  long2048.replace(0, 1024, std::string(1024, 'a'));
  long2048.replace(1024, 1024, std::string(1024, 'z'));
  const std::string swapped = std::string(1024, 'z') + std::string(1024, 'a');
  const std::string short2047 = long2048.substr(1);
  struct Case {
    int version;
    std::string sound, heard;
  } cases[] = {{9, long2048, swapped}, {9, short2047, short2047}, {8, long2048, long2048}};
  // Version 9 at 2048 bytes exchanges the ends; one byte fewer, or version 8, leaves the sound as
  // stored.
  for (const Case& c : cases) {
    WriteBook(install.path() / "data" / "v.zvk", {{"s.ogg", c.sound}}, c.version);
    // Clearing first makes the new entry index 0 for PlayEntry.
    sounds->Clear();
    sounds->AddEntry("-1|v|" + paths::AppDir() + "data\\v.zvk|s|");
    sounds->PlayEntry(0);
    ASSERT_FALSE(player->played.empty());
    EXPECT_EQ(player->played.back() == c.heard, true) << c.version << " " << c.sound.size();
  }
}

TEST_F(SoundListTest, TheListFileKeepsThePlacePositionAndEntries) {
  AddThree();
  sounds->Mode = -1;
  sounds->PlayEntry(1);
  player->position = 5000;
  // Destroying the list saves it: the head holds the current index 1, the position 5000 read from
  // the player and Mode -1.
  sounds.reset();  // saves with the play position
  EXPECT_EQ(FileLines(), (std::vector<std::string>{"1", "5000", "-1", "1|id|" + Book() + "|s0|",
                                                   "2|id|" + Book() + "|s1|", "3|id|" + Book() + "|s2|"}));

  struct Case {
    std::int64_t length;
    std::vector<int> jumps;
  } cases[] = {{30000, {17}}, {40000, {12}}, {0, {}}};  // 16.67 -> 17, 12.5 -> 12, unknown length: no seek
  for (const Case& c : cases) {
    // A new player each time, since the old one is destroyed with the list that owned it.
    player = new RecordingPlayer;
    player->length = c.length;
    sounds = std::make_unique<TBackGroundSound>(std::unique_ptr<RecordingPlayer>(player));
    sounds->LoadList(ListFile());
    ASSERT_EQ(sounds->Count(), 3);
    // Play takes up the saved entry, s1, and seeks to the saved position as a percentage of the
    // player's length.
    sounds->Play();
    EXPECT_EQ(player->played, std::vector<std::string>{"one"});
    EXPECT_EQ(player->jumps, c.jumps) << c.length;
    player->status = BackgroundPlayer::kIdle;
  }
  // Saving an empty list removes the file instead of writing head lines only.
  sounds->Clear();
  sounds->SaveList(ListFile());
  EXPECT_FALSE(fs::exists(paths::HostPath(ListFile())));
}

TEST_F(SoundListTest, LoadingDropsGoneBooksAndStopsAtADamagedLine) {
  auto write = [&](const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    install.write("system/MDC.shl", bytes);
  };
  const std::string gone = paths::AppDir() + "data\\gone.zvk";
  write({ScrambleText("0"), ScrambleText("-1"), ScrambleText("-1"), ScrambleText("1|a|" + Book() + "|s0|"),
         ScrambleText("1|b|" + gone + "|s0|"), ScrambleText("2|a|" + Book() + "|s1|")});
  // The entry whose book is gone is dropped on load, and the file is rewritten with three head
  // lines and two entries.
  sounds->LoadList(ListFile());
  EXPECT_EQ(sounds->Count(), 2);
  EXPECT_EQ(FileLines().size(), 5u);  // written again without the gone book

  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int entries, current;
  } cases[] = {
      {"three lines", {ScrambleText("1"), ScrambleText("-1"), ScrambleText("-1")}, 0, -1},
      {"damaged entry",
       {ScrambleText("1"), ScrambleText("-1"), ScrambleText("-1"), ScrambleText("1|a|" + Book() + "|s0|"),
        "\x01garbage", ScrambleText("2|a|" + Book() + "|s1|")},
       1,
       1},
      {"index no number",
       {ScrambleText("1"), ScrambleText("-1"), ScrambleText("-1"), ScrambleText("x|a|" + Book() + "|s0|")},
       0,
       1},
      {"damaged head", {ScrambleText("z"), ScrambleText("-1"), ScrambleText("-1"), ScrambleText("1|a|b|c|")}, 0, -1},
  };
  // Reading stops at the first line that does not unscramble, keeping the entries before it; a
  // head that is no number loads nothing and leaves the index at -1.
  for (const Case& c : cases) {
    sounds->Clear();
    // The index is reset before each load so its value comes from that file alone.
    sounds->CurrentIndex = -1;
    write(c.lines);
    sounds->LoadList(ListFile());
    EXPECT_EQ(sounds->Count(), c.entries) << c.what;
    EXPECT_EQ(sounds->CurrentIndex, c.current) << c.what;
  }
}

// The list holds only entries whose file line reads back the same, and
// entries that name a package; a saved list reads back whole.
TEST_F(SoundListTest, EntriesTheFileCannotHoldAreRefusedAndDropped) {
  struct Case {
    std::string entry;
    bool taken;
  } cases[] = {
      {"1|a|" + Book() + "|s0|", true},
      {"2|\"q|uoted\"|" + Book() + "|s1|", true},  // one quoted item comes back as it is
      {"3|a|" + Book() + "|s1\xD6", false},        // half a character before the "|"
      {"4|a|" + Book() + "|\"s\"1", false},        // a quote that is not one item
  };
  // Only the two entries whose file line would read back unchanged are taken.
  for (const Case& c : cases) EXPECT_EQ(sounds->AddEntry(c.entry), c.taken) << c.entry;
  ASSERT_EQ(sounds->Count(), 2);
  sounds->SaveList(ListFile());
  std::vector<std::string> lines = FileLines();
  // The refused entries and one with an empty package are written scrambled after the saved lines,
  // so reading back must drop them.
  for (const Case& c : cases)
    if (!c.taken) lines.push_back(c.entry);
  lines.push_back("5|b||s0|");  // no package
  std::string bytes;
  for (const std::string& line : lines) bytes += ScrambleText(line) + "\r\n";
  install.write("system/MDC.shl", bytes);

  TBackGroundSound again(std::make_unique<RecordingPlayer>());
  again.LoadList(ListFile());
  ASSERT_EQ(again.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(again.Entries[i].Id, sounds->Entries[i].Id);
    EXPECT_EQ(again.Entries[i].Member, sounds->Entries[i].Member);
  }
  // The load rewrites the file with the three head lines and the two entries.
  EXPECT_EQ(FileLines().size(), 5u);  // written again without the dropped entries
}

TEST_F(ReaderTest, TheSoundPanelsButtonsDriveTheListAndTheSettingsPageLocksThem) {
  WriteBook(install.path() / "data" / "book.zvk", {{"s0.ogg", "zero"}});
  auto reader = MakeReader();
  auto* player = new RecordingPlayer;
  ReaderSoundList panel(*reader, std::unique_ptr<RecordingPlayer>(player));
  ASSERT_TRUE(panel.AddEntry("-1|id|" + reader->ExeDir + "data\\book.zvk|s0|"));
  // Button 0 plays; button 1 pauses and stays disabled until button 0 resumes.
  panel.SpeedButtons[0].OnClick();
  EXPECT_EQ(player->played, std::vector<std::string>{"zero"});
  panel.SpeedButtons[1].OnClick();
  EXPECT_EQ(player->status, BackgroundPlayer::kPaused);
  EXPECT_FALSE(panel.SpeedButtons[1].Enabled());
  panel.SpeedButtons[0].OnClick();
  EXPECT_EQ(player->status, BackgroundPlayer::kPlaying);
  EXPECT_TRUE(panel.SpeedButtons[1].Enabled());

  // Button 6, settings, pauses and disables the whole row; only EnableButtons turns it back on.
  panel.SpeedButtons[6].OnClick();
  EXPECT_EQ(player->status, BackgroundPlayer::kPaused);
  for (TPictureButton& button : panel.SpeedButtons) EXPECT_FALSE(button.Enabled());
  panel.EnableButtons();
  for (TPictureButton& button : panel.SpeedButtons) EXPECT_TRUE(button.Enabled());

  // The volume runs from 0 at the top, where VolumeUp changes nothing, down to -10000, where
  // twelve presses of VolumeDown end.
  panel.VolumeUp.OnClick();
  EXPECT_EQ(panel.Volume(), 0);
  for (int i = 0; i < 12; ++i) panel.VolumeDown.OnClick();
  EXPECT_EQ(panel.Volume(), -10000);
}

TEST_F(ReaderTest, TheSettingsPageIsLoadedAfreshEachTimeAndTheControlsSayWhatTheyDo) {
  class WindowParts : public RecordingParts {
  public:
    // The real document windows are swapped in so the help window can be inspected.
    std::unique_ptr<ReaderWindows> MakeWindows(TForm1& o) override { return std::make_unique<ReaderDocWindows>(o); }
  } windowParts;
  ScopedService<ReaderParts> windowPartsGuard(windowParts);
  auto reader = MakeReader();
  ReaderSoundList panel(*reader, std::make_unique<RecordingPlayer>());
  TForm5& help = dynamic_cast<ReaderDocWindows&>(*reader->Windows).Help();
  const fs::path book = install.path() / "system" / "open.zvk";
  for (const std::string list : {"the list before", "the list after"}) {
    // The book is rewritten before each click, so the page shown must be read anew, not kept from
    // the first click.
    WriteBook(book, {{"shezhi.txt", list}});
    panel.SpeedButtons[6].OnClick();
    EXPECT_EQ(DocViewerAccess::PageSourceOf(*help.Viewer), list);
    // The page shows its window, and the user closes it.
    help.Show();
    help.Close();
    // The settings click disabled the row, so it is enabled again before the next click.
    panel.EnableButtons();
  }

  const std::vector<std::string> hints = {
      "\xBF\xAA\xCA\xBC\xB2\xA5\xB7\xC5",                                  // 开始播放
      "\xCD\xA3\xD6\xB9\xB2\xA5\xB7\xC5",                                  // 停止播放
      "\xB5\xBD\xC7\xB0\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4",                  // 到前一段声音
      "\xB5\xBD\xD7\xEE\xBA\xF3\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4",          // 到最后一段声音
      "\xB5\xBD\xB5\xDA\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4",                  // 到第一段声音
      "\xB5\xBD\xBA\xF3\xD2\xBB\xB6\xCE\xC9\xF9\xD2\xF4",                  // 到后一段声音
      "\xC9\xE8\xD6\xC3\xB1\xB3\xBE\xB0\xC9\xF9\xD2\xF4\xC1\xD0\xB1\xED",  // 设置背景声音列表
  };
  for (std::size_t i = 0; i < hints.size(); ++i) EXPECT_EQ(panel.SpeedButtons[i].Hint(), hints[i]) << i;
  // 背景音量
  EXPECT_EQ(panel.VolumeUp.Hint(), "\xB1\xB3\xBE\xB0\xD2\xF4\xC1\xBF");
  // Both volume buttons carry the same hint.
  EXPECT_EQ(panel.VolumeDown.Hint(), "\xB1\xB3\xBE\xB0\xD2\xF4\xC1\xBF");
}

// A picture of one colour, as the button package holds them.
std::string PictureBytes(TColor colour) {
  TMemoryStream bytes;
  // 16 by 20 pixels of one colour, saved as a bitmap.
  FilledBitmap(16, 20, colour)->SaveToStream(bytes);
  return bytes.Bytes();
}

TEST_F(ReaderTest, TheSoundButtonsShowTheirPicturesForEachState) {
  // "开始播放" (play) with its four state pictures, each in its own colour;
  // the other buttons have none in this package.
  const std::string play = "\xBF\xAA\xCA\xBC\xB2\xA5\xB7\xC5";
  const TColor colours[] = {clGreen, clYellow, clNavy, clGray};
  // Members are the button's hint text plus .bmp for the normal face and -1, -2, -3 for hover,
  // pressed and disabled, as the checks below show.
  WriteBook(install.path() / "system" / "sys01.dat", {{play + ".bmp", PictureBytes(colours[0])},
                                                      {play + "-1.bmp", PictureBytes(colours[1])},
                                                      {play + "-2.bmp", PictureBytes(colours[2])},
                                                      {play + "-3.bmp", PictureBytes(colours[3])}});
  auto reader = MakeReader();
  // The panel is hidden at first: its pictures are read when it shows.
  const std::uint64_t decoded = ThreadWorkCount().PixelsDecoded;
  ReaderSoundList panel(*reader, std::make_unique<RecordingPlayer>());
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, decoded);
  reader->Panel3.SetVisible(true);
  reader->Show();
  TPictureButton& button = panel.SpeedButtons[0];
  // The colour the button shows in its middle.
  auto shown = [&] {
    auto shot = FilledBitmap(button.Width(), button.Height(), clWhite);
    button.PaintTo(shot->Canvas(), 0, 0);
    return shot->Pixel(button.Width() / 2, 2);
  };
  EXPECT_EQ(shown(), colours[0]);
  // Hover, then press; release and leave bring back the normal face, and disabling shows the
  // fourth picture.
  simulate::Move(button, {4, 4});
  EXPECT_EQ(shown(), colours[1]);
  simulate::Press(button, {4, 4});
  EXPECT_EQ(shown(), colours[2]);
  simulate::Release(button, {4, 4});
  simulate::Leave(button);
  EXPECT_EQ(shown(), colours[0]);
  button.SetEnabled(false);
  EXPECT_EQ(shown(), colours[3]);

  // Without its pictures a button shows its caption on a plain face.
  TPictureButton& stop = panel.SpeedButtons[1];
  EXPECT_EQ(stop.Picture(TPictureButton::Normal), nullptr);
  EXPECT_EQ(stop.Caption(), "||");
  // The row runs first, previous, play, stop, next, last, settings.
  std::vector<int> lefts;
  // Indexes follow the hint order above: 4 first, 2 previous, 0 play, 1 stop, 5 next, 3 last, 6
  // settings.
  for (int i : {4, 2, 0, 1, 5, 3, 6}) lefts.push_back(panel.SpeedButtons[static_cast<std::size_t>(i)].Left());
  EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end()));
  // With the sort check, no equal neighbours means the left edges strictly increase, so no two
  // buttons share a place.
  EXPECT_EQ(std::adjacent_find(lefts.begin(), lefts.end()), lefts.end());
}
