// The author's tools on good and bad inputs: each passes what the reader
// takes as it is meant, and names what it does not take, with status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

// Builds a record file: board size 19, then ten header lines (some empty), then the moves on one
// line, each line ending in CRLF.
std::string record(const std::string& moves) {
  return "19\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n" + moves + "\r\n";
}

TEST(ToolStatus, EachToolPassesWhatIsValidAndNamesWhatIsNot) {
  TempFolder folder;
  // The trailing "/" lets file names be added to make full paths.
  const std::string dir = folder.path().string() + "/";
  // "右上角": the top right corner.
  folder.write("rec.wvn", record("B[QQ]<C \xD3\xD2\xC9\xCF\xBD\xC7 /C>;W[DD];"));
  folder.write("unit.pas",
               "unit U;\ninterface\nimplementation\nprocedure paint;\nbegin\n  RECTANGLE(0, 0, 1, 1);\nend;\n");
  folder.write("badunit.pas",
               "unit U;\ninterface\nimplementation\nprocedure paint;\nbegin\n  RECTANGEL(0, 0, 1, 1);\nend;\n");
  // The global is in one SCRIPT block and the routine in another. The board and the control load
  // rec.wvn and unit.pas from the same folder, so pageshot finds every member.
  folder.write("good.txt",
               "<SCRIPT>var shown: integer;</SCRIPT>\r\n"
               "<SCRIPT>procedure Show(n: integer); begin shown := n; showmessage(shown); end;</SCRIPT>\r\n"
               "<A HREF=\"RUN://Show(5)\">five</A>\r\n"
               "<BOARDSHOW NAME=\"b\" WIDTH=200 HEIGHT=200 SRC=\"rec.wvn\"></BOARDSHOW>\r\n"
               "<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n");
  folder.write("norecord.txt", "text\r\n<BOARDSHOW NAME=\"b\" SRC=\"gone.wvn\"></BOARDSHOW>\r\n");
  folder.write("nounit.txt", "text\r\n\r\n<SELFCONTROL NAME=\"c\" SRC=\"gone.pas\"></SELFCONTROL>\r\n");
  // The link calls "Shwo", a misspelling of the page's routine Show.
  folder.write("noroutine.txt",
               "<SCRIPT>procedure Show; begin showmessage(1); end;</SCRIPT>\r\n<A HREF=\"RUN://Shwo()\">go</A>\r\n");
  folder.write("scirpt.txt",
               "<SCRIPT>var x: integer;</SCIRPT>\r\ntext\r\n<SCRIPT>procedure P; begin x := 1; end;</SCRIPT>\r\n");
  folder.write("end.pas", "var x : integer;\nBEGIN\n  x := 2;\n  showmessage(x);\nEND.\n");
  folder.write("misspelt.pas", "var x : integer;\nbegin\n  x := 2;\n  SHOWMESAGE(x);\nend.\n");
  // 围棋书房 shelf of two books.
  const std::string shelf = "D\xCE\xA7\xC6\xE5;2026-01-01 10:00:00;";
  // Two book lines follow each shelf line; the three shelf files differ only in the count given
  // between them.
  const std::string books =
      "F\xCA\xE9;2026;2026-01-01;A;K;books\\a.zvk;1;\r\nF\xCA\xE9"
      "2;2026;2026-01-01;A;K;books\\b.zvk;2;\r\n";
  folder.write("shelf.txt", shelf + "2;\r\n" + books);
  // The count says 1 while two book lines follow, so the reader would read only one of them, and
  // no shelf file may be written.
  folder.write("short.txt", shelf + "1;\r\n" + books);
  folder.write("nocount.txt", shelf + "two;\r\n" + books);
  // Pageshot and boardpicture cases all write to this one picture, each overwriting the last.
  const std::string png = dir + "out.png";

  // "says" is searched for in the standard output and error output joined. An empty "says", as for
  // the good shelf, always matches, because find("") returns 0.
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {"a program that ends with END.", SCRIPT_PROGRAM, {"run", dir + "end.pas"}, 0, "MESSAGE 2"},
      {"a page's routine that uses the page's globals",
       SCRIPT_PROGRAM,
       {"call", dir + "good.txt", "Show", "5,"},
       0,
       "MESSAGE 5"},
      {"a misspelt call",
       SCRIPT_PROGRAM,
       {"run", dir + "misspelt.pas"},
       1,
       "line 4: run block: no verb \"SHOWMESAGE\" exists"},
      {"a misspelt verb of a control",
       SCRIPT_PROGRAM,
       {"call", dir + "badunit.pas", "paint"},
       1,
       "line 6: paint: no verb \"RECTANGEL\" exists: it is no routine of the script and no verb of the control"},
      {"a page with its members and routines", PAGESHOT_PROGRAM, {dir + "good.txt", "-o", png}, 0, "wrote"},
      {"a board whose record is missing",
       PAGESHOT_PROGRAM,
       {dir + "norecord.txt", "-o", png},
       1,
       "line 2: the board \"b\" loads \"gone.wvn\", which the page's book or folder does not hold"},
      {"a control whose unit is missing",
       PAGESHOT_PROGRAM,
       {dir + "nounit.txt", "-o", png},
       1,
       "line 3: the self-drawn control \"c\" loads \"gone.pas\""},
      {"a link to no routine",
       PAGESHOT_PROGRAM,
       {dir + "noroutine.txt", "-o", png},
       1,
       "line 2: the link \"RUN://Shwo()\" calls \"Shwo\", which is no routine of the page"},
      {"a misspelt end of a script",
       PAGESHOT_PROGRAM,
       {dir + "scirpt.txt", "-o", png},
       1,
       "line 1: <SCRIPT> has no </SCRIPT> before the next <SCRIPT>"},
      {"a shelf of two books", SHELFFILE_PROGRAM, {dir + "shelf.txt", "-o", dir + "shelf.shl"}, 0, ""},
      {"a shelf whose count is short",
       SHELFFILE_PROGRAM,
       {dir + "short.txt", "-o", dir + "short.shl"},
       1,
       "line 1: the shelf \"\xE5\x9B\xB4\xE6\xA3\x8B\" has 2 book lines, but the reader reads 1 of them"},
      {"a shelf whose count is no number",
       SHELFFILE_PROGRAM,
       {dir + "nocount.txt", "-o", dir + "nocount.shl"},
       1,
       "'two' is not a valid integer value"},
      {"a position named as the board's margins name it",
       BOARDPICTURE_PROGRAM,
       {dir + "rec.wvn", "-o", png, "-m", "1"},
       0,
       "shows move 1 B Q4 (QQ)"},
      {"the main line named as the board's margins name it",
       QIPU_PROGRAM,
       {"moves", dir + "rec.wvn"},
       0,
       "Q4 (QQ)\nD16 (DD)\n"},
  };
  // Each case runs in the folder, so relative member names resolve there.
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(c.program, c.args, folder.path());
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << c.what << "\n" << run.out << run.err;
  }
  // A shelf that the reader would not read whole is not written.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "short.shl"));
  // The good shelf must be written, unlike short.shl.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "shelf.shl"));
}

