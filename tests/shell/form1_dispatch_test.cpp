// The dispatcher of the viewers' messages: the download centre, options,
// global data, background sounds, deferred commands, the window's words.
#include "base/gbk.h"
#include "base/limits/workaccount.h"
#include "base/messagenames.h"
#include "base/scrambler.h"
#include "base/sysutils.h"
#include "platform/controls/formchrome.h"
#include "platform/fakes/recordingwindow.h"
#include "reader_harness.h"
#include "script/values/textbudget.h"
#include "shell/readertexts.h"
#include "shell/screenplacement.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& file) {
  TFileStream in(file, FileMode::OpenRead);
  std::string bytes(static_cast<std::size_t>(in.Size()), '\0');
  in.Read(bytes.data(), in.Size());
  return bytes;
}

// Starts the download centre: its window comes up when `window` is given.
class CentreStarter : public RecordingLauncher {
public:
  CentreStarter(WindowDirectory& windows, std::optional<RecordingWindow>* window)
      : windows_(windows), window_(window) {}
  bool StartProgram(const fs::path& program, const std::vector<std::string>& arguments,
                    const fs::path& folder) override {
    if (window_) window_->emplace(windows_, installnames::DownloadCentreTitle);
    return RecordingLauncher::StartProgram(program, arguments, folder);
  }

private:
  WindowDirectory& windows_;
  std::optional<RecordingWindow>* window_;
};

}  // namespace

TEST_F(ReaderTest, DownloadsGoScrambledToTheDownloadCentreWhichIsStartedWhenMissing) {
  auto reader = MakeReader();
  const std::string added(readertexts::AddedToDownloads);
  {
    RecordingWindow centre(*windows, installnames::DownloadCentreTitle);
    Send(*reader, "DOWNLOAD  12::p::x ");
    ASSERT_EQ(centre.texts.size(), 1u);
    EXPECT_EQ(UnscrambleText(centre.texts[0]), "12::p::x");
    EXPECT_EQ(centre.senders[0], reader->Handle);
    EXPECT_EQ(reader->StatusBar1.PanelText(TForm1::kStatusPanel), added);
    Send(*reader, "UPDATE a;b");
    EXPECT_EQ(centre.texts.back(), "UPDATE a;b");
    Send(*reader, "DOWNLOAD");
    EXPECT_EQ(centre.texts.size(), 2u);
  }

  reader->StatusBar1.SetPanelText(TForm1::kStatusPanel, "");
  Send(*reader, "DOWNLOAD 12::p::x");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::SystemIncomplete)});
  EXPECT_EQ(reader->StatusBar1.PanelText(TForm1::kStatusPanel), "");
  EXPECT_TRUE(launcher.starts.empty());

  // A centre that is started is given the text once it is up; one that
  // does not come up has not taken the book, and the person is told so.
  install.write(std::string(installnames::DownloadCentreProgram), "program");
  for (const bool comesUp : {false, true}) {
    reader->StatusBar1.SetPanelText(TForm1::kStatusPanel, "");
    dialogs.calls.clear();
    launcher.starts.clear();
    std::optional<RecordingWindow> started;
    CentreStarter starter(*windows, comesUp ? &started : nullptr);
    ScopedService<Launcher> starterGuard{starter};
    const auto before = clock.NowMs();
    Send(*reader, "DOWNLOAD 12::p::x");
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0].Program, install.path() / "TelvoDlCenter.exe");
    EXPECT_EQ(clock.NowMs() - before, 3000);
    if (comesUp) {
      EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::CentreStarted)});
      ASSERT_EQ(started->texts.size(), 1u);
      EXPECT_EQ(UnscrambleText(started->texts[0]), "12::p::x");
      EXPECT_EQ(reader->StatusBar1.PanelText(TForm1::kStatusPanel), added);
    } else {
      EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{std::string(readertexts::CentreStarted),
                                                              std::string(readertexts::CentreNoAnswer)}));
      EXPECT_EQ(reader->StatusBar1.PanelText(TForm1::kStatusPanel), "");
    }
  }
}

