// The view's life: its Ogg player only with all sound libraries, the
// request queue that never stalls, and what freeing the view leaves behind.
#include <gtest/gtest.h>

#include "net/goserver/globalrefrence.h"
#include "net/goserver/treatemessage.h"
#include "sound/sound_player.h"
#include "sound/soundlibraries.h"
#include "viewer_harness.h"

TEST_F(ViewerTest, TheOggPlayerNeedsAllFourSoundLibraries) {
  for (int missing = -1; missing < 4; ++missing) {
    TempInstall folder;
    for (int i = 0; i < 4; ++i)
      if (i != missing) folder.write(std::string("system/") + kSoundLibraryFiles[i], "");
    TDOCViewer made;
    EXPECT_EQ(made.Player != nullptr, missing == -1) << missing;
  }
}

TEST_F(ViewerTest, FreeingTheViewEmptiesTheHoldersClient) {
  TGlobalRefrence holder;
  viewer->GameServer = std::make_unique<TTreateMessage>();
  holder.CurrentClient = viewer->GameServer.get();
  viewer.reset();
  EXPECT_EQ(holder.CurrentClient.Get(), nullptr);
}

TEST_F(ViewerTest, ARequestBehindAStoppedTimerStillRuns) {
  viewer->PendingRequest = "FRAME <FRAMESET>";
  viewer->OpenURL("http://h/p.prj");
  viewer->PostRequest("PAINT");
  EXPECT_TRUE(viewer->RequestTimer.Enabled());
  clock.Advance(5);
  EXPECT_EQ(host, std::vector<std::string>{"FRAME <FRAMESET>"});
  EXPECT_EQ(viewer->PendingRequest, "SERVEROPEN h/p.prj");
  clock.Advance(5);
  EXPECT_EQ(viewer->PendingRequest, "PAINT");
  clock.Advance(5);
  EXPECT_TRUE(viewer->PendingRequest.empty());
  EXPECT_FALSE(viewer->RequestTimer.Enabled());
}
