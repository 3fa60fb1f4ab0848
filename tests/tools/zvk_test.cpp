#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/settings.h"
#include "package/packagewriter.h"
#include "package/zippackage.h"
#include "support/temp_folder.h"
#include "support/wave_fixture.h"
#include "zvk_commands.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun zvk(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunZvk(args, out, err);
  return {status, out.str(), err.str()};
}

std::string packageBytes(const std::vector<std::pair<std::string, std::string>>& members) {
  TMemoryStream out;
  TPackageWriter writer(out);
  for (const auto& [name, bytes] : members) writer.AddMember(name, bytes);
  writer.Finish(3, "VR:1.0");
  return out.Bytes();
}

class Zvk : public ::testing::Test {
protected:
  std::string path(const char* relative) { return (folder.path() / relative).string(); }
  TempFolder folder;
};

}  // namespace

TEST_F(Zvk, PackThenListAndExtractRoundTrip) {
  folder.write("src/index.txt", "<HTML>\xC6\xE5</HTML>");
  folder.write("src/img/go.bmp", std::string(3000, 'b'));
  folder.write("src/围棋.txt", "weiqi");
  ToolRun pack = zvk({"pack", path("src"), "-o", path("book.zvk"), "--version", "4", "--label", "VR:版本"});
  ASSERT_EQ(pack.status, 0) << pack.err;

  TZIPPackage package(true);
  package.Open(paths::SystemPath(folder.path() / "book.zvk"));
  ASSERT_EQ(package.EntriesRead(), 3);
  EXPECT_EQ(package.Entries()[0].Name, "img\\go.bmp");
  EXPECT_EQ(package.Entries()[1].Name, "index.txt");
  EXPECT_EQ(package.Entries()[2].Name, gbk::fromUtf8("围棋.txt"));
  EXPECT_EQ(package.Trailer.Version, 4);
  EXPECT_EQ(package.ReadLabel(), gbk::fromUtf8("VR:版本") + std::string(128 - 7, '\0'));

  ToolRun list = zvk({"list", path("book.zvk")});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("version 4\n"), std::string::npos);
  EXPECT_NE(list.out.find("label   VR:版本\n"), std::string::npos);
  EXPECT_NE(list.out.find("  3000 "), std::string::npos);
  EXPECT_NE(list.out.find("  img\\go.bmp\n"), std::string::npos);
  EXPECT_NE(list.out.find("  围棋.txt\n"), std::string::npos);

  ToolRun all = zvk({"extract", path("book.zvk"), "-o", path("out")});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(ReadFileBytes(folder.path() / "out/go.bmp"), std::string(3000, 'b'));
  EXPECT_EQ(ReadFileBytes(folder.path() / "out/围棋.txt"), "weiqi");

  ToolRun one = zvk({"extract", path("book.zvk"), "INDEX.TXT", "-o", path("one")});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(ReadFileBytes(folder.path() / "one/index.txt"), "<HTML>\xC6\xE5</HTML>");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "one"), fs::directory_iterator()), 1);
}

TEST_F(Zvk, PackingIntoItsOwnFolderLeavesTheOldOutputOut) {
  folder.write("src/a.txt", "a");
  ASSERT_EQ(zvk({"pack", path("src"), "-o", path("src/book.zvk")}).status, 0);
  ASSERT_EQ(zvk({"pack", path("src"), "-o", path("src/book.zvk")}).status, 0);
  TZIPPackage package(true);
  package.Open(paths::SystemPath(folder.path() / "src/book.zvk"));
  EXPECT_EQ(package.EntriesRead(), 1);
}

TEST_F(Zvk, LabelShowsAndReplacesTheWholeLabel) {
  folder.write("book.zvk", packageBytes({{"a", "1"}}));
  ToolRun show = zvk({"label", path("book.zvk")});
  EXPECT_EQ(show.out, "VR:1.0\n");
  ASSERT_EQ(zvk({"label", path("book.zvk"), "IX:x"}).status, 0);
  EXPECT_EQ(zvk({"label", path("book.zvk")}).out, "IX:x\n");  // no bytes of the old label left
  ToolRun tooLong = zvk({"label", path("book.zvk"), "VR:" + std::string(126, 'L')});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.err.find("128 bytes"), std::string::npos);
}

TEST_F(Zvk, RefusesALabelThatThePackageWouldNotReadBack) {
  folder.write("src/a.txt", "1");
  folder.write("book.zvk", packageBytes({{"a", "1"}}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"label", path("book.zvk"), "my book"},
        std::vector<std::string>{"pack", path("src"), "-o", path("new.zvk"), "--label", "vr:lower case"}}) {
    ToolRun run = zvk(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_NE(run.err.find("\"VR:\" or \"IX:\""), std::string::npos) << run.err;
  }
  EXPECT_EQ(zvk({"label", path("book.zvk")}).out, "VR:1.0\n");
  EXPECT_FALSE(std::filesystem::exists(path("new.zvk")));
}

