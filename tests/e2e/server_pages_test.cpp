// Pages that talk to servers, in the real reader made in this process with
// the reader's own services over a scratch install folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "net/goserver/treatemessage.h"
#include "net/http/fetchfailure.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "platform/controls/edit.h"
#include "platform/fakes/fakedialogs.h"
#include "reader_driving.h"
#include "reader_fixture.h"
#include "shell/form1.h"
#include "support/book_downloads.h"
#include "support/book_file.h"
#include "support/docviewer_access.h"
#include "support/loopback_server.h"
#include "viewer/books/bookshelf.h"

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
// login, accepts it, and sends `lists` when the client asks for the lists,
// at every connection.
class GoServer {
public:
  explicit GoServer(std::string lists) : lists(std::move(lists)) {
    server.OnAccept = [this](int c) { server.Send(c, "200002"); };
    server.OnData = [this](int c, const std::string& got) {
      std::size_t& used = used_[c];
      for (std::size_t end; (end = got.find('\r', used)) != std::string::npos; used = end + 1) {
        const std::string line = got.substr(used, end - used);
        if (line.starts_with("300002 ")) server.Send(c, "200003");
        else if (line.starts_with("300003 ")) server.Send(c, "200004\r\n");
        else if (line == "310012") server.Send(c, this->lists);
      }
    };
    server.ServeAs("go.test:7000");
  }
  // Sends lines to the client.
  void Send(const std::string& lines) { server.Send(0, lines); }

  LoopbackServer server;
  std::string lists;

private:
  std::map<int, std::size_t> used_;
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
  const std::string book = BookBytes({{"index.txt", "<TITLE>b</TITLE>a book"}});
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

// A book link clicked while a book downloads finds the downloader busy and
// leaves the running transfer alone: the book arrives whole under the id it
// started with, and the clicked book is still asked for afterwards.
TEST_F(ServerPages, ABookLinkClickedDuringADownloadLeavesItsSizeAndId) {
  install.write("system/tryShell.shl", EncodeShelfLine("DGo;2026-12-01;1;") + "\r\n");
  StartPage(
      "<TITLE>books</TITLE><A HREF=\"FBOOK://books.test/b.zvk\">new</A><BR>"
      "<A HREF=\"BOOK://books.test/ask?n=1&FILE_SIZE=1000&BOOK_ID=77\">busy</A><BR>"
      "<A HREF=\"BOOK://books.test/ask?n=2&FILE_SIZE=1000&BOOK_ID=77\">later</A>");
  HeldBookServer books(BookBytes({{"index.txt", "<TITLE>b</TITLE>a book"}}));
  books.OnOther = [](const std::string&) { return "HTTP/1.0 200 OK\r\n\r\nERROR no"; };
  LoopbackServer& server = books.server;
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FollowLink(viewer, "FBOOK://books.test/b.zvk");
  ASSERT_TRUE(RunUntil([&] { return books.Holding(); }));
  FollowLink(viewer, "BOOK://books.test/ask?n=1&FILE_SIZE=1000&BOOK_ID=77");
  ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
  const std::string busy =  // 服务器忙碌，请等待片刻！
      "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xA6\xC2\xB5\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xC6\xAC\xBF\xCC\xA3\xA1";
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{busy});
  books.Release();
  const std::string path = paths::AppDir() + "data\\b.zvk";
  ASSERT_TRUE(RunUntil([&] { return viewer.Page().Content().Source.find("BLIST%%" + path) != std::string::npos; }));
  EXPECT_TRUE(KeptAndShelved(viewer.ShelfFile, path, books.Book(), ""));

  std::unique_ptr<ShelfCatalog> shelves = Current<BookShelves>().Open(viewer.ShelfFile);
  std::string shelf;
  EXPECT_FALSE(shelves->FindBookByID(77, shelf).has_value());
  EXPECT_TRUE(shelves->FindBookByID(0, shelf).has_value());
  const int asked = server.Connections();
  // The new book's page shows now; the link goes the way a click on it
  // goes.
  std::string later = "BOOK://books.test/ask?n=2&FILE_SIZE=1000&BOOK_ID=77";
  viewer.HandleLink(later);
  ASSERT_TRUE(RunUntil([&] { return server.Connections() > asked; }));
  ASSERT_TRUE(RunUntil([&] { return server.Received(asked).ends_with("\r\n\r\n"); }));
  EXPECT_NE(server.Received(asked).find("/ask?n=2"), std::string::npos);
}

