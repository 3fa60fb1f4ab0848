// The start book's quiz page in a page view: its two self-drawn controls are
// made from their script units, the answer box takes typing, the quiz's
// drawn button sends the answer through the page's script back to the
// quiz, and its timer counts down.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "base/streams.h"
#include "package/packagewriter.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/pageobjectmakers.h"
#include "platform/controls/form.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "support/temp_folder.h"
#include "viewer/docviewer.h"
#include "viewer/page/pagecore.h"

namespace {

const std::filesystem::path kBook = GOREADER_START_BOOK;

TSelfControlItem* ControlNamed(TDOCViewer& viewer, const std::string& name) {
  for (int i = 0; i < viewer.Page().Objects().Count(); ++i) {
    TVCLBoard& entry = viewer.Page().Objects().Items(i);
    if (entry.Name == name) return dynamic_cast<TSelfControlItem*>(entry.Control());
  }
  return nullptr;
}

}  // namespace

TEST(ControlPage, TheQuizTakesAnAnswerThroughItsBoxAndItsDrawnButton) {
  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogGuard{dialogs};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  {
    std::filesystem::create_directories(install.path() / "data");
    TFileStream out(install.path() / "data" / "start.zvk", FileMode::Create);
    TPackageWriter writer(out);
    writer.AddMember("index.txt", ReadFileBytes(kBook / "control.txt"));
    for (const char* member : {"quiz.pas", "answer.pas"}) writer.AddMember(member, ReadFileBytes(kBook / member));
    writer.Finish(3, {});
  }
  TForm form;
  form.SetBounds(0, 0, 640, 480);
  form.Show();
  TDOCViewer viewer;
  viewer.SetParent(&form);
  viewer.SetBounds(0, 0, 640, 480);
  viewer.OpenBookFile(paths::AppDir() + "data\\start.zvk");

  TSelfControlItem* answer = ControlNamed(viewer, "answer");
  TSelfControlItem* quiz = ControlNamed(viewer, "quiz");
  ASSERT_NE(answer, nullptr);
  ASSERT_NE(quiz, nullptr);
  EXPECT_TRUE(answer->EditBox);
  EXPECT_EQ(quiz->GetScriptVar("seconds"), "30");
  clock.Advance(3000);
  EXPECT_EQ(quiz->GetScriptVar("seconds"), "27");
  EXPECT_NE(quiz->Bitmap().Pixel(64, 84), quiz->Bitmap().Pixel(5, 5)) << "the black stone is drawn";

  answer->MouseDown(mbLeft, ssLeft, 1, 1);
  char key = '2';
  answer->KeyPress(key);
  quiz->MouseDown(mbLeft, ssLeft, 150, 100);
  clock.Advance(200);
  EXPECT_EQ(quiz->GetScriptVar("solved"), "0");
  EXPECT_EQ(quiz->GetScriptVar("given"), "\"2\"");

  // After "不对" the answer is mended: a click anywhere in the box, beside
  // the short text too, gives it the keyboard back.
  answer->MouseDown(mbLeft, ssLeft, 100, 12);
  answer->MouseUp(mbLeft, ssLeft, 100, 12);
  std::uint16_t back = 8;
  answer->KeyUp(back, 0);
  key = '3';
  answer->KeyPress(key);
  quiz->MouseDown(mbLeft, ssLeft, 150, 100);
  clock.Advance(200);
  EXPECT_EQ(quiz->GetScriptVar("solved"), "1");
  clock.Advance(5000);
  EXPECT_EQ(quiz->GetScriptVar("seconds"), "27") << "the clock stops once answered";

  quiz->MouseDown(mbLeft, ssLeft, 250, 100);
  EXPECT_EQ(quiz->GetScriptVar("solved"), "0") << "again";
  EXPECT_EQ(quiz->GetScriptVar("seconds"), "30");
  clock.Advance(31000);
  EXPECT_EQ(quiz->GetScriptVar("seconds"), "0");
  EXPECT_NE(quiz->GetScriptVar("note"), "\"\"") << "time is up";
  EXPECT_TRUE(dialogs.boxTexts().empty());
}
