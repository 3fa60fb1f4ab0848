// The start book's lesson page laid out as a page lays it out, its boards
// made as the page's object factory makes them: the record replays with the
// strip's buttons and the problem answers right and wrong moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "goboard/widget/board.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/board/record_texts.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/bitmap.h"
#include "platform/controls/popupmenu.h"
#include "platform/timer.h"

namespace {

using Texts = std::vector<std::string>;

const std::filesystem::path kBook = GOREADER_START_BOOK;

// The value of ";KEY;" in an upper-cased attribute text, up to the next ";".
std::optional<std::string> Attribute(const std::string& attributes, const std::string& key) {
  const std::size_t at = gbk::find(attributes, ";" + key + ";");
  if (at == std::string::npos) return std::nullopt;
  const std::string rest = attributes.substr(at + key.size() + 2);
  return rest.substr(0, gbk::find(rest, ';'));
}

// A page with its flow and the board objects its BOARDSHOW tags made, set
// up in the order of the page's object factory; each board's messages to
// the page are collected under its name.
struct LessonPage {
  TBitmap canvas{640, 480};
  TLinePropertyList lines;
  TSimpleCellItem flow;
  std::map<std::string, std::unique_ptr<TXMLBoard>> boards;
  std::map<std::string, Texts> messages;

  LessonPage() {
    SetUpPageFlow(flow, lines, canvas.Canvas(), 640);
    flow.OnCreateObject = [this](const std::string& p1, std::string& name, int left, int top, int width, int height,
                                 std::uint8_t kind, const std::string& p3) {
      if (kind == 101) MakeBoard(gbk::upper(p1), name, left, top, width, height, p3);
    };
    flow.ParseMarkup(ReadFileBytes(kBook / "lesson.txt"));
  }

  void MakeBoard(const std::string& attributes, const std::string& name, int left, int top, int width, int height,
                 const std::string& source) {
    auto object = std::make_unique<TXMLBoard>();
    TXMLBoard& board = *object;
    board.OnImageRequest = [](TBitmap&, const std::string&) {};
    board.Name = name;
    board.SetCanvas(&canvas.Canvas());
    board.SetLeft(left);
    board.SetTop(top);
    board.OnSendOut = [this, name](std::string& text) { messages[name].push_back(text); };
    board.SetWidth(width == 0 ? 361 : width);
    board.SetHeight(height);
    auto timer = std::make_unique<TTimer>();
    timer->SetEnabled(false);
    timer->SetInterval(500);
    board.SetAutoPlayTimer(std::move(timer));
    board.SetSpeedMenu(std::make_unique<TPopupMenu>());
    board.SetReadOnly(true);
    if (auto type = Attribute(attributes, "XTYPE")) board.SetXType(StrToInt(*type));
    board.SetStartStep(StrToInt(Attribute(attributes, "START").value_or("1")));
    boards[name] = std::move(object);
    // A "000" source names a member of the book.
    ASSERT_TRUE(source.starts_with("000")) << source;
    TMemoryStream record(ReadFileBytes(kBook / source.substr(3)));
    board.LoadFromStream(record);
  }

  TXMLBoard& Board(const std::string& name) { return *boards.at(name); }

  // A click on the named button of a board's strip, as the page routes it.
  void ClickButton(TXMLBoard& board, const std::string& name) {
    const TButtonContainer& strip = *board.Buttons();
    for (int i = 0; i < strip.Count(); ++i) {
      const TGraphButton& button = *strip.GetButton(i);
      if (button.Name() != name) continue;
      const int x = board.Left() + strip.Left() + button.Left() + button.Width() / 2;
      const int y = board.Top() + strip.Top() + button.Top() + button.Height() / 2;
      board.MouseMove(0, x, y);
      board.MouseDown(mbLeft, 0, x, y);
      board.MouseUp(mbLeft, 0, x, y);
      return;
    }
    ADD_FAILURE() << "no button " << name;
  }

  // A click on a point of a board ("DE"), as the page routes it.
  void ClickPoint(TXMLBoard& board, const std::string& letters) {
    TBoard& widget = *board.NewBoard().Board();
    const TPoint corner = widget.PointToPixel(letters);
    const int half = widget.Step() / 2;
    const int x = board.Left() + board.NewBoard().Left() + widget.X + corner.X + half;
    const int y = board.Top() + board.NewBoard().Top() + widget.Y + corner.Y + half;
    board.MouseMove(0, x, y);
    board.MouseDown(mbLeft, 0, x, y);
    board.MouseUp(mbLeft, 0, x, y);
  }
};

// The mark-up the pane shows.
std::string PaneText(const TXMLBoard& board) {
  const TSimpleCellItem* cell = board.CommentPane()->TextCell();
  return cell ? cell->Source() : std::string();
}

}  // namespace