TEST_F(Zvk, BrokenInputGivesAClearErrorAndAFailureStatus) {
  folder.write("junk.zvk",
               "this is no package at all, but long enough to hold a trailer of 144 bytes "
               "........................................................................");
  folder.write("short.zvk", "tiny");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"list", path("junk.zvk")}, "junk.zvk: "},
      {{"list", path("short.zvk")}, "short.zvk: "},
      {{"list", path("missing.zvk")}, "file not found!"},
      {{"extract", path("junk.zvk"), "-o", path("out")}, "junk.zvk: "},
      {{"label", path("junk.zvk"), "VR:x"}, "junk.zvk: "},
      {{"pack", path("nowhere"), "-o", path("x.zvk")}, "not a folder"},
      {{"list", path("")}, "is a directory"},
      {{"extract", path(""), "-o", path("out")}, "is a directory"},
  };
  for (const Case& c : cases) {
    ToolRun r = zvk(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFileBytes(folder.path() / "short.zvk"), "tiny");
}

TEST_F(Zvk, DamagedMemberAndUnsafeNamesAreReported) {
  TMemoryStream area;
  TPackageWriter writer(area);
  writer.AddMember("good.txt", "g");
  writer.AddMember("bad.txt", "b");
  writer.AddMember("..\\escape.txt", "e");
  writer.AddMember("..", "dots");
  std::vector<TPackageEntry> entries = writer.Entries();
  entries[1].OrigSize = 5;
  TPackageTrailer trailer;
  trailer.Version = 3;
  WritePackageTail(area, entries, trailer);
  folder.write("book.zvk", area.Bytes());

  ToolRun all = zvk({"extract", path("book.zvk"), "-o", path("out")});
  EXPECT_EQ(all.status, 1);
  EXPECT_NE(all.err.find("skipped member \"..\""), std::string::npos) << all.err;
  EXPECT_NE(all.err.find(gbk::toUtf8(packagemessages::Damaged).substr(0, 12)), std::string::npos) << all.err;
  EXPECT_EQ(ReadFileBytes(folder.path() / "out/good.txt"), "g");
  EXPECT_EQ(ReadFileBytes(folder.path() / "out/escape.txt"), "e");
  EXPECT_FALSE(fs::exists(folder.path() / "escape.txt"));

  ToolRun bad = zvk({"extract", path("book.zvk"), "bad.txt", "-o", path("one")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_FALSE(fs::exists(folder.path() / "one/bad.txt"));
  ToolRun missing = zvk({"extract", path("book.zvk"), "nothing.txt", "-o", path("one")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no member \"nothing.txt\""), std::string::npos);
}

TEST_F(Zvk, TerminalNeverSeesControlCharacters) {
  const std::string evil = "evil\x1b]0;title\x07.txt";
  folder.write("book.zvk", packageBytes({{evil, "x"}, {"bad\x1b[2J", "y"}}));
  // A folder in the way makes the member's write fail with its name.
  fs::create_directories(folder.path() / "out" / "bad\x1b[2J" / "inside");
  ToolRun list = zvk({"list", path("book.zvk")});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("evil?]0;title?.txt"), std::string::npos);
  ToolRun all = zvk({"extract", path("book.zvk"), "-o", path("out")});
  EXPECT_EQ(all.status, 1);
  EXPECT_NE(all.err.find("bad?[2J"), std::string::npos) << all.err;
  ToolRun missing = zvk({"extract", path("book.zvk"), "\x1b[2J", "-o", path("out")});
  EXPECT_EQ(missing.status, 1);
  for (const ToolRun& r : {list, all, missing}) {
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  }
}

TEST(ZvkUsage, WrongArgumentsShowUsage) {
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"list"},
      {"list", "a", "b"},
      {"extract", "f"},
      {"pack", "d"},
      {"pack", "d", "-o"},
      {"frobnicate", "x"},
      {"list", "--label", "x", "f"},
      {"extract", "f", "-o", "a", "-o", "b"},
  };
  for (const auto& args : wrong) {
    ToolRun r = zvk(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: zvk"), std::string::npos);
  }
  EXPECT_EQ(zvk({"pack", "d", "-o", "f", "--version", "x"}).status, 2);
}

