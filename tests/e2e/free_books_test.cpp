// Free books fetched by the real reader from real web servers started on
// loopback (Python's http.server and busybox httpd): each arrives byte for
// byte in data\ and goes on the shelf; a book with the file name of one on
// the shelf takes a free name beside it, and one whose name holds ";" is
// kept under the name its shelf record holds; a file that is no book
// package (a server's "not available" page answered with 200) is neither
// kept nor shelved, and is deleted; a page link reads as ever.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "net/http/fetchfailure.h"
#include "reader_driving.h"
#include "reader_fixture.h"
#include "shell/form1.h"
#include "support/book_downloads.h"
#include "support/temp_folder.h"
#include "support/web_server.h"
#include "viewer/books/bookcopy.h"
#include "viewer/books/bookshelf.h"

namespace fs = std::filesystem;

namespace {

// 服务器发来的不是书籍
const std::string kNotABook = "\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xA2\xC0\xB4\xB5\xC4\xB2\xBB\xCA\xC7\xCA\xE9\xBC\xAE";

class FreeBooks : public ReaderFixture<>, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    WriteBook(www.path() / "free.zvk", {{"index.txt", "<TITLE>first</TITLE>first"}, {"label.txt", "First\r\nA\r\n"}});
    WriteBook(www.path() / "b2" / "free.zvk",
              {{"index.txt", "<TITLE>second</TITLE>second"}, {"label.txt", "Second\r\nB\r\n"}});
    www.write("html.zvk", "<html><body>This book is not available.</body></html>\r\n");
    www.write("page.txt", "<TITLE>served</TITLE>a page from the server");
    std::string skip;
    server = StartWebServer(GetParam(), www.path(), skip);
    ASSERT_TRUE(server) << GetParam() << " is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(server->Running()) << server->Failure();
    settings::Set("socket.hostmap", "books.test:80=" + IntToStr(server->Port()));
  }

  // The shelf's books, as BOOKLIST gives them.
  std::string ShelvedBooks(TDOCViewer& viewer) {
    return Current<BookShelves>().Open(viewer.ShelfFile)->BookList(kDefaultShelf);
  }

  // A book fetched: its link, the reader path it is kept at, the file the
  // server sends and the title its shelf record holds.
  struct Fetched {
    std::string link, path;
    fs::path served;
    std::string title;
  };

  // Fetches the books in turn (the first by a click on the page, each next
  // as a click on the new book's page goes) and checks that every one is
  // kept whole at its own path and shelved under its title, with nothing
  // said.
  void FetchInTurn(TDOCViewer& viewer, const std::vector<Fetched>& books) {
    for (const Fetched& book : books) {
      std::string link = book.link;
      if (&book == &books.front()) FollowLink(viewer, link);
      else viewer.HandleLink(link);
      ASSERT_TRUE(RunUntil([&] {
        return viewer.Page().Content().Source.find("BLIST%%" + book.path) != std::string::npos;
      })) << book.link;
    }
    for (const Fetched& book : books)
      EXPECT_TRUE(KeptAndShelved(viewer.ShelfFile, book.path, ReadFileBytes(book.served), book.title));
    EXPECT_TRUE(dialogs.calls.empty());
  }

  TempFolder www;
  std::unique_ptr<ServerProcess> server;
};

}  // namespace

TEST_P(FreeBooks, EveryBookIsKeptUnderAFreeNameAndWhatIsNoBookIsNotShelved) {
  StartPage(
      "<TITLE>free</TITLE><A HREF=\"FBOOK://books.test/free.zvk\">first</A><BR>"
      "<A HREF=\"HTTP://books.test/page.txt\">page</A>");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FetchInTurn(viewer,
              {{"FBOOK://books.test/free.zvk", paths::AppDir() + "data\\free.zvk", www.path() / "free.zvk", "First"},
               {"FBOOK://books.test/b2/free.zvk", paths::AppDir() + "data\\free(2).zvk", www.path() / "b2" / "free.zvk",
                "Second"}});
  if (HasFatalFailure()) return;
  const std::string books = ShelvedBooks(viewer);

  // The new book's page shows now; the next links go the way a click goes.
  std::string link = "FBOOK://books.test/html.zvk";
  viewer.HandleLink(link);
  ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
  RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(dialogs.boxTexts(),
            std::vector<std::string>{fetchfailure::Text(fetchfailure::What::Book, "books.test/html.zvk", kNotABook)});
  EXPECT_FALSE(fs::exists(paths::HostPath(paths::AppDir() + "data\\html.zvk")));
  EXPECT_EQ(ShelvedBooks(viewer), books);
  // What arrived is kept nowhere.
  const std::string page = ReadFileBytes(www.path() / "html.zvk");
  for (const auto& entry : fs::recursive_directory_iterator(install.path())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_NE(ReadFileBytes(entry.path()), page) << entry.path();
  }

  viewer.OpenBookFile(paths::AppDir() + "system\\open.zvk");
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "free"); }));
  FollowLink(viewer, "HTTP://books.test/page.txt");
  EXPECT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "served"); }));
}

