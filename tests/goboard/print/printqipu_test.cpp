// Printing of records: the diagram read from a record text, and the
// printed page read back from what the recording printer was given.
#include "goboard/print/printqipu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "goboard/coords.h"
#include "goboard/print/printboard.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/recordingprinter.h"

namespace {

using Drawn = RecordingPrinter::Drawn;

// "黑  ", "白  ".
const std::string kBlackLabel = "\xBA\xDA  ", kWhiteLabel = "\xB0\xD7  ";

std::string Record(std::string_view moves, std::string_view gameName = "Game") {
  return "19\r\n2024-5-1\r\nWhite\r\nBlack\r\n\r\n" + std::string(gameName) + "\r\n\r\n6.5\r\n1\r\n0\r\nB+R\r\n" +
         std::string(moves);
}

// A stone: its point in record letters, its colour ("b"/"w") and its
// number, "s" for one set up without a number: "QD:1b".
std::string StoneText(int column, int row, int number, bool black) {
  return CoordLetter(column) + CoordLetter(row) + ":" + (number < 0 ? "s" : std::to_string(number)) +
         (black ? "b" : "w");
}

// The stones by point, then the notes as (move, earlier) pairs.
std::string Describe(const TPrintBoard& board) {
  std::string out;
  for (int column = 1; column <= TPrintBoard::Lines; ++column)
    for (int row = 1; row <= TPrintBoard::Lines; ++row)
      if (int number = board.Cells[column][row]) out += StoneText(column, row, number, board.Black[column][row]) + " ";
  out += "|";
  for (const auto& r : board.Repeats)
    out += " " + std::to_string(r.Move) + (r.MoveBlack ? "b" : "w") + "=" +
           (r.Earlier < 0 ? "s"
                          : std::to_string(r.Earlier) + (r.Earlier == 0   ? ""
                                                         : r.EarlierBlack ? "b"
                                                                          : "w"));
  return out;
}

std::string Describe(std::string_view moves) {
  TPrintQipu print;
  print.LoadText(Record(moves));
  return print.Board ? Describe(*print.Board) : "no board";
}

TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
bool Inside(TPoint p, const TRect& r) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

// What a printed page shows, read from the drawing calls: the stones on
// the diagram, the notes under it ("4,=1;", "*" for a stone with a mark
// and no number) and the caption ("1---4").
struct PrintedPage {
  explicit PrintedPage(const RecordingPrinter::Document& document) : drawn(document.drawn) {
    const auto fill = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.kind == "fill"; });
    if (fill == drawn.end()) return;
    diagram = fill->Bounds();
    step = diagram.Width() / TPrintBoard::Lines;
    std::string note;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const Drawn& d = drawn[i];
      const TRect box = d.Bounds();
      const bool isStone = d.kind == "ellipse" && d.pen.Width == 1 && box.Width() > step / 2;
      const bool below = box.Top >= diagram.Bottom && box.Left >= diagram.Left && box.Left < diagram.Right;
      if (isStone) {
        std::string number = "*";
        if (i + 1 < drawn.size() && drawn[i + 1].kind == "text" && Inside(Centre(drawn[i + 1].Bounds()), box))
          number = drawn[i + 1].text;
        const bool black = d.brush.Color == clBlack;
        if (Inside(Centre(box), diagram)) {
          const TPoint c = Centre(box);
          const int column = (c.X - diagram.Left) / step + 1, row = TPrintBoard::Lines - (c.Y - diagram.Top) / step;
          stones.push_back(StoneText(column, row, number == "*" ? -1 : std::stoi(number), black));
        } else if (below) {
          note += note.ends_with("=") ? number + ";" : number + ",";
          if (note.ends_with(";")) notes.push_back(std::exchange(note, ""));
        }
      } else if (d.kind == "text" && below && (d.text == "=" || d.text == "PASS")) {
        note += d.text == "=" ? "=" : "PASS;";
        if (note.ends_with(";")) notes.push_back(std::exchange(note, ""));
      }
    }
    std::sort(stones.begin(), stones.end());
    if (const Drawn* dash = Text("---")) {
      std::vector<const Drawn*> row;
      for (const Drawn& d : drawn)
        if (d.kind == "text" && Centre(d.Bounds()).Y == Centre(dash->Bounds()).Y) row.push_back(&d);
      std::sort(row.begin(), row.end(), [](auto* x, auto* y) { return x->points[0].X < y->points[0].X; });
      for (const Drawn* d : row) caption += d->text;
    }
  }

  const Drawn* Text(std::string_view text) const {
    for (const Drawn& d : drawn)
      if (d.kind == "text" && d.text == text) return &d;
    return nullptr;
  }

  const std::vector<Drawn>& drawn;
  TRect diagram;
  int step = 0;
  std::vector<std::string> stones;
  std::vector<std::string> notes;
  std::string caption;
};

