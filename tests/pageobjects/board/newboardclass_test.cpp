/*
 * Tests for the page's board object, driven the way a page drives it: report strings through
 * BoardEvent, strip commands as "B n" through ButtonCommand, moves through the board's Navigate,
 * and mouse events aimed at a point's centre. PageBoard wires one object to a comment pane and a
 * one-button strip and collects every message and repaint, so each check reads what the page and
 * the pane would get. Take() empties the collected messages, so a check sees only what the step
 * under test sent. The cases cover the cropped view, comment escapes, marks and labels, problem
 * and joseki exercises, move numbers, painting and the record store.
 */
#include "pageobjects/board/newboardclass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/widget/board.h"
#include "markup/layout/simplecellitem.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/board/record_texts.h"
#include "pageobjects/board/recorddialogs.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fakes/fakedialogs.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

using Texts = std::vector<std::string>;

// "活活，脱先一手！", "本定式本步不能脱先！", "不会在这里吧？！请再考虑一下！",
// "COMMENT 错误的点", "白虚手", "坐标来了 ".
const std::string kTenuki = "\xBB\xEE\xBB\xEE\xA3\xAC\xCD\xD1\xCF\xC8\xD2\xBB\xCA\xD6\xA3\xA1";
const std::string kNoTenuki = "\xB1\xBE\xB6\xA8\xCA\xBD\xB1\xBE\xB2\xBD\xB2\xBB\xC4\xDC\xCD\xD1\xCF\xC8\xA3\xA1";
const std::string kThinkAgain =
    "\xB2\xBB\xBB\xE1\xD4\xDA\xD5\xE2\xC0\xEF\xB0\xC9\xA3\xBF\xA3\xA1\xC7\xEB\xD4\xD9\xBF\xBC\xC2\xC7\xD2\xBB\xCF\xC2"
    "\xA3\xA1";
// kWrongPoint and kPointClicked are whole messages as the page receives them, with the "COMMENT "
// prefix; the other constants are pane text.
const std::string kWrongPoint = "COMMENT \xB4\xED\xCE\xF3\xB5\xC4\xB5\xE3";
const std::string kWhitePass = "\xB0\xD7\xD0\xE9\xCA\xD6";
const std::string kPointClicked = "COMMENT \xD7\xF8\xB1\xEA\xC0\xB4\xC1\xCB ";

// The number the stone at a point ("DD") shows; 0 for none.
int NumberAt(const TBoard& board, const std::string& letters) {
  // The letters must name a point on a board of this size, since the result is dereferenced
  // without a check.
  const auto point = ReadRecordLetters(letters, board.Size());
  return board.ShownNumber(point->Column, point->Row);
}

// A page board as the board object sets it up: the board area at (1, 1),
// a 19-line board, a comment pane, and a strip with the move-number
// button; messages and repaints are collected.
struct PageBoard {
  TNewBoardClass page;
  TBesideBoard pane;
  TButtonContainer strip;
  // Every OnMessage text in the order it was sent, until Take() drains it.
  Texts messages;
  // Counts OnChanged calls, so a test can tell whether a click changed anything.
  int changes = 0;

  // The object sits at (1, 1), so every coordinate the page hands it carries that offset; At()
  // adds it back.
  explicit PageBoard(int pixels = 361) {
    page.OnMessage = [this](std::string& text) { messages.push_back(text); };
    page.OnChanged = [this] { ++changes; };
    page.SetLeft(1);
    page.SetTop(1);
    page.SetBoardPixels(pixels);
    page.EnsureBoard(19);
    pane.SetWidth(180);
    pane.SetHeight(100);
    page.SetCommentPane(&pane);
    // No images: the single text button "st" is the one whose Name the object overwrites with the
    // move counter, which later tests read from GetButton(0).
    strip.OnImageRequest = [](const std::string&) { return nullptr; };
    strip.AddButton(30, 21, "st", TGraphButton::kTextButton, "", "", "", "");
  }

  TBoard& board() { return *page.Board(); }
  Texts Take() { return std::exchange(messages, {}); }
  // The mark-up the pane shows; empty once it was cleared.
  std::string PaneText() const {
    const TSimpleCellItem* cell = pane.TextCell();
    // Clear() keeps the cell but empties its blocks, so both cases count as an empty pane.
    return cell && !cell->Blocks().empty() ? cell->Source() : std::string();
  }