// A book whose file name holds ";" is kept under the name its shelf record
// holds (";" as "；"), so the shelf finds it and guards it: another book of
// that name takes a free name beside it, and neither replaces the other's
// bytes. A name too long for the file system is refused as such before
// anything is fetched.
TEST_P(FreeBooks, ABookNamedWithASemicolonIsKeptUnderItsShelfName) {
  WriteBook(www.path() / "a;b.zvk", {{"index.txt", "<TITLE>first</TITLE>first"}, {"label.txt", "First\r\nA\r\n"}});
  WriteBook(www.path() / "c" / "a;b.zvk",
            {{"index.txt", "<TITLE>second</TITLE>second"}, {"label.txt", "Second\r\nB\r\n"}});
  std::string longName;
  for (int i = 0; i < 90; ++i) longName += "\xCA\xE9";  // 书: 270 bytes once a host name
  longName += ".zvk";
  StartPage(
      "<TITLE>free</TITLE><A HREF=\"FBOOK://books.test/a;b.zvk\">first</A><BR>"
      "<A HREF=\"FBOOK://books.test/" +
      longName + "\">long</A>");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  const std::string wide = "\xA3\xBB";  // ；
  FetchInTurn(viewer, {{"FBOOK://books.test/a;b.zvk", paths::AppDir() + "data\\a" + wide + "b.zvk",
                        www.path() / "a;b.zvk", "First"},
                       {"FBOOK://books.test/c/a;b.zvk", paths::AppDir() + "data\\a" + wide + "b(2).zvk",
                        www.path() / "c" / "a;b.zvk", "Second"}});
  if (HasFatalFailure()) return;

  viewer.OpenBookFile(paths::AppDir() + "system\\open.zvk");
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "free"); }));
  FollowLink(viewer, "FBOOK://books.test/" + longName);
  ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
  const std::string tooLong =  // 书籍的文件名太长
      "\xCA\xE9\xBC\xAE\xB5\xC4\xCE\xC4\xBC\xFE\xC3\xFB\xCC\xAB\xB3\xA4";
  EXPECT_EQ(dialogs.boxTexts(),
            std::vector<std::string>{fetchfailure::Text(fetchfailure::What::Book, "books.test/" + longName, tooLong)});
  EXPECT_EQ(std::distance(fs::directory_iterator(install.path() / "data"), fs::directory_iterator()), 2);
  EXPECT_TRUE(ShowsTitle(viewer, "free"));
}

// A reader killed after it put a fetched book in place and before the
// shelf took it: the next reader, at its start, takes back the book that no
// shelf shows and what the copy left beside it; a person's files stay.
using KilledFetch = ReaderFixture<>;

TEST_F(KilledFetch, TheNextReaderTakesBackABookNoShelfListed) {
  StartPage("<TITLE>start</TITLE>start");
  const fs::path received = install.write("cache/received", "a book's bytes");
  install.write("data/notes.txt", "mine");
  const pid_t child = ::fork();
  if (child == 0) {
    const CopiedBook copied = CopyBookToData(received, "b.zvk");
    ::_exit(copied.Name ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(fs::exists(install.path() / "data" / "b.zvk"));

  TForm1 reader({});
  std::vector<fs::path> data;
  for (const auto& entry : fs::directory_iterator(install.path() / "data")) data.push_back(entry.path().filename());
  EXPECT_EQ(data, std::vector<fs::path>{"notes.txt"});
}

INSTANTIATE_TEST_SUITE_P(Servers, FreeBooks, ::testing::Values("python", "busybox"),
                         [](const auto& info) { return std::string(info.param); });
