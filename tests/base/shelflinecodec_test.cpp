/*
 * EncodeShelfLine puts a random filler byte from 128 to 254 before every byte, so equal lines
 * encode differently, and DecodeShelfLine drops the fillers; an empty line encodes to empty.
 */
#include "base/shelflinecodec.h"

#include <gtest/gtest.h>

TEST(ShelfLineCodec, FillerBytesStandBeforeEveryByteAndDecodingDropsThem) {
  const std::string first = EncodeShelfLine("abc");
  ASSERT_EQ(first.size(), 6u);
  for (std::size_t i = 0; i < 6; i += 2) {
    const auto filler = static_cast<unsigned char>(first[i]);
    EXPECT_GE(filler, 128);
    EXPECT_LE(filler, 254);
    EXPECT_EQ(first[i + 1], "abc"[i / 2]);
  }
  std::string other = first;
  // Up to eight tries, since two encodings may match by chance.
  for (int i = 0; i < 8 && other == first; ++i) other = EncodeShelfLine("abc");
  EXPECT_NE(other, first);  // equal lines encode differently
  EXPECT_EQ(DecodeShelfLine(first), "abc");
  // Text not in the encoded form decodes to an empty line.
  EXPECT_EQ(DecodeShelfLine("12345"), "");
  EXPECT_EQ(EncodeShelfLine(""), "");
}
