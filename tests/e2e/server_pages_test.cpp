// Pages that talk to servers, in the real reader made in this process with
// the reader's own services over a scratch install folder.
#include <gtest/gtest.h>

#include "base/gbk.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "net/goserver/treatemessage.h"
#include "package/packagewriter.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "platform/controls/edit.h"
#include "platform/fakes/fakedialogs.h"
#include "reader_driving.h"
#include "reader_fixture.h"
#include "shell/form1.h"
#include "support/loopback_server.h"

namespace {

// Message boxes that hold the event loop while they are up, as a modal
// window does, for as long as `whileShown` runs.
struct ModalDialogs : RecordingDialogs {
  std::function<void()> whileShown;
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    const int answer = RecordingDialogs::MessageBox(text, caption, flags);
    if (whileShown) whileShown();
    return answer;
  }
};

class ServerPages : public ReaderFixture<ModalDialogs> {
protected:
  // Made by ShowGoPage; freed before the services it uses.
  std::unique_ptr<TForm1> reader;

  // The reader showing the Go page.
  TDOCViewer& ShowGoPage();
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

// A Go server that speaks the client's line formats: it asks for the
// login, accepts it, and sends `lists` when the client asks for the lists.
class GoServer {
public:
  explicit GoServer(std::string lists) : lists_(std::move(lists)) {
    server.OnAccept = [this](int c) { server.Send(c, "200002"); };
    server.OnData = [this](int c, const std::string& got) {
      for (std::size_t end; (end = got.find('\r', used_)) != std::string::npos; used_ = end + 1) {
        const std::string line = got.substr(used_, end - used_);
        if (line.starts_with("300002 ")) server.Send(c, "200003");
        else if (line.starts_with("300003 ")) server.Send(c, "200004\r\n");
        else if (line == "310012") server.Send(c, lists_);
      }
    };
    server.ServeAs("go.test:7000");
  }
  // Sends lines to the client.
  void Send(const std::string& lines) { server.Send(0, lines); }