// Each tool that reads the system's texts tells of one saved in UTF-8; a GBK
// text passes quietly.
TEST(ToolStatus, EveryToolThatReadsTextsWarnsOfUtf8) {
  TempFolder folder;
  const std::string dir = folder.path().string() + "/";
  // "白" in UTF-8, then in GBK.
  for (const char* name : {"utf8", "gbk"}) {
    // The same character in UTF-8 or in GBK; for each tool, only the UTF-8 files may bring a
    // warning.
    const std::string white = std::string(name) == "utf8" ? "\xE7\x99\xBD" : "\xB0\xD7";
    const std::string base = dir + name;
    // Each file places the character where its tool reads text: a move's comment, the shelf's
    // name, the label of a button line, and a page's third line.
    folder.write(std::string(name) + ".wvn", record("B[QQ]<C " + white + " /C>;W[DD];"));
    folder.write(std::string(name) + "-shelf.txt", "D" + white + ";2026-01-01 10:00:00;0;\r\n");
    folder.write(std::string(name) + "-buttons.txt",
                 "a.bmp;40;20;#FFFFFF;#C0C0C0;#000000;\r\n\r\nb.bmp;40;20;#FFFFFF;#C0C0C0;#000000;" + white + "\r\n");
    folder.write(std::string(name) + "-book/index.txt", "<TITLE>t</TITLE>\r\n\r\n" + white);
    const struct {
      const char* program;
      std::vector<std::string> args;
    } runs[] = {
        {QIPU_PROGRAM, {"check", base + ".wvn"}},
        {QIPU_PROGRAM, {"moves", base + ".wvn"}},
        {BOARDPICTURE_PROGRAM, {base + ".wvn", "-o", dir + "board.png"}},
        {SHELFFILE_PROGRAM, {base + "-shelf.txt", "-o", dir + "shelf.shl"}},
        {BUTTONPICTURE_PROGRAM, {base + "-buttons.txt", dir}},
        {ZVK_PROGRAM, {"pack", base + "-book", "-o", dir + "book.zvk"}},
        {ZVK_PROGRAM, {"check", base + "-book"}},
    };
    // Every tool must still succeed with both encodings; the UTF-8 warning does not change the
    // status.
    for (const auto& run : runs) {
      ProgramRun ran = RunProgram(run.program, run.args, folder.path());
      EXPECT_EQ(ran.status, 0) << run.args[0] << " " << name << "\n" << ran.out << ran.err;
      // The warning may appear on either output stream, so both are searched.
      const bool warned = (ran.out + ran.err).find("is saved in UTF-8 (line ") != std::string::npos;
      EXPECT_EQ(warned, std::string(name) == "utf8") << run.args[0] << " " << name << "\n" << ran.out << ran.err;
    }
  }
}