TEST_F(ReaderTest, OptionsAreNumberedSlotsWithABound) {
  auto reader = MakeReader();
  EXPECT_EQ(Send(*reader, "____VOLUMN____"), "0");
  Send(*reader, "____SETOPTION____5_abc def");
  EXPECT_EQ(Send(*reader, "____VOLUMN____x"), "6");
  EXPECT_EQ(Send(*reader, "____GETOPTION____5_"), "abc def");
  EXPECT_EQ(Send(*reader, "____getoption____ 3_"), "");
  EXPECT_EQ(Send(*reader, "____GETOPTION____0_"), "");
  // A name or a slot above the bound changes nothing and is not answered.
  EXPECT_EQ(Send(*reader, "____SETOPTION____volume_80"), "____SETOPTION____volume_80");
  EXPECT_EQ(Send(*reader, "____SETOPTION____100000000_x"), "____SETOPTION____100000000_x");
  EXPECT_EQ(Send(*reader, "____GETOPTION____x_"), "____GETOPTION____x_");
  EXPECT_EQ(Send(*reader, "____VOLUMN____"), "6");
  Send(*reader, "____CLEAROPTION____");
  EXPECT_EQ(Send(*reader, "____VOLUMN____"), "0");
}

TEST_F(ReaderTest, GlobalDataIsWrittenOnlyToDataFilesInsideTheInstallFolder) {
  auto reader = MakeReader();
  install.write("data/in.bin", "xyz");
  Send(*reader, "____SAVESTRINGTOGLDATA____ ab ");
  Send(*reader, "____SAVEGLDATATOFILE____data\\g.bin");
  EXPECT_EQ(FileBytes(install.path() / "data" / "g.bin"), std::string("\x02\0\0\0ab", 6));
  Send(*reader, "____SAVESTREAMTOGLDATA____DATA/in.bin");
  Send(*reader, "____SAVEGLDATATOFILE____system\\g.bin");
  EXPECT_EQ(FileBytes(install.path() / "system" / "g.bin"), std::string("\x02\0\0\0ab\x03\0\0\0\0\0\0\0xyz", 17));

  for (const char* refused : {"g.bin", "cache\\g.bin", "data\\..\\g.bin", "/tmp/g.bin", "system\\MAIN",
                              "system\\ext_dlc01.dat", "system\\vorbis.dll", "data\\run.exe", "data\\lib.so"}) {
    Send(*reader, std::string("____SAVEGLDATATOFILE____") + refused);
    EXPECT_FALSE(fs::exists(install.path() / refused)) << refused;
  }
  // The host would end the name at its zero byte.
  Send(*reader, std::string("____SAVEGLDATATOFILE____data\\2.WVN\0.bin", 39));
  EXPECT_FALSE(fs::exists(install.path() / "data" / "2.WVN"));
  EXPECT_FALSE(fs::exists(install.path() / "g.bin"));
  EXPECT_FALSE(fs::exists(install.path() / "system" / "MAIN"));
  EXPECT_FALSE(fs::exists(install.path() / "system" / "ext_dlc01.dat"));
  EXPECT_EQ(FileBytes(install.path() / "system" / "vorbis.dll"), "marker");

  // The system books, the shelf file and the reader's other files keep
  // their bytes, whatever case the page writes their names in.
  for (const char* own : {"open.zvk", "tryShell.shl", "localM.zvk", "help.zvk", "sys01.dat", "pids.dat"}) {
    install.write(std::string("system/") + own, own);
    Send(*reader, "____SAVEGLDATATOFILE____system\\" + gbk::upper(own));
    Send(*reader, std::string("____SAVEGLDATATOFILE____system/") + own);
    EXPECT_EQ(FileBytes(install.path() / "system" / own), own);
  }
}