TEST(LessonPage, TheRecordReplaysWithTheButtons) {
  LessonPage page;
  ASSERT_EQ(page.boards.size(), 2u);
  TXMLBoard& opening = page.Board("opening");
  TBoard& board = *opening.NewBoard().Board();
  EXPECT_EQ(page.messages["opening"].back(), "4 6");
  // The first move and its comment; "next" puts the second stone on the
  // board and shows its comment, "previous" takes it off again.
  EXPECT_EQ(StoneAt(board, "QQ"), 'X');
  EXPECT_EQ(StoneAt(board, "DD"), '.');
  page.ClickButton(opening, "NEXTSTEP");
  EXPECT_EQ(StoneAt(board, "DD"), 'O');
  EXPECT_EQ(opening.Buttons()->GetButton(0)->Name(), "2");
  // "白棋占左下角的星位。"
  EXPECT_NE(PaneText(opening).find("\xB0\xD7\xC6\xE5\xD5\xBC\xD7\xF3\xCF\xC2\xBD\xC7"), std::string::npos);
  page.ClickButton(opening, "PRESTEP");
  EXPECT_EQ(StoneAt(board, "DD"), '.');
  // Move 4 labels its variation; a click on the label shows it in place of
  // the main line's move.
  page.ClickButton(opening, "NEXTSTEP");
  page.ClickButton(opening, "NEXTSTEP");
  page.ClickButton(opening, "NEXTSTEP");
  EXPECT_EQ(StoneAt(board, "DQ"), 'O');
  ASSERT_TRUE(opening.NewBoard().Labels()[0].Visible);
  EXPECT_EQ(opening.NewBoard().Labels()[0].Point, "DR");
  page.ClickPoint(opening, "DR");
  EXPECT_EQ(StoneAt(board, "DR"), 'O');
  EXPECT_EQ(StoneAt(board, "DQ"), '.');
  // The last move of the main line.
  page.ClickButton(opening, "RESTART");
  page.ClickButton(opening, "LASTSTEP");
  EXPECT_EQ(StoneAt(board, "FR"), 'O');
  EXPECT_EQ(StoneAt(board, "DQ"), 'O');
}

TEST(LessonPage, TheProblemAnswersRightAndWrongMoves) {
  LessonPage page;
  TXMLBoard& problem = page.Board("problem");
  TBoard& board = *problem.NewBoard().Board();
  ASSERT_TRUE(problem.NewBoard().ProblemMode());
  EXPECT_EQ(StoneAt(board, "DD"), 'O');
  // A wrong point: the page hears it and the pane says to think again.
  page.messages.clear();
  page.ClickPoint(problem, "KK");
  EXPECT_EQ(StoneAt(board, "KK"), '.');
  EXPECT_EQ(page.messages["problem"].back(), "COMMENT problem_\xB4\xED\xCE\xF3\xB5\xC4\xB5\xE3");  // 错误的点
  EXPECT_EQ(PaneText(problem),
            "\xB2\xBB\xBB\xE1\xD4\xDA\xD5\xE2\xC0\xEF\xB0\xC9\xA3\xBF\xA3\xA1\xC7\xEB\xD4\xD9\xBF\xBC\xC2\xC7\xD2\xBB"
            "\xCF\xC2\xA3\xA1");  // 不会在这里吧？！请再考虑一下！
  // The answer captures the white stone and white replies.
  page.ClickPoint(problem, "DE");
  EXPECT_EQ(StoneAt(board, "DE"), 'X');
  EXPECT_EQ(StoneAt(board, "DD"), '.');
  EXPECT_EQ(StoneAt(board, "QK"), 'O');
  // "重新开始" sets the problem again.
  page.ClickButton(problem, "RESTART");
  EXPECT_EQ(StoneAt(board, "DD"), 'O');
  EXPECT_EQ(StoneAt(board, "DE"), '.');
  EXPECT_TRUE(problem.NewBoard().ProblemMode());
}
