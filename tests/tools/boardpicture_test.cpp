#include "recordpicture.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "goboard/record/qipu.h"
#include "platform/bitmap.h"
#include "replayproblems.h"

namespace {

// A 9-line record: black C3, white G7.
constexpr const char* kRecord = "9\r\n\r\nW\r\nB\r\n\r\n\r\n\r\n\r\n1\r\n0\r\n\r\nB[CC];W[GG];\r\n";

// The colour inside a point's stone, off the lines and the last-move marker
// (180 pixels, 9 lines: step 18).
TColor StoneAt(const TBitmap& picture, int column, int row) {
  return picture.Pixel(column * 18 + 9 + 4, (9 - row + 1) * 18 + 9 + 4);
}

}  // namespace

TEST(BoardPicture, DrawsAPositionOfTheRecordWithTheBoard) {
  std::vector<std::string> messages;
  TRecordPicture options;
  options.Width = 180;
  options.Shaded = false;
  auto last = DrawRecordPosition(kRecord, options, messages);
  ASSERT_EQ(last->Width(), 180);
  EXPECT_EQ(StoneAt(*last, 3, 3), clBlack);
  EXPECT_EQ(StoneAt(*last, 7, 7), clWhite);
  EXPECT_EQ(messages.back(), "NOVAR ");

  options.Move = 1;
  auto first = DrawRecordPosition(kRecord, options, messages);
  EXPECT_EQ(StoneAt(*first, 3, 3), clBlack);
  EXPECT_EQ(StoneAt(*first, 7, 7), clYellow);
  options.Move = 0;
  auto empty = DrawRecordPosition(kRecord, options, messages);
  EXPECT_EQ(StoneAt(*empty, 3, 3), clYellow);

  EXPECT_THROW(DrawRecordPosition("30\r\n", options, messages), EConvertError);
}

// The moves the board leaves off are named as qipu play names them, and the
// position shown is never said to be that of a refused move.
TEST(BoardPicture, NamesEachRefusedMoveAndShowsThePositionBeforeIt) {
  const std::string record = "9\r\n\r\nW\r\nB\r\n\r\n\r\n\r\n\r\n1\r\n0\r\n\r\nB[CC];W[CC];B[DD];W[KK];\r\n";
  TQipu moves;
  moves.LoadFromText(record);
  const TMainLineRefusals refusals = MainLineRefusals(moves);
  EXPECT_EQ(refusals.Lines, (std::vector<std::string>{"move 2 W C7 (CC) refused: the point is taken",
                                                      "move 4 W KK refused: the point is off the board"}));
  EXPECT_EQ(refusals.Moves, (std::vector<int>{2, 4}));
  EXPECT_EQ(ShownMove(record, -1, refusals.Moves),
            "the position after move 3 B D6 (DD): move 4 W KK is refused by the board");
  EXPECT_EQ(ShownMove(record, 3, refusals.Moves), "move 3 B D6 (DD)");
  EXPECT_EQ(ShownMove(record, 0, refusals.Moves), "the empty board");
}