// The global data and the option pool come out of the scripts' text
// budget: a file read into the data again and again is refused, before it
// is read, once it would pass the budget, and the data keeps the records it
// had; an option past it is refused the same way. The refusal spends the
// account of the work that sent the command, naming the limit, so that its
// script ends.
TEST_F(ReaderTest, GlobalDataAndOptionsHoldTheirBytesInTheTextBudget) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  auto reader = MakeReader();
  // Sends `msg` as a piece of page work of its own; whether it was refused.
  auto refused = [&](const std::string& msg) {
    auto work =
        std::make_shared<limits::WorkAccount>(limits::WorkAccount::Kind::Once, 0, 0, limits::ReaderShares::Fallback());
    limits::AccountScope open(work);
    Send(*reader, msg);
    if (work->Refused()) {
      EXPECT_NE(work->Refusal().find("bytes of text"), std::string::npos) << work->Refusal();
    }
    return work->Refused();
  };
  const std::int64_t file = 300 << 10;
  install.write("data/in.bin", std::string(static_cast<std::size_t>(file), 'x'));
  int read = 0;
  while (read < 10 && !refused("____SAVESTREAMTOGLDATA____data\\in.bin")) ++read;
  EXPECT_EQ(read, 3);
  ASSERT_NE(reader->GlobalData, nullptr);
  EXPECT_EQ(reader->GlobalData->Size(), 3 * (file + 8));
  EXPECT_TRUE(refused("____SAVESTRINGTOGLDATA____" + std::string(200 << 10, 's')));
  EXPECT_EQ(reader->GlobalData->Size(), 3 * (file + 8));
  EXPECT_LE(budget.Held(), budget.Limit());
  EXPECT_FALSE(refused("____SAVESTRINGTOGLDATA____ab"));
  EXPECT_EQ(reader->GlobalData->Size(), 3 * (file + 8) + 6);

  EXPECT_TRUE(refused("____SETOPTION____2_" + std::string(200 << 10, 'o')));
  EXPECT_EQ(Send(*reader, "____VOLUMN____"), "0");
  EXPECT_FALSE(refused("____SETOPTION____2_short"));
  EXPECT_EQ(Send(*reader, "____GETOPTION____2_"), "short");
}

TEST_F(ReaderTest, BackgroundSoundsStopWhenTheMembersRunOut) {
  auto reader = MakeReader();
  const std::string added(readertexts::SoundAdded);
  struct Case {
    std::string msg;
    std::vector<std::string> log;
  } cases[] = {
      {"ADDTOMDC 1|s1|pkg.zvk|a", {"add -1|s1|pkg.zvk|a|", "save"}},
      {"ADDTOMDC 1000000000|s2|pkg.zvk|a|b", {"add 1|s2|pkg.zvk|a|", "add 2|s2|pkg.zvk|b|", "save"}},
      {"ADDTOMDC 0|s3|pkg.zvk|a", {"save"}},
  };
  for (const Case& c : cases) {
    parts.soundLog.clear();
    dialogs.calls.clear();
    Send(*reader, c.msg);
    EXPECT_EQ(parts.soundLog, c.log) << c.msg;
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{added}) << c.msg;
    EXPECT_TRUE(reader->Panel3.Visible());
    // The player draws no level picture, so none stands empty beside the
    // buttons.
    EXPECT_FALSE(reader->Image1.Visible());
  }
}

TEST_F(ReaderTest, ShellHandsOverOnlyTheVerifiedStagedUpdateProgramElseTheReaderStaysAndSaysWhy) {
  install.write("other.exe", "other");
  install.write("system/update.exe", "old updater");
  auto reader = MakeReader();
  const fs::path staged = install.path() / "cache" / "update.exe";
  const fs::path signature = install.path() / "cache" / "update.exe.sig";
  const fs::path installed = install.path() / "system" / "update.exe";
  struct Case {
    std::string msg;
    UpdateSignature verdict;
    std::string_view box;  // empty: started, and the reader closes
  } cases[] = {
      {"SHELL /bin/sh~^^**^^~-c touch x", UpdateSignature::Good, readertexts::UpdateNotStaged},
      {"SHELL other.exe", UpdateSignature::Good, readertexts::UpdateNotStaged},
      {"SHELL system\\update.exe~^^**^^~a", UpdateSignature::Good, readertexts::UpdateNotStaged},
      {"SHELL cache\\..\\other.exe", UpdateSignature::Good, readertexts::UpdateNotStaged},
      {"SHELL cache\\update.exe~^^**^^~a b; c", UpdateSignature::Missing, readertexts::UpdateUnsigned},
      {"SHELL cache\\update.exe~^^**^^~a b; c", UpdateSignature::Wrong, readertexts::UpdateSignatureWrong},
      {"SHELL CACHE\\Update.exe~^^**^^~a b; c", UpdateSignature::Good, ""},
  };
  for (const Case& c : cases) {
    install.write("cache/update.exe", "new updater");
    install.write("cache/update.exe.sig", "its signature");
    launcher.starts.clear();
    dialogs.calls.clear();
    terminated = 0;
    parts.verdict = c.verdict;
    // A refusal is the answer, so that the view that asked leaves its
    // waiting page.
    EXPECT_EQ(Send(*reader, c.msg) == "SHELLREFUSED", !c.box.empty()) << c.msg;
    EXPECT_TRUE(launcher.starts.empty());
    clock.Advance(600);
    if (!c.box.empty()) {
      EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(c.box)}) << c.msg;
      EXPECT_TRUE(launcher.starts.empty()) << c.msg;
      EXPECT_EQ(terminated, 0) << c.msg;
      EXPECT_EQ(FileBytes(installed), "old updater") << c.msg;
      // A program that failed its check is not kept.
      EXPECT_EQ(fs::exists(staged), c.verdict == UpdateSignature::Good) << c.msg;
      continue;
    }
    EXPECT_TRUE(dialogs.boxTexts().empty());
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_FALSE(fs::exists(signature));
    EXPECT_EQ(FileBytes(installed), "new updater");
    EXPECT_NE(fs::status(installed).permissions() & fs::perms::owner_exec, fs::perms::none);
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].Program, installed);
    EXPECT_EQ(launcher.starts[0].Arguments, std::vector<std::string>{"a b; c"});
  }
}

