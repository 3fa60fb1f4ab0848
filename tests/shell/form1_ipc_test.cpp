// Texts from other programs of the installation, and texts sent to windows
// found by their title.
#include "base/scrambler.h"
#include "platform/fakes/recordingwindow.h"
#include "reader_harness.h"
#include "viewer/docviewer.h"

TEST_F(ReaderTest, TextsFromAPeerOpenBooksOrEndTheReader) {
  WriteBook(install.path() / "system" / "open.zvk", {{"default.txt", "start"}});
  WriteBook(install.path() / "system" / "localM.zvk", {{"default.txt", "local"}});
  WriteBook(install.path() / "data" / "my books" / "a.zvk", {{"index.txt", "mine"}});
  struct Case {
    std::string text;
    std::string book;  // the end of the book opened; "" when the reader ends
  } cases[] = {
      {ScrambleText("LOCALM"), "localM.zvk"},
      {ScrambleText("LOCALOPEN data\\my books\\a.zvk"), "my books\\a.zvk"},
      {ScrambleText("LOCALOPEN"), ""},
      {ScrambleText("CLOSESELF"), ""},
      {"not scrambled", ""},
  };
  RecordingWindow peer(*windows, "peer");
  for (const Case& c : cases) {
    terminated = 0;
    auto reader = MakeReader();
    // Before the first tick there is no viewer: books are not opened.
    if (!c.book.empty()) {
      ASSERT_TRUE(windows->Send(peer.Handle(), reader->Caption(), c.text));
      EXPECT_EQ(terminated, 0);
    }
    reader->FormShow();
    clock.Advance(600);
    ASSERT_NE(reader->MainViewer, nullptr);
    ASSERT_TRUE(windows->Send(peer.Handle(), reader->Caption(), c.text));
    EXPECT_EQ(terminated, c.book.empty() ? 1 : 0) << c.text;
    if (!c.book.empty()) {
      EXPECT_TRUE(reader->MainViewer->ArchiveName.ends_with(c.book)) << reader->MainViewer->ArchiveName;
    }
  }
}

TEST_F(ReaderTest, SendCopyDataReachesOnlyAWindowWithTheTitle) {
  auto reader = MakeReader();
  EXPECT_FALSE(reader->SendCopyData("hello", "nobody"));
  RecordingWindow centre(*windows, "somebody");
  EXPECT_TRUE(reader->SendCopyData("hello", "somebody"));
  EXPECT_EQ(centre.texts, std::vector<std::string>{"hello"});
  EXPECT_EQ(centre.senders, std::vector<std::int32_t>{reader->Handle});
}
