/*
 * Tests the block writers: integers in little-endian order, a text as a four-byte length then its
 * bytes, and a stream as an eight-byte size then its whole content, each written at the target's
 * position.
 */
#include "base/streamblocks.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(StreamBlocks, IntegersAreLittleEndian) {
  TMemoryStream target;
  WriteStreamInt32(target, -2);
  WriteStreamInt64(target, 0x0102030405060708LL);
  EXPECT_EQ(target.Bytes(), "\xFE\xFF\xFF\xFF\x08\x07\x06\x05\x04\x03\x02\x01"s);
}

TEST(StreamBlocks, StringBlockIsLengthThenBytes) {
  TMemoryStream target;
  AppendStringWithLength(target, "\xD6\xD0x");
  AppendStringWithLength(target, "");
  // The length counts bytes: the two-byte character and "x" make 3, and an empty text is four zero
  // bytes alone.
  EXPECT_EQ(target.Bytes(), "\x03\0\0\0\xD6\xD0x\0\0\0\0"s);
}

TEST(StreamBlocks, StreamBlockCopiesTheWholeSourceFromItsStart) {
  // Larger than one copy piece, and read from the start whatever the
  // source's position.
  std::string payload(50000, '\0');
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
  TMemoryStream source(payload);
  // Moved off the start to show that the copy ignores the source's position.
  source.SetPosition(1234);
  TMemoryStream target;
  target.WriteString("head");
  AppendStreamWithSize(target, source);
  ASSERT_EQ(target.Size(), 4 + 8 + 50000);
  // 50000 is $C350, written low byte first and filled to eight bytes.
  EXPECT_EQ(target.Bytes().substr(4, 8), "\x50\xC3\0\0\0\0\0\0"s);
  EXPECT_EQ(target.Bytes().substr(12), payload);
}

TEST(StreamBlocks, EmptyStreamBlockIsJustTheSize) {
  TMemoryStream source;
  TMemoryStream target;
  AppendStreamWithSize(target, source);
  EXPECT_EQ(target.Bytes(), std::string(8, '\0'));
}

TEST(StreamBlocks, WritesAtTheTargetPosition) {
  TMemoryStream target("xxxxxxxxxx");
  target.SetPosition(2);
  AppendStringWithLength(target, "ab");
  // The block overwrites from position 2 and the last two bytes stay, so the target is not cut
  // short.
  EXPECT_EQ(target.Bytes(), "xx\x02\0\0\0abxx"s);
}