  void Load(const std::string& record) {
    TMemoryStream stream(record);
    page.LoadFromStream(stream);
    // Loading sends messages of its own; they are dropped so later checks start clean.
    Take();
  }

  // The owner's coordinates of the middle of a point ("DD").
  std::pair<int, int> At(const std::string& letters) {
    const TPoint corner = board().PointToPixel(letters);
    const int half = board().Step() / 2;
    // board().X is negative when the view shows the board's right part, so the click still lands
    // on the point. With the full view, DD's centre is 1 + corner.X + Step()/2.
    return {page.Left() + board().X + corner.X + half, page.Top() + board().Y + corner.Y + half};
  }

  void ClickAt(const std::string& letters, TShiftState shift = 0) {
    const auto [x, y] = At(letters);
    // Moving first sets the hover point; the exercises' "COMMENT" message carries it after the
    // click.
    page.MouseMove(x, y);
    page.Click(mbLeft, shift, x, y);
  }
};

}  // namespace

// Each percentage crops a 361-pixel board: 361 * 50 / 100 truncates to 180. Direction 1 shifts the
// board by the hidden part (X = -180, so its right half shows), 0 keeps it at the origin, and 2
// behaves like 0 for that axis.
TEST(PageBoardView, ShowsPartOfTheBoard) {
  struct Case {
    int xPercent, xDir, yPercent, yDir;
    int viewWidth, viewHeight, x, y;
  } cases[] = {
      {100, 0, 100, 0, 361, 361, 0, 0},    //
      {50, 1, 100, 0, 180, 361, -180, 0},  // the right half
      {50, 0, 100, 0, 180, 361, 0, 0},     // the left half
      {100, 0, 40, 1, 361, 144, 0, -216},  // the bottom
      {50, 2, 100, 0, 180, 361, 0, 0},     // another direction keeps that axis
  };
  for (const Case& c : cases) {
    // A fresh object per case, so no view setting carries over from the case before.
    PageBoard p;
    p.page.SetXPercent(c.xPercent);
    p.page.SetXDir(c.xDir);
    p.page.SetYPercent(c.yPercent);
    p.page.SetYDir(c.yDir);
    EXPECT_EQ(p.page.ViewWidth(), c.viewWidth) << c.xPercent << " " << c.xDir;
    EXPECT_EQ(p.page.ViewHeight(), c.viewHeight) << c.yPercent << " " << c.yDir;
    EXPECT_EQ(p.board().X, c.x);
    EXPECT_EQ(p.board().Y, c.y);
  }
}

TEST(PageBoardView, PaintsAndPointsAtTheShownHalf) {
  PageBoard p;
  p.page.SetXPercent(50);
  p.page.SetXDir(1);
  TBitmap page(200, 370);
  // With the object drawn at (10, 5) and itself at (1, 1), page pixel 10 + 1 + x must match
  // board-image column 180 + x: the view starts halfway across the image.
  p.page.PaintTo(10, 5, page.Canvas());
  for (auto [x, y] : {std::pair{0, 0}, {17, 200}, {179, 360}})
    EXPECT_EQ(page.Pixel(10 + 1 + x, 5 + 1 + y), p.board().Image().Pixel(180 + x, y)) << x << "," << y;
  // The view's middle column is the whole board's column 15 (Q).
  const auto [x, y] = p.At("QD");
  p.page.MouseMove(x, y);
  // The hover point is given in another notation: "QD" reads as "Q4".
  EXPECT_EQ(p.board().HoverPoint(), "Q4");
}

