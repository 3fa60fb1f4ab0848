/*
 * Checks ReadParameters on mode and trimmed name pairs, on a lone mode and on empty text, and
 * checks that a list of 20,000 parameters is read with work bounded by a small multiple of its
 * text length.
 */
#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "base/workcount.h"
#include "script/parameterlist.h"

namespace {

TEST(ParameterLists, ReadsModeAndTrimmedNamePairs) {
  ParameterList list = ReadParameters("L; a ;N;b;");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mode, "L");
  EXPECT_EQ(list[0].name, "a");
  // In these cases mode L gives byValue true and mode N gives false.
  EXPECT_TRUE(list[0].byValue);
  EXPECT_EQ(list[1].mode, "N");
  EXPECT_EQ(list[1].name, "b");
  EXPECT_FALSE(list[1].byValue);
}

TEST(ParameterLists, GivesAnEmptyNameToAModeWithoutOne) {
  ParameterList list = ReadParameters("L");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].mode, "L");
  EXPECT_EQ(list[0].name, "");
  EXPECT_TRUE(ReadParameters("").empty());
}

// A long list is read going through its text once, not once for every
// parameter.
TEST(ParameterLists, ReadsALongListInLinearWork) {
  std::string text;
  for (int k = 0; k < 20'000; ++k) text += "L;p" + IntToStr(k) + ";";
  ThreadWorkCount() = {};
  ParameterList list = ReadParameters(text);
  // The counters were zeroed just before the read, so the bound covers only it: fewer than eight
  // bytes moved or searched for each byte of text.
  EXPECT_LT(ThreadWorkCount().BytesMoved + ThreadWorkCount().BytesSearched, 8 * text.size());
  ASSERT_EQ(list.size(), 20'000u);
  EXPECT_EQ(list.back().name, "p19999");
}

}  // namespace