// A click that the busy downloader cannot take says so, and never becomes
// the last link: once the download is over, the same link is asked for.
TEST_F(ServerPages, AClickWhileABookDownloadsIsToldAndAskedForWhenClickedAgain) {
  install.write("system/tryShell.shl", EncodeShelfLine("DGo;2026-12-01;0;") + "\r\n");
  const std::string links[] = {"FBOOK://books.test/other.zvk", "HTTP://books.test/page.txt",
                               "BOOK://books.test/ask?n=1&FILE_SIZE=1000&BOOK_ID=77"};
  std::string page = "<TITLE>books</TITLE><A HREF=\"FBOOK://books.test/b.zvk\">new</A><BR>";
  for (const std::string& link : links) page += "<A HREF=\"" + link + "\">" + link + "</A><BR>";
  StartPage(page);
  HeldBookServer books(BookBytes({{"index.txt", "<TITLE>b</TITLE>a book"}}));
  books.OnOther = [&books](const std::string& got) -> std::string {
    if (got.starts_with("HEAD ")) return books.Head();
    if (got.find(" /ask?") != std::string::npos) return "HTTP/1.0 200 OK\r\n\r\nERROR no";
    if (got.find(" /page.txt ") != std::string::npos) return "HTTP/1.0 200 OK\r\n\r\n<TITLE>page</TITLE>a page";
    return books.Head() + books.Book();
  };
  const std::vector<std::string>& asked = books.asked;
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FollowLink(viewer, "FBOOK://books.test/b.zvk");
  ASSERT_TRUE(RunUntil([&] { return books.Holding(); }));
  const std::string busy =  // 服务器忙碌，请等待片刻！
      "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xA6\xC2\xB5\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xC6\xAC\xBF\xCC\xA3\xA1";
  for (const std::string& link : links) {
    const std::size_t shown = dialogs.calls.size();
    FollowLink(viewer, link);
    ASSERT_TRUE(RunUntil([&] { return dialogs.calls.size() > shown; })) << link;
    EXPECT_EQ(dialogs.calls.back().text, busy) << link;
  }
  books.Release();
  const std::string path = paths::AppDir() + "data\\b.zvk";
  ASSERT_TRUE(RunUntil([&] { return viewer.Page().Content().Source.find("BLIST%%" + path) != std::string::npos; }));
  EXPECT_TRUE(KeptAndShelved(viewer.ShelfFile, path, books.Book(), ""));

  // Clicked again, each goes to the server; the last one clicked first.
  for (const std::string path : {"/ask?n=1", "/page.txt", "/other.zvk"}) {
    const std::string link = *std::find_if(std::begin(links), std::end(links),
                                           [&](const std::string& l) { return l.find(path) != std::string::npos; });
    std::string clicked = link;
    viewer.HandleLink(clicked);
    EXPECT_TRUE(RunUntil([&] {
      return std::any_of(asked.begin(), asked.end(),
                         [&](const std::string& a) { return a.find(path) != std::string::npos; });
    })) << link;
    ASSERT_TRUE(RunUntil([&] { return !DocViewerAccess::PartsOf(viewer).Downloads.Busy(); }));
  }
}

// A plain link with a blank goes out with the blank as "%20" in the request
// line; every other byte of it stays as written.
TEST_F(ServerPages, APageLinkWithABlankIsAskedForWithTheBlankEncoded) {
  const std::string link = "HTTP://pages.test/hello.txt?q=a b&r=1%25";
  StartPage("<TITLE>links</TITLE><A HREF=\"" + link + "\">hello</A>");
  LoopbackServer server;
  server.OnData = [&](int c, const std::string& got) {
    if (!got.ends_with("\r\n\r\n")) return;
    const std::string page = "<TITLE>hello</TITLE>hi";
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(page.size()) + "\r\n\r\n";
    server.Send(c, got.starts_with("HEAD ") ? head : head + page);
    server.Close(c);
  };
  server.ServeAs("pages.test:80");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  FollowLink(*reader.MainViewer, link);
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(*reader.MainViewer, "hello"); }));
  ASSERT_GE(server.Connections(), 2);
  EXPECT_TRUE(server.Received(1).starts_with("GET /hello.txt?q=a%20b&r=1%25 HTTP/1.0\r\n")) << server.Received(1);
  EXPECT_TRUE(dialogs.calls.empty());
}

