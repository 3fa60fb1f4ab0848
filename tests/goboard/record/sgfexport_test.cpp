/*
 * Checks export to SGF through SaveToFile with its second argument true. The root holds game, size
 * and charset, then each header fact on its own line; each record step becomes one node line, with
 * handicap stones as AB points and extra stones in a node of their own. Values are escaped and
 * converted from GBK to UTF-8, and points are mapped from record columns and rows to SGF letters
 * for the board size. Output is checked line by line, through SgfReader, with random records, and
 * by a GTP engine that loads the files when it is installed.
 */
#include "goboard/record/sgfexport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/gbk.h"
#include "base/random.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "goboard/coords.h"
#include "goboard/gtp_engine.h"
#include "goboard/record/movetext.h"
#include "goboard/record/qipu.h"
#include "goboard/sgf_reader.h"
#include "support/temp_folder.h"

namespace {

using Texts = std::vector<std::string>;

// Writes into a temporary folder and returns the bytes, or an empty string when SaveToFile
// refuses, as it does for an empty main line.
std::string Export(TQipu& record) {
  TempFolder dir;
  const auto file = dir.path() / "out.sgf";
  if (!record.SaveToFile(file, true)) return {};
  return ReadFileBytes(file);
}

std::string ExportMoves(const std::string& moves, int size = 19, const std::string& white = "P1[5d]") {
  TQipu record;
  record.BoardSize = size;
  record.White = white;
  record.ParseText(moves);
  return Export(record);
}

Texts Lines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  return list.Lines();
}

// The node lines after the root.
Texts MoveLines(const std::string& sgf) {
  Texts lines = Lines(sgf);
  const auto root =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("RE[", 0) == 0; });
  return Texts(root + 1, lines.end() - 1);
}

// Fails the test with the reader's error and the text when the SGF cannot be read, and then
// returns an empty tree.
SgfTree Parse(const std::string& sgf) {
  SgfReader reader;
  auto tree = reader.Read(sgf);
  EXPECT_TRUE(tree) << reader.Error() << "\n" << sgf;
  return tree ? *tree : SgfTree{};
}

}  // namespace

TEST(SgfExport, GameFactsAndPlainMoves) {
  TQipu record;
  record.BoardSize = 19;
  record.SetInfo("2007-1-1$P1[5d]$P2[3d]$remarks$Final$comm$6.5$B+R$", 1, 0);
  record.ParseText("B[QD];W[DC];B[WW];");
  const std::string sgf = Export(record);
  // QD on 19 lines is column 16 and row 4, so both letters are 'a' + 15 = "p"; DC gives "dq"; the
  // pass WW is written "tt"; "P1[5d]" splits into a name and a rank.
  EXPECT_EQ(sgf,
            "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\nEV[Final]\r\nDT[2007-1-1]\r\nPW[P1]\r\nWR[5d]\r\nPB[P2]\r\nBR[3d]\r\n"
            "KM[6.5]\r\nRE[B+R];\r\nB[pp];\r\nW[dq];\r\nB[tt];\r\n)\r\n");
  Parse(sgf);
}

TEST(SgfExport, HeaderValuesAreEscapedAndCompleted) {
  TQipu record;
  record.BoardSize = 19;
  record.SetInfo("d]\\$Lee$Kim[9d$r$a]b$c$six$W+]$", 1, 0);
  record.ParseText("B[DD];");
  const std::string sgf = Export(record);
  const Texts lines = Lines(sgf);
  // "]" and "\" in values are escaped with a backslash, and the game name comes first as EV.
  EXPECT_EQ(lines[1], "EV[a\\]b]");
  EXPECT_EQ(lines[2], "DT[d\\]\\\\]");
  EXPECT_EQ(lines[3], "PW[Lee]");  // a name alone: no rank
  EXPECT_EQ(lines[4], "PB[Kim]");
  EXPECT_EQ(lines[5], "BR[9d]");      // rank without its "]": closed all the same
  // Komi "six" is not a number, so no KM line is written and RE follows the black rank.
  EXPECT_EQ(lines[6], "RE[W+\\]];");  // komi "six" is no number: left out
  const SgfTree tree = Parse(sgf);
  // The reader undoes the escapes and gets the date back as given.
  EXPECT_EQ(tree.nodes[0].Get("DT"), "d]\\");
}

