#include "recordpicture.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "platform/bitmap.h"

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

TEST(BoardPicture, NamesTheMoveOfEachRefusalAndLeavesTheRestOfTheProtocolOut) {
  std::vector<std::string> messages;
  TRecordPicture options;
  const std::string record = "9\r\n\r\nW\r\nB\r\n\r\n\r\n\r\n\r\n1\r\n0\r\n\r\nB[CC];W[CC];B[DD];\r\n";
  DrawRecordPosition(record, options, messages);
  const std::vector<std::string> refusals = BoardRefusals(messages, record);
  ASSERT_EQ(refusals.size(), 1u);
  // The point as the margins label it (lines numbered from the top), with
  // the record's letters beside.
  EXPECT_EQ(refusals[0].rfind("move 2 W C7 (CC): E", 0), 0u) << refusals[0];
  EXPECT_TRUE(BoardRefusals({"3 1 1", "3 2 2", "NOVAR "}, record).empty());
  EXPECT_EQ(ShownMove(record, -1), "move 3 B D6 (DD)");
  EXPECT_EQ(ShownMove(record, 0), "the empty board");
}
