// Finding what a page named: case ignored but GBK characters whole, every
// match in page order, and a walk that stops at the first looks no further.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/pagenames.h"

using ::testing::ElementsAreArray;

namespace {

struct Item {
  std::string Name;
  int Number = 0;
};

std::vector<int> NumbersNamed(const std::vector<Item>& items, std::string_view name) {
  std::vector<int> numbers;
  for (const Item& item : Named(items, &Item::Name, name)) numbers.push_back(item.Number);
  return numbers;
}

TEST(PageNames, CaseIsIgnoredButGbkCharactersStayWhole) {
  // "\xB0\x41" and "\xB0\x61" are two GBK characters whose trail bytes
  // happen to be "A" and "a": they differ, as the ASCII letters do not.
  const std::vector<Item> items = {{"Board", 1},    {"board2", 2},   {"BOARD", 3},
                                   {"\xB0\x41", 4}, {"\xB0\x61", 5}, {"board", 6}};
  const struct {
    std::string name;
    std::vector<int> found;
  } cases[] = {
      {"board", {1, 3, 6}}, {"BoArD", {1, 3, 6}}, {"board2", {2}}, {"boar", {}},
      {"\xB0\x61", {5}},    {"\xB0\x41", {4}},    {"", {}},
  };
  for (const auto& c : cases) EXPECT_THAT(NumbersNamed(items, c.name), ElementsAreArray(c.found)) << c.name;
}

TEST(PageNames, AWalkThatStopsAtTheFirstLooksNoFurther) {
  const std::vector<Item> items = {{"a", 1}, {"b", 2}, {"B", 3}, {"c", 4}};
  int looked = 0;
  auto nameOf = [&looked](const Item& item) -> const std::string& {
    ++looked;
    return item.Name;
  };
  for (const Item& item : Named(items, nameOf, "b")) {
    EXPECT_EQ(item.Number, 2);
    break;
  }
  EXPECT_EQ(looked, 2);
}

}  // namespace