TEST(SgfExport, HandicapStonesFollowTheBoard) {
  const char* on19[] = {"",
                        "AB[pd];",
                        "HA[2]AB[pd][dp];",
                        "HA[3]AB[pd][dp][pp];",
                        "HA[4]AB[pd][dp][pp][dd];",
                        "HA[5]AB[pd][dp][pp][dd][jj];",
                        "HA[6]AB[pd][dp][pp][dd][dj][pj];",
                        "HA[7]AB[pd][dp][pp][dd][dj][pj][jj];",
                        "HA[8]AB[pd][dp][pp][dd][dj][pj][jd][jp];",
                        "HA[9]AB[pd][dp][pp][dd][dj][pj][jd][jp][jj];"};
  for (int n = 1; n <= 9; ++n) {
    // Handicap n becomes HA[n] and n black points in a fixed order; one stone has no HA, and the
    // white move follows as its own node.
    const std::string sgf = ExportMoves("B[Z" + std::to_string(n) + "];W[QD];");
    EXPECT_EQ(MoveLines(sgf), (Texts{on19[n], "W[pp];"})) << n;
    Parse(sgf);
  }
  // A handicap of 0 places nothing, which leaves the node empty.
  EXPECT_EQ(MoveLines(ExportMoves("B[Z0];")), Texts{";"});
  // On 13 lines the handicap points move with the board: column 10 is "j", and row 10 is 'a' + 13
  // − 10 = "d".
  EXPECT_EQ(MoveLines(ExportMoves("B[Z4];", 13)), Texts{"HA[4]AB[jd][dj][jj][dd];"});
  EXPECT_EQ(MoveLines(ExportMoves("B[Z5];", 18)), Texts{";"});  // not possible on an even board
  // On 9 lines this handicap gives no stones, but the step's comment is still written.
  EXPECT_EQ(MoveLines(ExportMoves("B[Z4]<C h /C>;", 9)), Texts{"C[h];"});
}

TEST(SgfExport, CommentsKeepTheirTextAndCase) {
  const Texts lines = MoveLines(ExportMoves("W[DC]<C nice /C>;B[DD]<C a]b;c\\ /C>;W[EE]<C \xBA\xC3\xC6\xE5 /C>;"));
  // Comments keep their case and escapes, and GBK text is converted to UTF-8.
  EXPECT_EQ(lines, (Texts{"W[dq]C[nice];", "B[dp]C[a\\]b;c\\\\];", "W[eo]C[好棋];"}));
}

// GBK characters whose second byte is "[", "\" or "]" are written in UTF-8,
// where no byte of a character can end or escape a value; a character that
// is no GBK at all becomes U+FFFD.
TEST(SgfExport, ValuesAreUtf8WhereGbkWouldHideBrackets) {
  TQipu record;
  record.BoardSize = 19;
  record.SetInfo("d$\x81\x5C\x81\x5D[9d]$\x81\x5B$r$g$c$0.5$res$", 1, 0);
  record.ParseText("B[QD]<C \x81\x5D] \x81\x5C\\ \x81 /C>;");
  const std::string sgf = Export(record);
  const Texts lines = Lines(sgf);
  // The double-byte characters whose second byte is "\" or "]" do not end the name, so the rank in
  // brackets still splits off into WR.
  EXPECT_EQ(lines[3], "PW[乗乚]");
  EXPECT_EQ(lines[4], "WR[9d]");
  EXPECT_EQ(lines[5], "PB[乕]");
  // The lone byte "\x81" before " /C>" is no GBK character and becomes U+FFFD, bytes EF BF BD.
  EXPECT_EQ(MoveLines(sgf), Texts{"B[pp]C[乚\\] 乗\\\\ \xEF\xBF\xBD];"});
  EXPECT_EQ(Parse(sgf).nodes[1].Get("C"), "乚] 乗\\ \xEF\xBF\xBD");
}

