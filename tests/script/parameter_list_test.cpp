/*
 * Checks that ReadParameters splits a semicolon text into mode and trimmed name pairs, giving a
 * lone mode an empty name and an empty text no pairs.
 */
#include <gtest/gtest.h>

#include "script/parameter_list.h"

namespace {

TEST(ParameterLists, ReadsModeAndTrimmedNamePairs) {
  ParameterList list = ReadParameters("L; a ;N;b;");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mode, "L");
  EXPECT_EQ(list[0].name, "a");
  EXPECT_EQ(list[1].mode, "N");
  EXPECT_EQ(list[1].name, "b");
}

TEST(ParameterLists, GivesAnEmptyNameToAModeWithoutOne) {
  ParameterList list = ReadParameters("L");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].mode, "L");
  EXPECT_EQ(list[0].name, "");
  EXPECT_TRUE(ReadParameters("").empty());
}

TEST(ParameterLists, KeepsTheListOfEachText) {
  ParameterLists lists;
  auto first = lists.Of("L;x;");
  // Equal handles for the same text show the list is kept and handed back, not read again.
  EXPECT_EQ(lists.Of("L;x;"), first);
  EXPECT_NE(lists.Of("L;y;"), first);
  EXPECT_EQ(lists.Of("L;y;")->at(0).name, "y");
}

}  // namespace
