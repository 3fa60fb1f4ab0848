// Page loading: the scene split, joined lines, the start page of system
// books, what each opener keeps, and laying the kept page out again.
#include <gtest/gtest.h>

#include <functional>

#include "markup/input/imagemaps.h"
#include "platform/fakes/fakedialogs.h"
#include "viewer_harness.h"

namespace {

// A page script that counts how often the page was laid out.
constexpr const char* kCountingPage = "<SCRIPT>var n: integer;</SCRIPT><SCRIPT>begin n := n + 1; end;</SCRIPT>page";

}  // namespace

TEST_F(ViewerTest, TheSceneSplitsOffBetweenItsTagsInCapitals) {
  struct Case {
    const char* source;
    const char* scene;  // what the scene layer gets; "" for nothing
    const char* page;
  } cases[] = {
      {"x<SCENE>s</SCENE>p", "s", "p"},    {"s</SCENE>p", "s", "p"},
      {"<SCENE> s </SCENE> p ", "s", "p"}, {"<scene>s</scene>p", "", "<scene>s</scene>p"},
      {"<SCENE>s</SCENE>", "s", ""},
  };
  for (const Case& c : cases) {
    parts.sceneLog.clear();
    viewer->StartLoad(std::string(":") + c.source);
    std::vector<std::string> expected;
    if (*c.scene) expected.push_back(std::string("load ") + c.scene);
    std::erase_if(parts.sceneLog, [](const std::string& s) { return !s.starts_with("load"); });
    EXPECT_EQ(parts.sceneLog, expected) << c.source;
    EXPECT_EQ(viewer->Page().Content().Count(), *c.page ? 1 : 0) << c.source;
    if (*c.page) {
      EXPECT_EQ(viewer->Page().Content().Source, c.page) << c.source;
    }
  }
}

TEST_F(ViewerTest, LinesOfAPageFileJoinWithNothingBetweenThem) {
  install.write("pages/two.txt", "ab\r\ncd\nef");
  viewer->OpenLocalPage(Path("pages\\two.txt"), PathOrigin::Page);
  EXPECT_EQ(viewer->Page().Content().Source, "abcdef");
  EXPECT_EQ(viewer->PageSource(), "abcdef");
}

TEST_F(ViewerTest, SystemBooksStartAtDefaultAndOthersAtIndex) {
  struct Case {
    const char* folder;
    const char* book;
    const char* page;
  } cases[] = {
      {"system", "open.zvk", "default"}, {"mysystem", "help.zvk", "default"}, {"SYSTEM", "LocalM.zvk", "default"},
      {"books", "help.zvk", "index"},    {"system", "other.zvk", "index"},
  };
  for (const Case& c : cases) {
    std::filesystem::path file = install.path() / c.folder / c.book;
    WriteBook(file, {{"default.txt", "default"}, {"index.txt", "index"}});
    // Hosts give paths with either separator.
    for (const std::string& path : {paths::SystemPath(file), Path(std::string(c.folder) + "\\" + c.book)}) {
      viewer->OpenBookFile(path);
      EXPECT_EQ(viewer->Page().Content().Source, c.page) << path;
      EXPECT_EQ(viewer->ArchiveName, path);
    }
  }
}

TEST_F(ViewerTest, TheSamePagePathKeepsTheScriptAndAnotherStartsAfresh) {
  install.write("a.txt", kCountingPage);
  install.write("b.txt", kCountingPage);
  viewer->OpenLocalPage(Path("a.txt"), PathOrigin::Page);
  EXPECT_EQ(Var("N"), "1");
  viewer->OpenLocalPage(Path("a.txt"), PathOrigin::Page);
  EXPECT_EQ(Var("N"), "2");
  viewer->OpenLocalPage(Path("b.txt"), PathOrigin::Page);
  EXPECT_EQ(Var("N"), "1");
  EXPECT_EQ(host.back(), "DEBUG LocalOpen2--morvald" + Path("b.txt"));
}

TEST_F(ViewerTest, AnInlineStartTextTouchesNoFile) {
  viewer->ArchiveName = Path("missing.zvk");
  viewer->StartLoad(":<B>x</B>");
  EXPECT_EQ(viewer->Page().Content().Source, "<B>x</B>");
  EXPECT_EQ(viewer->ArchiveName, Path("missing.zvk"));
  EXPECT_TRUE(viewer->Cache().Empty());
}

