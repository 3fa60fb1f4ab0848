// The link handler: what goes to the host window, what becomes a request,
// the repeat filter, frame views and book links.
#include <gtest/gtest.h>

#include "fake_bookshelf.h"
#include "viewer_harness.h"

namespace {

// Link clears the host's record first, so it returns only what this one text sent.
class LinkTest : public ViewerTest {
protected:
  // Hands a text to the link handler; gives what the host received.
  std::vector<std::string> Link(const std::string& text) {
    host.clear();
    std::string msg = text;
    viewer->HandleLink(msg);
    return host;
  }
  using Texts = std::vector<std::string>;

  FakeShelves shelves;
  ScopedService<BookShelves> shelvesGuard{shelves};
};

}  // namespace

// Window commands reach the host as written, except close, which is trimmed and upper-cased; none
// queue a request.
TEST_F(LinkTest, WindowCommandsGoToTheHostAsWritten) {
  struct Case {
    const char* text;
    Texts sent;
  } cases[] = {
      {"DEBUG x", {"DEBUG x"}},
      {"HINT a hint", {"HINT a hint"}},
      {"title My book", {"title My book"}},
      {"version 77", {"version 77"}},
      {"ie://www.example.com", {"ie://www.example.com"}},
      {"Connect://h:1", {"Connect://h:1"}},
      {"____main____page.txt", {"____main____page.txt"}},
      {"NoBorder", {"NoBorder"}},
      {"HIDEINFOPANEL", {"HIDEINFOPANEL"}},
      {" close ", {"CLOSE"}},
      {"MINWIDTH 640 ", {"MINWIDTH 640 "}},
      // Lower-case debug is no debug notice: it is a link like any other.
      {"debug x", {"debug x"}},
      {"mailto:someone", {"mailto:someone"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Link(c.text), c.sent) << c.text;
  EXPECT_TRUE(viewer->Requests().Pending().empty());
}

// FIXWINDOW reaches the host once per page: a second one is dropped until NOBORDER changes the
// look, and opening another page lets it through again.
TEST_F(LinkTest, FixWindowGoesOncePerPageUntilTheWindowLookChanges) {
  EXPECT_EQ(Link("FIXWINDOW 640 480"), Texts{"FIXWINDOW 640 480"});
  EXPECT_EQ(Link("FIXWINDOW 800 600"), Texts{});
  EXPECT_EQ(Link("NOBORDER"), Texts{"NOBORDER"});
  EXPECT_EQ(Link("FIXWINDOW 800 600"), Texts{"FIXWINDOW 800 600"});
  install.write("p.txt", "page");
  viewer->OpenLocalPage(Path("p.txt"), PathOrigin::Page);
  EXPECT_EQ(Link("FIXWINDOW 1 1"), Texts{"FIXWINDOW 1 1"});
}

// The scheme matches in any case while the rest keeps its own; each request replaces the RUNSCRIPT
// set before it and leaves the requests ticking.
TEST_F(LinkTest, SchemesBecomeRequestsInTheCaseTheyWereWritten) {
  struct Case {
    const char* link;
    const char* request;
  } cases[] = {
      {"Http://Host/Page.htm", "SERVERHTTP Host/Page.htm"},
      {"file://data\\a.txt", "LOCALOPEN data\\a.txt"},
      {"ns://host/", "SERVEROPEN host/"},
      {"submit://x", "SUBMIT x"},
      {"OpenBook://data\\b.zvk", "OPENBOOK data\\b.zvk"},
      {"fbook://h/b.zvk", "FREEBOOK h/b.zvk"},
  };
  for (const Case& c : cases) {
    viewer->Requests().Set("RUNSCRIPT old");
    EXPECT_EQ(Link(c.link), Texts{}) << c.link;
    EXPECT_EQ(viewer->Requests().Pending(), c.request);
    EXPECT_TRUE(viewer->Requests().Ticking());
  }
}

// Outside a frame a repeat of the last link queues nothing. In frame F every file link, repeats
// included, goes to the host with the ____F____ prefix, while this http link containing ____ goes
// unprefixed, and nothing is queued.
TEST_F(LinkTest, ARepeatedLinkIsDroppedOutsideAFrameAndForwardedInOne) {
  Link("file://a.txt");
  viewer->Requests().ClearPending();
  Link("file://a.txt");
  EXPECT_TRUE(viewer->Requests().Pending().empty());

  viewer->InFrame = true;
  viewer->FrameName = "F";
  EXPECT_EQ(Link("file://a.txt"), Texts{"____F____file://a.txt"});
  EXPECT_EQ(Link("file://a.txt"), Texts{"____F____file://a.txt"});
  EXPECT_EQ(Link("http://h/x____y"), Texts{"http://h/x____y"});
  EXPECT_TRUE(viewer->Requests().Pending().empty());
}

TEST_F(LinkTest, RunLinksQueueTheirCallWithRealParentheses) {
  // The same call written another way is no repeat of the last link.
  Link("run://go&#40;1&#41;");
  // Stop keeps later requests waiting, so the pending and waiting texts can both be checked.
  viewer->Requests().Stop();
  viewer->Requests().ClearPending();
  // &#40 and &#41 become parentheses even without semicolons, yet this text differs from the first
  // link, so it counts as no repeat and queues go(1) again.
  Link("run://go&#401&#41");
  Link("RUN://go&#402&#41");
  EXPECT_EQ(viewer->Requests().Pending(), "RUNSCRIPT go(1)");
  EXPECT_EQ(viewer->Requests().WaitingTexts(), std::vector<std::string>{"RUNSCRIPT go(2)"});
}

// Book id 42 is on the shelf: the shelf file is opened and a SETCONTENT page is queued with the
// book's path and an openbook link, and no download starts. Id 7 is on no shelf, so it goes to the
// server and the download records 7.
TEST_F(LinkTest, ABookOnTheShelfShowsItsPageWithoutAskingTheServer) {
  ShelfBook book{"Title", "Author", "Kind", "2006", "today", "none", "data\\b.zvk", 42};
  shelves.books.push_back({"Mine", book});
  viewer->ShelfFile = "system\\tryShell.shl";
  Link("BOOK://h/get.asp?x=1&FILE_SIZE=1000&BOOK_ID=42");
  EXPECT_EQ(shelves.log, Texts{"open system\\tryShell.shl"});
  EXPECT_TRUE(viewer->Requests().Pending().starts_with("SETCONTENT <Center>")) << viewer->Requests().Pending();
  EXPECT_NE(viewer->Requests().Pending().find("BLIST%%data\\b.zvk"), std::string::npos);
  EXPECT_NE(viewer->Requests().Pending().find("openbook://data\\b.zvk"), std::string::npos);
  EXPECT_EQ(viewer->Downloads().BookID(), 0);
  EXPECT_FALSE(viewer->Downloads().Busy());

  Link("BOOK://h/get.asp?x=1&FILE_SIZE=1000&BOOK_ID=7");
  EXPECT_EQ(viewer->Requests().Pending(), "SERVERBOOK h/get.asp?x=1&FILE_SIZE=1000&BOOK_ID=7");
  EXPECT_EQ(viewer->Downloads().BookID(), 7);
}

// A free book carries no server id on the shelf (0): a book link whose id
// is 0 names no book there, and asks the server.
TEST_F(LinkTest, ABookLinkWithoutAServerIdIsNoFreeBookOnTheShelf) {
  // The free book carries id 0, which never matches a link's id.
  ShelfBook freeBook{"Free", "Author", "Kind", "2006", "today", "none", "data\\free.zvk", 0};
  shelves.books.push_back({"Mine", freeBook});
  viewer->ShelfFile = "system\\tryShell.shl";
  Link("BOOK://h/get.asp?x=1&FILE_SIZE=1000&BOOK_ID=0");
  EXPECT_EQ(viewer->Requests().Pending(), "SERVERBOOK h/get.asp?x=1&FILE_SIZE=1000&BOOK_ID=0");
}

// A non-number FILE_SIZE, a missing BOOK_ID or no query at all sends and queues nothing, yet each
// still becomes the last link.
TEST_F(LinkTest, ABookLinkWithABadNumberAsksForNothing) {
  for (const char* link : {"BOOK://h/get.asp?FILE_SIZE=x&BOOK_ID=7", "BOOK://h/get.asp?FILE_SIZE=1", "BOOK://h/p"}) {
    viewer->Requests().ClearPending();
    EXPECT_EQ(Link(link), Texts{}) << link;
    EXPECT_TRUE(viewer->Requests().Pending().empty()) << link;
    EXPECT_EQ(viewer->LastLink(), link);
  }
}

// Each form without a name takes the next number, 1000 then 1001, and nothing reaches the host.
TEST_F(LinkTest, AFormTextNamesTheForm) {
  std::string msg = "FORM $POST$h/p";
  viewer->HandleLink(msg);
  EXPECT_EQ(msg, "FORM1000");
  msg = "FORM $POST$h/q";
  viewer->HandleLink(msg);
  EXPECT_EQ(msg, "FORM1001");
  EXPECT_TRUE(host.empty());
}