// A view whose fetch found the first staging name held by another view's
// stages its program under the next one: that program is handed over too,
// checked against the signature beside it.
TEST_F(ReaderTest, ShellHandsOverAnUpdateProgramStagedUnderAnotherStagingName) {
  install.write("cache/update.exe", "another view's updater");
  install.write("cache/(2)update.exe", "new updater");
  install.write("cache/(2)update.exe.sig", "its signature");
  auto reader = MakeReader();
  parts.verdict = UpdateSignature::Good;
  EXPECT_EQ(Send(*reader, "SHELL cache\\(2)update.exe~^^**^^~a"), "SHELL cache\\(2)update.exe~^^**^^~a");
  clock.Advance(600);
  EXPECT_TRUE(dialogs.boxTexts().empty());
  EXPECT_EQ(FileBytes(install.path() / "system" / "update.exe"), "new updater");
  EXPECT_FALSE(fs::exists(install.path() / "cache" / "(2)update.exe"));
  ASSERT_EQ(launcher.starts.size(), 1u);
  EXPECT_EQ(launcher.starts[0].Arguments, std::vector<std::string>{"a"});
}

TEST_F(ReaderTest, WindowWords) {
  auto reader = MakeReader();
  // CLOSE is deferred to the next tick and only as the exact word.
  Send(*reader, "CLOSE ");
  clock.Advance(600);
  EXPECT_EQ(terminated, 0);
  Send(*reader, "CLOSE");
  EXPECT_EQ(terminated, 0);
  clock.Advance(600);
  EXPECT_EQ(terminated, 1);

  reader->SetBounds(0, 0, 578, 442);
  Send(*reader, "FIXWINDOW 0 0");
  EXPECT_EQ(reader->Width(), 578);
  EXPECT_EQ(reader->Height(), 442);
  EXPECT_EQ(reader->BorderStyle(), bsSingle);
  Send(*reader, "FIXWINDOW 600 400");
  EXPECT_EQ(reader->Width(), 600);
  EXPECT_EQ(reader->Height(), 400);
  // A fixed window may be minimised, not maximised; CANSIZE gives both back.
  EXPECT_EQ(BorderIcons(*reader), (TBorderIcons{.SystemMenu = true, .Minimize = true, .Maximize = false}));
  Send(*reader, "CANSIZE");
  EXPECT_EQ(reader->BorderStyle(), bsSizeable);
  EXPECT_EQ(BorderIcons(*reader), (TBorderIcons{.SystemMenu = true, .Minimize = true, .Maximize = true}));
  Send(*reader, "FIXWINDOW");
  EXPECT_EQ(reader->BorderStyle(), bsSingle);
  EXPECT_EQ(BorderIcons(*reader), (TBorderIcons{.SystemMenu = true, .Minimize = true, .Maximize = false}));
  Send(*reader, "NETMSG hello there");
  EXPECT_EQ(reader->StatusBar1.PanelText(TForm1::kStatusPanel), "hello there");
  Send(*reader, "IE://www.example.com/a b");
  EXPECT_EQ(launcher.pages, std::vector<std::string>{"HTTP://www.example.com/a b"});
  EXPECT_TRUE(launcher.starts.empty());

  Send(*reader, "TITLE  A book ");
  EXPECT_EQ(reader->Caption(), "A book");
  EXPECT_EQ(windows->FindWindow("A book"), reader->Handle);
  Send(*reader, "TITLE Another");
  const std::string pids = FileBytes(install.path() / "system" / "pids.dat");
  ASSERT_TRUE(pids.ends_with("\r\n"));
  EXPECT_EQ(pids.find("\r\n"), pids.size() - 2);
  EXPECT_EQ(UnscrambleText(pids.substr(0, pids.size() - 2)), std::to_string(reader->Handle));
  reader.reset();
  EXPECT_FALSE(fs::exists(install.path() / "system" / "pids.dat"));
}

