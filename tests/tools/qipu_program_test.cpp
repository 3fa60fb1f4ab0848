#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

std::string record(const std::string& size, const std::string& moves) {
  return size + "\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n" + moves + "\r\n";
}

TEST(QipuProgram, RefusesWhatItWouldOtherwiseTakeAsSomethingElse) {
  TempFolder folder;
  auto good = folder.write("good.txt", record("19", "B[QD];W[DC];"));
  auto negative = folder.write("negative.txt", record("-19", "B[QD];"));
  auto huge = folder.write("huge.txt", record("1000", "B[QD];"));
  auto escape = folder.write("escape.txt", record("19", "B[QD]\x1b[2J"));
  const std::string sgf = (folder.path() / "out.sgf").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"--size 0", {"play", good.string(), "--size", "0"}, "a board of 0 lines"},
      {"--size 0 with moves typed in", {"play", "-", "--size", "0"}, "a board of 0 lines"},
      {"a --size other than the record's", {"play", good.string(), "--size", "9"}, "19 lines, not 9"},
      {"a record of -19 lines", {"play", negative.string()}, "-19 lines"},
      {"a record of 1000 lines to SGF", {"tosgf", huge.string(), "-o", sgf}, "board size 1000"},
      {"a record of -19 lines to SGF", {"tosgf", negative.string(), "-o", sgf}, "board size -19"},
      {"a directory", {"moves", folder.path().string()}, "is a directory"},
      {"a directory to play", {"play", folder.path().string()}, "is a directory"},
      {"escape sequences in a record", {"moves", escape.string()}, "?[2J"},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(QIPU_PROGRAM, c.args, folder.path(), "D4\n");
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.what;
  }
  EXPECT_EQ(RunProgram(QIPU_PROGRAM, {"play", good.string(), "--size", "19"}, folder.path()).status, 0);
}

TEST(QipuProgram, CheckReadsEverySampleRecordBackTheSame) {
  TempFolder folder;
  int records = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SAMPLES_FOLDER)) {
    if (entry.path().extension() != ".wvn") continue;
    ++records;
    ProgramRun run = RunProgram(QIPU_PROGRAM, {"check", entry.path().string()}, folder.path());
    EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out;
  }
  EXPECT_GT(records, 1);
}

TEST(QipuProgram, NamesEachMistakeWithItsPlace) {
  TempFolder folder;
  struct Case {
    const char* what;
    std::string text;
    const char* place;
    const char* reason;
  } cases[] = {
      {"no final semicolon", record("19", "B[QD];W[DC]"), "move 2 (W[DC]): ", "the move has no final \";\""},
      {"an unclosed comment swallowing the next move", record("19", "B[QD]<C one ;W[DC]<C two /C>;B[CC];"),
       "move 1 (B[QD]<C one ;W[D...): ", "the tag \"<C\" has no end \" /C>\" before the next tag"},
      {"an unknown tag", record("19", "B[QD];W[DC]<X note>;"), "move 2 (W[DC]<X note>;): ", "an unknown tag"},
      {"a header line missing", "19\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\nB[QD];W[DC];\r\n",
       "header line 11 (result) ", "holds moves"},
      {"a board size that is no number", record("nineteen", "B[QD];"),
       "header line 1 (board size): ", "'nineteen' is not a whole number"},
      {"a bad point in a reference line", record("19", "B[QD];") + "<R B[Q!]; /R>\r\n",
       "reference line 1, move 1 (B[Q!];): ", "'B[Q!' is not a valid point"},
  };
  for (const Case& c : cases) {
    auto file = folder.write("bad.wvn", c.text);
    ProgramRun check = RunProgram(QIPU_PROGRAM, {"check", file.string()}, folder.path());
    const std::string says = std::string(c.place) + c.reason;
    EXPECT_EQ(check.status, 1) << c.what;
    EXPECT_NE(check.out.find(says), std::string::npos) << c.what << "\n" << check.out;
    // The other commands stop at the same mistake instead of reading less.
    ProgramRun moves = RunProgram(QIPU_PROGRAM, {"moves", file.string()}, folder.path());
    EXPECT_NE(moves.status, 0) << c.what;
    EXPECT_NE(moves.err.find(says), std::string::npos) << c.what << "\n" << moves.err;
  }
}

TEST(QipuProgram, PlaySaysWhyEachRefusedMoveIsRefused) {
  TempFolder folder;
  auto file = folder.write("play.wvn", record("9", "B[DD];W[DD];B[KK];W[EE];"));
  ProgramRun run = RunProgram(QIPU_PROGRAM, {"play", file.string()}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("move 2 W D4 refused: the point is taken"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("move 3 B K10 refused: the point is off the board"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("move 4"), std::string::npos) << run.out;

  ProgramRun typed = RunProgram(QIPU_PROGRAM, {"play", "-", "--size", "9"}, folder.path(), "A2\nC3\nB1\nA1\n");
  EXPECT_EQ(typed.status, 1);
  EXPECT_NE(typed.out.find("move 4 W A1 refused: the stone would have no liberties"), std::string::npos) << typed.out;
}

}  // namespace