TEST(SgfExport, SmallerAndLargerBoards) {
  // On 13 lines row 4 is 'a' + 13 − 4 = "j", and a pass is still "tt".
  EXPECT_EQ(MoveLines(ExportMoves("B[DD];W[WW];", 13)), (Texts{"B[dj];", "W[tt];"}));
  EXPECT_NE(ExportMoves("B[DD];", 13).find("SZ[13]"), std::string::npos);
  const std::string big = ExportMoves("B[VV];B[VA];W[WW];", 21);
  // On 21 lines "VV" is an XWAIT entry and writes an empty node; "VA" is column 21 and row 1,
  // giving "uu"; a pass is "W[]", since "tt" is a point on a board this big.
  EXPECT_EQ(MoveLines(big), (Texts{";", "B[uu];", "W[];"}));
  Parse(big);
  // Lines beyond the 26th have capital letters.
  EXPECT_EQ(MoveLines(ExportMoves("B[AA];", 30)), Texts{"B[aD];"});
  // A stone beyond the board's lines has no point: its node stays empty.
  EXPECT_EQ(MoveLines(ExportMoves("B[KK];W[AA];", 9)), (Texts{";", "W[ai];"}));
}

TEST(SgfExport, WaitingEntriesMarksExtraStonesAndVariations) {
  const std::string sgf = ExportMoves("B[QD];W[XX]<C problem /C>;B[VV];W[DDBEEWFFBEE]<T 0DD /T>1<V W[AA]; /V>;B[PP];");
  // The wait entry writes only its comment; XWAIT writes an empty node; the extra stones follow
  // their move in a node of their own, with the repeated BEE written once; marks and the variation
  // are not exported.
  EXPECT_EQ(MoveLines(sgf), (Texts{"B[pp];", "C[problem];", ";", "W[dp];", "AB[eo]AW[fn];", "B[oe];"}));
  Parse(sgf);
}

TEST(SgfExport, EmptyMainLineWritesNoFile) {
  TempFolder dir;
  TQipu record;
  record.BoardSize = 19;
  // With no moves, the export refuses and creates no file.
  EXPECT_FALSE(record.SaveToFile(dir.path() / "x.sgf", true));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.sgf"));
  // The main line counts even while another line is loaded.
  record.LoadFromText("19\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n0\r\n\r\nB[AA];\r\n<R \r\nB[BB];W[CC];\r\n /R>\r\n");
  record.NextRef();
  EXPECT_EQ(MoveLines(Export(record)), Texts{"B[as];"});
}