// A book asks for a window larger than the screen (800 x 600, or 2560 x
// 1440 at a scale factor of 2, which windows see as 1280 x 720): the
// window fits the screen less its panel, its top left corner on the
// screen, so that its title bar and close button can be reached.
TEST_F(ReaderTest, AWindowLargerThanTheScreenKeepsItsTitleBarOnTheScreen) {
  struct Case {
    int width, height, panel;
  } cases[] = {{800, 600, 0}, {1280, 720, 30}};
  for (const Case& c : cases) {
    screen.width = c.width;
    screen.height = c.height;
    screen.panelHeight = c.panel;
    auto reader = MakeReader();
    Send(*reader, "FIXWINDOW 1000 720");
    Send(*reader, "CANSIZE");
    Send(*reader, "TITLE A book");
    const TFrameExtents frame = reader->FrameExtents();
    EXPECT_GE(reader->Left() - frame.Left, 0) << c.width;
    EXPECT_GE(reader->Top() - frame.Top, 0) << c.width;
    EXPECT_LE(reader->Left() + reader->Width() + frame.Right, c.width) << c.width;
    EXPECT_LE(reader->Top() + reader->Height() + frame.Bottom, c.height - c.panel) << c.width;
  }
}

// A page of a fixed size larger than a small screen, or with a larger
// minimum width: the window's smallest size never passes the work area, so
// that its right edge, with its frame's buttons, stays on the screen.
TEST_F(ReaderTest, APagesMinimumWidthNeverPushesTheWindowOffASmallScreen) {
  struct Case {
    int width, height;
    const char* page;
  } cases[] = {{640, 480, "FIXWINDOW 960 640"}, {800, 600, "FIXWINDOW 960 640"}, {800, 600, "MINWIDTH 1200"}};
  for (const Case& c : cases) {
    screen.width = c.width;
    screen.height = c.height;
    auto reader = MakeReader();
    reader->FormShow();
    clock.Advance(600);
    ASSERT_NE(reader->MainViewer, nullptr);
    Send(*reader, c.page);
    Send(*reader, "TITLE A book");
    const TFrameExtents frame = reader->FrameExtents();
    EXPECT_GE(reader->Left() - frame.Left, 0) << c.width << " " << c.page;
    EXPECT_LE(reader->Left() + reader->Width() + frame.Right, c.width) << c.width << " " << c.page;
    EXPECT_LE(reader->Top() + reader->Height() + frame.Bottom, c.height) << c.width << " " << c.page;
  }
}

// The window is centred when it is first shown and whenever a page changes
// its size; a page's title, or a size it has already, leaves it where the
// person put it.
TEST_F(ReaderTest, TheWindowIsCentredWhenShownOrResizedAndElseStaysPut) {
  screen.width = 1000;
  screen.height = 800;
  auto reader = MakeReader();
  reader->FormShow();
  clock.Advance(600);  // the first tick centres the window
  EXPECT_EQ(reader->Left(), (1000 - TForm1::kWidth) / 2);
  EXPECT_EQ(reader->Top(), (800 - TForm1::kHeight) / 2);
  struct Step {
    const char* message;
    TPoint place;  // where the window is afterwards
  } steps[] = {
      {"TITLE A book", {10, 20}},      {"FIXWINDOW 600 400", {(1000 - 600) / 2, (800 - 400) / 2}},
      {"FIXWINDOW 600 400", {10, 20}}, {"TITLE Another book", {10, 20}},
      {"MINWIDTH 500", {10, 20}},      {"MINWIDTH 700", {(1000 - 700) / 2, (800 - 400) / 2}},
  };
  for (const Step& step : steps) {
    reader->SetBounds(10, 20, reader->Width(), reader->Height());  // moved by the person
    Send(*reader, step.message);
    EXPECT_EQ(reader->Left(), step.place.X) << step.message;
    EXPECT_EQ(reader->Top(), step.place.Y) << step.message;
  }
  // A layout pass repeats its page's directives: the size the page asked
  // for comes back to a window the person resized, where it stands.
  reader->SetBounds(10, 20, 500, 300);
  Send(*reader, "FIXWINDOW 600 400");
  EXPECT_EQ(std::make_pair(reader->Left(), reader->Top()), std::make_pair(10, 20));
  EXPECT_EQ(std::make_pair(reader->Width(), reader->Height()), std::make_pair(600, 400));
}

