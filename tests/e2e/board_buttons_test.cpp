// The buttons of a board's strip in the real reader, over a scratch install
// folder that holds the board buttons' picture package the build draws:
// each button shows its picture from that package, and the picture follows
// the pointer over it, a press and a button disabled by the panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/installnames.h"
#include "base/scrambler.h"
#include "base/streams.h"
#include "package/zippackage.h"
#include "platform/fakes/fake_audio_device.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_launcher.h"
#include "platform/windowdirectory.h"
#include "reader_driving.h"
#include "shell/form1.h"
#include "shell/readerservices.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kContents = "\xCE\xA7\xC6\xE5\xC8\xEB\xC3\xC5";  // 围棋入门
const std::string kKoTitle = "\xB5\xDA\xC8\xFD\xD5\xC2";           // 第三章
const std::string kNext = "\xBA\xF3\xD2\xBB\xCA\xD6";              // 后一手
const std::string kFirst = "\xB5\xDA\xD2\xBB\xCA\xD6";             // 第一手
const std::string kAuto = "\xD7\xD4\xB6\xAF\xB0\xDA\xC6\xD7";      // 自动摆谱
const std::string kSave = "\xB4\xE6\xB4\xA2";                      // 存储
const std::string kPrint = "\xB4\xF2\xD3\xA1";                     // 打印

class BoardButtons : public ::testing::Test {
protected:
  BoardButtons() {
    fs::copy_file(GOREADER_START_BOOK_PACKAGE, install.path() / "system" / "open.zvk");
    fs::copy_file(GOREADER_BUTTON_PACKAGE, install.path() / "system" / "sys01.dat");
    fs::create_directories(install.path() / "books");
    fs::copy_file(GOREADER_SAMPLE_BOOK_PACKAGE, install.path() / "books" / "gobook.zvk");
    install.write("system/EXT_PAC01.dat", "package");
    for (const char* library : {"vorbis.dll", "ogg.dll", "vorbisfile.dll", "vorbisenc.dll"})
      install.write(std::string("system/") + library, "marker");
    install.write(std::string(installnames::UninstallProgram), "program");
  }

  // The reader on the sample book's page with the ko record, whose board
  // has the panel with the save and print buttons disabled.
  std::unique_ptr<TForm1> StartOnKoPage() {
    const std::string book = paths::SystemPath(install.path()) + "\\books\\gobook.zvk";
    auto reader = std::make_unique<TForm1>(std::vector<std::string>{ScrambleText("LOCALOPEN " + book)});
    EXPECT_FALSE(reader->AbortStart);
    reader->SetBounds(0, 0, 1024, 768);
    reader->Show();
    reader->FormShow();
    EXPECT_TRUE(RunUntil([&] { return reader->MainViewer && ShowsTitle(*reader->MainViewer, kContents); }));
    TDOCViewer& viewer = *reader->MainViewer;
    FollowLink(viewer, "FILE://ko.txt");
    EXPECT_TRUE(RunUntil([&] { return ShowsTitle(viewer, kKoTitle); }));
    return reader;
  }

  // A picture of the package, as the build drew it.
  static std::unique_ptr<TBitmap> PackagePicture(const std::string& name) {
    TZIPPackage package(true);
    package.Open(paths::SystemPath(GOREADER_BUTTON_PACKAGE));
    TMemoryStream bytes;
    package.ExtractToStream(bytes, name);
    bytes.SetPosition(0);
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromStream(bytes);
    return picture;
  }

  // What the viewer shows where the board's button is, scrolled into view.
  static std::unique_ptr<TBitmap> Shown(TDOCViewer& viewer, const TXMLBoard& board, const TGraphButton& button) {
    const TRect area = ButtonArea(board, button);
    ScrollIntoView(viewer, area.Bottom);
    viewer.Repaint();
    auto shot = FilledBitmap(viewer.Width(), viewer.Height(), clBlack);
    viewer.PaintTo(shot->Canvas(), 0, 0);
    auto shown = FilledBitmap(area.Width(), area.Height(), clBlack);
    shown->Canvas().CopyRect({0, 0, area.Width(), area.Height()}, shot->Canvas(),
                             {area.Left, area.Top - viewer.ScrollY, area.Right, area.Bottom - viewer.ScrollY});
    return shown;
  }

  TempInstall install;
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  // The sound card outlives the reader's services, whose players it feeds.
  FakeAudioDevice audio;
  ReaderServices services;
  ScopedService<AudioDevice> audioGuard{audio};
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  std::unique_ptr<WindowDirectory> windows = OpenWindowDirectory(install.path() / "windows");
  ScopedService<WindowDirectory> windowsGuard{*windows};
  ScopedTerminateAction end{[] {}};
};

}  // namespace

TEST_F(BoardButtons, EachButtonShowsItsPictureForItsState) {
  auto reader = StartOnKoPage();
  TDOCViewer& viewer = *reader->MainViewer;
  TXMLBoard& board = *PageBoardNamed(viewer, "ko");

  // The buttons at rest: arrows, a text and the ones the panel disabled.
  struct Case {
    std::string button, picture;
  };
  const std::vector<Case> resting = {
      {"NEXTSTEP", kNext + ".bmp"}, {"FIRSTSTEP", kFirst + ".bmp"}, {"AUTO", kAuto + ".bmp"},
      {"SAVE", kSave + "-3.bmp"},   {"PRINT", kPrint + "-3.bmp"},
  };
  for (const Case& c : resting) {
    SCOPED_TRACE(c.button);
    const TGraphButton* button = StripButton(board, c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(SamePixels(*Shown(viewer, board, *button), *PackagePicture(c.picture)));
  }

  // The pointer over a button, then pressing it; the four pictures differ.
  const TGraphButton& next = *StripButton(board, "NEXTSTEP");
  const TRect area = ButtonArea(board, next);
  const TPoint at{area.Left + area.Width() / 2, area.Top + area.Height() / 2 - viewer.ScrollY};
  simulate::Move(viewer, at);
  EXPECT_TRUE(SamePixels(*Shown(viewer, board, next), *PackagePicture(kNext + "-1.bmp")));
  simulate::Press(viewer, at);
  EXPECT_TRUE(SamePixels(*Shown(viewer, board, next), *PackagePicture(kNext + "-2.bmp")));
  simulate::Release(viewer, at);
  const std::vector<std::string> states = {".bmp", "-1.bmp", "-2.bmp", "-3.bmp"};
  for (std::size_t i = 0; i < states.size(); ++i)
    for (std::size_t j = i + 1; j < states.size(); ++j)
      EXPECT_FALSE(SamePixels(*PackagePicture(kNext + states[i]), *PackagePicture(kNext + states[j])))
          << states[i] << " " << states[j];
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}
