#include <gtest/gtest.h>

#include "script/parameterlist.h"

namespace {

TEST(ParameterLists, ReadsModeAndTrimmedNamePairs) {
  ParameterList list = ReadParameters("L; a ;N;b;");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mode, "L");
  EXPECT_EQ(list[0].name, "a");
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

}  // namespace