// A server for the failures a person must be told of: a missing file, a
// reply that ends early, a server that goes silent, a reset and a close
// without a word, each at its own path; every other path is a small page.
void ServeFailures(LoopbackServer& server) {
  server.OnData = [&server](int c, const std::string& got) {
    const std::size_t headEnd = got.find("\r\n\r\n");
    if (headEnd == std::string::npos) return;
    if (got.starts_with("POST ")) {
      // The reply waits for the whole body, so that the close is no reset.
      const std::size_t length = got.find("Content-Length: ");
      if (length == std::string::npos || got.size() < headEnd + 4 + std::stoul(got.substr(length + 16))) return;
    } else if (!got.ends_with("\r\n\r\n")) {
      return;
    }
    const bool head = got.starts_with("HEAD ");
    // A script's address comes upper-cased.
    auto asked = [&](const char* path) { return gbk::lower(got).find(std::string(" ") + path) != std::string::npos; };
    if (asked("/stall")) return;  // never a word
    if (asked("/open") && head) {
      // The headers, and the connection kept open.
      return server.Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 29\r\n\r\n");
    }
    if (asked("/gone") || asked("/post")) {
      server.Send(c, "HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\n" + std::string(head ? "" : "gone"));
    } else if (asked("/early")) {
      server.Send(c, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(head ? "" : "abc"));
    } else if (asked("/badzip")) {
      server.Send(c, "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 8\r\n\r\n" +
                         std::string(head ? "" : "not gzip"));
    } else if (asked("/reset")) {
      if (!head) return server.Reset(c);
      server.Send(c, "HTTP/1.0 200 OK\r\n\r\n");
    } else if (!asked("/empty")) {
      const std::string page = "<TITLE>fetched</TITLE>fetched";
      server.Send(c, "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(page.size()) + "\r\n\r\n" + (head ? "" : page));
    }
    server.Close(c);
  };
  server.ServeAs("pages.test:80");
}

// A page link or a book link that fails is told in a message box that
// names what could not be fetched, from where and why; the page stays.
TEST_F(ServerPages, AFailedPageOrBookLinkSaysWhatAndWhy) {
  settings::Set("socket.idle_timeout_ms", "300");
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP://pages.test/gone.txt", fetchfailure::Text(fetchfailure::What::Page, "pages.test/gone.txt", 404)},
      {"HTTP://pages.test/early.txt",
       fetchfailure::Text(fetchfailure::What::Page, "pages.test/early.txt", fetchfailure::CutShort)},
      {"HTTP://pages.test/stall.txt", fetchfailure::Text(fetchfailure::What::Page, "pages.test/stall.txt", 10060)},
      {"HTTP://pages.test/badzip.txt",
       fetchfailure::Text(fetchfailure::What::Page, "pages.test/badzip.txt", fetchfailure::Unreadable)},
      {"HTTP://pages.test/reset.txt", fetchfailure::Text(fetchfailure::What::Page, "pages.test/reset.txt", 10054)},
      {"HTTP://pages.test/empty.txt",
       fetchfailure::Text(fetchfailure::What::Page, "pages.test/empty.txt", fetchfailure::EmptyReply)},
      {"FBOOK://pages.test/gone.zvk", fetchfailure::Text(fetchfailure::What::Book, "pages.test/gone.zvk", 404)},
      {"BOOK://pages.test/reset?n=1&FILE_SIZE=10&BOOK_ID=9",
       fetchfailure::Text(fetchfailure::What::Book, "pages.test/reset?n=1&FILE_SIZE=10&BOOK_ID=9", 10054)},
  };
  std::string links = "<TITLE>links</TITLE>";
  for (const auto& [link, told] : cases) links += "<A HREF=\"" + link + "\">" + link + "</A><BR>";
  StartPage(links);
  LoopbackServer server;
  ServeFailures(server);
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  for (const auto& [link, told] : cases) {
    const std::size_t shown = dialogs.calls.size();
    FollowLink(viewer, link);
    ASSERT_TRUE(RunUntil([&] { return dialogs.calls.size() > shown; })) << link;
    EXPECT_EQ(dialogs.calls.back().text, told) << link;
    EXPECT_TRUE(ShowsTitle(viewer, "links")) << link;
  }
}

// A server that answers HEAD and keeps the connection open is not waited
// for: the reply to HEAD ends at its headers, and the GET follows at once.
TEST_F(ServerPages, AServerThatKeepsTheHeadConnectionOpenServesThePage) {
  settings::Set("socket.idle_timeout_ms", "3000");
  StartPage("<TITLE>links</TITLE><A HREF=\"HTTP://pages.test/open.txt\">open</A>");
  LoopbackServer server;
  ServeFailures(server);
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  FollowLink(*reader.MainViewer, "HTTP://pages.test/open.txt");
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(*reader.MainViewer, "fetched"); }));
  EXPECT_TRUE(server.Received(1).starts_with("GET /open.txt "));
  EXPECT_TRUE(dialogs.calls.empty());
}