// A small book written as a new author writes one, with one mistake of
// each kind; checked from its folder and from its package.
TEST_F(Zvk, CheckNamesTheFileAndLineOfEachMistakeOfABook) {
  const std::string header = "19\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n";
  folder.write("book/index.txt",
               "<TITLE>t</TITLE>\r\n<A HREF=\"FILE://lesson.txt\">1</A>\r\n<A HREF=\"FILE://lessen.txt\">2</A>\r\n");
  folder.write("book/lesson.txt",
               "<SCRIPT>var n : integer;</SCRIPT>\r\n"
               "<SCRIPT>procedure Two(a, b : integer); begin n := a + b; end;</SCRIPT>\r\n"
               "<SCRIPT>begin n := 1; SHOWMESAGE(n); end;</SCRIPT>\r\n"
               "<A HREF=\"RUN://Two(1)\">two</A>\r\n"
               "<BOARDSHOW NAME=\"b\" WIDTH=200 HEIGHT=200 SRC=\"game.wvn\"></BOARDSHOW>\r\n"
               "<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n"
               "<IMG SRC=\"gone.bmp\">\r\n");
  folder.write("book/game.wvn", header + "B[QD]<C a<b /C>;W[DC];\r\n");
  folder.write("book/unit.pas",
               "unit U;\ninterface\nimplementation\nprocedure init;\nbegin\n  RECTANGEL(0, 0, WIDTH, 1);\nend;\n");
  // "围棋" saved in UTF-8.
  folder.write("book/note.txt", "<B>\xE5\x9B\xB4\xE6\xA3\x8B</B>");
  const char* findings[] = {
      "index.txt: line 3: the link \"FILE://lessen.txt\" opens \"lessen.txt\", which the page's book or folder does "
      "not "
      "hold",
      "lesson.txt: line 3: run block: no verb \"SHOWMESAGE\" exists",
      "lesson.txt: line 4: the link \"RUN://Two(1)\" gives Two 1 argument, and it takes 2",
      "lesson.txt: line 7: the picture \"gone.bmp\" cannot be had",
      "game.wvn: line 12: move 1 (B[QD]<C a<b /C>;): the comment \"a<b\" holds \"<\"",
      "unit.pas: line 6: init: no verb \"RECTANGEL\" exists",
      // A statement takes its arguments as written, blanks included.
      "unit.pas: line 6: \" WIDTH\" is not declared: a statement takes its arguments as written",
      "note.txt: warning: note.txt is saved in UTF-8 (line 1",
      "checked 3 page(s), 1 unit(s) and 1 record(s): 7 mistake(s), 1 warning(s)\n",
  };
  ToolRun fromFolder = zvk({"check", path("book")});
  EXPECT_EQ(fromFolder.status, 1) << fromFolder.out << fromFolder.err;
  ASSERT_EQ(zvk({"pack", path("book"), "-o", path("book.zvk")}).status, 0);
  ToolRun fromPackage = zvk({"check", path("book.zvk")});
  EXPECT_EQ(fromPackage.status, 1) << fromPackage.out << fromPackage.err;
  for (const ToolRun& run : {fromFolder, fromPackage})
    for (const char* finding : findings)
      EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\n" << run.out;

  // Mended, the book passes.
  folder.write("book/index.txt", "<TITLE>t</TITLE>\r\n<A HREF=\"FILE://lesson.txt\">1</A>\r\n");
  folder.write("book/lesson.txt",
               "<SCRIPT>var n : integer;</SCRIPT>\r\n"
               "<SCRIPT>procedure Two(a, b : integer); begin n := a + b; end;</SCRIPT>\r\n"
               "<SCRIPT>begin n := 1; SHOWMESSAGE(n); ECHO(n); end;</SCRIPT>\r\n"
               "<A HREF=\"RUN://Two(1,2)\">two</A>\r\n"
               "<BOARDSHOW NAME=\"b\" WIDTH=200 HEIGHT=200 SRC=\"game.wvn\"></BOARDSHOW>\r\n"
               "<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n");
  folder.write("book/game.wvn", header + "B[QD]<C a&#LTb /C>;W[DC];\r\n");
  folder.write("book/unit.pas",
               "unit U;\ninterface\nimplementation\nprocedure init;\nbegin\n  RECTANGLE(0,0,WIDTH,1);\nend;\n");
  folder.write("book/note.txt", "<B>\xCE\xA7\xC6\xE5</B>");
  ToolRun mended = zvk({"check", path("book")});
  EXPECT_EQ(mended.status, 0) << mended.out << mended.err;
  EXPECT_EQ(mended.out, "checked 3 page(s), 1 unit(s) and 1 record(s): 0 mistake(s), 0 warning(s)\n");
}