// What each tool says of a mistake a new author makes.
TEST(ToolStatus, ToolsSayWhatIsMissingOrRefused) {
  TempFolder folder;
  const std::string dir = folder.path().string() + "/";
  folder.write("buttons.txt", "a.bmp;40;20;#FFFFFF;#C0C0C0;#000000;a\r\n");
  folder.write("badbuttons.txt",
               "a.bmp;40;20;#FFFFFF;#C0C0C0;#000000;a\r\n\r\nb.bmp;4O;20;#FFFFFF;#C0C0C0;#000000;b\r\n");
  // Points off the board: UA and DV on 19 lines.
  folder.write("off.wvn", record("B[QD];W[UA];B[DV];"));
  // The two boardpicture cases run the same file and check different parts of its output: the
  // summary of the shown position, and the list of refused moves.
  const struct {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {"buttonpicture without OUTDIR",
       BUTTONPICTURE_PROGRAM,
       {dir + "buttons.txt"},
       2,
       "no OUTDIR: name the folder that the pictures of"},
      {"a button list with a width that is no number",
       BUTTONPICTURE_PROGRAM,
       {dir + "badbuttons.txt", dir},
       1,
       "badbuttons.txt: line 3: '4O' is not a valid integer value"},
      {"boardpicture of moves off the board",
       BOARDPICTURE_PROGRAM,
       {dir + "off.wvn", "-o", dir + "off.png"},
       1,
       "shows the position after move 1 B Q16 (QD): move 3 B DV is refused by the board"},
      {"boardpicture of moves off the board",
       BOARDPICTURE_PROGRAM,
       {dir + "off.wvn", "-o", dir + "off.png"},
       1,
       "move 2 W UA refused: the point is off the board\nmove 3 B DV refused: the point is off the board\n"},
  };
  // Each case is judged by its status and by one fragment found in either output stream.
  for (const auto& c : cases) {
    ProgramRun run = RunProgram(c.program, c.args, folder.path());
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << c.what << "\n" << run.out << run.err;
  }
}

}  // namespace