TEST_F(ViewerTest, OpeningTheArchiveThatIsOpenDoesNothing) {
  WriteBook(install.path() / "data/p.zvk", {{"index.txt", "new page"}});
  viewer->StartLoad(":old page");
  viewer->ArchiveName = Path("data\\p.zvk");
  viewer->OpenArchive(Path("data\\p.zvk"));
  EXPECT_EQ(viewer->Page().Content().Source, "old page");
  viewer->ArchiveName.clear();
  viewer->OpenArchive(Path("data\\p.zvk"));
  EXPECT_EQ(viewer->Page().Content().Source, "new page");
}

// A book or page that is not there is named in a message in the form of
// the other failures; the page shown stays with its program, its book and
// its state.
TEST_F(ViewerTest, ABookOrPageThatIsNotThereIsNamedAndThePageStays) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  WriteBook(install.path() / "books/shown.zvk", {{"index.txt", std::string(kCountingPage) + "old"}});
  WriteBook(install.path() / "books/nostart.zvk", {{"chapter1.txt", "chapter"}});
  // "无法打开书籍 " / "无法打开网页 ", then the name, "：", why and "。".
  const std::string book = "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xCA\xE9\xBC\xAE ";
  const std::string page = "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xCD\xF8\xD2\xB3 ";
  const std::string noFile = "\xA3\xBA\xD5\xD2\xB2\xBB\xB5\xBD\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xA1\xA3";
  const std::string noPage = "\xA3\xBA\xCA\xE9\xD6\xD0\xC3\xBB\xD3\xD0\xD5\xE2\xD2\xBB\xD2\xB3\xA1\xA3";
  const std::string noStart =
      "\xA3\xBA\xCA\xE9\xD6\xD0\xC3\xBB\xD3\xD0\xCA\xD7\xD2\xB3\xA3\xA8index.txt\xA3\xA9\xA1\xA3";
  struct Case {
    std::function<void()> open;
    std::string message;
  } cases[] = {
      // A book deleted from the shelf, asked for by the host and by a page.
      {[&] { viewer->OpenBookFile(Path("books\\gone.zvk")); }, book + Path("books\\gone.zvk") + noFile},
      {[&] { viewer->OpenURL("FILE://books\\gone.zvk", PathOrigin::Page); }, book + "books\\gone.zvk" + noFile},
      // A link to a member the book does not hold.
      {[&] { viewer->OpenURL("FILE://lessen.txt", PathOrigin::Page); }, page + "lessen.txt" + noPage},
      // A book without its start page.
      {[&] { viewer->OpenURL("OPENBOOK://books\\nostart.zvk", PathOrigin::Page); },
       book + "books\\nostart.zvk" + noStart},
      {[&] { viewer->OpenArchive(Path("books\\nostart.zvk")); }, book + Path("books\\nostart.zvk") + noStart},
      // A form's local targets: a page, read as the fresh document it would
      // be, and a book, read when its request runs.
      {[&] { viewer->SubmitForm("***FILE://gone.htm?q=1", nullptr); }, page + "gone.htm" + noFile},
      {[&] {
         viewer->SubmitForm("***OPENBOOK://books\\gone.zvk", nullptr);
         clock.Advance(5);
       },
       book + "books\\gone.zvk" + noFile},
  };
  for (const Case& c : cases) {
    viewer->OpenBookFile(Path("books\\shown.zvk"));
    ASSERT_EQ(Var("N"), "1");
    std::string clicked = "FILE://lessen.txt";
    viewer->HandleLink(clicked);
    dialogs.calls.clear();
    c.open();
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(viewer->LastLink().empty()) << "a second click asks again";
    EXPECT_TRUE(viewer->Page().Content().Source.ends_with("old")) << c.message;
    EXPECT_EQ(viewer->ArchiveName, Path("books\\shown.zvk")) << c.message;
    // The page's program is the one its load ran: laid out again, it counts
    // on.
    viewer->DocRewrite();
    EXPECT_EQ(Var("N"), "2") << c.message;
  }
  // A downloaded page file that is gone leaves the page without a word.
  dialogs.calls.clear();
  viewer->OpenDownloadedPage(Path("cache\\nothing.htm"));
  EXPECT_TRUE(viewer->Page().Content().Source.ends_with("old"));
  EXPECT_TRUE(dialogs.calls.empty());
}