// "&#LT" and "&#GT" become angle brackets, while lower-case "&#lt" is no escape and only loses its
// "&#". "&#S name&" and "&#P&" turn into PLAYSOUND and AUTOPLAY messages with the name trimmed,
// and "&#ADD&" and "&#1QQ&" become mark-up. Every shown text ends in a space.
TEST(PageBoardComment, EscapesBecomeMarkUpMarksAndMessages) {
  struct Case {
    const char* comment;
    const char* shown;
    Texts messages;
  } cases[] = {
      {"a&#LTb&#GTc", "a<b>c ", {}},
      {"&#lt &#Lx", "lt Lx ", {}},
      {"ring &#Sbell&!", "ring ! ", {"PLAYSOUND bell"}},
      {"&#S  gong.wav &", " ", {"PLAYSOUND gong.wav"}},
      {"&#P&go", "go ", {"AUTOPLAY"}},
      {"see &#ADD& and &#1QQ&", "see <font color=\"clRed\">A</font> and <spec 1> ", {}},
  };
  for (const Case& c : cases) {
    PageBoard p;
    // A report is a kind word, the move, the comment between "<C " and " /C>", and a closing ";".
    std::string report = std::string("COMC B[QD]<C ") + c.comment + " /C>;";
    p.page.BoardEvent(report);
    // Messages that escapes raise come before the COMMENT message that carries the shown text.
    Texts expected = c.messages;
    expected.push_back(std::string("COMMENT ") + c.shown);
    EXPECT_EQ(p.Take(), expected) << c.comment;
    EXPECT_EQ(p.PaneText(), c.shown) << c.comment;
  }
}

TEST(PageBoardComment, MarksComeFromEscapesAndMarkLists) {
  PageBoard p;
  std::string report = "COMC B[QD]<C &#ADD& &#BZZ& /C><T 0QQ /T>;";
  p.page.BoardEvent(report);
  // The move's mark list fills the records from the first on, after the
  // comment's marks.
  const auto& marks = p.page.Marks();
  EXPECT_EQ(marks[0].Text, "0");
  EXPECT_EQ(marks[0].Point, "QQ");
  EXPECT_TRUE(marks[0].Visible);
  // A point that is not on the board gets no box.
  EXPECT_EQ(marks[1].Text, "B");
  EXPECT_FALSE(marks[1].Visible);

  // A report with only a mark list fills from record 0 again. Each mark is one character plus two
  // point letters, so "1DD6CC2ZZ" gives three records, and ZZ, off the board, stays hidden.
  std::string marked = "GRA B[QD]<T 1DD6CC2ZZ /T>;";
  p.page.BoardEvent(marked);
  EXPECT_EQ(marks[0].Text, "1");
  EXPECT_TRUE(marks[1].Visible);
  EXPECT_FALSE(marks[2].Visible);
  const TPoint corner = p.board().PointToPixel("DD");
  // A mark's box sits at its point's pixel corner and is one stone wide.
  EXPECT_EQ(marks[0].X, corner.X);
  EXPECT_EQ(marks[0].Y, corner.Y);
  EXPECT_EQ(marks[0].Width, p.board().StoneSide());

  // More marks than records: the excess is left out.
  std::string many = "GRA B[QD]<T ";
  // 400 marks are far more than MaxMarks, on both the mark-list path and the escape path; the last
  // record is still filled.
  for (int i = 0; i < 400; ++i) many += "0DD";
  many += " /T>;";
  p.page.BoardEvent(many);
  EXPECT_TRUE(marks[TNewBoardClass::MaxMarks - 1].Visible);
  std::string escapes = "COMC B[QD]<C ";
  for (int i = 0; i < 400; ++i) escapes += "&#0DD&";
  escapes += " /C>;";
  p.page.BoardEvent(escapes);
  EXPECT_TRUE(marks[TNewBoardClass::MaxMarks - 1].Visible);
}

TEST(PageBoardComment, CommentsOfNavigatedMovesReachThePane) {
  PageBoard p;
  p.Load(RecordText("B[QD]<C first /C>;W[DC];B[DQ]<C &#LTthird&#GT /C>;"));
  // A move without a comment empties the pane instead of keeping the last move's text.
  p.board().Navigate(1);
  EXPECT_EQ(p.PaneText(), "first ");
  p.board().Navigate(2);
  EXPECT_EQ(p.PaneText(), "");
  p.board().Navigate(3);
  EXPECT_EQ(p.PaneText(), "<third> ");
}

