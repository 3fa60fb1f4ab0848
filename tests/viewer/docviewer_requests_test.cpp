// The request queue and the request words: script calls in order, as many
// a tick as its allowance takes, the queue that never stalls, and the downloads of pages,
// projects, books and the update program against a loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "base/messagenames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/shelflinecodec.h"
#include "base/sysutils.h"
#include "fake_bookshelf.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "net/http/fetchfailure.h"
#include "platform/application.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/fakedialogs.h"
#include "support/loopback_server.h"
#include "viewer_harness.h"

namespace {

constexpr char kGoPage[] =
    ":<SCRIPT>var n: integer;</SCRIPT>"
    "<SCRIPT>procedure go(k: integer); begin n := n * 10 + k; end;</SCRIPT>page";

class RequestTest : public ViewerTest {
protected:
  RequestTest() {
    settings::Set("socket.connect_timeout_ms", "0");
    settings::Set("socket.idle_timeout_ms", "0");
    server.ServeAs("h:80");
    server.OnData = [this](int c, const std::string& got) {
      if (!got.ends_with("\r\n\r\n")) return;
      std::string path = got.substr(got.find(' ') + 1);
      path = path.substr(0, path.find(' '));
      served.push_back(got.substr(0, got.find(' ')) + " " + path);
      auto found = files.find(path);
      std::string body = found == files.end() ? std::string() : found->second;
      std::string status = found == files.end() ? "404 Not Found" : "200 OK";
      std::string head = "HTTP/1.0 " + status + "\r\nContent-Length: " + IntToStr(body.size()) + "\r\n\r\n";
      server.Send(c, got.starts_with("HEAD ") ? head : head + body);
      server.Close(c);
    };
  }
  ~RequestTest() override { settings::Reset(); }

  void Tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) clock.Advance(5);
  }
  // Runs the event loop and every timer until `done`.
  bool RunUntil(const std::function<bool()>& done) {
    return SpinUntil([&] {
      clock.Advance(100);
      return done();
    });
  }
  bool Sent(std::string_view prefix) const {
    return std::any_of(host.begin(), host.end(), [&](const std::string& m) { return m.starts_with(prefix); });
  }
  // Runs a request word through the queue's next tick.
  void Request(const std::string& request) {
    viewer->Requests().Set(request);
    Tick();
  }
  bool Idle() const {
    return !viewer->Downloads().Busy() && viewer->Downloads().Purpose().What == DownloadPurpose::None;
  }
  // A new view, of an install folder in the old one named `name`.
  std::filesystem::path ViewFrom(const std::string& name) {
    const std::filesystem::path folder = install.path() / name;
    std::filesystem::create_directories(folder / "data");
    movedInstall.emplace(folder);
    viewer = std::make_unique<TestViewer>();
    viewer->SetParent(&form);
    viewer->SetBounds(0, 0, kWidth, kHeight);
    return folder;
  }
  // The paths that the "openbook://" links of the page shown name.
  std::vector<std::string> OpenedBooks() const {
    constexpr std::string_view kScheme = "openbook://";
    std::vector<std::string> opened;
    for (int i = 0; i < viewer->Page().Content().Count(); ++i)
      for (const TSelfObject& block : viewer->Page().Content().Items(i).Blocks())
        if (block.Run && block.Run->Href.starts_with(kScheme)) opened.push_back(block.Run->Href.substr(kScheme.size()));
    return opened;
  }

  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  FakeShelves shelves;
  ScopedService<BookShelves> shelvesGuard{shelves};
  LoopbackServer server;
  std::map<std::string, std::string> files;
  std::vector<std::string> served;
  std::optional<paths::ScopedExeDir> movedInstall;
};

}  // namespace

// A tick runs the script requests its allowance takes, in the order posted
// (a mend of one request a tick).
TEST_F(RequestTest, ClicksRunInOrderInOneTick) {
  viewer->StartLoad(kGoPage);
  for (const char* link : {"RUN://go(1)", "RUN://go(2)", "RUN://go(3)"}) {
    std::string msg = link;
    viewer->HandleLink(msg);
  }
  EXPECT_EQ(Var("N"), "0");
  Tick();
  EXPECT_EQ(Var("N"), "123");
  Tick();
  EXPECT_FALSE(viewer->Requests().Ticking());
}

TEST_F(RequestTest, RequestsWaitingBehindAnotherWordStillRun) {
  viewer->StartLoad(kGoPage);
  viewer->Requests().Set("SETCONTENT <SCRIPT>var m: integer;</SCRIPT>new page");
  viewer->PostRequest("RUNSCRIPT go(1)");
  viewer->PostRequest("RUNSCRIPT go(2)");
  Tick();
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT go(1)");
  Tick(2);
  EXPECT_EQ(Var("N"), "12");
}

