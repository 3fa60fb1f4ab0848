/*
 * Tests the qipu command-line program by running it as a child process on record files written
 * into a temporary folder, then checking its exit status and what it prints to standard output and
 * standard error. Most cases build a record with the record() helper, so each case differs only in
 * its size line or its move text. One test skips the program and drives the reader, problem
 * finder, SGF export and checker in-process on grammar-generated records. Refusals must exit with
 * status 1 and name the mistake by its place, such as header line, move, variation or file line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/service.h"
#include "check.h"
#include "collected_messages.h"
#include "goboard/record/qipu.h"
#include "goboard/sgf_reader.h"
#include "record_grammar.h"
#include "recordproblems.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

std::string record(const std::string& size, const std::string& moves) {
  return size + "\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\n\r\n" + moves + "\r\n";
}

// Every case must exit with status 1, name its reason on standard error and print no raw ESC byte.
// The escape case expects the ESC replaced so that "?[2J" shows instead.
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
    // The "D4\n" input feeds the typed-moves case that reads from "-"; the cases that read a file
    // ignore it.
    ProgramRun run = RunProgram(QIPU_PROGRAM, c.args, folder.path(), "D4\n");
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.what;
  }
  // The matching --size passes, so the "19 lines, not 9" case fails only because the sizes differ.
  EXPECT_EQ(RunProgram(QIPU_PROGRAM, {"play", good.string(), "--size", "19"}, folder.path()).status, 0);
}

TEST(QipuProgram, CheckReadsEverySampleRecordBackTheSame) {
  TempFolder folder;
  int records = 0;
  // Walks SAMPLES_FOLDER and every folder below it, but checks only files ending in ".wvn".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SAMPLES_FOLDER)) {
    if (entry.path().extension() != ".wvn") continue;
    ++records;
    ProgramRun run = RunProgram(QIPU_PROGRAM, {"check", entry.path().string()}, folder.path());
    EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out;
  }
  // Guards against a missing or empty samples folder, which would let the loop pass without
  // checking anything.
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
      {"an unknown tag", record("19", "B[QD];W[DC]<X note>;"), "move 2 (W[DC]<X note>;): ", "an unknown tag"},
      {"a board size that is no number", record("nineteen", "B[QD];"),
       "header line 1 (board size): ", "'nineteen' is not a whole number"},
      {"a bad point in a reference line", record("19", "B[QD];") + "<R B[Q!]; /R>\r\n",
       "reference line 1, move 1 (B[Q!];): ", "'B[Q!' is not a valid point"},
  };
  for (const Case& c : cases) {
    // Every case rewrites the same bad.wvn, so each run sees only that case's text.
    auto file = folder.write("bad.wvn", c.text);
    ProgramRun check = RunProgram(QIPU_PROGRAM, {"check", file.string()}, folder.path());
    // The place prefix and the reason must appear joined, so the test also checks how they are put
    // together, not just that both appear.
    const std::string says = std::string(c.place) + c.reason;
    EXPECT_EQ(check.status, 1) << c.what;
    // check reports on standard output, while moves reports the same text on standard error with a
    // nonzero status.
    EXPECT_NE(check.out.find(says), std::string::npos) << c.what << "\n" << check.out;
    // The other commands stop at the same mistake instead of reading less.
    ProgramRun moves = RunProgram(QIPU_PROGRAM, {"moves", file.string()}, folder.path());
    EXPECT_NE(moves.status, 0) << c.what;
    EXPECT_NE(moves.err.find(says), std::string::npos) << c.what << "\n" << moves.err;
  }
}

// What the reader reads is listed and exported; what looks unmeant is only
// warned of.
TEST(QipuProgram, WarnsOfWhatReadsButLooksUnmeant) {
  TempFolder folder;
  auto file = folder.write("odd.wvn", "19\r\n2020\r\nW\r\nB\r\n\r\n\r\n\r\n6.5\r\n0\r\n0\r\nB[QD];W[DC];\r\n");
  const char* warning = "warning: header line 11 (result) reads as moves";
  ProgramRun check = RunProgram(QIPU_PROGRAM, {"check", file.string()}, folder.path());
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find(warning), std::string::npos) << check.out;
  // The warning does not fail the check, and the closing line still says the text writes back
  // unchanged.
  EXPECT_TRUE(check.out.ends_with("reads and writes back the same\n")) << check.out;
  ProgramRun moves = RunProgram(QIPU_PROGRAM, {"moves", file.string()}, folder.path());
  EXPECT_EQ(moves.status, 0) << moves.err;
  // No moves are listed because the move text was taken as the header's result line, so no main
  // line remains.
  EXPECT_EQ(moves.out, "");
  EXPECT_NE(moves.err.find(warning), std::string::npos) << moves.err;
}

// The comment pane reads a comment as mark-up: what it would not show is a
// mistake, named with the comment and its move.
TEST(QipuProgram, NamesCommentsThePaneDoesNotShow) {
  // Long move text in a place is cut short with "..."; the fourth case shows a comment that runs
  // on to the next "/C>" and swallows W[DC].
  TempFolder folder;
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"a \"<\" in a comment", record("19", "B[QD]<C a<b /C>;W[DC];"),
       "move 1 (B[QD]<C a<b /C>;): the comment \"a<b\" holds \"<\", which the comment pane takes for the start of a "
       "tag and does not show: write \"<\" as \"&#LT\""},
      {"a \">\" in a comment", record("19", "B[QD]<C \xB0\xD7 a>b /C>;W[DC];"),
       "move 1 (B[QD]<C \xE7\x99\xBD a>b /...): the comment \"<C \xE7\x99\xBD a>b /C>\" holds \">\", which ends it "
       "there"},
      {"a \">\" in a variation's comment", record("19", "B[QD];W[DC]1<V B[DD]<C x>y /C>; /V>;"),
       "move 2 (W[DC]1<V B[DD]<C...): the comment \"<C x>y /C>\" holds \">\""},
      {"an unclosed comment swallowing the next move", record("19", "B[QD]<C one ;W[DC]<C two /C>;B[CC];"),
       "move 1 (B[QD]<C one ;W[D...): the comment \"one ;W[DC]<C two\" holds \"<\", which the comment pane takes "
       "for the start of a tag and does not show: write \"<\" as \"&#LT\" (and \">\" as \"&#GT\"); has the comment "
       "lost its end"},
  };
  for (const Case& c : cases) {
    auto file = folder.write("comment.wvn", c.text);
    ProgramRun check = RunProgram(QIPU_PROGRAM, {"check", file.string()}, folder.path());
    EXPECT_EQ(check.status, 1) << c.what;
    EXPECT_NE(check.out.find(c.says), std::string::npos) << c.what << "\n" << check.out;
    // The closing line comes after the mistakes.
    EXPECT_NE(check.out.find("1 mistake named above"), std::string::npos) << c.what << "\n" << check.out;
  }
  // Written as the writer writes them, both show.
  auto escaped = folder.write("escaped.wvn", record("19", "B[QD]<C a&#LTb&#GTc /C>;W[DC];"));
  ProgramRun check = RunProgram(QIPU_PROGRAM, {"check", escaped.string()}, folder.path());
  EXPECT_EQ(check.status, 0) << check.out;
  // The output is compared in full, so a clean file prints no warnings and only the closing line.
  EXPECT_EQ(check.out, "reads and writes back the same\n");
}

// Records drawn from the grammar of the record text: every one reads
// without a mistake, lists its main line, exports, passes the check and
// writes back as it reads.
TEST(QipuProgram, TakesEveryRecordOfTheGrammar) {
  // While `quiet` is alive it sends dialog messages into `messages`, so a record that would pop up
  // a dialog shows up as a non-empty Take().
  CollectedMessages messages;
  ScopedService<DialogService> quiet(messages);
  // Fixed seeds 1 to 300 make every generated record repeatable; a failure names its seed.
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    const TGeneratedRecord generated = TRecordGrammar(seed).Record();
    const TRecordProblems problems = RecordProblems(generated.Text);
    // ASSERT stops at the first seed with errors, and the message streams only on failure, when
    // Errors is not empty and front() is safe.
    ASSERT_TRUE(problems.Errors.empty()) << "seed " << seed << ": " << problems.Errors.front() << "\n"
                                         << generated.Text;
    TQipu record;
    record.LoadFromText(generated.Text);
    // Only main-line moves are counted, so moves inside variations or reference lines do not add
    // to Count().
    EXPECT_EQ(record.Count(), generated.MainMoves) << "seed " << seed << "\n" << generated.Text;
    SgfReader sgf;
    EXPECT_TRUE(sgf.Read(record.SgfText()).has_value()) << "seed " << seed << ": " << sgf.Error();
    const TCheckReport check = CheckRecord(generated.Text);
    EXPECT_TRUE(check.Passed()) << "seed " << seed << ": " << check.Lines().front() << "\n" << generated.Text;
    // Take() empties the collection, so each seed is judged only on its own messages.
    EXPECT_TRUE(messages.Take().empty()) << "seed " << seed;
  }
}

// The board lays the moves of every line and variation; what it leaves
// out, the check and the play name.
TEST(QipuProgram, LooksInsideEveryVariation) {
  TempFolder folder;
  // The second answer to the problem plays on the taken D16; the solution,
  // on lines of its own, goes off the board. Each is named with its file
  // line.
  auto file = folder.write("problem.wvn",
                           record("19",
                                  "B[DD];\r\nW[XX]<C ? /C>2<V W[EE]; /V><V W[DD]<C wrong /C>;B[FF]; /V>;\r\nB[GG];\r\n"
                                  "<M B[CC];\r\nW[UB]; /M>"));
  ProgramRun check = RunProgram(QIPU_PROGRAM, {"check", file.string()}, folder.path());
  EXPECT_EQ(check.status, 1);
  // DD on 19 lines is D16: the fourth line from the top is 19 - 4 + 1 = 16 from the bottom.
  EXPECT_NE(check.out.find("line 13: move 2, variation 2, move 1 (W D16 (DD)): the point is taken"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("line 16: solution, move 2 (W UB): the point lies off the board"), std::string::npos)
      << check.out;
  EXPECT_TRUE(check.out.ends_with("2 mistakes named above; reads and writes back the same\n")) << check.out;
  ProgramRun play = RunProgram(QIPU_PROGRAM, {"play", file.string()}, folder.path());
  EXPECT_EQ(play.status, 1);
  EXPECT_NE(play.out.find("move 2, variation 2, move 1 W D16 (DD) refused: the point is taken"), std::string::npos)
      << play.out;
  // The first variation's W[EE] is legal, so play names only the refused move in variation 2.
  EXPECT_EQ(play.out.find("variation 1"), std::string::npos) << play.out;
}

TEST(QipuProgram, PlaySaysWhyEachRefusedMoveIsRefused) {
  TempFolder folder;
  // On a 9-line board DD is named D6, since 9 - 4 + 1 = 6.
  auto file = folder.write("play.wvn", record("9", "B[DD];W[DD];B[KK];W[EE];"));
  ProgramRun run = RunProgram(QIPU_PROGRAM, {"play", file.string()}, folder.path());
  EXPECT_EQ(run.status, 1);
  // Points as the board's margins name them, lines counted from the top.
  EXPECT_NE(run.out.find("move 2 W D6 (DD) refused: the point is taken"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("move 3 B KK refused: the point is off the board"), std::string::npos) << run.out;
  // Play goes on after a refusal, so move 3 is named too; move 4, W[EE], is legal and so is not
  // named.
  EXPECT_EQ(run.out.find("move 4"), std::string::npos) << run.out;

  // Black plays A2 and B1, leaving White's A1 with no liberties; the printed board shows those
  // black stones as X.
  ProgramRun typed = RunProgram(QIPU_PROGRAM, {"play", "-", "--size", "9"}, folder.path(), "A2\nC3\nB1\nA1\n");
  EXPECT_EQ(typed.status, 1);
  EXPECT_NE(typed.out.find("move 4 W A1 (AJ) refused: the stone would have no liberties"), std::string::npos)
      << typed.out;
  // The printed board numbers its lines as the margins do.
  EXPECT_NE(typed.out.find(" 1 . X . . . . . . .\n 2 X . . . . . . . .\n"), std::string::npos) << typed.out;

  struct Handicap {
    const char* size;
    const char* moves;
    const char* says;
  } handicaps[] = {
      {"9", "HANDICAP 2\n", "move 1 B HANDI 2 refused: no handicap of 2 stones can be placed on a board of 9 lines"},
      {"10", "HANDICAP 5\n", "move 1 B HANDI 5 refused: no handicap of 5 stones can be placed on a board of 10 lines"},
  };
  // Each handicap that cannot be placed is refused as move 1 with status 1, naming both the stone
  // count and the board size.
  for (const Handicap& h : handicaps) {
    ProgramRun run = RunProgram(QIPU_PROGRAM, {"play", "-", "--size", h.size}, folder.path(), h.moves);
    EXPECT_EQ(run.status, 1) << h.moves;
    EXPECT_NE(run.out.find(h.says), std::string::npos) << run.out;
  }
}

}  // namespace
