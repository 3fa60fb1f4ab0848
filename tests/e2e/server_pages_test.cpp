// Pages that talk to servers, in the real reader made in this process with
// the reader's own services over a scratch install folder.
#include <gtest/gtest.h>

#include "base/installnames.h"
#include "base/settings.h"
#include "base/shelf_line_codec.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "package/packagewriter.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_launcher.h"
#include "platform/windowdirectory.h"
#include "reader_driving.h"
#include "shell/form1.h"
#include "shell/readerservices.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class ServerPages : public ::testing::Test {
protected:
  ServerPages() {
    install.write("system/EXT_PAC01.dat", "package");
    for (const char* library : {"vorbis.dll", "ogg.dll", "vorbisfile.dll", "vorbisenc.dll"})
      install.write(std::string("system/") + library, "marker");
    install.write(std::string(installnames::UninstallProgram), "program");
  }
  ~ServerPages() override { settings::Reset(); }

  // The start book shows `page`, with `members` beside it.
  void StartPage(const std::string& page, const std::vector<std::pair<std::string, std::string>>& members = {}) {
    TFileStream out(install.path() / "system" / "open.zvk", FileMode::Create);
    TPackageWriter writer(out);
    writer.AddMember("default.txt", page);
    for (const auto& [name, bytes] : members) writer.AddMember(name, bytes);
    writer.Finish(3);
  }

  TempInstall install;
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  ReaderServices services;
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  std::unique_ptr<WindowDirectory> windows = OpenWindowDirectory(install.path() / "windows");
  ScopedService<WindowDirectory> windowsGuard{*windows};
  bool ended = false;
  ScopedTerminateAction end{[this] { ended = true; }};
};

// A record of three moves: eleven header lines, then the moves.
const std::string kRecord =
    "19\r\n2024-05-01\r\nWhite\r\nBlack\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\nB[QD];W[DD];B[PQ];\r\n";

// A book server: a book package for a GET of "/b.zvk" (and its size for
// the HEAD before it), the text reply "ERROR" and `refusal` for any other
// GET.
void ServeBooks(LoopbackServer& server, const std::string& book, const std::string& refusal) {
  server.OnData = [&server, book, refusal](int c, const std::string& got) {
    if (!got.ends_with("\r\n\r\n")) return;
    const bool known = got.find(" /b.zvk ") != std::string::npos;
    const std::string body = known ? book : "ERROR" + refusal;
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(body.size()) + "\r\n\r\n";
    server.Send(c, got.starts_with("HEAD ") ? head : head + body);
    server.Close(c);
  };
}

}  // namespace

// A page that a request sets in place of the one shown is painted at once,
// with no input to make the reader paint it.
TEST_F(ServerPages, APageSetInPlaceOfTheShownOneIsPainted) {
  const std::string refusal = " no such book here";
  install.write("system/tryShell.shl", EncodeShelfLine("DGo;2026-12-01;1;") + "\r\n" +
                                           EncodeShelfLine("FShelved;2026;2026-12-01;Au;Go;books\\s.zvk;5;") + "\r\n");
  StartPage(
      "<TITLE>books</TITLE><A HREF=\"FBOOK://books.test/b.zvk\">new</A><BR>"
      "<A HREF=\"BOOK://books.test/ask?n=1&FILE_SIZE=10&BOOK_ID=7\">refused</A><BR>"
      "<A HREF=\"BOOK://books.test/ask?n=2&FILE_SIZE=10&BOOK_ID=5\">shelved</A>");
  std::string book;
  {
    TMemoryStream bytes;
    TPackageWriter writer(bytes);
    writer.AddMember("index.txt", "<TITLE>b</TITLE>a book");
    writer.Finish(3);
    book = bytes.Bytes();
  }
  install.write("books/s.zvk", book);
  LoopbackServer server;
  ServeBooks(server, book, refusal);
  settings::Set("socket.hostmap", "books.test:80=" + IntToStr(server.Port()));

  // The new book's page, the server's refusal, the page of a book already
  // on the shelf.
  const std::pair<std::string, std::string> cases[] = {
      {"FBOOK://books.test/b.zvk", "BLIST%%"},
      {"BOOK://books.test/ask?n=1&FILE_SIZE=10&BOOK_ID=7", refusal},
      {"BOOK://books.test/ask?n=2&FILE_SIZE=10&BOOK_ID=5", "Shelved"},
  };
  for (const auto& [link, shown] : cases) {
    TForm1 reader({});
    ASSERT_TRUE(ShowReader(reader));
    TDOCViewer& viewer = *reader.MainViewer;
    FollowLink(viewer, link);
    ASSERT_TRUE(RunUntil([&] { return viewer.Content.Source.find(shown) != std::string::npos; })) << link;
    RunFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(ShowsWhatItHolds(viewer)) << link;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ServerPages, AnInlineBoardRecordLoadsAsAMemberDoes) {
  StartPage(
      "<TITLE>boards</TITLE><BOARDSHOW NAME=\"member\" WIDTH=541 HEIGHT=363 SRC=\"r.wvn\"></BOARDSHOW>"
      "<BOARDSHOW NAME=\"inline\" WIDTH=541 HEIGHT=363>" +
          kRecord + "</BOARDSHOW>",
      {{"r.wvn", kRecord}});
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  TXMLBoard* member = PageBoardNamed(viewer, "member");
  TXMLBoard* inlined = PageBoardNamed(viewer, "inline");
  ASSERT_NE(member, nullptr);
  ASSERT_NE(inlined, nullptr) << dialogs.boxTexts().size();
  EXPECT_EQ(inlined->GetQipuText(), member->GetQipuText());
}
