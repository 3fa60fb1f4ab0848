// The setup windows' picture buttons: the hover picture follows the
// pointer, also when it leaves the button straight off the window.
#include "setup/imagebutton.h"

#include <gtest/gtest.h>

#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/simulatedinput.h"
#include "setup/setuppictures.h"
#include "setup/skinnames.h"
#include "setupart.h"

TEST(ImageButton, TheHoverPictureShowsWhileThePointerIsOnTheButton) {
  const TSetupPictures pictures(SetupArt());
  TForm window;
  window.SetBounds(0, 0, 200, 100);
  window.Show();
  TImageButton next(window, pictures, skin::NextButton, {10, 10, 94, 39});
  simulate::Move(window, {20, 20});
  EXPECT_TRUE(next.Hover().Visible());
  // The pointer leaves the button and the window in one move.
  simulate::Leave(next.Hover());
  EXPECT_FALSE(next.Hover().Visible());
  simulate::Move(window, {20, 20});
  EXPECT_TRUE(next.Hover().Visible());
}
