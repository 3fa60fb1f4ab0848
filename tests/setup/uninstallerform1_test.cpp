#include "setup/uninstallerform1.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/installnames.h"
#include "platform/application.h"
#include "platform/controls/image.h"
#include "platform/instancelock.h"
#include "setup/imagebutton.h"
#include "setup/installrecord.h"
#include "setup/setup_world.h"
#include "setup/setuptexts.h"
#include "setup/skin_input.h"
#include "setup/skinnames.h"
#include "setup/skinpage.h"
#include "setup/tishiform1.h"
#include "setupart.h"
#include "support/modal_answers.h"
#include "support/pixels.h"

namespace {

// The empty rows between the texts and the buttons below them.
constexpr int kRoomAboveButtons = 12;

class UninstallerFormTest : public ::testing::Test {
protected:
  UninstallerFormTest() {
    TFolderPayload payload(world.Payload());
    std::string destination = Folder().string();
    EXPECT_EQ(TInstallRoad(payload).InstallFiles(destination), TInstallResult::Completed);
    WriteFileBytes(Folder() / "uninstall.exe", "uninstaller");
    form.Show();
  }

  fs::path Folder() const { return world.temp.path() / "my \"100%\" books"; }

  // The messages of the removal, answered with OK.
  ModalAnswers Answers(std::vector<std::string>& tips, int count) {
    std::vector<std::function<void()>> actions;
    for (int i = 0; i < count; ++i)
      actions.push_back([this, &tips] {
        tips.push_back(form.TishiForm1->Tip());
        Press(*form.TishiForm1->OK);
      });
    return ModalAnswers(std::move(actions));
  }

  SetupWorld world;
  TSetupPictures pictures{SetupArt()};
  uninstaller::TForm1 form{pictures, Folder(), Folder() / "uninstall.exe"};
  int terminated = 0;
  ScopedTerminateAction terminate{[this] { ++terminated; }};
};

}  // namespace

TEST_F(UninstallerFormTest, YesRemovesTheInstallationShowsTheEndAndEnds) {
  EXPECT_TRUE(form.Panel1->Visible());
  EXPECT_FALSE(form.Panel2->Visible());
  std::vector<std::string> tips;
  {
    // By the time the end shows, the uninstaller's own file and the locks
    // have gone with the folder: a prompt never answered leaves nothing.
    ModalAnswers answers({[&] {
      tips.push_back(form.TishiForm1->Tip());
      EXPECT_FALSE(fs::exists(Folder()));
      Press(*form.TishiForm1->OK);
    }});
    Press(*form.Yes);
  }
  EXPECT_EQ(tips, std::vector<std::string>{std::string(setuptexts::RemovalDone)});
  EXPECT_FALSE(form.Panel1->Visible());
  EXPECT_TRUE(form.Panel2->Visible());
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_FALSE(PreviousInstallFolder());
  EXPECT_TRUE(fs::is_empty(world.Desktop()));
  EXPECT_EQ(terminated, 1);
}

TEST_F(UninstallerFormTest, ARunningReaderKeepsEverythingAndItsMessageShows) {
  InstanceLock reader = InstanceLock::ForFolder(installnames::ReaderLock, Folder());
  ASSERT_TRUE(reader.Owned());
  std::vector<std::string> tips;
  {
    ModalAnswers answers = Answers(tips, 1);
    Press(*form.Yes);
  }
  EXPECT_EQ(tips, std::vector<std::string>{std::string(setuptexts::CloseReaderFirst)});
  EXPECT_TRUE(fs::exists(Folder() / "TelvoReader.exe"));
  EXPECT_TRUE(fs::exists(Folder() / "uninstall.exe"));
  EXPECT_EQ(terminated, 1);
}

// The question names what goes with the installation (the saved games and
// notes of data) in a note under it, and the texts keep their distance
// from the buttons below them.
TEST_F(UninstallerFormTest, TheQuestionNamesTheSavedGamesAndNotesAndLeavesRoomAboveTheButtons) {
  auto shot = FilledBitmap(form.Width(), form.Height(), clBlack);
  form.PaintTo(shot->Canvas(), 0, 0);
  TBitmap background;
  ASSERT_TRUE(pictures.Load(skin::QuestionPage, background));
  const int buttonsTop = form.Yes->Normal().Top();
  const int textLeft = form.Question->Left();
  int lowestText = 0;
  int noteInk = 0;
  for (int y = 24; y < buttonsTop; ++y)
    for (int x = textLeft; x < form.Width() - 8; ++x) {
      if (shot->Pixel(x, y) == background.Pixel(x, y)) continue;
      lowestText = y;
      if (y >= form.DataNote->Top()) ++noteInk;
    }
  EXPECT_GT(noteInk, 100);
  EXPECT_GE(buttonsTop - lowestText, kRoomAboveButtons);
}

TEST_F(UninstallerFormTest, NoAndTheCloseBoxEndWithoutRemovingAnything) {
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"no", [this] { Press(*form.No); }},
      {"close box of the question",
       [this] {
         simulate::Click(form.Panel1->Background(), {396, 8});
       }},
  };
  for (const Case& c : cases) {
    terminated = 0;
    ModalAnswers none({});
    c.act();
    EXPECT_EQ(terminated, 1) << c.what;
    EXPECT_TRUE(form.Panel1->Visible()) << c.what;
  }
  EXPECT_TRUE(fs::exists(Folder() / "TelvoReader.exe"));
  EXPECT_TRUE(fs::exists(Folder() / "uninstall.exe"));
  EXPECT_TRUE(PreviousInstallFolder());
}

// The question and the note wrap inside their boxes, which stand clear of
// the window's frame: no line is cut at a box's bottom or right edge.
TEST_F(UninstallerFormTest, TheQuestionAndTheNoteWrapInsideTheWindow) {
  TBitmap background;
  ASSERT_TRUE(pictures.Load(skin::QuestionPage, background));
  for (TImage* text : {form.Question, form.DataNote}) {
    const TBitmap& picture = text->Picture();
    const int last = picture.Height() - 1, right = picture.Width() - 1;
    auto ink = [&](int x, int y) { return picture.Pixel(x, y) != background.Pixel(text->Left() + x, text->Top() + y); };
    int inked = 0, atBottom = 0, atRight = 0;
    for (int y = 0; y <= last; ++y)
      for (int x = 0; x <= right; ++x) {
        if (!ink(x, y)) continue;
        ++inked;
        atBottom += y == last;
        atRight += x == right;
      }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(atBottom, 0);
    EXPECT_EQ(atRight, 0);
    EXPECT_LE(text->Left() + text->Width(), form.Width() - 16);
  }
}