  LoopbackServer server;

private:
  std::string lists_;
  std::size_t used_ = 0;
};

// Two players and their game: the player list, then the game list.
std::string PlayersAndGame(const std::string& whiteName) {
  return "210003 --start--\r\n210003 alice " + whiteName +
         " 1500 3d 10 5 1 CN none 0 1 1\r\n210003 bob Bob 1400 2d 8 6 1 CN none 0 1 1\r\n210003 --stop--\r\n"
         "210004 --start--\r\n210004 1 alice bob 0 6.5 2 600\r\n210004 --stop--\r\n";
}

// A page that logs in to the Go server, with the server's lists in two
// record grids; a line the server says goes into one edit, the record of
// game 1 into another once the game list is complete.
const std::string kGoPage =
    "<TITLE>go</TITLE>"
    "<SCRIPT>procedure Go; begin CREATESERVERSOCKET(\"\"); GAMES.SETGAMEGRID(\"\"); PLAYERS.SETUSERGRID(\"\"); "
    "SETUSERNAME(\"me\"); SETPASSWORD(\"pw\"); SETHOST(\"go.test\"); SETPORT(7000); SERVERCONNECT(\"\"); end;</SCRIPT>"
    "<SCRIPT>procedure OnServerLineOut(code: integer; s: string); begin if code = 882 then SAID.SETTEXT(s); "
    "end;</SCRIPT>"
    "<SCRIPT>var game: string;</SCRIPT>"
    "<SCRIPT>procedure OnServerLineOut_EX(code: integer; s: string); begin if code = 21 then begin "
    "game := GETGAMEINFO(1); INFO.SETTEXT(game); end; end;</SCRIPT>"
    "<A HREF=\"RUN://Go()\">go</A><BR><INPUT NAME=\"said\" SIZE=40><BR><INPUT NAME=\"info\" SIZE=60><BR>"
    "<GRIDOBJECT NAME=\"games\" WIDTH=600 HEIGHT=150 MINROWS=5 "
    "WIDTHSTRING=20&#5990&#5990&#5920&#5930&#5960></GRIDOBJECT><BR>"
    "<GRIDOBJECT NAME=\"players\" WIDTH=600 HEIGHT=150 MINROWS=5></GRIDOBJECT>";

// The window object of the page named `name`, as a `T`.
template <class T>
T* PageWindowNamed(TDOCViewer& viewer, const std::string& name) {
  for (int i = 0; i < viewer.Page().Objects().Count(); ++i)
    if (gbk::equalsNoCase(viewer.Page().Objects().Items(i).Name, name))
      if (auto* window = dynamic_cast<T*>(viewer.Page().Objects().Items(i).Window())) return window;
  return nullptr;
}

TDOCViewer& ServerPages::ShowGoPage() {
  StartPage(kGoPage);
  reader = std::make_unique<TForm1>(std::vector<std::string>{});
  EXPECT_TRUE(ShowWideReader(*reader));
  return *reader->MainViewer;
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
  server.ServeAs("books.test:80");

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
    ASSERT_TRUE(RunUntil([&] { return viewer.Page().Content().Source.find(shown) != std::string::npos; })) << link;
    RunFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(ShowsWhatItHolds(viewer)) << link;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

// A list shorter than its grid shows once it is complete, and so do a
// game's new state and a player's new score.
TEST_F(ServerPages, AShortGameListShowsAndSoDoItsChanges) {
  GoServer go(PlayersAndGame("Alice"));
  TDOCViewer& viewer = ShowGoPage();
  auto* games = PageWindowNamed<TSelfDrawGrid>(viewer, "games");
  auto* players = PageWindowNamed<TSelfDrawGrid>(viewer, "players");
  ASSERT_TRUE(games && players);
  FollowLink(viewer, "RUN://Go()");
  ASSERT_TRUE(RunUntil([&] { return viewer.GameServer() && viewer.GameServer()->GamesComplete; }));
  RunFor(std::chrono::milliseconds(100));
  ASSERT_EQ(games->Records().Count(), 1);
  EXPECT_EQ(players->Records().Count(), 2);
  EXPECT_TRUE(ShowsWhatItHolds(*games));
  EXPECT_TRUE(ShowsWhatItHolds(*players));

  const std::string endgame = "\xB9\xD9\xD7\xD3";  // 官子
  go.Send("240005 1 160\r\n240008 alice 1600 4d 11 5 1\r\n");
  ASSERT_TRUE(RunUntil([&] {
    return games->RowText(0).find(endgame) != std::string::npos &&
           players->RowText(0).find("1600") != std::string::npos;
  }));
  RunFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(ShowsWhatItHolds(*games));
  EXPECT_TRUE(ShowsWhatItHolds(*players));
  EXPECT_TRUE(dialogs.calls.empty());
}

// What the server says reaches the page as it was said: a line through the
// line event, a player's name through the game's record.
TEST_F(ServerPages, ServerTextReachesThePageUnchanged) {
  const std::string said = "\"quoted\" 50%; (x) 100%";
  const std::string name = "%\"(x)\"%";
  GoServer go(PlayersAndGame(name) + "250019 " + said + "\r\n");
  TDOCViewer& viewer = ShowGoPage();
  TEdit* saidEdit = PageWindowNamed<TEdit>(viewer, "said");
  TEdit* infoEdit = PageWindowNamed<TEdit>(viewer, "info");
  ASSERT_TRUE(saidEdit && infoEdit);
  FollowLink(viewer, "RUN://Go()");
  ASSERT_TRUE(RunUntil([&] { return !saidEdit->Text().empty() && !infoEdit->Text().empty(); }));
  EXPECT_EQ(saidEdit->Text(), said);
  EXPECT_EQ(infoEdit->Text(), viewer.GameServer()->GetGameInfo("1"));
  EXPECT_NE(infoEdit->Text().find(name + "[3d]"), std::string::npos);
}

// The version check's notice goes to the reader's window once the line is
// handled: the server has its answer before the window's message box
// shows, and a line that comes while the box is up is handled after it.
TEST_F(ServerPages, ALineThatComesWhileTheHostsBoxIsUpIsHandledAfterIt) {
  GoServer go(PlayersAndGame("Alice") + "200005 --start--\r\n200005 9.9\r\n200005 --stop--\r\n");
  TDOCViewer& viewer = ShowGoPage();
  TEdit* saidEdit = PageWindowNamed<TEdit>(viewer, "said");
  ASSERT_NE(saidEdit, nullptr);
  bool answered = false;
  std::string saidMeanwhile = "?";
  dialogs.whileShown = [&] {
    go.Send("250019 second\r\n");
    RunFor(std::chrono::milliseconds(300));
    answered = go.server.Received(0).find("300005 0\r") != std::string::npos;
    saidMeanwhile = saidEdit->Text();
  };
  FollowLink(viewer, "RUN://Go()");
  ASSERT_TRUE(RunUntil([&] { return saidEdit->Text() == "second"; }));
  EXPECT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_TRUE(answered);
  EXPECT_EQ(saidMeanwhile, "");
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