TEST_F(RequestTest, ScriptCallsThatNeedNoRoutineAndThoseThatDo) {
  viewer->StartLoad(kGoPage);
  Request("RUNSCRIPT missing(1)");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"Error--Function missing not found!"});
  // A plain call runs without a look in the registry; a failing one is
  // dropped and the queue goes on.
  viewer->PostRequest("RUNSCRIPT nothing");
  viewer->PostRequest("RUNSCRIPT go(4)");
  Tick(2);
  EXPECT_EQ(Var("N"), "4");
  EXPECT_EQ(dialogs.boxTexts().size(), 1u);
}

TEST_F(RequestTest, AFollowUpPaintComesBeforeTheNextQueuedRequest) {
  viewer->StartLoad(kGoPage);
  viewer->PostRequest("RUNSCRIPT go(1)");
  viewer->PostRequest("RUNSCRIPT go(2)");
  viewer->Requests().SetFollowUp("paint");
  Tick();
  EXPECT_EQ(viewer->Requests().Pending(), "paint");
  Tick();
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT go(2)");
  EXPECT_EQ(Var("N"), "1");
  Tick();
  EXPECT_EQ(Var("N"), "12");
}

// A page's rewrite that waits behind its requests is that page's: when the
// page is replaced before it runs, it goes with the page instead of running
// the next page's scripts again and dropping its requests.
TEST_F(RequestTest, ARewriteLeftForLaterGoesWithItsPage) {
  const std::string next =
      "<SCRIPT>procedure h; begin SENDOUTMSG(\"HINT h\"); end;</SCRIPT>"
      "<SCRIPT>begin SENDOUTMSG(\"HINT b\"); end;</SCRIPT>next page";
  install.write("b.txt", next);
  viewer->StartLoad(
      ":<SCRIPT>procedure f; begin SENDOUTMSG(\"FILE://b.txt\"); SENDOUTMSG(\"RUN://f\"); DOCREWRITE(\"\"); "
      "end;</SCRIPT>first page");
  Request("RUNSCRIPT f");
  Tick();
  ASSERT_EQ(viewer->PageSource(), next);
  viewer->PostRequest("RUNSCRIPT h");
  viewer->PostRequest("RUNSCRIPT h");
  Tick(3);
  EXPECT_EQ(std::count(host.begin(), host.end(), "HINT B"), 1) << "the next page's scripts ran once";
  EXPECT_EQ(std::count(host.begin(), host.end(), "HINT H"), 2) << "both of its requests ran";
}

TEST_F(RequestTest, ALocalQueryGoesWithTheNextServerPage) {
  install.write("p.txt", "local page");
  files["/p.asp?id=5"] = "<SCRIPT>var got: integer;</SCRIPT>from the server";
  Request("LOCALOPEN " + Path("p.txt") + "?id=5");
  EXPECT_EQ(viewer->Downloads().Query(), "id=5");
  EXPECT_EQ(viewer->PageSource(), "local page");
  Request("SERVERHTTP h/p.asp");
  EXPECT_EQ(viewer->Downloads().Purpose().Target, "p.asp-id=5");
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "<SCRIPT>var got: integer;</SCRIPT>from the server"; }));
  EXPECT_EQ(served, (std::vector<std::string>{"HEAD /p.asp?id=5", "GET /p.asp?id=5"}));
  EXPECT_TRUE(std::filesystem::exists(install.path() / "cache/p.asp-id=5"));
  EXPECT_TRUE(Idle());
}

TEST_F(RequestTest, AClickDuringADownloadRunsAndTheQueueGoesOnAfterIt) {
  files["/p.htm"] = "downloaded";
  viewer->StartLoad(kGoPage);
  Request("SERVERHTTP h/p.htm");
  ASSERT_TRUE(viewer->Downloads().Busy());
  std::string msg = "RUN://go(1)";
  viewer->HandleLink(msg);
  Tick();
  EXPECT_EQ(Var("N"), "1");
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "downloaded"; }));
  viewer->StartLoad(kGoPage);
  viewer->PostRequest("RUNSCRIPT go(2)");
  Tick();
  EXPECT_EQ(Var("N"), "2");
}

TEST_F(RequestTest, ServerAddressesThatCannotBeFetched) {
  struct Case {
    const char* request;
    std::vector<std::string> boxes;
  } cases[] = {
      {"SERVEROPEN host",
       {"\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1"}},  // 无效的服务器连接！
      {"SERVERHTTP h/dir/", {"\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1/dir/"}},
      {"SERVERBOOK h", {"\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1"}},
      {"FREEBOOK h/", {}},
      {"UPDATE h", {"\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1"}},
      {"UPDATE h/dir/", {"\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1/dir/"}},
      {"SERVERHTTP h/p.htm\r\nX: y", {"\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1"}},
  };
  for (const Case& c : cases) {
    dialogs.calls.clear();
    Request(c.request);
    EXPECT_EQ(dialogs.boxTexts(), c.boxes) << c.request;
    EXPECT_TRUE(Idle()) << c.request;
  }
}