// A form whose server cannot be reached says so, and the page's links open
// their pages afterwards; a post whose server refuses it says so too.
TEST_F(ServerPages, AFailedSubmitSaysSoAndTheLinksStillOpen) {
  StartPage(
      "<TITLE>quiz</TITLE><FORM NAME=quiz METHOD=GET ACTION=\"offline.test/quiz\">"
      "<INPUT TYPE=text NAME=reader SIZE=16><INPUT TYPE=submit NAME=send VALUE=go></FORM>"
      "<A HREF=\"FILE://notes.txt\">notes</A>",
      {{"notes.txt",
        "<TITLE>notes</TITLE><FORM NAME=notes METHOD=POST ACTION=\"pages.test/post\">"
        "<INPUT TYPE=text NAME=note SIZE=16><INPUT TYPE=submit NAME=keep VALUE=keep></FORM>"}});
  LoopbackServer server;
  ServeFailures(server);
  LoopbackServer closed;
  const int deadPort = closed.Port();
  closed.StopListening();
  settings::Set("socket.hostmap",
                "pages.test:80=" + IntToStr(server.Port()) + ",offline.test:80=" + IntToStr(deadPort));
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  auto submit = [&] {
    ASSERT_EQ(DocViewerAccess::PartsOf(viewer).Forms.SubmitButtons.size(), 1u);
    simulate::Click(*DocViewerAccess::PartsOf(viewer).Forms.SubmitButtons[0]->Button, {5, 5});
  };

  submit();
  ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
  EXPECT_EQ(dialogs.calls.back().text, fetchfailure::Text(fetchfailure::What::Page, "offline.test/quiz?", 10061));
  FollowLink(viewer, "FILE://notes.txt");
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "notes"); }));
  EXPECT_TRUE(ShowsWhatItHolds(viewer));

  submit();
  ASSERT_TRUE(RunUntil([&] { return dialogs.calls.size() > 1; }));
  EXPECT_EQ(dialogs.calls.back().text, fetchfailure::Text(fetchfailure::What::FormReply, "pages.test/post", 404));
  RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(dialogs.calls.size(), 2u);
  EXPECT_TRUE(ShowsTitle(viewer, "notes"));
}

// A post whose server closes without a word ends as an empty reply, as a
// page's does.
TEST_F(ServerPages, APostAnsweredWithNothingIsAnEmptyReply) {
  StartPage(
      "<TITLE>notes</TITLE><FORM NAME=notes METHOD=POST ACTION=\"pages.test/empty\">"
      "<INPUT TYPE=text NAME=note SIZE=16><INPUT TYPE=submit NAME=keep VALUE=keep></FORM>");
  LoopbackServer server;
  ServeFailures(server);
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  ASSERT_EQ(DocViewerAccess::PartsOf(viewer).Forms.SubmitButtons.size(), 1u);
  simulate::Click(*DocViewerAccess::PartsOf(viewer).Forms.SubmitButtons[0]->Button, {5, 5});
  ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
  EXPECT_EQ(dialogs.calls.back().text,
            fetchfailure::Text(fetchfailure::What::FormReply, "pages.test/empty", fetchfailure::EmptyReply));
  EXPECT_TRUE(ShowsTitle(viewer, "notes"));
}

// An update program that cannot be fetched gives back the page the reader
// was on, with the reason.
TEST_F(ServerPages, AFailedUpdateGoesBackToThePageWithTheReason) {
  StartPage(
      "<TITLE>start</TITLE><SCRIPT>procedure Renew; begin UPDATE(\"pages.test/gone.exe\"); end;</SCRIPT>"
      "<A HREF=\"RUN://Renew()\">renew</A>");
  LoopbackServer server;
  ServeFailures(server);
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FollowLink(viewer, "RUN://Renew()");
  ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
  EXPECT_EQ(dialogs.calls.back().text,
            fetchfailure::Text(fetchfailure::What::UpdateProgram, "PAGES.TEST/GONE.EXE", 404));
  RunFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(ShowsTitle(viewer, "start"));
}