TEST(PageBoardVariations, LabelsTheFirstTenVariationsAndEntersAClickedOne) {
  PageBoard p;
  // After the move comes the variation count (12), then one <V> block per variation; only the
  // first MaxLabels get the labels V1, V2 and so on at their first move's point.
  std::string report = "VARC B[DD]12";
  const char* points[] = {"AA", "BA", "CA", "DA", "EA", "FA", "GA", "HA", "JA", "KA", "LA", "MA"};
  for (const char* point : points) report += std::string("<V W[") + point + "]; /V>";
  report += ";";
  p.page.BoardEvent(report);
  const auto& labels = p.page.Labels();
  for (int n = 0; n < TNewBoardClass::MaxLabels; ++n) {
    EXPECT_EQ(labels[n].Text, "V" + std::to_string(n + 1));
    EXPECT_EQ(labels[n].Point, points[n]);
    EXPECT_TRUE(labels[n].Visible);
  }

  PageBoard q;
  q.Load(RecordText("B[DD];W[QQ]2<V W[QD]; /V><V W[DQ]; /V>;B[CC];"));
  q.board().Navigate(2);
  ASSERT_TRUE(q.page.Labels()[1].Visible);
  // DQ carries the second variation's label; clicking it plays that variation in place of the main
  // line's QQ and turns on numbers counted from base 1.
  q.ClickAt("DQ");
  EXPECT_EQ(StoneAt(q.board(), "DQ"), 'O');
  EXPECT_EQ(StoneAt(q.board(), "QQ"), '.');
  EXPECT_EQ(q.board().NumberBase, 1);
  EXPECT_TRUE(q.board().ShowNumbers());
}

TEST(PageBoardExercises, ProblemAnswersAndAnyPoint) {
  // Move 2 is a problem: its answers are the first moves of its variations.
  const std::string problem =
      RecordText("B[DD];W[XX]<C find it /C>2<V B[QQ]<C right /C>;W[QD]<C reply /C>; /V><V B[WW];W[DQ]; /V>;");
  // The strict record has a single variation, so only its first move is an answer.
  const std::string strict = RecordText("B[DD];W[XX]1<V B[QQ];W[QD]; /V>;");
  struct Case {
    const std::string& record;
    const char* click;
    Texts messages;
    const char* white;  // where the answer's reply stands
    std::string pane;
  } cases[] = {
      // The pane keeps what was said about the answer after the reply.
      {problem, "QQ", {"COMMENT right ", "COMMENT reply "}, "QD", "right <BR>reply "},
      {problem, "CC", {}, "DQ", ""},
      {strict, "CC", {kWrongPoint}, nullptr, kThinkAgain},
  };
  for (const Case& c : cases) {
    PageBoard p;
    p.Load(c.record);
    p.board().Navigate(2);
    EXPECT_TRUE(p.page.ProblemMode()) << c.click;
    p.Take();
    p.ClickAt(c.click);
    Texts messages;
    for (const std::string& m : p.Take())
      if (m.starts_with("COMMENT")) messages.push_back(m);
    // Every click in problem mode first reports the clicked point, then any comments of the moves
    // that follow.
    Texts expected{kPointClicked + p.board().HoverPoint()};
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(messages, expected) << c.click;
    if (c.white) {
      EXPECT_EQ(StoneAt(p.board(), c.white), 'O') << c.click;
    }
    EXPECT_EQ(p.PaneText(), c.pane) << c.click;
  }
  // Until the user acts again: the next step shows its own comment.
  {
    PageBoard p;
    p.Load(problem);
    p.board().Navigate(2);
    p.ClickAt("QQ");
    // Stepping back one move shows that move's comment alone, without the joined reply.
    p.page.ButtonCommand("B 1");
    EXPECT_EQ(p.PaneText(), "right ");
  }
  // An occupied point is no answer.
  PageBoard p;
  p.Load(problem);
  p.board().Navigate(2);
  const int changes = p.changes;
  p.ClickAt("DD");
  // An occupied point sends no repaint and leaves no active move in the record.
  EXPECT_EQ(p.changes, changes);
  EXPECT_EQ(p.board().Record().Active(), std::nullopt);
}

