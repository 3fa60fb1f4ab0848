#include <gtest/gtest.h>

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

}  // namespace