TEST_F(RequestTest, AProjectDownloadOpensItsPackage) {
  TempFolder scratch;
  WriteBook(scratch.path() / "p.zvk", {{"index.txt", "the project"}});
  files["/index.prj"] = ReadFileBytes(scratch.path() / "p.zvk");
  Request("SERVEROPEN h/");
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "the project"; }));
  EXPECT_EQ(served.back(), "GET /index.prj");
}

// Whether a download is opened as a project follows the name the server
// gave it, not the cache file it lands in: a project whose name is cut to
// fit the host loses its ".prj" there, and an install folder whose path
// holds ".prj" is no reason to open a page as a package.
TEST_F(RequestTest, AProjectIsToldFromAPageByItsServerNameAlone) {
  TempFolder scratch;
  WriteBook(scratch.path() / "p.zvk", {{"index.txt", "the project"}});
  std::string longProject;
  for (int i = 0; i < 90; ++i) longProject += "\xCA\xE9";  // 书: 270 bytes once a host name
  longProject += ".prj";
  files["/" + longProject] = ReadFileBytes(scratch.path() / "p.zvk");
  files["/p.htm"] = "the page";
  struct Case {
    const char* folder;
    std::string request, shown;
  } cases[] = {{nullptr, "SERVEROPEN h/" + longProject, "the project"}, {"old.prj", "SERVERHTTP h/p.htm", "the page"}};
  for (const Case& c : cases) {
    if (c.folder) ViewFrom(c.folder);
    viewer->StartLoad(":before");
    Request(c.request);
    EXPECT_TRUE(RunUntil([&] { return viewer->PageSource() == c.shown; })) << c.request;
    EXPECT_TRUE(dialogs.boxTexts().empty()) << c.request;
  }
}

// The project a view shows keeps its file, its members read, however many
// pages fetched after it showed nothing (empty ones).
TEST_F(RequestTest, AShownProjectKeepsItsFileWhilePagesFetchedAfterItShowNothing) {
  TempFolder scratch;
  WriteBook(scratch.path() / "p.zvk", {{"index.txt", "the project"}});
  files["/index.prj"] = ReadFileBytes(scratch.path() / "p.zvk");
  files["/empty.htm"] = "";
  Request("SERVEROPEN h/");
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "the project"; }));
  const std::string project = viewer->ArchiveName;
  for (int i = 0; i < 3; ++i) {
    Request("SERVERHTTP h/empty.htm");
    ASSERT_TRUE(RunUntil([&] { return Idle() && viewer->Requests().Pending().empty(); }));
  }
  EXPECT_EQ(std::count(served.begin(), served.end(), "GET /empty.htm"), 3);
  EXPECT_EQ(viewer->PageSource(), "the project");
  EXPECT_EQ(viewer->ArchiveName, project);
  EXPECT_TRUE(std::filesystem::exists(paths::HostPath(project)));
}

TEST_F(RequestTest, TheUpdateProgramIsStagedWithItsSignatureForTheHostToVerify) {
  SetApplicationTitle("Reader");
  const std::string staged = paths::AppDir() + "cache\\update.exe";
  const std::filesystem::path signature = paths::HostPath(staged + ".sig");
  files["/new/update.exe"] = "MZ new program";
  files["/new/update.exe.sig"] = "signature bytes";
  for (const bool signedOnServer : {true, false}) {
    if (!signedOnServer) files.erase("/new/update.exe.sig");
    host.clear();
    served.clear();
    Request("UPDATE h/new/update.exe");
    EXPECT_TRUE(viewer->Requests().Pending().starts_with("SETCONTENT <Center>"));
    ASSERT_TRUE(RunUntil([&] { return Sent("SHELL "); }));
    // The program first, then its signature; the host hears of it last.
    if (signedOnServer) {
      EXPECT_EQ(served, (std::vector<std::string>{"HEAD /new/update.exe", "GET /new/update.exe",
                                                  "HEAD /new/update.exe.sig", "GET /new/update.exe.sig"}));
    }
    EXPECT_EQ(host.back(), "SHELL " + staged + "~^^**^^~Reader");
    EXPECT_EQ(std::count_if(host.begin(), host.end(), [](const std::string& m) { return m.starts_with("SHELL"); }), 1);
    EXPECT_EQ(ReadFileBytes(paths::HostPath(staged)), "MZ new program");
    // A signature the server does not have is not left over from before.
    EXPECT_EQ(std::filesystem::exists(signature), signedOnServer);
    if (signedOnServer) {
      EXPECT_EQ(ReadFileBytes(signature), "signature bytes");
    }
    EXPECT_FALSE(std::filesystem::exists(install.path() / "system/update.exe"));
    EXPECT_TRUE(Idle());
    // The host moves the program it was handed, or deletes it; here its
    // signature stays behind.
    std::filesystem::remove(paths::HostPath(staged));
  }
}