TEST(PageBoardExercises, JosekiContinuationsAndTenuki) {
  // The first variation is the joseki line; the second, starting at W[WW], answers any other point
  // as tenuki.
  const std::string joseki =
      RecordText("B[DD];W[VV]2<V W[QQ]<C joseki /C>;B[QD]<C done /C>; /V><V W[WW]<C away /C>;B[DQ]<C corner /C>; /V>;");
  const std::string strict = RecordText("B[DD];W[VV]1<V W[QQ];B[QD]; /V>;");
  struct Case {
    const std::string& record;
    const char* click;
    const char* black;
    std::string pane;
  } cases[] = {
      // What the book says about both moves stays, after the tenuki note.
      {joseki, "QQ", "QD", "joseki <BR>done "},
      {joseki, "CC", "DQ", kTenuki + "<BR>away <BR>corner "},
      {strict, "CC", nullptr, kNoTenuki},
  };
  for (const Case& c : cases) {
    PageBoard p;
    p.Load(c.record);
    p.board().Navigate(2);
    ASSERT_TRUE(p.page.JosekiMode()) << c.click;
    EXPECT_EQ(p.page.JosekiPoints()[0], "QQ");
    p.ClickAt(c.click);
    // The strict record has no tenuki line, so a click elsewhere plays no stone and the pane shows
    // kNoTenuki alone.
    if (c.black) {
      EXPECT_EQ(StoneAt(p.board(), c.black), 'X') << c.click;
    }
    EXPECT_EQ(p.PaneText(), c.pane) << c.click;
  }
}

TEST(PageBoardExercises, AMalformedListShowsTheErrorAndKeepsWhatWasRead) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard(dialogs);
  PageBoard p;
  std::string report = "STPC W[XX]<C unclosed";
  p.page.BoardEvent(report);
  // An unclosed comment raises a dialog holding "error comment string", a line break and the rest
  // of the report from "<C".
  EXPECT_EQ(dialogs.boxTexts(), Texts{"error comment string\r\n<C unclosed"});
  std::string cut = "STPC W[XX]3<V B[QQ]; /V><V B[DD];";
  p.page.BoardEvent(cut);
  // The list promises three variations but only the first is closed, so only QQ is read and the
  // second slot stays empty.
  EXPECT_EQ(p.page.ProblemPoints()[0], "QQ");
  EXPECT_EQ(p.page.ProblemPoints()[1], "");
}

TEST(PageBoardButtons, SolutionLineFromTheStartStep) {
  PageBoard p;
  p.page.SetButtons(&p.strip);
  p.page.SetStartStep(1);
  p.Load(RecordText("B[DD];W[QQ];B[DQ];", "B[QD];W[DC];"));
  p.board().Navigate(3);
  p.Take();
  // "B 22" switches to the solution line, the record's second part, at its first move and with
  // base 0; the page is told with "REF".
  p.page.ButtonCommand("B 22");
  EXPECT_EQ(p.board().Record().LineMode, 1);
  EXPECT_EQ(p.board().Record().Position(), 1);
  EXPECT_EQ(p.board().NumberBase, 0);
  EXPECT_EQ(StoneAt(p.board(), "QD"), 'X');
  EXPECT_EQ(StoneAt(p.board(), "DD"), '.');
  EXPECT_EQ(p.Take().back(), "REF");
  // The strip was detached while the line changed; back, it shows the move
  // on the board.
  EXPECT_EQ(p.strip.GetButton(0)->Name(), "1");
}

TEST(PageBoardButtons, ALineTheRecordLacksLeavesTheBoardAsItIs) {
  // A record without a solution or reference lines: 正解, 下一参考 and
  // 上一参考 keep the move, the counter and the comment, and the next-move
  // button still steps on.
  for (const char* button : {"B 22", "B 23", "B 24"}) {
    PageBoard p;
    p.page.SetButtons(&p.strip);
    p.page.SetStartStep(1);
    p.Load(RecordText("B[DD]<C one /C>;W[QQ]<C two /C>;B[DQ];"));
    p.board().Navigate(2);
    p.Take();
    // With no second line, each of these commands leaves the line mode, position, counter and pane
    // as they were.
    p.page.ButtonCommand(button);
    EXPECT_EQ(p.board().Record().LineMode, 0) << button;
    EXPECT_EQ(p.board().Record().Position(), 2) << button;
    EXPECT_EQ(p.strip.GetButton(0)->Name(), "2") << button;
    EXPECT_EQ(p.PaneText(), "two ") << button;
    p.page.ButtonCommand("B 2");
    EXPECT_EQ(p.board().Record().Position(), 3) << button;
    EXPECT_EQ(StoneAt(p.board(), "DQ"), 'X') << button;
  }
}