struct PrintTest : ::testing::Test {
  void Print(const std::string& text) {
    TPrintQipu print;
    print.LoadText(text);
    print.Print();
  }
  const RecordingPrinter::Document& Page(std::size_t i = 0) {
    EXPECT_GT(printer.documents.size(), i);
    return printer.documents.at(i);
  }

  RecordingPrinter printer;
  ScopedService<PrintTarget> scoped{printer};
  RecordingDialogs dialogs;
  ScopedService<DialogService> quiet{dialogs};
};

}  // namespace

TEST(PrintBoard, NumbersMovesByTheRecordAndNotesMovesOnPointsPlayedBefore) {
  struct Case {
    const char* moves;
    const char* board;
  };
  const Case cases[] = {
      {"B[QD];W[DC];B[QQ];W[QD];", "DC:2w QD:1b QQ:3b | 4w=1b"},
      // WAIT and XWAIT take a number, as the board numbers them, and the
      // colour is the move's own.
      {"B[QD];W[XX];W[DD];", "DD:3w QD:1b |"},
      {"B[QD];W[VV];B[DD];", "DD:3b QD:1b |"},
      {"W[QD];B[DC];", "DC:2b QD:1w |"},
      // A pass is noted against 0.
      {"B[QD];W[WW];B[DD];", "DD:3b QD:1b | 2w=0"},
      // Extra stones of a move do not change the numbering.
      {"B[QD];W[DCBPP];B[QQ];W[PP];", "DC:2w PP:sb QD:1b QQ:3b | 4w=s"},
      // Points beyond the 19th line and lower-case letters are not drawn.
      {"B[UD];W[DC];B[AV];B[qd];", "DC:2w |"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(TPrintBoard({}, c.moves)), c.board) << c.moves;
  EXPECT_EQ(LastMoveNumber(TPrintBoard({}, "B[QD];W[DC];B[WW];")), 3);
}

TEST(PrintQipu, ReadsTheMainLineWithoutCommentsMarksVariationsOrOtherLines) {
  struct Case {
    const char* moves;
    const char* board;
  };
  const Case cases[] = {
      {"B[QD]<C a]b /C>;W[DC]<T 0DC /T>2<V W[DQ]; /V><V W[CD];B[DQ]; /V>;\r\nB[QQ];", "DC:2w QD:1b QQ:3b |"},
      {"B[QD];W[DC];\r\n<M \r\nB[DD];\r\n /M>\r\n<R \r\nB[PP];\r\n /R>", "DC:2w QD:1b |"},
      // A handicap becomes black stones without numbers, as move 1.
      {"B[Z2];W[DD];", "DD:sb QQ:sb | 2w=s"},
      // Other handicap counts set nothing up.
      {"B[Z1];W[DD];", "DD:1w |"},
      {"B[QD]", "no board"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.moves), c.board) << c.moves;

  TPrintQipu print;
  print.LoadText("19\r\na\r\nb\r\nc\r\n\r\nd\r\n\r\n\r\n\r\nB[QD];W[DC];");  // ten lines
  EXPECT_EQ(print.Board, nullptr);
  print.LoadText(Record("B[QD];").insert(0, "x"));
  EXPECT_EQ(print.PrintSize, 19);
  EXPECT_EQ(print.PrintGameName, "Game");
  EXPECT_EQ(print.PrintDate, "2024-5-1");
}

TEST_F(PrintTest, TheFourMoveExamplePrintsItsStonesTheNoteAndTheCaption) {
  Print(Record("B[QD];W[DC];B[QQ];W[QD];"));
  ASSERT_EQ(printer.documents.size(), 1u);
  PrintedPage page(Page());
  EXPECT_EQ(page.stones, (std::vector<std::string>{"DC:2w", "QD:1b", "QQ:3b"}));
  EXPECT_EQ(page.notes, std::vector<std::string>{"4,=1;"});
  EXPECT_EQ(page.caption, "1---4");
  for (const std::string text : {"Game", "2024-5-1", "B+R"}) EXPECT_NE(page.Text(text), nullptr) << text;
  EXPECT_NE(page.Text(kBlackLabel + "Black    "), nullptr);
  EXPECT_NE(page.Text(kWhiteLabel + "White"), nullptr);
  // The diagram fills half the page's width from an eighth in.
  EXPECT_EQ(page.diagram.Left, Page().width / 8);
  EXPECT_EQ(page.diagram.Width(), Page().width / 2 / 19 * 19);
}

TEST_F(PrintTest, AHandicapPrintsUnnumberedStonesAndCountsTheMovesAfterIt) {
  Print(Record("B[Z4];W[DC];B[PP];"));
  PrintedPage page(Page());
  EXPECT_EQ(page.stones, (std::vector<std::string>{"DC:1w", "DD:sb", "DQ:sb", "PP:2b", "QD:sb", "QQ:sb"}));
  EXPECT_EQ(page.caption, "1---2");
}

TEST_F(PrintTest, AMovePlayedOnASetUpStoneNotesAMarkDrawnOnThatStoneToo) {
  Print(Record("B[Z2];W[DD];"));
  PrintedPage page(Page());
  EXPECT_EQ(page.notes, std::vector<std::string>{"1,=*;"});
  std::vector<TPoint> triangles;
  for (const Drawn& d : page.drawn)
    if (d.kind == "polygon") triangles.push_back(d.points[0]);
  ASSERT_EQ(triangles.size(), 2u);
  // One sits on the D4 stone, its tip above the point's centre.
  const TPoint d4{page.diagram.Left + page.step * 3 + page.step / 2, page.diagram.Top + page.step * 15 + page.step / 2};
  EXPECT_EQ(std::count_if(triangles.begin(), triangles.end(),
                          [&](TPoint tip) {
                            return std::abs(tip.X - d4.X) <= 1 && tip.Y < d4.Y && tip.Y > d4.Y - page.step / 2;
                          }),
            1);
}

TEST_F(PrintTest, NumbersFitInsideTheirStones) {
  Print(Record("B[QD];W[DC];B[QQ];W[QD];"));
  const auto& drawn = Page().drawn;
  int numbers = 0;
  for (std::size_t i = 0; i + 1 < drawn.size(); ++i)
    if (drawn[i].kind == "ellipse" && drawn[i + 1].kind == "text") {
      const TRect stone = drawn[i].Bounds(), text = drawn[i + 1].Bounds();
      EXPECT_GE(text.Left, stone.Left);
      EXPECT_LE(text.Right, stone.Right);
      EXPECT_GE(text.Top, stone.Top);
      EXPECT_LE(text.Bottom, stone.Bottom);
      EXPECT_GT(drawn[i + 1].font.Size, 9);
      ++numbers;
    }
  EXPECT_EQ(numbers, 5);  // three on the diagram, two in the note
}

TEST_F(PrintTest, ALongGameNameShrinksUntilItFitsAndStopsAtSizeOne) {
  struct Case {
    std::size_t length;
    int size;
  };
  // 50 characters are 50 half-ems wide; half the landscape page is 1754
  // pixels, which size 17 (em 71) fits and size 18 (em 75) does not.
  for (const Case c : {Case{10, 20}, Case{50, 17}, Case{5000, 1}}) {
    printer.documents.clear();
    const std::string name(c.length, 'n');
    Print(Record("B[QD];W[DC];", name));
    const Drawn* title = PrintedPage(Page()).Text(name);
    ASSERT_NE(title, nullptr) << c.length;
    EXPECT_EQ(title->font.Size, c.size) << c.length;
    if (c.size > 1) {
      EXPECT_LE(title->extent.cx, Page().width / 2) << c.length;
    }
  }
}

TEST_F(PrintTest, APortraitSettingStillPrintsTheLandscapePageOncePerCopy) {
  printer.orientation = poPortrait;
  printer.copies = 2;
  Print(Record("B[QD];W[DC];B[QQ];W[QD];"));
  ASSERT_EQ(printer.documents.size(), 2u);
  for (const auto& document : printer.documents) {
    EXPECT_EQ(document.orientation, poLandscape);
    EXPECT_GT(document.width, document.height);
    EXPECT_EQ(PrintedPage(document).stones.size(), 3u);
  }
}

TEST_F(PrintTest, NothingIsPrintedWhenCancelledOrWithoutMoves) {
  printer.answer = false;
  Print(Record("B[QD];W[DC];"));
  EXPECT_EQ(printer.dialogs, 1);
  printer.answer = true;
  Print(Record("B[QD]"));
  EXPECT_EQ(printer.dialogs, 1);
  EXPECT_TRUE(printer.documents.empty());
}

TEST_F(PrintTest, APrinterThatCannotBeginIsReportedInAMessageBox) {
  struct BrokenPrinter : RecordingPrinter {
    void BeginDoc() override { throw EPrinter("printer offline"); }
  } broken;
  ScopedService<PrintTarget> use(broken);
  Print(Record("B[QD];W[DC];"));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"printer offline"});
}