// Two views that fetch the update program at once each hand the host the
// program and the signature that they fetched, neither mixed with the
// other's: each staged program is checked against its own signature.
TEST_F(RequestTest, UpdateProgramsFetchedByTwoViewsAtOnceAreStagedApart) {
  files["/a/update.exe"] = "MZ program a";
  files["/a/update.exe.sig"] = "signature a";
  files["/b/update.exe"] = "MZ program b";
  files["/b/update.exe.sig"] = "signature b";
  TestViewer other;
  other.SetParent(&form);
  other.SetBounds(300, 0, kWidth, kHeight);
  using Staged = std::pair<std::string, std::string>;
  std::vector<Staged> handedOver;
  auto host = [&](std::string& msg) {
    if (!msg.starts_with(messagenames::ShellCommand)) return;
    const std::string program = msg.substr(messagenames::ShellCommand.size(),
                                           msg.find(messagenames::ParameterMark) - messagenames::ShellCommand.size());
    handedOver.emplace_back(ReadFileBytes(paths::HostPath(program)), ReadFileBytes(paths::HostPath(program + ".sig")));
  };
  viewer->OnSendMessage = host;
  other.OnSendMessage = host;
  viewer->Requests().Set("UPDATE h/a/update.exe");
  other.Requests().Set("UPDATE h/b/update.exe");
  Tick();
  ASSERT_TRUE(RunUntil([&] { return handedOver.size() == 2; }));
  std::sort(handedOver.begin(), handedOver.end());
  EXPECT_EQ(handedOver, (std::vector<Staged>{{"MZ program a", "signature a"}, {"MZ program b", "signature b"}}));
}

TEST_F(RequestTest, AFailedUpdateLeavesNothingForTheNextPage) {
  Request("UPDATE h/missing.exe");
  ASSERT_TRUE(RunUntil([&] { return Sent("SOCKETERROR"); }));
  EXPECT_TRUE(Idle());
  files["/p.htm"] = "a page";
  Request("SERVERHTTP h/p.htm");
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "a page"; }));
  EXPECT_FALSE(Sent("SHELL "));
}

TEST_F(RequestTest, ABookFetchedByTheViewGoesOnTheShelf) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  files["/books/b.zvk"] = ReadFileBytes(scratch.path() / "b.zvk");
  viewer->ShelfFile = "system\\tryShell.shl";
  // A book link's id is its own request's: a free book takes none.
  viewer->Downloads().ExpectBook(0, 9);
  Request("FREEBOOK h/books/b.zvk");
  std::string path = paths::AppDir() + "data\\b.zvk";
  ASSERT_TRUE(RunUntil([&] { return viewer->Page().Content().Source.find("BLIST%%" + path) != std::string::npos; }));
  EXPECT_EQ(ReadFileBytes(install.path() / "data/b.zvk"), files["/books/b.zvk"]);
  EXPECT_EQ(shelves.log, (std::vector<std::string>{"open system\\tryShell.shl", "add " + path + " 0"}));
  EXPECT_EQ(viewer->Downloads().BookID(), 0);
}

// A fetched book that the shelf does not take (its file cannot be read or
// written) is not told as shelved: the person is told it could not be kept,
// the page that asked stays, and no book is left in data\ that no shelf
// lists.
TEST_F(RequestTest, ABookTheShelfDoesNotTakeIsToldAndNotKept) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  files["/books/b.zvk"] = ReadFileBytes(scratch.path() / "b.zvk");
  shelves.takesBooks = false;
  viewer->StartLoad(":before");
  viewer->Downloads().ExpectBook(0, 9);
  Request("FREEBOOK h/books/b.zvk");
  ASSERT_TRUE(RunUntil([&] { return shelves.log.size() == 2; }));
  Tick(3);
  EXPECT_EQ(shelves.log.back(), "add " + paths::AppDir() + "data\\b.zvk 0");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{fetchfailure::Text(fetchfailure::What::Book, "h/books/b.zvk",
                                                                            fetchfailure::NotSaved)});
  EXPECT_EQ(viewer->Page().Content().Source.find("BLIST%%"), std::string::npos);
  EXPECT_EQ(viewer->PageSource(), "before");
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data/b.zvk"));
  EXPECT_EQ(viewer->Downloads().BookID(), 0);
  EXPECT_TRUE(Idle());
}

// A book link whose request does not start (the downloader is busy, or
// its server is no server) leaves its id to no later transfer: a free book
// fetched after it is shelved under no server id, so that the book of that
// id is not taken for one on the shelf when its link is clicked again.
TEST_F(RequestTest, ABookLinkWhoseRequestDidNotStartGivesItsIdToNoLaterBook) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  files["/books/b.zvk"] = ReadFileBytes(scratch.path() / "b.zvk");
  files["/p.htm"] = "the page";
  struct Case {
    const char* running;
    std::string link;
  } cases[] = {{"SERVERHTTP h/p.htm", "BOOK://h/ask?n=1&FILE_SIZE=10&BOOK_ID=77"},
               {nullptr, "BOOK://h./ask?n=2&FILE_SIZE=10&BOOK_ID=78"}};
  for (const Case& c : cases) {
    if (c.running) Request(c.running);
    dialogs.calls.clear();
    std::string link = c.link;
    viewer->HandleLink(link);
    Tick();
    EXPECT_EQ(dialogs.boxTexts().size(), 1u) << c.link;
    ASSERT_TRUE(RunUntil([&] { return Idle(); })) << c.link;
    shelves.log.clear();
    Request("FREEBOOK h/books/b.zvk");
    ASSERT_TRUE(RunUntil([&] { return shelves.log.size() == 2; })) << c.link;
    EXPECT_TRUE(shelves.log.back().ends_with(".zvk 0")) << shelves.log.back();
  }
}