TEST(PageBoardButtons, StepsNumbersAndPass) {
  PageBoard p;
  p.page.SetButtons(&p.strip);
  p.page.SetStartStep(2);
  p.Load(RecordText("B[DD];W[QQ];B[DQ];"));
  EXPECT_EQ(p.board().Record().Position(), 2);
  // "B 2" steps forward from the start step (position 2 to 3).
  p.page.ButtonCommand("B 2");
  // The move shown counted from the start step, twice with a strip; the
  // first button shows it.
  EXPECT_EQ(p.Take(), (Texts{"3 2", "3 2", "STOP"}));
  EXPECT_EQ(p.strip.GetButton(0)->Name(), "2");
  p.page.ButtonCommand("B 1");
  p.page.ButtonCommand("B 1");
  // Two steps back stop at the start step instead of reaching move 1.
  EXPECT_EQ(p.board().Record().Position(), 2);
  p.page.ButtonCommand("B 4");
  p.page.ButtonCommand("B 3");
  // "B 4" goes to the last move and "B 3" back to the start step.
  EXPECT_EQ(p.board().Record().Position(), 2);
  p.page.ButtonCommand("B 6");
  EXPECT_TRUE(p.board().ShowNumbers());
  p.page.ButtonCommand("B 4");
  // "B 10" passes for the side to move; the pass is stored as W[WW] and the pane shows kWhitePass.
  p.page.ButtonCommand("B 10");
  EXPECT_EQ(p.board().Record().FullText(), "B[DD];W[QQ];B[DQ];W[WW];");
  EXPECT_EQ(p.PaneText(), kWhitePass);
  p.page.ButtonCommand("B x");
  // No check follows: an unknown command and "B 5" only have to run through.
  p.page.ButtonCommand("B 5");
}

TEST(PageBoardClicks, PlaysUnlessReadOnlyAndPlacesWithShiftAndCtrl) {
  struct Case {
    bool readOnly;
    TShiftState shift;
    char dd;
  } cases[] = {
      {false, 0, 'X'}, {true, 0, '.'}, {true, ssShift, 'X'}, {true, ssCtrl, 'O'}, {false, ssLeft, 'X'},
  };
  for (const Case& c : cases) {
    PageBoard p;
    p.Load(RecordText("B[QQ];W[QD];"));
    p.board().Navigate(TStepList::NavLast);
    p.page.ReadOnly = c.readOnly;
    const int changes = p.changes;
    p.ClickAt("DD", c.shift);
    EXPECT_EQ(StoneAt(p.board(), "DD"), c.dd) << c.readOnly << " " << c.shift;
    EXPECT_EQ(p.changes, changes + 1);
  }
  // Outside the view nothing happens.
  PageBoard p;
  p.Take();
  p.page.Click(mbLeft, 0, 0, 5);
  // x 0 lies left of the object at 1 and x 400 lies past 1 + 361, so neither click reaches a
  // point.
  p.page.Click(mbLeft, 0, 400, 5);
  EXPECT_TRUE(p.Take().empty());
}