TEST_F(PrintTest, PassesAreNotedAgainstTheWordPass) {
  Print(Record("B[QD];W[WW];B[DD];W[QD];"));
  EXPECT_EQ(PrintedPage(Page()).notes, (std::vector<std::string>{"2,=PASS;", "4,=1;"}));
  EXPECT_EQ(PrintedPage(Page()).caption, "1---4");
}

TEST_F(PrintTest, ALongKoFightIsNotedInPiecesThatStayOnThePage) {
  // Black retakes at AB and White at AA again and again, each time after a
  // threat and its answer on fresh points: two notes of 40 moves each,
  // more than one line holds.
  constexpr int kCycles = 40;
  std::string moves = "B[AA];W[AB];";
  std::vector<std::string> expected(2);
  int number = 3, fresh = 0;
  const auto freshPoint = [&fresh] {
    ++fresh;
    return CoordLetter(2 + fresh / 19) + CoordLetter(1 + fresh % 19);
  };
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    moves +=
        "B[AB];W[" + freshPoint() + "];B[" + freshPoint() + "];W[AA];B[" + freshPoint() + "];W[" + freshPoint() + "];";
    expected[1] += std::to_string(number) + ",";
    expected[0] += std::to_string(number + 3) + ",";
    number += 6;
  }
  Print(Record(moves));
  PrintedPage page(Page());
  // Each piece ends with the earlier stone; read together, the pieces of a
  // note hold all its moves in order.
  std::vector<std::string> joined(2);
  for (const std::string& piece : page.notes) {
    ASSERT_TRUE(piece.ends_with(",=1;") || piece.ends_with(",=2;")) << piece;
    joined[piece.ends_with(",=1;") ? 0 : 1] += piece.substr(0, piece.size() - 3);
  }
  EXPECT_EQ(joined, expected);
  EXPECT_GT(page.notes.size(), 2u);
  for (const Drawn& d : page.drawn)
    if (d.kind == "ellipse" || d.kind == "text") {
      const TRect r = d.Bounds();
      EXPECT_GE(r.Left, 0) << d.kind << " " << d.text;
      EXPECT_LE(r.Right, Page().width) << d.kind << " " << d.text;
      EXPECT_LE(r.Bottom, Page().height) << d.kind << " " << d.text;
    }
  // The notes need more lines than the page has left: their stones are
  // smaller than the diagram's, and so are their numbers.
  const auto& drawn = page.drawn;
  for (std::size_t i = 0; i + 1 < drawn.size(); ++i)
    if (drawn[i].kind == "ellipse" && drawn[i + 1].kind == "text" && drawn[i].Bounds().Top >= page.diagram.Bottom) {
      const TRect stone = drawn[i].Bounds(), number = drawn[i + 1].Bounds();
      EXPECT_LT(stone.Width(), page.step);
      EXPECT_GE(number.Left, stone.Left) << number.Left;
      EXPECT_LE(number.Right, stone.Right) << number.Right;
    }
}