// A book's members are named from its top, folder parts joined by "\", and
// looked up in any case: a folder is checked as the book packed from it.
TEST_F(Zvk, CheckOfAFolderSeesTheBookThatItPacksTo) {
  folder.write("book/index.txt",
               "<TITLE>t</TITLE>\r\n<A HREF=\"FILE://SUB\\Page.txt\">p</A>\r\n"
               "<SCRIPT>var lines: Array[1] of string; f: string;</SCRIPT>\r\n"
               "<SCRIPT>begin f := \"DATA.TXT\"; LOADFROMFILE(lines, f); end;</SCRIPT>\r\n"
               "<BOARDSHOW NAME=\"b\" WIDTH=200 HEIGHT=200 SRC=\"games/one.wvn\"></BOARDSHOW>\r\n");
  folder.write("book/data.txt", "one");
  folder.write("book/sub/page.txt",
               "<A HREF=\"FILE://sub\\other.txt\">o</A>\r\n<A HREF=\"FILE://other.txt\">x</A>\r\n"
               "<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n");
  folder.write("book/sub/other.txt", "o");
  folder.write("book/sub/unit.pas", "unit U;\ninterface\nimplementation\n");
  folder.write("book/games/one.wvn", "19\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\nB[QD];\r\n");
  const char* findings[] = {
      "index.txt: line 5: the board \"b\" loads \"games/one.wvn\", which the page's book or folder does not hold",
      "sub\\page.txt: line 2: the link \"FILE://other.txt\" opens \"other.txt\"",
      "sub\\page.txt: line 3: the self-drawn control \"c\" loads \"unit.pas\"",
      "checked 4 page(s), 1 unit(s) and 1 record(s): 3 mistake(s), 0 warning(s)\n",
  };
  ToolRun fromFolder = zvk({"check", path("book")});
  ASSERT_EQ(zvk({"pack", path("book"), "-o", path("book.zvk")}).status, 0);
  ToolRun fromPackage = zvk({"check", path("book.zvk")});
  EXPECT_EQ(fromFolder.out, fromPackage.out);
  for (const ToolRun& run : {fromFolder, fromPackage}) {
    EXPECT_EQ(run.status, 1);
    for (const char* finding : findings)
      EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\n" << run.out;
  }
}

// A board loads its record by whatever name the page gives it: that record
// is checked as a record, once, however many boards load it.
TEST_F(Zvk, CheckReadsTheRecordOfEveryBoardWhateverItsName) {
  const std::string header = "19\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n";
  folder.write("book/index.txt",
               "<BOARDSHOW NAME=\"a\" WIDTH=200 HEIGHT=200 SRC=\"game.rec\"></BOARDSHOW>\r\n"
               "<BOARDSHOW NAME=\"b\" WIDTH=200 HEIGHT=200 SRC=\"GAME.REC\"></BOARDSHOW>\r\n"
               "<BOARDSHOW NAME=\"c\" WIDTH=200 HEIGHT=200 SRC=\"good.wvn\"></BOARDSHOW>\r\n"
               // The page that a hint shows in the hint window makes its boards too.
               "<HINT METHOD=\"TIP\" CONTENT=\"&#LTBOARDSHOW NAME=h WIDTH=200 HEIGHT=200 SRC=tip.rec&#GT"
               "&#LT/BOARDSHOW&#GT\">over</HINT>\r\n");
  folder.write("book/game.rec", header + "B[QD]<X oops>;W[DC];\r\n");
  folder.write("book/tip.rec", header + "B[QD]<X tip>;W[DC];\r\n");
  folder.write("book/good.wvn", header + "B[QD];W[DC];\r\n");
  ToolRun run = zvk({"check", path("book")});
  EXPECT_EQ(run.status, 1);
  for (const std::string finding : {"game.rec: line 12: move 1 (B[QD]<X oops>;): an unknown tag",
                                    "tip.rec: line 12: move 1 (B[QD]<X tip>;): an unknown tag"}) {
    const std::size_t at = run.out.find(finding);
    EXPECT_NE(at, std::string::npos) << finding << "\n" << run.out;
    EXPECT_EQ(run.out.find(finding, at + 1), std::string::npos) << run.out;
  }
  EXPECT_NE(run.out.find("checked 1 page(s), 0 unit(s) and 3 record(s): 2 mistake(s), 0 warning(s)\n"),
            std::string::npos)
      << run.out;
}

