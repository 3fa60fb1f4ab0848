#include "setup/installerform1.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/installnames.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "platform/controls/image.h"
#include "platform/instancelock.h"
#include "setup/installrecord.h"
#include "setup/keptentries.h"
#include "setup/setup_world.h"
#include "setup/setuptexts.h"
#include "setup/skin_input.h"
#include "setup/skinnames.h"
#include "setup/skinpage.h"
#include "setup/skinprogressbar.h"
#include "setup/tishiform1.h"
#include "setup/tishiform2.h"
#include "setupart.h"
#include "support/modal_answers.h"
#include "support/pixels.h"

namespace {

// Runs in a scratch current folder, where the installer looks for its
// agreement file.
class ScopedCurrentFolder {
public:
  explicit ScopedCurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~ScopedCurrentFolder() { fs::current_path(previous_); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
  fs::path previous_;
};

class WizardTest : public ::testing::Test {
protected:
  std::unique_ptr<installer::TForm1> MakeWizard() {
    auto made = std::make_unique<installer::TForm1>(pictures, payload);
    made->Show();
    return made;
  }

  // From the welcome page to the destination page.
  void ToDestination(installer::TForm1& form) {
    Press(*form.WelcomeNext);
    Press(*form.LicenceAgree);
    ASSERT_TRUE(form.Panel3->Visible());
  }

  std::vector<bool> Shown(const installer::TForm1& form) const {
    return {form.Panel1->Visible(), form.Panel2->Visible(), form.Panel3->Visible(), form.Panel4->Visible(),
            form.Panel6->Visible()};
  }

