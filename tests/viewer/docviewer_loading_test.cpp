// Page loading: the scene split, joined lines, the start page of system
// books, what each opener keeps, and laying the kept page out again.
#include <gtest/gtest.h>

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

TEST_F(ViewerTest, MissingBooksAndPagesLeaveTheOldPage) {
  viewer->StartLoad(":old");
  viewer->OpenBookFile(Path("system\\nothing.zvk"));
  viewer->OpenDownloadedPage(Path("cache\\nothing.htm"));
  EXPECT_EQ(viewer->Page().Content().Source, "old");
}

TEST_F(ViewerTest, ABookWithoutItsStartPageSaysSo) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  WriteBook(install.path() / "books/nostart.zvk", {{"chapter1.txt", "chapter"}});
  viewer->StartLoad(":old");
  viewer->OpenBookFile(Path("books\\nostart.zvk"));
  EXPECT_EQ(viewer->Page().Content().Source, "old");
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_NE(dialogs.boxTexts()[0].find("index.txt"), std::string::npos);
  EXPECT_NE(dialogs.boxTexts()[0].find("nostart.zvk"), std::string::npos);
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
  viewer->StartLoad(":old");
  viewer->OpenLocalPage(paths::SystemPath(file), PathOrigin::Page);
  EXPECT_EQ(viewer->Page().Content().Count(), 0);
  viewer->OpenLocalPage("..\\page.txt", PathOrigin::Page);
  EXPECT_EQ(viewer->Page().Content().Count(), 0);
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