// A link, a frame or a hint opens a member as a page whatever its name: that
// page is checked as a page, once, with the pages that it opens in turn.
TEST_F(Zvk, CheckReadsEveryPageThatALinkOpensWhateverItsName) {
  folder.write("book/index.txt",
               "<A HREF=\"FILE://intro.htm\">a</A>\r\n<A HREF=\"FILE://INTRO.HTM\">b</A>\r\n"
               "<HINT CONTENT=\"tip.htm\">h</HINT>\r\n<FRAMESET COLS=\"170,*\">\r\n<FRAME SRC=\"FILE://menu.page\">\r\n"
               "<FRAME SRC=\"FILE://intro.htm\">\r\n</FRAMESET>\r\n");
  folder.write("book/system/part.htm", "<FONT COLOR=#GG0000>z</FONT>");
  folder.write("book/tip.htm", "<TABLE >");
  folder.write("book/intro.htm", "x\r\n<FONT COLOR=#GG0000>y</FONT>\r\n<A HREF=\"FILE://more.htm\">m</A>");
  // The book's own member, though named in a folder "system"; one the book
  // does not hold may be a file of the install folder, and the reader's own
  // system folder is not the book's.
  folder.write("book/more.htm",
               "<A HREF=\"FILE://gone.txt\">g</A>\r\n<A HREF=\"FILE://system\\part.htm\">p</A>\r\n"
               "<A HREF=\"FILE://system\\elsewhere.htm\">e</A>\r\n<A HREF=\"FILE://SYSTEM\\reader.htm\">r</A>");
  folder.write("book/menu.page", "menu");
  folder.write("book/notes.htm", "<FONT COLOR=#GG0000>not opened by any page</FONT>");
  ToolRun run = zvk({"check", path("book")});
  EXPECT_EQ(run.status, 1);
  const char* findings[] = {
      "intro.htm: line 2: ",
      "more.htm: line 1: the link \"FILE://gone.txt\" opens \"gone.txt\"",
      "tip.htm: line 1: ",
      "system\\part.htm: line 1: ",
      "checked 6 page(s), 0 unit(s) and 0 record(s): 4 mistake(s), 0 warning(s)\n",
  };
  for (const char* finding : findings) {
    const std::size_t at = run.out.find(finding);
    EXPECT_NE(at, std::string::npos) << finding << "\n" << run.out;
    EXPECT_EQ(run.out.find(finding, at + 1), std::string::npos) << finding << "\n" << run.out;
  }
}