  SetupWorld world;
  TSetupPictures pictures{SetupArt()};
  TFolderPayload payload{world.Payload()};
  int terminated = 0;
  ScopedTerminateAction terminate{[this] { ++terminated; }};
};

// The prompts' title strip, drawn into their background picture.
constexpr int kPromptTitleHeight = 24;

const std::vector<bool> kWelcome{true, false, false, false, false};
const std::vector<bool> kLicence{false, true, false, false, false};
const std::vector<bool> kDestination{false, false, true, false, false};
const std::vector<bool> kProgress{false, false, false, true, false};
const std::vector<bool> kFinish{false, false, false, false, true};

}  // namespace

TEST_F(WizardTest, WalksThePagesInstallsIntoTheChosenFolderAndStartsTheReader) {
  const fs::path earlier = world.temp.path() / "earlier";
  world.registry.WriteString("SOFTWARE\\wvnreg", "filename", (earlier / "TelvoReader.exe").string());
  auto wizard = MakeWizard();
  EXPECT_EQ(Shown(*wizard), kWelcome);
  EXPECT_EQ(wizard->EditDesDir->Text(), (world.Home() / "Lumeka").string());

  // The earlier installation's folder becomes the destination.
  Press(*wizard->WelcomeNext);
  EXPECT_EQ(Shown(*wizard), kLicence);
  EXPECT_EQ(wizard->EditDesDir->Text(), earlier.string() + "/");
  Press(*wizard->LicenceBack);
  EXPECT_EQ(Shown(*wizard), kWelcome);
  Press(*wizard->WelcomeNext);
  Press(*wizard->LicenceAgree);
  EXPECT_EQ(Shown(*wizard), kDestination);
  Press(*wizard->DestinationBack);
  EXPECT_EQ(Shown(*wizard), kLicence);
  Press(*wizard->LicenceAgree);

  // The chooser stays open until it gives a folder that can be made and
  // that the system can name (the chooser gives an empty text for one it
  // cannot). It makes nothing: the install makes the folder, and so its
  // uninstall removes it.
  const fs::path chosen = world.temp.path() / "my \"100%\" books" / "reader";
  world.dialogs.textAnswers = {"books/reader", "", gbk::fromUtf8(chosen.string())};
  Press(*wizard->DestinationBrowse);
  ASSERT_EQ(world.dialogs.calls.size(), 5u);
  EXPECT_EQ(world.dialogs.calls[0].caption, setuptexts::ChooserCaption);
  EXPECT_EQ(world.dialogs.calls[0].text, world.Home().string());
  EXPECT_EQ(world.dialogs.boxTexts(), (std::vector<std::string>{std::string(setuptexts::NoSuchRoot),
                                                                std::string(setuptexts::FolderNameUnusable)}));
  EXPECT_EQ(world.dialogs.calls[2].text, "books/reader");
  EXPECT_EQ(world.dialogs.calls[4].text, "books/reader");
  EXPECT_EQ(wizard->EditDesDir->Text(), gbk::fromUtf8(chosen.string() + "/"));
  EXPECT_FALSE(fs::exists(chosen.parent_path()));

  Press(*wizard->DestinationInstall);
  EXPECT_EQ(Shown(*wizard), kFinish);
  EXPECT_EQ(wizard->Bar1->Position(), 100);
  for (std::string_view item : TInstallRoad::PayloadItems())
    EXPECT_EQ(ReadFileBytes(ItemPath(chosen, item)), PayloadBytes(item)) << item;
  EXPECT_EQ(PreviousInstallFolder(), chosen.string() + "/");
  EXPECT_FALSE(TKeptEntries::Load(chosen).value().KeepsFolder());
  EXPECT_EQ(terminated, 0);

  Press(*wizard->FinishDone);
  ASSERT_EQ(world.launcher.starts.size(), 1u);
  EXPECT_EQ(world.launcher.starts[0].Program, chosen / "TelvoReader.exe");
  EXPECT_TRUE(world.launcher.starts[0].Arguments.empty());
  EXPECT_EQ(world.launcher.starts[0].Folder, fs::path(chosen.string() + "/"));
  EXPECT_EQ(terminated, 1);
}

namespace {

TRect Bounds(const TControl& control) {
  return {control.Left(), control.Top(), control.Left() + control.Width(), control.Top() + control.Height()};
}

// What a page shows before the mouse has moved over it: every button in
// its normal picture, and under every control only the page picture's
// paper and the frame drawn around that control's place, so that no text
// or line of the picture hides behind a control.
void ExpectShownAtFirstPaint(installer::TForm1& form, const TSetupPictures& pictures, TSkinPage& page,
                             std::string_view pictureName, std::vector<const TControl*> controls) {
  SCOPED_TRACE(std::string(pictureName));
  ASSERT_TRUE(page.Visible());
  auto shot = FilledBitmap(form.Width(), form.Height(), clBlack);
  form.PaintTo(shot->Canvas(), 0, 0);
  for (const TImageButton* button : page.Buttons()) {
    controls.push_back(&button->Normal());
    EXPECT_TRUE(button->Normal().Visible());
    // The button's ink, just inside its edge, is on the screen.
    const TRect place = Bounds(button->Normal());
    EXPECT_EQ(shot->Pixel(place.Left + 3, place.Top + 3), skin::Ink) << place.Left << "," << place.Top;
  }
  TBitmap background;
  ASSERT_TRUE(pictures.Load(pictureName, background));
  const TPoint offset{page.Background().Left(), page.Background().Top()};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const TRect place = Bounds(*controls[i]);
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      TRect other = Bounds(*controls[j]);
      EXPECT_FALSE(place.Left < other.Right && other.Left < place.Right && place.Top < other.Bottom &&
                   other.Top < place.Bottom)
          << "controls at " << place.Left << "," << place.Top << " and " << other.Left << "," << other.Top;
    }
    int covered = 0;
    for (int y = place.Top - 3; y < place.Bottom + 3; ++y)
      for (int x = place.Left - 3; x < place.Right + 3; ++x) {
        const bool frame = (x == place.Left - 1 || x == place.Right || y == place.Top - 1 || y == place.Bottom) &&
                           x >= place.Left - 1 && x <= place.Right && y >= place.Top - 1 && y <= place.Bottom;
        if (!frame && background.Pixel(x - offset.X, y - offset.Y) != skin::Paper) ++covered;
      }
    EXPECT_EQ(covered, 0) << "picture under the control at " << place.Left << "," << place.Top;
  }
}

}  // namespace

TEST_F(WizardTest, EveryPageShowsAllItsControlsAtFirstPaintWithoutOverlaps) {
  auto wizard = MakeWizard();
  ExpectShownAtFirstPaint(*wizard, pictures, *wizard->Panel1, skin::WelcomePage, {});
  Press(*wizard->WelcomeNext);
  ExpectShownAtFirstPaint(*wizard, pictures, *wizard->Panel2, skin::LicencePage, {wizard->MemoLicense});
  Press(*wizard->LicenceAgree);
  ExpectShownAtFirstPaint(*wizard, pictures, *wizard->Panel3, skin::DestinationPage, {wizard->EditDesDir});
  // A path of forty characters shows whole inside the field's frame.
  TBitmap measure(8, 8);
  measure.Canvas().Font() = wizard->EditDesDir->Font();
  const std::string path = "/home/a-go-player/programs/reader/Lumeka";
  const int frameAndMargins = 8;
  EXPECT_LE(measure.Canvas().TextHeight(path) + frameAndMargins, wizard->EditDesDir->Height());
  EXPECT_LE(measure.Canvas().TextWidth(path) + frameAndMargins, wizard->EditDesDir->Width());
  wizard->EditDesDir->SetText((world.temp.path() / "reader").string());
  Press(*wizard->DestinationInstall);
  ExpectShownAtFirstPaint(*wizard, pictures, *wizard->Panel6, skin::FinishPage, {});

  // The progress page, seen behind the prompt of a write that failed.
  fs::remove(world.Payload() / "system/help.zvk");
  auto second = MakeWizard();
  ToDestination(*second);
  second->EditDesDir->SetText((world.temp.path() / "broken").string());
  ModalAnswers answers({[&] {
    ExpectShownAtFirstPaint(*second, pictures, *second->Panel4, skin::ProgressPage, {second->Bar1});
    Press(*second->TishiForm1->OK);
  }});
  Press(*second->DestinationInstall);
  EXPECT_EQ(answers.Ran(), 1u);
}