// A book link's server id goes only with the request that link set: a free
// book link that took the place of that request before it ran shelves its
// book under no id, and a scene's link to a book already on a shelf, shown
// at once, leaves the request still waiting its own id.
TEST_F(RequestTest, ABookLinksIdGoesOnlyWithTheRequestItSet) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  files["/books/b.zvk"] = ReadFileBytes(scratch.path() / "b.zvk");
  std::string bookLink = "BOOK://h/ask?n=1&FILE_SIZE=10&BOOK_ID=77";
  std::string freeLink = "FBOOK://h/books/b.zvk";
  viewer->HandleLink(bookLink);
  viewer->HandleLink(freeLink);
  ASSERT_TRUE(RunUntil([&] { return !shelves.log.empty() && shelves.log.back().starts_with("add "); }));
  EXPECT_EQ(shelves.log.back(), "add " + paths::AppDir() + "data\\b.zvk 0");

  shelves.books.push_back({"Mine", ShelfBook{"Title", "Author", "Kind", "2006", "today", "none", "data\\c.zvk", 42}});
  files["/ask?n=2&FILE_SIZE=10&BOOK_ID=78"] = "FTP://books/d.zvk";
  bookLink = "BOOK://h/ask?n=2&FILE_SIZE=10&BOOK_ID=78";
  viewer->HandleLink(bookLink);
  std::string shelvedSceneLink = "BOOK?//h/shelved==10;42";
  viewer->HandleSceneEvent(shelvedSceneLink);
  ASSERT_TRUE(RunUntil([&] { return Sent("DOWNLOAD "); }));
  EXPECT_TRUE(host.back().starts_with("DOWNLOAD 78::")) << host.back();
}

// Only the file that a transfer wrote goes when the shelf does not take
// it: a book request naming any other file deletes nothing.
TEST_F(RequestTest, AShelvingRequestOfNoTransferDeletesNothing) {
  install.write("data/old.zvk", "a book of before");
  shelves.takesBooks = false;
  Request("SAVEBOOK " + paths::AppDir() + "data\\old.zvk");
  EXPECT_EQ(ReadFileBytes(install.path() / "data/old.zvk"), "a book of before");
}

// A book whose server name holds a quotation mark, which ends a quoted
// value in mark-up, a ">", which ends the tag even there, or a code that
// the mark-up reads as a quotation mark or a percent sign, is kept under a
// name that the "open now" link of its page names whole.
TEST_F(RequestTest, ABookNamedWithAMarkOfMarkUpIsNamedWholeByItsOpenLink) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  for (const char* name : {"a\"b.zvk", "a>b.zvk", "a&#34b.zvk", "a&#37b.zvk"}) {
    const std::string served = "/books/" + std::string(name);
    files[served] = ReadFileBytes(scratch.path() / "b.zvk");
    viewer->StartLoad(":before");
    Request("FREEBOOK h" + served);
    ASSERT_TRUE(RunUntil([&] { return viewer->Page().Content().Source.find("BLIST%%") != std::string::npos; })) << name;
    const std::vector<std::string> opens = OpenedBooks();
    ASSERT_EQ(opens.size(), 1u) << name;
    EXPECT_EQ(shelves.log.back(), "add " + opens[0] + " 0") << name;
    EXPECT_EQ(ReadFileBytes(paths::HostPath(opens[0])), files[served]) << name;
  }
}