TEST(PageBoardPaint, DrawsMarksLabelsAndRings) {
  PageBoard p;
  std::string marks = "GRA B[QD]<T 1DD6QQ /T>;";
  p.page.BoardEvent(marks);
  std::string joseki = "DTPC W[VV]2<V W[CC]; /V><V W[WW]; /V>;";
  p.page.BoardEvent(joseki);
  TBitmap page(370, 370);
  p.page.PaintTo(0, 0, page.Canvas());
  const auto centre = [&](const std::string& letters) {
    const auto [x, y] = p.At(letters);
    return page.Pixel(x, y);
  };
  // Mark "1" draws a white triangle and "6" a red cross.
  EXPECT_EQ(centre("DD"), clWhite);  // white triangle
  EXPECT_EQ(centre("QQ"), clRed);    // cross
  const TPoint ring = p.board().PointToPixel("CC");
  int grey = 0;
  for (int dy = -1; dy <= 2; ++dy)
    grey += page.Pixel(1 + ring.X + p.board().BlackStone().Width() / 2, 1 + ring.Y + dy) == RGB(136, 136, 136);
  EXPECT_GT(grey, 0);

  std::string labels = "VARC B[DD]1<V W[PP]; /V>;";
  p.page.BoardEvent(labels);
  p.page.PaintTo(0, 0, page.Canvas());
  const TPoint label = p.board().PointToPixel("PP");
  // A variation label's box is filled in the button-face colour.
  EXPECT_EQ(page.Pixel(1 + label.X, 1 + label.Y), ColorToRGB(clBtnFace));
  // The labels report carries no mark list, so DD's mark is gone and the pixel matches the bare
  // board image, offset by the object's (1, 1).
  EXPECT_EQ(centre("DD"), p.board().Image().Pixel(p.At("DD").first - 1, p.At("DD").second - 1));
}

TEST(PageBoardPaint, LettersFitTheirBoxInAColourThatStandsOut) {
  PageBoard p;
  p.Load(RecordText("B[DD];W[QQ];"));
  p.board().SetShowCursor(false);
  p.board().Navigate(2);
  std::string marks = "GRA W[QQ]<T ADDBQQCKK /T>;";
  p.page.BoardEvent(marks);
  TBitmap page(370, 370);
  p.page.PaintTo(0, 0, page.Canvas());
  // The pixels near `ink` in a mark's box, and the rows they span.
  const auto inked = [&](const VariationLabel& mark, TColor ink) {
    std::pair<int, int> found{0, 0};
    for (int y = mark.Y + 1; y < mark.Y + 1 + mark.Height; ++y) {
      int inRow = 0;
      // A pixel within distance 60 of the colour counts as ink.
      for (int x = mark.X + 1; x < mark.X + 1 + mark.Width; ++x) inRow += ColourDistance(page.Pixel(x, y), ink) <= 60;
      found.first += inRow;
      found.second += inRow > 0;
    }
    return found;
  };
  struct Case {
    int mark;
    TColor ink, absent;
  } cases[] = {
      {0, clWhite, clRed},  // "A" on the black stone
      {1, clBlack, clRed},  // "B" on the white stone
      {2, clRed, clWhite},  // "C" on an empty point
  };
  for (const Case& c : cases) {
    const VariationLabel& mark = p.page.Marks()[static_cast<std::size_t>(c.mark)];
    const auto [pixels, rows] = inked(mark, c.ink);
    EXPECT_GT(pixels, 0) << mark.Text;
    EXPECT_EQ(inked(mark, c.absent).first, 0) << mark.Text;
    // A capital fills at least two fifths of the box's height.
    EXPECT_GE(rows * 5, mark.Height * 2) << mark.Text << " " << rows;
  }
}

TEST(PageBoardVariations, AnEmptiedStudyIsDroppedAndNumbersCountFromTheStart) {
  PageBoard p;
  p.page.SetStartStep(1);
  p.Load(RecordText("B[DD];W[QQ];B[DQ];"));
  p.board().Navigate(2);
  p.page.ButtonCommand("B 9");
  // "B 9" starts a study at the current move, and the board command plays there; the record shows
  // the study as a one-variation list on W[QQ].
  p.board().Command("R16");
  EXPECT_EQ(p.board().Record().FullText(), "B[DD];W[QQ]1<V W[RQ]; /V>;B[DQ];");
  EXPECT_TRUE(p.board().ShowNumbers());
  // Leaving the study drops it once it is empty, and numbers go off with base 0.
  p.page.ButtonCommand("B 7");
  EXPECT_EQ(p.board().Record().FullText(), "B[DD];W[QQ];B[DQ];");
  EXPECT_FALSE(p.board().ShowNumbers());
  EXPECT_EQ(p.board().NumberBase, 0);
}