// An update asked for while a book downloads is kept apart from what the
// book's end posts: the book is shelved whole, then the update is fetched
// (here the server has none, and the page comes back with the reason). An
// update whose address is bad says so and gives back the page too.
TEST_F(ServerPages, AnUpdateAskedForDuringADownloadIsFetchedAfterIt) {
  install.write("system/tryShell.shl", EncodeShelfLine("DGo;2026-12-01;0;") + "\r\n");
  StartPage(
      "<TITLE>start</TITLE><SCRIPT>procedure Renew; begin UPDATE(\"books.test/u/update.exe\"); end;</SCRIPT>"
      "<SCRIPT>procedure Bad; begin UPDATE(\"books.test\"); end;</SCRIPT>"
      "<A HREF=\"FBOOK://books.test/b.zvk\">new</A><BR><A HREF=\"RUN://Renew()\">renew</A><BR>"
      "<A HREF=\"RUN://Bad()\">bad</A>");
  HeldBookServer books(BookBytes({{"index.txt", "<TITLE>b</TITLE>a book"}}));
  books.OnOther = [](const std::string& got) -> std::string {
    if (got.starts_with("HEAD ")) return "HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\n";
    return "HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone";
  };
  const std::vector<std::string>& asked = books.asked;
  TForm1 reader({});
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FollowLink(viewer, "FBOOK://books.test/b.zvk");
  ASSERT_TRUE(RunUntil([&] { return books.Holding(); }));
  FollowLink(viewer, "RUN://Renew()");
  RunFor(std::chrono::milliseconds(200));
  EXPECT_EQ(asked, (std::vector<std::string>{"HEAD /b.zvk", "GET /b.zvk"}));
  books.Release();

  ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{fetchfailure::Text(fetchfailure::What::UpdateProgram,
                                                                            "BOOKS.TEST/U/UPDATE.EXE", 404)});
  EXPECT_EQ(asked, (std::vector<std::string>{"HEAD /b.zvk", "GET /b.zvk", "HEAD /U/UPDATE.EXE", "GET /U/UPDATE.EXE"}));
  EXPECT_TRUE(KeptAndShelved(viewer.ShelfFile, paths::AppDir() + "data\\b.zvk", books.Book(), ""));
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "start"); }));

  FollowLink(viewer, "RUN://Bad()");
  ASSERT_TRUE(RunUntil([&] { return dialogs.calls.size() == 2; }));
  EXPECT_EQ(dialogs.calls.back().text,
            "\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1");  // 无效的服务器连接！
  EXPECT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "start"); }));
  EXPECT_EQ(asked.size(), 4u);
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

// A page that logs in again after the server dropped it lists everyone
// once: a school's count is not raised twice, and a player who left
// meanwhile is gone.
TEST_F(ServerPages, ALoginAfterAReconnectListsEveryoneOnce) {
  const std::string school = "210002 --START--\r\n210002 1 Tigers\r\n210002 --STOP--\r\n";
  GoServer go(school + PlayersAndGame("Alice"));
  TDOCViewer& viewer = ShowGoPage();
  auto* games = PageWindowNamed<TSelfDrawGrid>(viewer, "games");
  auto* players = PageWindowNamed<TSelfDrawGrid>(viewer, "players");
  ASSERT_TRUE(games && players);
  FollowLink(viewer, "RUN://Go()");
  ASSERT_TRUE(RunUntil([&] { return viewer.GameServer() && viewer.GameServer()->GamesComplete; }));
  ASSERT_EQ(players->Records().Count(), 2);
  EXPECT_EQ(viewer.GameServer()->Schools.GetAttribute("index", "1", "members"), "2");

  // bob leaves while the reader is away; the server drops the reader.
  go.lists = school + "210003 --start--\r\n210003 alice Alice 1500 3d 10 5 1 CN none 0 1 1\r\n210003 --stop--\r\n" +
             "210004 --start--\r\n210004 --stop--\r\n";
  go.server.Close(0);
  RunFor(std::chrono::milliseconds(200));
  FollowLink(viewer, "RUN://Go()");
  // The lists are asked for once the new login is accepted.
  ASSERT_TRUE(RunUntil([&] {
    return go.server.Connections() == 2 && go.server.Received(1).find("310012") != std::string::npos &&
           viewer.GameServer()->GamesComplete;
  }));
  RunFor(std::chrono::milliseconds(100));
  ASSERT_EQ(players->Records().Count(), 1);
  EXPECT_NE(players->RowText(0).find("alice"), std::string::npos);
  EXPECT_EQ(games->Records().Count(), 0);
  EXPECT_EQ(viewer.GameServer()->Players.Count(), 1);
  EXPECT_EQ(viewer.GameServer()->Schools.GetAttribute("index", "1", "members"), "1");
  EXPECT_TRUE(ShowsWhatItHolds(*players));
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
    answered = RunUntil([&] { return go.server.Received(0).find("300005 0\r") != std::string::npos; });
    go.Send("250019 second\r\n");
    RunFor(std::chrono::milliseconds(300));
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