// Buttons of the same kind stand at the same place on every page, all in
// one row: nothing moves under the pointer from page to page.
TEST_F(WizardTest, EveryPagesButtonsStandInOneRowEachKindInItsColumn) {
  auto wizard = MakeWizard();
  struct Column {
    std::vector<TImageButton*> buttons;
  } columns[] = {
      {{wizard->LicenceBack, wizard->DestinationBack}},
      {{wizard->WelcomeNext, wizard->LicenceAgree, wizard->DestinationInstall}},
      {{wizard->WelcomeCancel, wizard->LicenceCancel, wizard->DestinationCancel, wizard->ProgressCancel,
        wizard->FinishDone}},
  };
  const int row = wizard->WelcomeNext->Normal().Top();
  for (const Column& column : columns) {
    const int left = column.buttons.front()->Normal().Left();
    for (TImageButton* button : column.buttons) {
      EXPECT_EQ(button->Normal().Left(), left);
      EXPECT_EQ(button->Normal().Top(), row);
    }
  }
}

TEST_F(WizardTest, CancelAndTheCloseBoxAskBeforeTheInstallerEnds) {
  auto wizard = MakeWizard();
  std::vector<int> pictureSizes;
  TBitmap background;
  ASSERT_TRUE(pictures.Load(skin::AskPrompt, background));
  auto answer = [&](bool ok) {
    return [&, ok] {
      const TBitmap& question = wizard->TishiForm2->Picture->Picture();
      pictureSizes.push_back(question.Width() * 1000 + question.Height());
      // The question leaves the prompt's title strip whole.
      TTishiForm2& prompt = *wizard->TishiForm2;
      auto shot = FilledBitmap(prompt.Width(), prompt.Height(), clBlack);
      prompt.PaintTo(shot->Canvas(), 0, 0);
      int covered = 0;
      for (int y = 0; y < kPromptTitleHeight; ++y)
        for (int x = 0; x < prompt.Width(); ++x) covered += shot->Pixel(x, y) != background.Pixel(x, y);
      EXPECT_EQ(covered, 0);
      Press(ok ? *wizard->TishiForm2->OK : *wizard->TishiForm2->Cancel);
    };
  };
  {
    ModalAnswers answers({answer(false), answer(true), answer(false)});
    Press(*wizard->WelcomeCancel);
    EXPECT_EQ(terminated, 0);
    Press(*wizard->WelcomeCancel);
    EXPECT_EQ(terminated, 1);
    simulate::Click(wizard->Panel1->Background(), {484, 10});
    EXPECT_EQ(answers.Ran(), 3u);
  }
  EXPECT_EQ(pictureSizes, (std::vector<int>{329140, 329140, 329140}));
  EXPECT_EQ(terminated, 1);

  // The finish page's close box does nothing.
  ModalAnswers none({});
  simulate::Click(wizard->Panel6->Background(), {484, 10});
  EXPECT_EQ(none.Ran(), 0u);
}

TEST_F(WizardTest, AnUnusableDestinationSaysWhyAndGoesBackToTheFolderPage) {
  const std::string home = world.Home().string();
  const fs::path running = world.temp.path() / "running";
  fs::create_directories(running);
  WriteFileBytes(running / "TelvoReader.exe", "the running reader");
  InstanceLock reader = InstanceLock::ForFolder(installnames::ReaderLock, running);
  ASSERT_TRUE(reader.Owned());
  struct Case {
    std::string destination;
    std::string tip;
    std::vector<bool> page;
    int terminated;
  } cases[] = {
      {"/usr", "lujin", kDestination, 0},
      {"/usr/", "lujin", kDestination, 0},
      {home, "lujin", kDestination, 0},
      {home + "/", "lujin", kDestination, 0},
      {"books/reader", "panfu", kDestination, 0},
      // A reader started from the folder runs: nothing is replaced.
      {running.string(), std::string(setuptexts::CloseReaderBeforeInstall), kDestination, 0},
      // A write that fails ends the installer after its prompt.
      {(world.temp.path() / "broken").string(), "guanbi", kProgress, 1},
  };
  fs::remove(world.Payload() / "system/help.zvk");
  for (const Case& c : cases) {
    terminated = 0;
    auto wizard = MakeWizard();
    ToDestination(*wizard);
    wizard->EditDesDir->SetText(c.destination);
    std::vector<std::string> tips;
    std::vector<bool> under;
    {
      ModalAnswers answers({[&] {
        tips.push_back(wizard->TishiForm1->Tip());
        under = Shown(*wizard);
        Press(*wizard->TishiForm1->OK);
      }});
      Press(*wizard->DestinationInstall);
    }
    EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.destination;
    // A refusal shows over the folder page, a failed write over the
    // progress page.
    EXPECT_EQ(under, c.page) << c.destination;
    EXPECT_EQ(Shown(*wizard), c.page) << c.destination;
    EXPECT_EQ(terminated, c.terminated) << c.destination;
  }
  EXPECT_FALSE(fs::exists(world.registry.File()));
  EXPECT_TRUE(fs::is_empty(world.Home()));
  EXPECT_EQ(ReadFileBytes(running / "TelvoReader.exe"), "the running reader");
  EXPECT_EQ(Tree(running), (std::set<std::string>{"Lumeka2006.lock", "TelvoReader.exe"}));
}

