#include "base/setifchanged.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(SetIfChanged, TellsWhetherTheFieldChanged) {
  int left = 3;
  EXPECT_FALSE(SetIfChanged(left, 3));
  EXPECT_TRUE(SetIfChanged(left, 5));
  EXPECT_EQ(left, 5);
  // A text field takes a view of another text.
  std::string name = "a";
  EXPECT_FALSE(SetIfChanged(name, std::string_view("a")));
  EXPECT_TRUE(SetIfChanged(name, std::string_view("b")));
  EXPECT_EQ(name, "b");
}