// In an install folder whose path holds a quotation mark or a ">", the
// pages of a book just fetched and of one already on a shelf
// name it by its path in the folder, which their links can hold, and which
// the opener takes for the same file. A shelf record from before whose own
// file name holds such a mark gets no link: cut at the mark, it would name
// another file.
TEST_F(RequestTest, BookPagesOfAnInstallFolderNamedWithAMarkOfMarkUpLinkTheirBookWhole) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  const std::string book = ReadFileBytes(scratch.path() / "b.zvk");
  files["/books/b.zvk"] = book;
  auto opensTheBook = [&](const std::string& name) {
    const std::vector<std::string> opens = OpenedBooks();
    ASSERT_EQ(opens.size(), 1u) << name;
    const std::optional<std::filesystem::path> file = pagefiles::Opened(opens[0]);
    ASSERT_TRUE(file) << opens[0];
    EXPECT_EQ(ReadFileBytes(*file), book) << name;
  };
  for (const char* name : {"my \"100%\" books", "my books > yours"}) {
    const std::filesystem::path folder = ViewFrom(name);
    for (const char* older : {"a\"b.zvk", "a>b.zvk", "a&#34b.zvk"})
      WriteBook(folder / "data" / older, {{"index.txt", "an older book"}});
    WriteFileBytes(folder / "data/a", "a file that is no book");

    Request("FREEBOOK h/books/b.zvk");
    ASSERT_TRUE(RunUntil([&] { return viewer->Page().Content().Source.find("BLIST%%") != std::string::npos; })) << name;
    opensTheBook(name);

    const struct {
      std::string path;
      bool linked;
    } records[] = {{paths::AppDir() + "data\\b.zvk", true},
                   {paths::AppDir() + "data\\a\"b.zvk", false},
                   {paths::AppDir() + "data\\a>b.zvk", false},
                   {paths::AppDir() + "data\\a&#34b.zvk", false}};
    for (const auto& record : records) {
      shelves.books = {{"Mine", ShelfBook{"Title", "Author", "Kind", "2006", "today", "none", record.path, 42}}};
      viewer->Requests().ClearPending();
      std::string link = "BOOK://h/get.asp?x=" + record.path + "&FILE_SIZE=1000&BOOK_ID=42";
      viewer->HandleLink(link);
      Tick();
      ASSERT_NE(viewer->Page().Content().Source.find("Title"), std::string::npos) << record.path;
      if (record.linked) opensTheBook(record.path);
      else EXPECT_EQ(OpenedBooks(), std::vector<std::string>{}) << record.path;
    }
  }
}

// In an install folder whose path holds what the shelf writes otherwise
// (";" becomes "；"), a book just fetched goes on the shelf by its path in
// the folder: the record as written names the file written, and is not
// dropped as one whose book is gone when the shelf is read again.
TEST_F(RequestTest, ABookOfAnInstallFolderWhosePathTheShelfChangesIsShelvedByItsPathInTheFolder) {
  ViewFrom("a;b");
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  files["/books/b.zvk"] = ReadFileBytes(scratch.path() / "b.zvk");
  Request("FREEBOOK h/books/b.zvk");
  ASSERT_TRUE(RunUntil([&] { return viewer->Page().Content().Source.find("BLIST%%") != std::string::npos; }));
  ASSERT_EQ(shelves.log.size(), 2u);
  const std::string added = shelves.log.back();
  ASSERT_TRUE(added.starts_with("add ") && added.ends_with(" 0")) << added;
  const std::string path = added.substr(4, added.size() - 6);
  EXPECT_EQ(ShelfField(path), path);
  EXPECT_EQ(ReadFileBytes(paths::HostPath(ShelfField(path))), files["/books/b.zvk"]);
}

TEST_F(RequestTest, HostileBookNamesWriteNothing) {
  install.write("data/indexFile.idx", "records");
  install.write("data/fake.zvk", "not a package");
  files["/indexFile.idx"] = "PK book bytes";
  files["/fake.zvk"] = "PK book bytes";
  const std::string names[] = {
      "indexFile.idx",
      std::string("1.WVN\0.zvk", 10),  // the host would end the name at the zero
      "b\x01.zvk",
      // Bytes that form no GBK character: the host's name of the file would
      // read back as another name ("?", and a "\" that splits it), so no
      // page, cover or listing would find the book by its record's name.
      "\xA1\x5C"
      "b.zvk",
      "b\xFF.zvk",
  };
  for (const std::string& name : names) {
    Request("FREEBOOK h/" + name);
    EXPECT_TRUE(Idle()) << name;
  }
  EXPECT_TRUE(served.empty());
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data/1.WVN"));
  Request("FREEBOOK h/fake.zvk");
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  SpinFor(50);
  EXPECT_EQ(ReadFileBytes(install.path() / "data/indexFile.idx"), "records");
  EXPECT_EQ(ReadFileBytes(install.path() / "data/fake.zvk"), "not a package");
  EXPECT_TRUE(shelves.log.empty());
}

// A GBK character whose second byte is "\" is no separator: the book is
// kept under its whole name, and its host file reads back as that name.
TEST_F(RequestTest, ABookNamedWithAGbkCharacterEndingInABackslashIsKeptUnderIt) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  const std::string name = "\x95\x5C.zvk";  // 昞.zvk
  files["/books/" + name] = ReadFileBytes(scratch.path() / "b.zvk");
  Request("FREEBOOK h/books/" + name);
  ASSERT_TRUE(RunUntil([&] { return shelves.log.size() == 2; }));
  const std::string path = paths::AppDir() + "data\\" + name;
  EXPECT_EQ(shelves.log.back(), "add " + path + " 0");
  EXPECT_EQ(ReadFileBytes(paths::HostPath(path)), files["/books/" + name]);
  EXPECT_EQ(paths::SystemPath(paths::HostPath(path).filename()), name);
}