// A home folder whose name GBK cannot hold: the default folder in it, which
// the field can show only with "?" in place of those characters, is refused
// on the folder page with the reason, and nothing is made.
TEST_F(WizardTest, ADefaultFolderTheSystemCannotNameIsRefusedWithTheReason) {
  const fs::path home = world.temp.path() / "Groß";
  fs::create_directories(home);
  ScopedEnv homeEnv("HOME", home.string());
  auto wizard = MakeWizard();
  ToDestination(*wizard);
  std::vector<std::string> tips;
  {
    ModalAnswers answers({[&] {
      tips.push_back(wizard->TishiForm1->Tip());
      Press(*wizard->TishiForm1->OK);
    }});
    Press(*wizard->DestinationInstall);
  }
  EXPECT_EQ(tips, std::vector<std::string>{std::string(setuptexts::FolderNameUnusable)});
  EXPECT_EQ(Shown(*wizard), kDestination);
  EXPECT_TRUE(fs::is_empty(home));
  EXPECT_FALSE(fs::exists(world.temp.path() / "Gro?"));
}

// A prompt shows its picture, or a message text drawn as one: the same
// sign at the same place, the text beside it.
TEST_F(WizardTest, APromptShowsItsPictureOrItsTextInTheSameLook) {
  auto wizard = MakeWizard();
  TTishiForm1& prompt = *wizard->TishiForm1;
  TBitmap named;
  ASSERT_TRUE(pictures.Load(setuptexts::FolderPrompt, named));
  // A point of the sign's disc, left of the middle.
  const TPoint sign{20, named.Height() / 2};
  const std::string tips[] = {"PANFU", "GuanBi", std::string(setuptexts::WindowNotFound),
                              std::string(setuptexts::FolderNameUnusable)};
  for (const std::string& tip : tips) {
    ModalAnswers answers({[&] {
      EXPECT_TRUE(prompt.Picture->Visible()) << tip;
      EXPECT_FALSE(prompt.Message->Visible()) << tip;
      // The prompt picture is centred in its box at 9,32, 333 x 121.
      EXPECT_EQ(prompt.Picture->Left(), 9) << tip;
      EXPECT_EQ(prompt.Picture->Width(), named.Width()) << tip;
      EXPECT_EQ(prompt.Picture->Picture().Pixel(sign.X, sign.Y), named.Pixel(sign.X, sign.Y)) << tip;
      EXPECT_EQ(named.Pixel(sign.X, sign.Y), skin::Accent);
      Press(*prompt.OK);
    }});
    wizard->ShowTip(tip);
    EXPECT_EQ(answers.Ran(), 1u) << tip;
    EXPECT_FALSE(prompt.Visible()) << tip;
  }
}

TEST_F(WizardTest, TheAgreementComesFromItsFileInTheCurrentFolder) {
  const std::string fromFile = "\xD0\xAD\xD2\xE9\r\nsecond line";
  struct Case {
    bool file;
    std::string begins;
  } cases[] = {{true, fromFile}, {false, gbk::fromUtf16(u"墨舟阅读器用户许可协议")}};
  for (const Case& c : cases) {
    const fs::path folder = world.temp.path() / (c.file ? "with" : "without");
    fs::create_directories(folder);
    if (c.file) WriteFileBytes(folder / gbk::toUtf8(setuptexts::LicenceFile), fromFile);
    ScopedCurrentFolder current(folder);
    auto wizard = MakeWizard();
    const std::string text = wizard->MemoLicense->Text();
    EXPECT_EQ(text.substr(0, c.begins.size()), c.begins) << c.file;
    // The agreement takes no typing.
    simulate::Text(*wizard->MemoLicense, "typed");
    EXPECT_EQ(wizard->MemoLicense->Text(), text) << c.file;
  }
}