TEST(PlaceOnScreen, CentresWhatFitsAndShrinksWhatDoesNot) {
  const TFrameExtents frame{4, 30, 4, 4};
  struct Case {
    int width, height;
    ScreenArea area;
    TRect placed;
  } cases[] = {
      {600, 400, {0, 0, 1000, 800}, Rect(200, 200, 800, 600)}, {1000, 720, {0, 0, 800, 600}, Rect(4, 30, 796, 596)},
      {960, 640, {0, 0, 1280, 690}, Rect(160, 30, 1120, 670)}, {960, 600, {0, 30, 1280, 690}, Rect(160, 75, 1120, 675)},
      {600, 400, {0, 0, 0, 0}, Rect(0, 0, 600, 400)},
  };
  for (const Case& c : cases) {
    const TRect placed = PlaceOnScreen(c.width, c.height, c.area, frame);
    EXPECT_EQ(placed.Left, c.placed.Left) << c.width << "x" << c.height;
    EXPECT_EQ(placed.Top, c.placed.Top) << c.width << "x" << c.height;
    EXPECT_EQ(placed.Right, c.placed.Right) << c.width << "x" << c.height;
    EXPECT_EQ(placed.Bottom, c.placed.Bottom) << c.width << "x" << c.height;
  }
}

TEST_F(ReaderTest, MinWidthGivesTheClientThatWidthAndTheUserNoLess) {
  auto reader = MakeReader();
  reader->FormShow();
  clock.Advance(600);
  ASSERT_NE(reader->MainViewer, nullptr);
  reader->SetBounds(0, 0, 500, 400);
  Send(*reader, "MINWIDTH 640");
  EXPECT_EQ(reader->MainViewer->MinWidth, 640);
  EXPECT_EQ(reader->ClientWidth(), 640);
  // Narrower than the minimum, or 300 pixels high or less, is refused.
  reader->SetBounds(0, 0, 639, 300);
  EXPECT_EQ(std::make_pair(reader->ClientWidth(), reader->ClientHeight()), std::make_pair(640, 301));
  reader->SetBounds(0, 0, 700, 500);
  EXPECT_EQ(std::make_pair(reader->ClientWidth(), reader->ClientHeight()), std::make_pair(700, 500));
  // A window wider already keeps its width.
  Send(*reader, "MINWIDTH 650");
  EXPECT_EQ(reader->ClientWidth(), 700);
}

// A window text that gives the viewers a new size is answered so, for the
// viewer lays the page out at it on the account of the work that sent the
// text; one that leaves the size as it is stays as sent, so that a size a
// person makes later is the person's work.
TEST_F(ReaderTest, WindowTextsThatGiveTheViewersANewSizeAreAnsweredSo) {
  auto reader = MakeReader();
  reader->SetBounds(0, 0, 600, 400);
  const std::string resized(messagenames::NewSizeAnswer);
  const struct {
    const char* text;
    bool newSize;
  } cases[] = {
      {"FIXWINDOW 600 400", false}, {"FIXWINDOW 640 400", true}, {"TITLE A book", false}, {"HIDEINFOPANEL", true},
      {"HIDEINFOPANEL", false},     {"MINWIDTH 100", false},     {"MINWIDTH 700", true},  {"NOBORDER", true},
      {"NOBORDER", false},          {"MAXIMIZE", true},          {"MAXIMIZE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Send(*reader, c.text), c.newSize ? resized : std::string(c.text));
  }
}