// Random records with every kind of move and awkward comments: the reader
// gets the same moves and comments back.
TEST(SgfExport, AReaderGetsTheMovesBack) {
  // A fixed seed keeps every run on the same records.
  TRandom random(7);
  const std::string alphabet[] = {"a", "]", "\\",       ";",        "(",        ")", "[",
                                  ":", " ", "\xBA\xC3", "\x81\x5D", "\x95\x5C", "<", ">"};
  for (int size : {9, 13, 19, 21}) {
    for (int game = 0; game < 10; ++game) {
      TQipu record;
      record.BoardSize = size;
      record.SetInfo("d$w[1d]$b$r$g$c$0.5$res$", 1, 0);
      for (int n = 0; n < 40; ++n) {
        const int kind = random.Next(10);
        const int colour = 1 + n % 2;
        // Kind 0 is a pass, kind 1 a wait entry of either row, and the rest are stones anywhere on
        // the board.
        if (kind == 0) record.AppendStep(0, RowPass, colour);
        else if (kind == 1) record.AppendStep(0, RowWait + random.Next(2), colour);
        else record.AppendStep(1 + random.Next(size), 1 + random.Next(size), colour);
        if (random.Next(3) == 0) {
          std::string comment;
          for (int k = random.Next(8); k >= 0; --k) comment += alphabet[random.Next(std::size(alphabet))];
          record.SetCommentHere(comment);
        }
      }
      const SgfTree tree = Parse(Export(record));
      // Root, one node per step, and the empty node that the final ";" opens.
      ASSERT_EQ(tree.nodes.size(), static_cast<std::size_t>(record.Count()) + 2);
      for (int n = 1; n <= record.Count(); ++n) {
        const TSingleStep& step = record.StepAt(n);
        const SgfNode& node = tree.nodes[static_cast<std::size_t>(n)];
        const std::string colour = step.Colour == 1 ? "B" : "W";
        if (step.IsStone()) {
          // The same mapping as the exporter: column c is 'a' + c − 1, and row r is 'a' + size −
          // r.
          const std::string point{static_cast<char>('a' + step.Column - 1), static_cast<char>('a' + size - step.Row)};
          EXPECT_EQ(node.Get(colour), point);
        } else if (step.Row == RowPass) {
          EXPECT_TRUE(node.Has(colour));
          // A pass keeps its property with "tt" up to 19 lines and an empty value above that.
          EXPECT_EQ(node.Get(colour), size <= 19 ? "tt" : "");
        } else {
          // Wait entries put no move property in their node.
          EXPECT_FALSE(node.Has("B") || node.Has("W"));
        }
        // The comment as the record file holds it, in UTF-8.
        EXPECT_EQ(node.Get("C"), gbk::toUtf8(EscapeTagText(step.Comment)));
      }
    }
  }
}

// GNU Go loads our files and sets up the same stones.
TEST(SgfExport, GnuGoLoadsExportedGames) {
  GtpEngine gnugo;
  // Skipped, not failed, when no engine can be started.
  if (!gnugo.Available()) GTEST_SKIP() << "GNU Go is not installed";
  TempFolder dir;
  for (int size : {19, 13, 9}) {
    TQipu record;
    record.BoardSize = size;
    // Names and comments with characters whose second GBK byte is "\\" or
    // "]" (乗, 乚), which byte-level readers took for the end of a value.
    record.SetInfo("2024-1-1$\xB0\xD7\x81\x5C[9d]$\xBA\xDA\x81\x5D$r$g]x$c$7.5$B+R$", 1, 0);
    std::string black, white;
    // Stones on the diagonals never touch, so nothing is captured.
    for (int i = 1; i <= size; ++i) {
      const bool isBlack = i % 2 == 1;
      record.AppendStep(i, i, isBlack ? 1 : 2);
      (isBlack ? black : white) += " " + CoordLetter(i) + std::to_string(i);
      record.SetCommentHere("move ] \\ \xBA\xC3\x81\x5D\x81\x5C");
    }
    // A final pass checks that a pass node loads as well.
    record.AppendStep(0, RowPass, 1);
    const auto file = dir.path() / ("game" + std::to_string(size) + ".sgf");
    ASSERT_TRUE(record.SaveToFile(file, true));
    std::string answer;
    // The engine must load the file, report the board size, and list exactly the stones placed.
    EXPECT_TRUE(gnugo.Send("loadsgf " + file.string(), &answer)) << answer;
    EXPECT_TRUE(gnugo.Send("query_boardsize", &answer));
    EXPECT_EQ(answer, std::to_string(size));
    // Turns a space-separated answer into sorted words without empties, since the engine may list
    // stones in another order.
    auto sorted = [](std::string list) {
      TStringList words;
      for (char& c : list)
        if (c == ' ') c = '\n';
      words.SetText(list);
      std::vector<std::string> v = words.Lines();
      v.erase(std::remove(v.begin(), v.end(), ""), v.end());
      std::sort(v.begin(), v.end());
      return v;
    };
    gnugo.Send("list_stones black", &answer);
    EXPECT_EQ(sorted(answer), sorted(black)) << size;
    gnugo.Send("list_stones white", &answer);
    EXPECT_EQ(sorted(answer), sorted(white)) << size;
  }
}
