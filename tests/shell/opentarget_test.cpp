// What the command line, other programs and a frameset's teardown ask the
// main view to open, and how far a target may reach by who asked.
#include "shell/opentarget.h"

#include "base/paths.h"
#include "reader_harness.h"
#include "viewer/docviewer.h"

TEST(RequestedTargetTest, OnlyTheTwoRequestsNameATarget) {
  const struct {
    std::string request;
    std::optional<std::string> target;
  } cases[] = {
      {"LOCALM", "LOCALM"},
      {"LOCALOPEN data\\my books\\a.zvk", "OPENBOOK://data\\my books\\a.zvk"},
      {"LOCALOPEN  two", "OPENBOOK:// two"},
      {"LOCALOPEN", std::nullopt},
      {"localm", std::nullopt},
      {"LOCALM ", std::nullopt},
      {"localopen a.zvk", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RequestedTarget(c.request), c.target) << c.request;
}

// An empty target opens system\open.zvk; an OPENBOOK path outside the install folder opens only
// when the host asked, never for a page, and a lower-case localm opens nothing.
TEST_F(ReaderTest, TargetsOpenTheStartBookTheShelfBookOrALinkConfinedByOrigin) {
  WriteBook(install.path() / "system" / "open.zvk", {{"default.txt", "start"}});
  WriteBook(install.path() / "system" / "localM.zvk", {{"default.txt", "shelf"}});
  WriteBook(install.path() / "data" / "a.zvk", {{"index.txt", "inside"}});
  TempFolder elsewhere;
  WriteBook(elsewhere.path() / "b.zvk", {{"index.txt", "outside"}});
  const std::string outside = paths::SystemPath(elsewhere.path() / "b.zvk");
  const struct {
    std::string target;
    PathOrigin origin;
    std::string book;  // the end of the book opened; "" when none is
  } cases[] = {
      {"", PathOrigin::Host, "system\\open.zvk"},
      {"LOCALM", PathOrigin::Host, "system\\localM.zvk"},
      {"LOCALM", PathOrigin::Page, "system\\localM.zvk"},
      {"OPENBOOK://data\\a.zvk", PathOrigin::Page, "data\\a.zvk"},
      {"OPENBOOK://" + outside, PathOrigin::Host, outside},
      {"OPENBOOK://" + outside, PathOrigin::Page, ""},
      {"localm", PathOrigin::Host, ""},
  };
  for (const auto& c : cases) {
    // A fresh viewer per case, so an empty ArchiveName can only mean that this target opened no
    // book.
    TDOCViewer viewer;
    OpenTarget(viewer, paths::AppDir(), c.target, c.origin);
    if (c.book.empty()) EXPECT_EQ(viewer.ArchiveName, "") << c.target;
    else EXPECT_TRUE(viewer.ArchiveName.ends_with(c.book)) << c.target << " opened " << viewer.ArchiveName;
  }
}