TEST_F(RequestTest, AServerErrorInsteadOfABookBecomesThePage) {
  files["/b.zvk"] = "ERRORno such book";
  Request("FREEBOOK h/b.zvk");
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "no such book"; }));
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data/b.zvk"));
  EXPECT_TRUE(std::filesystem::exists(install.path() / "cache/b.zvk.cha"));
}

// A page or an error page whose server name is too long for a file name
// of the host still lands in the cache, under the front of that name, and
// is shown: the name only says where the cache keeps it.
TEST_F(RequestTest, AServerNameTooLongForTheHostStillShowsItsPage) {
  std::string longPage = "p.asp?q=";
  while (longPage.size() < 300) longPage += "\xCA\xE9";  // 书: three bytes once a host name
  files["/" + longPage] = "the page";
  std::string longBook;
  for (int i = 0; i < 83; ++i) longBook += "\xCA\xE9";
  longBook += "ab.zvk";  // 255 bytes as a host name: the book's name fits, its error page's would not
  files["/" + longBook] = "ERRORno such book";
  struct Case {
    std::string request, page;
  } cases[] = {{"SERVERHTTP h/" + longPage, "the page"}, {"FREEBOOK h/" + longBook, "no such book"}};
  for (const Case& c : cases) {
    viewer->StartLoad("before");
    Request(c.request);
    EXPECT_TRUE(RunUntil([&] { return viewer->PageSource() == c.page; })) << c.request;
    EXPECT_TRUE(dialogs.boxTexts().empty()) << c.request;
    EXPECT_TRUE(Idle()) << c.request;
  }
}

// A download that arrived whole but cannot be kept (here folders stand
// where its file goes, at every name it may take) is told as what it is,
// and the page that asked stays or comes back. An update program whose
// signature cannot be kept is not handed over, as one whose signature is
// wrong would be, and does not stay staged.
TEST_F(RequestTest, ADownloadThatCannotBeSavedSaysSo) {
  files["/p.htm"] = "the page";
  files["/new/update.exe"] = "MZ new program";
  files["/new/update.exe.sig"] = "signature bytes";
  files["/b.zvk"] = "ERRORno such book";
  struct Case {
    const char* request;
    std::string inTheWay;
    fetchfailure::What what;
    const char* address;
  } cases[] = {
      {"SERVERHTTP h/p.htm", "p.htm", fetchfailure::What::Page, "h/p.htm"},
      {"UPDATE h/new/update.exe", "update.exe", fetchfailure::What::UpdateProgram, "h/new/update.exe"},
      {"FREEBOOK h/b.zvk", "b.zvk.cha", fetchfailure::What::Book, "h/b.zvk"},
      {"UPDATE h/new/update.exe", "update.exe.sig", fetchfailure::What::UpdateProgram, "h/new/update.exe.sig"},
  };
  for (const Case& c : cases) {
    // Not empty, so that no stale file's removal takes it away.
    std::filesystem::create_directories(install.path() / "cache" / c.inTheWay / "kept");
    for (int n = 2; n <= 1000; ++n)
      std::filesystem::create_directories(install.path() / "cache" / ("(" + IntToStr(n) + ")" + c.inTheWay));
    dialogs.calls.clear();
    host.clear();
    viewer->StartLoad(":before");
    Request(c.request);
    ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); })) << c.request;
    Tick(3);
    EXPECT_EQ(dialogs.boxTexts(),
              std::vector<std::string>{fetchfailure::Text(c.what, c.address, fetchfailure::NotSaved)});
    EXPECT_EQ(viewer->PageSource(), "before") << c.request;
    EXPECT_FALSE(Sent("SHELL ")) << c.request;
    EXPECT_FALSE(std::filesystem::is_regular_file(install.path() / "cache/update.exe")) << c.request;
    EXPECT_TRUE(Idle()) << c.request;
    std::filesystem::remove_all(install.path() / "cache" / c.inTheWay);
    for (int n = 2; n <= 1000; ++n)
      std::filesystem::remove_all(install.path() / "cache" / ("(" + IntToStr(n) + ")" + c.inTheWay));
  }
}

TEST_F(RequestTest, TheServersAnswerToABookRequestGoesToTheDownloadCentre) {
  files["/get.asp?id=3"] = "FTP://books/b.zvk";
  viewer->Downloads().ExpectBook(0, 3);
  Request("SERVERBOOK h/get.asp?id=3");
  ASSERT_TRUE(RunUntil([&] { return Sent("DOWNLOAD "); }));
  const std::string& sent = host.back();
  std::string prefix = "DOWNLOAD 3::" + paths::AppDir() + "data\\";
  ASSERT_TRUE(sent.starts_with(prefix)) << sent;
  EXPECT_TRUE(sent.ends_with(".zvk::FTP://books/b.zvk")) << sent;
  EXPECT_EQ(viewer->Downloads().BookID(), 0);
  EXPECT_TRUE(Idle());

  files["/get.asp?id=4"] = "SBSB";
  viewer->Downloads().ExpectBook(0, 4);
  Request("SERVERBOOK h/get.asp?id=4");
  ASSERT_TRUE(RunUntil([&] { return Sent("SBSB"); }));
  EXPECT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_EQ(viewer->Downloads().BookID(), 0);
}