// Two books each name their image map "board": the pictures of one never
// answer with the other's areas, while a book's map serves its later pages.
TEST_F(ViewerTest, ImageMapsAreThePagesOwnOrTheirBooks) {
  auto map = [](const std::string& areas) { return "<MAP NAME=\"board\">" + areas + "</MAP>"; };
  auto area = [](const std::string& shape, const std::string& link) {
    return "<AREA SHAPE=\"" + shape + "\" COORDS=\"0,0,9,9\" HREF=\"" + link + "\">";
  };
  const std::string picture = "<IMG SRC=\"b.bmp\" USEMAP=\"#board\" WIDTH=20 HEIGHT=20>";
  WriteBook(install.path() / "books/start.zvk",
            {{"index.txt", picture + map(area("default", "FILE://board.txt") + area("rect", "FILE://atari.txt"))}});
  WriteBook(install.path() / "books/go.zvk",
            {{"index.txt", picture + map(area("rect", "FILE://ko.txt"))}, {"later.txt", picture}});
  WriteBook(install.path() / "books/plain.zvk", {{"index.txt", picture}});
  auto links = [&] {
    TSingleMap* found = nullptr;
    viewer->FindMap("board", found);
    std::vector<std::string> hrefs;
    if (found)
      for (const TAreadefine& a : found->Areas) hrefs.push_back(a.Href);
    return hrefs;
  };
  using Links = std::vector<std::string>;
  const Links start{"FILE://board.txt", "FILE://atari.txt"};
  viewer->OpenBookFile(Path("books\\start.zvk"));
  EXPECT_EQ(links(), start);
  viewer->OpenBookFile(Path("books\\go.zvk"));
  EXPECT_EQ(links(), Links{"FILE://ko.txt"});
  viewer->OpenURL("FILE://later.txt", PathOrigin::Page);
  EXPECT_EQ(links(), Links{"FILE://ko.txt"}) << "the book's map serves its later page";
  viewer->OpenBookFile(Path("books\\start.zvk"));
  EXPECT_EQ(links(), start);
  viewer->Relayout();
  EXPECT_EQ(links(), start);
  viewer->OpenBookFile(Path("books\\plain.zvk"));
  EXPECT_EQ(links(), Links{}) << "another book's map is gone";
}

TEST_F(ViewerTest, RewritingThePageKeepsTheScrollAndRunsItsBlocksAgain) {
  std::string page = kCountingPage;
  for (int i = 0; i < 60; ++i) page += "<BR>line";
  viewer->StartLoad(":" + page);
  viewer->Repaint();
  viewer->VScroll(scLineDown, 0);
  viewer->VScroll(scLineDown, 0);
  ASSERT_EQ(viewer->ScrollY(), 40);
  viewer->DocRewrite();
  EXPECT_EQ(viewer->ScrollY(), 40);
  EXPECT_EQ(Var("N"), "2");
}

TEST_F(ViewerTest, NameCountersStartAgainAfterAReset) {
  auto name = [&](std::uint8_t kind, const std::string& form = "") {
    std::string made;
    viewer->CreatePageObject(form, made, 0, 0, 10, 10, kind, "");
    return made;
  };
  EXPECT_EQ(name(101), "VCL10000");
  EXPECT_EQ(name(101), "VCL10001");
  EXPECT_EQ(name(104), "VCL_GIFIMAGE_10002");
  EXPECT_EQ(name(1), "VCL_EDIT_10003");  // an input outside a form
  EXPECT_EQ(name(1, "f"), "VCL1000");
  viewer->ResetDocument();
  EXPECT_EQ(name(1, "f"), "VCL1000");
  EXPECT_EQ(name(101), "VCL10000");
  viewer->Relayout();
  EXPECT_EQ(name(109), "VCL_GRID_10000");
}

TEST_F(ViewerTest, PageNamedFilesStayInsideTheInstallFolder) {
  TempFolder outside;
  auto file = outside.write("page.txt", "outside");
  install.write("inside.txt", "inside");
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  viewer->StartLoad(":old");
  // A file outside is as good as missing: the page shown stays.
  viewer->OpenLocalPage(paths::SystemPath(file), PathOrigin::Page);
  EXPECT_EQ(viewer->Page().Content().Source, "old");
  viewer->OpenLocalPage("..\\page.txt", PathOrigin::Page);
  EXPECT_EQ(viewer->Page().Content().Source, "old");
  EXPECT_EQ(dialogs.boxTexts().size(), 2u);
  viewer->OpenLocalPage("inside.txt", PathOrigin::Page);
  EXPECT_EQ(viewer->Page().Content().Source, "inside");
  // The host names any file.
  viewer->OpenURL("FILE://" + paths::SystemPath(file), PathOrigin::Host);
  EXPECT_EQ(viewer->Page().Content().Source, "outside");
}

// Every open says who asked for it, a page or the host: neither road
// falls back on a default.
template <class Viewer>
concept OpensWithoutSayingWhoAsked = requires(Viewer& viewer, const std::string& text) {
  viewer.OpenURL(text);
}
|| requires(Viewer& viewer, const std::string& text) { viewer.OpenLocalPage(text); };
static_assert(!OpensWithoutSayingWhoAsked<TDOCViewer>);
