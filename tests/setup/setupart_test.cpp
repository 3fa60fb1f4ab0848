#include "setupart.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap.h"
#include "setup/setuppictures.h"
#include "setup/setuptexts.h"
#include "setup/skinnames.h"

TEST(SetupArt, EveryPictureTheWindowsNameIsBuiltInAtItsSize) {
  struct Case {
    std::string name;
    int width, height;
  } cases[] = {
      {std::string(skin::WelcomePage), 500, 384},
      {std::string(skin::LicencePage), 500, 384},
      {std::string(skin::DestinationPage), 500, 384},
      {std::string(skin::ProgressPage), 500, 384},
      {std::string(skin::FinishPage), 500, 384},
      {std::string(skin::QuestionPage), 407, 185},
      {std::string(skin::RemovingPage), 407, 185},
      {std::string(skin::TipPrompt), 352, 212},
      {std::string(skin::AskPrompt), 352, 212},
      {"QUXIAO", 329, 140},
      {"PANFU", 333, 121},
      {"LUJIN", 333, 121},
      {"GUANBI", 333, 121},
  };
  const TSetupPictures pictures(SetupArt());
  for (const Case& c : cases) {
    TBitmap picture;
    ASSERT_TRUE(pictures.Load(c.name, picture)) << c.name;
    EXPECT_EQ(picture.Width(), c.width) << c.name;
    EXPECT_EQ(picture.Height(), c.height) << c.name;
  }
  const struct {
    std::string_view name;
    int width, height;
  } buttons[] = {{skin::NextButton, 84, 29},   {skin::CancelButton, 84, 29},  {skin::BackButton, 84, 29},
                 {skin::AgreeButton, 84, 29},  {skin::InstallButton, 84, 29}, {skin::FinishButton, 84, 29},
                 {skin::BrowseButton, 69, 29}, {skin::OkButton, 67, 23},      {skin::DismissButton, 67, 23},
                 {skin::YesButton, 67, 23},    {skin::NoButton, 67, 23}};
  for (const auto& b : buttons) {
    for (const std::string& name : {std::string(b.name), skin::Hover(b.name)}) {
      TBitmap picture;
      ASSERT_TRUE(pictures.Load(name, picture)) << name;
      EXPECT_EQ(picture.Width(), b.width) << name;
      EXPECT_EQ(picture.Height(), b.height) << name;
    }
  }
}

TEST(SetupPictures, FindsNamesWithoutRegardToCaseAndLeavesTheTargetWhenMissing) {
  const TSetupPicture table[] = {{"Panfu", "not a picture"}, {"lujin", ""}};
  const TSetupPictures pictures(SetupArt());
  const TSetupPictures broken(table);
  TBitmap target(3, 2);
  EXPECT_TRUE(pictures.Load("pAnFu", target));
  EXPECT_EQ(target.Width(), 333);
  EXPECT_FALSE(pictures.Load("no such picture", target));
  EXPECT_FALSE(broken.Load("PANFU", target));
  EXPECT_FALSE(broken.Load("LUJIN", target));
  EXPECT_EQ(target.Width(), 333);
  EXPECT_TRUE(broken.Has("PANFU"));
}