// Stones read their move numbers counted from the start step, as the
// counter counts, however the board came there: loaded, given its start
// step again by a later layout pass, restarted or back from a study.
TEST(PageBoardNumbers, MovesAreNumberedFromTheStartStepAsTheCounterCounts) {
  const std::string moves = "B[DD];W[QQ];B[DQ];W[QD];";
  const char* points[] = {"DD", "QQ", "DQ", "QD"};
  struct Case {
    const char* how;
    int start;
    std::function<void(PageBoard&)> reach;
  } cases[] = {
      {"loaded", 1, [](PageBoard&) {}},
      {"loaded", 2, [](PageBoard&) {}},
      {"laid out again", 1, [](PageBoard& p) { p.page.SetStartStep(1); }},
      {"restarted", 2, [](PageBoard& p) { p.page.ButtonCommand("B 27"); }},
      {"back from a study", 1,
       [](PageBoard& p) {
         p.board().Navigate(2);
         p.page.ButtonCommand("B 9");
         p.board().Command("R16");
         p.page.ButtonCommand("B 7");
       }},
  };
  for (const Case& c : cases) {
    PageBoard p;
    p.page.SetButtons(&p.strip);
    p.page.SetStartStep(c.start);
    p.Load(RecordText(moves));
    c.reach(p);
    // "B 6" toggles numbers, so it is sent only when they are off.
    if (!p.board().ShowNumbers()) p.page.ButtonCommand("B 6");
    p.page.ButtonCommand("B 4");
    for (int move = 1; move <= 4; ++move)
      EXPECT_EQ(NumberAt(p.board(), points[move - 1]), std::max(move - c.start + 1, 0)) << c.how << " " << move;
    // The counter agrees with the last stone: 4 - start + 1.
    EXPECT_EQ(p.strip.GetButton(0)->Name(), IntToStr(4 - c.start + 1)) << c.how;
  }
}

TEST(PageBoardButtons, SaveOpenAndPrintThroughTheRecordStore) {
  TempInstall install;
  struct Store : RecordDialogs {
    std::string shown;
    std::optional<TSaved> saved;
    std::optional<std::filesystem::path> chosen;
    std::optional<TSaved> Save(std::string_view info, const TWriteRecord& write) override {
      shown = info;
      if (saved) write(saved->Info, saved->Path);
      // Returning no result stands for a cancelled dialog; with a result, the write callback
      // stores the record at that path.
      return saved;
    }
    std::optional<std::filesystem::path> Open() override { return chosen; }
    void Print(std::string_view text) override { printed = text; }
    std::string printed;
  } store;
  ScopedService<RecordDialogs> useStore(store);
  PageBoard p;
  p.Load(RecordText("B[DD];W[QQ];"));
  const TQipu& record = p.board().Record();

  p.page.ButtonCommand("B 13");  // cancelled
  EXPECT_EQ(store.shown, "2024-1-1$White$Black$$Game$$B+R$");
  // A cancelled save leaves Line8Value at 0.
  EXPECT_EQ(record.Line8Value, 0);
  const auto file = install.path() / "data" / "1.WVN";
  store.saved = RecordDialogs::TSaved{"d$w$b$r$g$c$res$", file};
  p.page.ButtonCommand("B 13");
  TMemoryStream written;
  written.LoadFromFile(file);
  // The file starts with the board size, then the info fields split at "$" one per line up to "c",
  // three further lines, the result, and the moves.
  EXPECT_TRUE(written.Bytes().starts_with("19\r\nd\r\nw\r\nb\r\nr\r\ng\r\nc\r\n6.5\r\n1\r\n0\r\nres\r\nB[DD];W[QQ];"));

  store.chosen = install.write("data/2.WVN", RecordText("B[CC];W[EE];B[GG];"));
  p.Take();
  p.page.ButtonCommand("B 39");
  EXPECT_EQ(record.Count(), 3);
  // Opening replaces the record and sends SETCAP with the header text that Save showed.
  EXPECT_EQ(p.Take().back(), "SETCAP 2024-1-1$White$Black$$Game$$B+R$");

  // The print button prints the whole record, as the PRINTOUT method does.
  p.page.ButtonCommand("B 14");
  EXPECT_EQ(store.printed, p.board().GetRecordText());
  EXPECT_NE(store.printed.find("B[CC];W[EE];B[GG];"), std::string::npos);
}