// A self-drawn control starts (its unit's init runs) while its page is laid
// out, on the one step budget of the page's load: what the load scripts
// before it spend, its start cannot, and what its start spends, the blocks
// after it cannot. The check runs each as the reader runs it.
TEST_F(Zvk, CheckRunsAControlsStartOnTheStepsThePagesLoadLeaves) {
  struct SettingsGuard {
    SettingsGuard() { settings::Set(limits::kWorkStepsSetting, "3000"); }
    ~SettingsGuard() { settings::Reset(); }
  } budget;
  const std::string spin = "<SCRIPT>BEGIN while i < 600 do begin i := i + 1; end; END;</SCRIPT>";
  const std::string control = "<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>";
  folder.write("book/unit.pas",
               "unit U;\ninterface\nvar k : integer;\nimplementation\nprocedure init;\nbegin\n"
               "  while k < 600 do begin k := k + 1; end;\nend;\n");
  struct Case {
    std::string page;
    const char* stopped;  // where a run is stopped; empty: nowhere
  } cases[] = {
      {control, ""},
      {spin + "\r\n" + control, "unit.pas: line 7: init: "},
      {control + "\r\n" + spin, "index.txt: line 2: run block: "},
  };
  for (const Case& c : cases) {
    folder.write("book/index.txt", "<SCRIPT>var i : integer;</SCRIPT>" + c.page);
    ToolRun run = zvk({"check", path("book")});
    const std::string stopped = std::string(c.stopped) + "The scripts of this piece of work ran 3000 steps";
    if (*c.stopped == '\0') {
      EXPECT_EQ(run.status, 0) << c.page << "\n" << run.out;
      EXPECT_EQ(run.out.find("steps"), std::string::npos) << c.page << "\n" << run.out;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.page << "\n" << run.out;
    EXPECT_NE(run.out.find(stopped), std::string::npos) << c.page << "\n" << run.out;
  }
}

// A page's scene is made before its text is laid out, in the same piece of
// work: a control of the scene starts first, at the size and with the
// parameters that its node gives it, on the steps of the page's load.
TEST_F(Zvk, CheckStartsASceneControlAsThePagesLoadStartsIt) {
  struct SettingsGuard {
    SettingsGuard() { settings::Set(limits::kWorkStepsSetting, "3000"); }
    ~SettingsGuard() { settings::Reset(); }
  } budget;
  folder.write("book/unit.pas",
               "unit U;\ninterface\nvar k : integer;\nimplementation\nprocedure init;\nbegin\n"
               "  k := 300 div WIDTH + 300 div StrToInt(N);\n"
               "  while k < 600 do begin k := k + 1; end;\nend;\n");
  const std::string scene =
      "<SCENE><SELFCONTROL name=\"c\";src=\"unit.pas\";left=\"0\";top=\"0\";width=\"50\";height=\"20\";"
      "ParamStr=\"N=2;\";/></SCENE>\r\n";
  struct Case {
    std::string text;
    const char* stopped;  // where a run is stopped; empty: nowhere
  } cases[] = {
      {"page", ""},
      {"<SCRIPT>var i : integer;</SCRIPT><SCRIPT>BEGIN while i < 600 do begin i := i + 1; end; END;</SCRIPT>",
       "index.txt: line 2: run block: "},
  };
  for (const Case& c : cases) {
    folder.write("book/index.txt", scene + c.text);
    ToolRun run = zvk({"check", path("book")});
    if (*c.stopped == '\0') {
      EXPECT_EQ(run.status, 0) << c.text << "\n" << run.out;
      EXPECT_EQ(run.out, "checked 1 page(s), 1 unit(s) and 0 record(s): 0 mistake(s), 0 warning(s)\n") << c.text;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.text << "\n" << run.out;
    EXPECT_NE(run.out.find(std::string(c.stopped) + "The scripts of this piece of work ran 3000 steps"),
              std::string::npos)
        << c.text << "\n"
        << run.out;
  }
}

// A sound that a book's script plays and the book does not hold the reader
// takes from the install folder that holds the book, as it takes a picture.
TEST_F(Zvk, CheckPlaysASoundThatTheBookLacksFromTheInstallFolder) {
  folder.write("install/system/click.wav", SilentWave(8000, 800));
  folder.write("install/books/book/index.txt",
               "<SCRIPT>BEGIN PLAYSOUND(\"system\\click.wav\"); END;</SCRIPT>\r\n"
               "<SCRIPT>BEGIN PLAYSOUND(\"system\\gone.wav\"); END;</SCRIPT>\r\n");
  ToolRun run = zvk({"check", path("install/books/book")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("index.txt: line 2: run block: PLAYSOUND plays \"SYSTEM\\GONE.WAV\", which the book does not "
                         "hold"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("CLICK"), std::string::npos) << run.out;
}

// A move's comment plays a sound by its name ("&#Sname&") when the board
// shows the move: one that would not play is named with its move, as a
// script's sound is; one that plays is not.
TEST_F(Zvk, CheckNamesASoundThatAMovesCommentPlaysAndThatWouldNotPlay) {
  const std::string header = "19\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n";
  folder.write("book/index.txt", "<BOARDSHOW NAME=\"b\" WIDTH=200 HEIGHT=200 SRC=\"game.wvn\"></BOARDSHOW>\r\n");
  folder.write("book/quiet.wav", SilentWave(8000, 800));
  folder.write("book/bad.wav", "RIFF");
  folder.write("book/game.wvn", header +
                                    "B[QD]<C see &#Squiet.wav& /C>;\r\nW[DC]<C &#Sgone.wav& /C>;\r\n"
                                    "B[PQ]<C &#SBAD.WAV /C>;\r\nW[DP]<C &#S..\\quiet.wav& /C>;\r\n");
  const char* findings[] = {
      "game.wvn: line 13: move 2: the comment plays \"gone.wav\", which the book does not hold: nothing plays\n",
      "game.wvn: line 14: move 3: the comment plays \"BAD.WAV\", which does not read as a WAV sound",
      "game.wvn: line 15: move 4: the comment plays \"..\\quiet.wav\", which the board plays only from inside "
      "the book",
      "checked 1 page(s), 0 unit(s) and 1 record(s): 3 mistake(s), 0 warning(s)\n",
  };
  ToolRun run = zvk({"check", path("book")});
  EXPECT_EQ(run.status, 1);
  for (const char* finding : findings)
    EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\n" << run.out;
  EXPECT_EQ(run.out.find("\"quiet.wav\""), std::string::npos) << run.out;
}

// A hint written with a METHOD is a page that the hint window lays out: a
// control of it starts there, at the size that the hint's page gives it.
TEST_F(Zvk, CheckStartsTheControlOfAHintsPageAsTheHintWindowStartsIt) {
  folder.write("book/unit.pas",
               "unit U;\ninterface\nvar k : integer;\nimplementation\nprocedure init;\nbegin\n"
               "  k := 300 div WIDTH;\nend;\n");
  folder.write("book/index.txt",
               "<HINT METHOD=\"TIP\" CONTENT=\"&#LTSELFCONTROL NAME=c WIDTH=50 HEIGHT=20 SRC=unit.pas&#GT"
               "&#LT/SELFCONTROL&#GT\">over</HINT>\r\n");
  ToolRun run = zvk({"check", path("book")});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "checked 1 page(s), 1 unit(s) and 0 record(s): 0 mistake(s), 0 warning(s)\n");
}

// A unit that a control loads and the book does not hold the reader takes
// from the install folder and runs: its findings are told under the name
// the page gives it.
TEST_F(Zvk, CheckTellsTheFindingsOfAUnitThatOnlyTheInstallFolderHolds) {
  folder.write("install/system/unit.pas",
               "unit U;\ninterface\nimplementation\nprocedure init;\nbegin\n  RECTANGEL(0, 0, 1, 1);\nend;\n");
  folder.write("install/books/book/index.txt",
               "<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"system\\unit.pas\"></SELFCONTROL>\r\n");
  ToolRun run = zvk({"check", path("install/books/book")});
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("system\\unit.pas (install folder): line 6: init: no verb \"RECTANGEL\" exists"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("checked 1 page(s), 1 unit(s) and 0 record(s): 1 mistake(s)"), std::string::npos) << run.out;
}

// The units that the live controls hold together are bounded: a control
// whose unit finds no room left is not loaded, and the reader shows it
// without its script.
TEST_F(Zvk, CheckNamesAControlWhoseUnitTheLiveControlsLeaveNoRoomFor) {
  const std::string unit =
      "unit U;\ninterface\nvar k : integer;\nimplementation\nprocedure init;\nbegin\n  k := 1;\nend;\n" +
      std::string(limits::kUnitTextBytes / 2, ' ');
  folder.write("book/unit.pas", unit);
  folder.write("book/small.pas", "unit S;\ninterface\nimplementation\n");
  const std::string one = "<SELFCONTROL NAME=\"a\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n";
  const std::string other = "<SELFCONTROL NAME=\"b\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n";
  const std::string small = "<SELFCONTROL NAME=\"s\" WIDTH=50 HEIGHT=20 SRC=\"small.pas\"></SELFCONTROL>\r\n";
  struct Case {
    std::string page;
    const char* refused;  // the finding; empty: none
  } cases[] = {
      {one + small, ""},
      {one + other, "index.txt: line 2: the self-drawn control \"b\" (\"unit.pas\"): the unit is not loaded"},
      {one + small + other, "index.txt: line 3: the self-drawn control \"b\" (\"unit.pas\"): the unit is not loaded"},
  };
  for (const Case& c : cases) {
    folder.write("book/index.txt", c.page);
    // Each page's controls go with the page: a second page holds as many.
    folder.write("book/second.txt", one);
    ToolRun run = zvk({"check", path("book")});
    if (*c.refused == '\0') {
      EXPECT_EQ(run.status, 0) << c.page << "\n" << run.out;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.page << "\n" << run.out;
    EXPECT_NE(run.out.find(c.refused), std::string::npos) << c.page << "\n" << run.out;
    EXPECT_EQ(run.out.find(".pas: "), std::string::npos) << c.page << "\n" << run.out;
  }
  // Too large alone: told once, at the control that loads it.
  folder.write("alone/big.pas", unit + unit);
  folder.write("alone/index.txt", "<SELFCONTROL NAME=\"g\" WIDTH=50 HEIGHT=20 SRC=\"big.pas\"></SELFCONTROL>\r\n");
  ToolRun alone = zvk({"check", path("alone")});
  EXPECT_EQ(alone.status, 1) << alone.out;
  EXPECT_NE(alone.out.find("index.txt: line 1: the self-drawn control \"g\" (\"big.pas\"): the unit is not loaded"),
            std::string::npos)
      << alone.out;
  EXPECT_EQ(alone.out.find(".pas: "), std::string::npos) << alone.out;
}

TEST_F(Zvk, CheckAndPackTellOfABookWithoutItsStartPage) {
  folder.write("book/page.txt", "text");
  ToolRun check = zvk({"check", path("book")});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("index.txt: the book has no index.txt"), std::string::npos) << check.out;
  // A start page that gives no line opens no more than a missing one.
  folder.write("book/index.txt", "");
  ToolRun empty = zvk({"check", path("book")});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.out.find("index.txt: the book's index.txt holds no text: the reader opens a book at its index.txt"),
            std::string::npos)
      << empty.out;
  ToolRun packEmpty = zvk({"pack", path("book"), "-o", path("book.zvk")});
  EXPECT_EQ(packEmpty.status, 0);
  EXPECT_NE(packEmpty.err.find("index.txt holds no text: the reader opens a book at its index.txt"), std::string::npos)
      << packEmpty.err;
  fs::remove(folder.path() / "book/index.txt");
  ToolRun pack = zvk({"pack", path("book"), "-o", path("book.zvk")});
  EXPECT_EQ(pack.status, 0);
  EXPECT_NE(pack.err.find("has no index.txt: the reader opens a book at its index.txt"), std::string::npos) << pack.err;
  // The reader's own books open at default.txt; a package of pictures opens
  // at no page.
  folder.write("system-book/default.txt", "text");
  fs::create_directories(folder.path() / "system");
  ToolRun system = zvk({"pack", path("system-book"), "-o", path("system/open.zvk")});
  EXPECT_EQ(system.err, "");
  EXPECT_EQ(zvk({"check", path("system/open.zvk")}).status, 0);
  EXPECT_EQ(zvk({"pack", path("book"), "-o", path("pictures.dat")}).err, "");
}

// A frame lays its page out at the frame's width, and the hint window a
// page that a hint names at the window's: a table with room at a window's
// width may leave a cell no room there. Each lays its text out inside its
// frame, clear of its view's vertical bar: a table that would fit the
// window's whole width may not fit there.
TEST_F(Zvk, CheckLaysAPageOutAtTheWidthOfTheFrameOrHintThatShowsIt) {
  const std::string wide = "<TABLE WIDTH=\"100%\"><TR><TD WIDTH=\"400\">a</TD><TD WIDTH=\"100\">b</TD></TR></TABLE>";
  struct Case {
    std::string index;
    const char* found;  // the finding; empty: none
  } cases[] = {
      {"<A HREF=\"FILE://wide.htm\">w</A>", ""},
      {"<FRAMESET COLS=\"300,*\">\r\n<FRAME SRC=\"FILE://wide.htm\">\r\n<FRAME SRC=\"FILE://main.htm\">\r\n</FRAMESET>",
       "wide.htm: line 1: "},
      {"<HINT CONTENT=\"wide.htm\">h</HINT>", "wide.htm: line 1: "},
      {"<A HREF=\"FILE://tight.htm\">t</A>", ""},
      {"<FRAMESET COLS=\"358,*\">\r\n<FRAME SRC=\"FILE://tight.htm\">\r\n<FRAME "
       "SRC=\"FILE://main.htm\">\r\n</FRAMESET>",
       "tight.htm: line 1: "},
      {"<HINT CONTENT=\"tight.htm\">h</HINT>", "tight.htm: line 1: "},
  };
  folder.write("book/wide.htm", wide);
  // Room at the hint window's whole width, none inside its frame beside the
  // vertical bar's room.
  folder.write("book/tight.htm",
               "<TABLE WIDTH=\"100%\"><TR><TD WIDTH=\"320\">a</TD><TD WIDTH=\"10\">b</TD></TR></TABLE>");
  folder.write("book/main.htm", "main");
  for (const Case& c : cases) {
    folder.write("book/index.txt", c.index);
    ToolRun run = zvk({"check", path("book")});
    if (*c.found == '\0') {
      EXPECT_EQ(run.status, 0) << c.index << "\n" << run.out;
      continue;
    }
    EXPECT_EQ(run.status, 1) << c.index << "\n" << run.out;
    const std::size_t at = run.out.find(std::string(c.found));
    EXPECT_NE(at, std::string::npos) << c.index << "\n" << run.out;
    EXPECT_NE(run.out.find("the cell has no room in its row", at), std::string::npos) << c.index << "\n" << run.out;
  }
}

// A frameset's frames load their pages on the frameset page's work, and
// their controls are alive together: what each frame's page may do alone,
// the frames together may not.
TEST_F(Zvk, CheckLoadsAFramesetsPagesTogetherOnItsWork) {
  struct SettingsGuard {
    SettingsGuard() { settings::Set(limits::kWorkStepsSetting, "3000"); }
    ~SettingsGuard() { settings::Reset(); }
  } budget;
  folder.write("book/unit.pas",
               "unit U;\ninterface\nvar k : integer;\nimplementation\nprocedure init;\nbegin\n  k := 1;\nend;\n" +
                   std::string(limits::kUnitTextBytes / 2, ' '));
  struct Case {
    std::string page;
    const char* found;
  } cases[] = {
      {"<SCRIPT>var i : integer;</SCRIPT>\r\n<SCRIPT>BEGIN while i < 600 do begin i := i + 1; end; END;</SCRIPT>",
       "b.htm: line 2: "},
      {"<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>", "b.htm: line 1: "},
  };
  for (const Case& c : cases) {
    folder.write("book/a.htm", c.page);
    folder.write("book/b.htm", c.page);
    folder.write("book/index.txt", "<A HREF=\"FILE://a.htm\">a</A><A HREF=\"FILE://b.htm\">b</A>");
    ToolRun alone = zvk({"check", path("book")});
    EXPECT_EQ(alone.status, 0) << c.page << "\n" << alone.out;
    folder.write("book/index.txt",
                 "<FRAMESET COLS=\"50%,*\">\r\n<FRAME SRC=\"FILE://a.htm\">\r\n<FRAME SRC=\"FILE://b.htm\">\r\n"
                 "</FRAMESET>");
    ToolRun together = zvk({"check", path("book")});
    EXPECT_EQ(together.status, 1) << c.page << "\n" << together.out;
    EXPECT_NE(together.out.find(c.found), std::string::npos) << c.page << "\n" << together.out;
    EXPECT_EQ(together.out.find("a.htm: "), std::string::npos) << c.page << "\n" << together.out;
  }
}