TEST_F(RequestTest, AClickOnARunLinkRunsItsFunctionAndThePageShowsIt) {
  viewer->StartLoad(
      ":<SCRIPT>var n: integer;</SCRIPT><SCRIPT>procedure go(k: integer); begin n := k; end;</SCRIPT>"
      "<A HREF=\"RUN://go&#407&#41\">go</A> n=<SCRIPT>begin ECHO(n); end;</SCRIPT>");
  auto shown = [&] {
    std::string text;
    for (int i = 0; i < viewer->Page().Content().Count(); ++i)
      for (const TSelfObject& block : viewer->Page().Content().Items(i).Blocks())
        if (block.Run) text += block.Run->Text();
    return text;
  };
  EXPECT_EQ(shown(), "go n=0");
  simulate::Click(*viewer, {15, 6});  // on "go"
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT go(7)");
  clock.Advance(5);
  EXPECT_EQ(Var("N"), "7");
  viewer->Relayout();
  EXPECT_EQ(shown(), "go n=7");
}

// Pages and projects of the same name, fetched by two views at once or by
// one view in turn, each land in a cache file of their own: every view
// shows what it asked for, a project from another server is opened, and a
// view that fetches again and again keeps no more than its last two files.
TEST_F(RequestTest, DownloadsOfTheSameNameEachShowWhatWasAskedFor) {
  files["/a/index.htm"] = "page a";
  files["/b/index.htm"] = "page b";
  // A book's server answers with its error page.
  files["/a/b.zvk"] = "ERRORpage a";
  files["/b/b.zvk"] = "ERRORpage b";
  TestViewer other;
  other.SetParent(&form);
  other.SetBounds(300, 0, kWidth, kHeight);
  for (const char* word : {"SERVERHTTP", "FREEBOOK"}) {
    const std::string file = std::string(word) == "FREEBOOK" ? "b.zvk" : "index.htm";
    viewer->StartLoad(":before");
    other.StartLoad(":before");
    viewer->Requests().Set(std::string(word) + " h/a/" + file);
    other.Requests().Set(std::string(word) + " h/b/" + file);
    Tick();
    ASSERT_TRUE(viewer->Downloads().Busy() && other.Downloads().Busy()) << word;
    ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() != "before" && other.PageSource() != "before"; })) << word;
    EXPECT_EQ(viewer->PageSource(), "page a") << word;
    EXPECT_EQ(other.PageSource(), "page b") << word;
  }

  TempFolder scratch;
  WriteBook(scratch.path() / "a.zvk", {{"index.txt", "project a"}});
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "project b"}});
  files["/index.prj"] = ReadFileBytes(scratch.path() / "a.zvk");
  Request("SERVEROPEN h/");
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "project a"; }));
  files["/index.prj"] = ReadFileBytes(scratch.path() / "b.zvk");
  Request("SERVEROPEN h/");
  EXPECT_TRUE(RunUntil([&] { return viewer->PageSource() == "project b"; }));

  auto cacheFiles = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(install.path() / "cache"))
      n += entry.path().extension() != ".xvc";
    return n;
  };
  auto fetchAgain = [&](int times) {
    for (int i = 0; i < times; ++i) {
      viewer->StartLoad(":other");
      Request("SERVERHTTP h/a/index.htm");
      ASSERT_TRUE(RunUntil([&] { return Idle() && viewer->PageSource() == "page a"; }));
    }
  };
  fetchAgain(3);
  const int held = cacheFiles();
  fetchAgain(3);
  EXPECT_EQ(cacheFiles(), held);
}

// A free book that arrived is shelved even when a link clicked as it
// arrived takes the place of the request that shelves it: no book stays in
// data\ that no shelf lists.
TEST_F(RequestTest, ABookThatArrivedIsShelvedThoughALinkTakesThePlaceOfItsRequest) {
  TempFolder scratch;
  WriteBook(scratch.path() / "b.zvk", {{"index.txt", "a book"}});
  files["/books/b.zvk"] = ReadFileBytes(scratch.path() / "b.zvk");
  files["/p.htm"] = "the page";
  Request("FREEBOOK h/books/b.zvk");
  ASSERT_TRUE(SpinUntil([&] {
    clock.Advance(1);
    return Idle();
  }));
  std::string link = "HTTP://h/p.htm";
  viewer->HandleLink(link);
  ASSERT_TRUE(RunUntil([&] { return viewer->PageSource() == "the page"; }));
  EXPECT_EQ(shelves.log,
            (std::vector<std::string>{"open " + viewer->ShelfFile, "add " + paths::AppDir() + "data\\b.zvk 0"}));
}
