// Finding what a page named: case ignored but GBK characters whole, every
// match in page order, a walk that stops at the first looks no further,
// and a walk follows its list as it changes; a look-up that compares
// exactly finds only the name as written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "viewer/objects/pagenames.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct Item {
  std::string Name;
  int Number = 0;
};

auto ItemsOf(std::vector<Item>& items) {
  return [&items](std::size_t i) { return i < items.size() ? &items[i] : nullptr; };
}

std::vector<int> NumbersNamed(std::vector<Item>& items, std::string_view name) {
  std::vector<int> numbers;
  VisitNamed(ItemsOf(items), &Item::Name, name, [&](Item& item) {
    numbers.push_back(item.Number);
    return true;
  });
  return numbers;
}

TEST(PageNames, CaseIsIgnoredButGbkCharactersStayWhole) {
  // "\xB0\x41" and "\xB0\x61" are two GBK characters whose trail bytes
  // happen to be "A" and "a": they differ, as the ASCII letters do not.
  std::vector<Item> items = {{"Board", 1}, {"board2", 2}, {"BOARD", 3}, {"\xB0\x41", 4}, {"\xB0\x61", 5}, {"board", 6}};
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
  std::vector<Item> items = {{"a", 1}, {"b", 2}, {"B", 3}, {"c", 4}};
  int looked = 0;
  auto nameOf = [&looked](const Item& item) -> const std::string& {
    ++looked;
    return item.Name;
  };
  std::vector<int> visited;
  VisitNamed(ItemsOf(items), nameOf, "b", [&](Item& item) {
    visited.push_back(item.Number);
    return false;
  });
  EXPECT_THAT(visited, ElementsAre(2));
  EXPECT_EQ(looked, 2);
}

TEST(PageNames, AWalkFollowsItemsAddedWhileItRuns) {
  std::vector<Item> items = {{"x", 1}, {"y", 2}};
  items.reserve(4);
  std::vector<int> visited;
  VisitNamed(ItemsOf(items), &Item::Name, "X", [&](Item& item) {
    visited.push_back(item.Number);
    if (item.Number == 1) items.push_back({"X", 3});
    return true;
  });
  EXPECT_THAT(visited, ElementsAre(1, 3));
}

TEST(PageNames, AFindComparesAsItsOperationSays) {
  std::vector<std::unique_ptr<Item>> items;
  for (Item item : {Item{"Logo", 1}, Item{"LOGO", 2}, Item{"\xB0\x41", 3}})
    items.push_back(std::make_unique<Item>(item));
  const struct {
    std::string name;
    NameMatch match;
    int found;  // 0: none
  } cases[] = {
      {"logo", NameMatch::NoCase, 1}, {"LOGO", NameMatch::NoCase, 1},     {"LOGO", NameMatch::Exact, 2},
      {"logo", NameMatch::Exact, 0},  {"\xB0\x61", NameMatch::NoCase, 0}, {"\xB0\x41", NameMatch::Exact, 3},
  };
  for (const auto& c : cases) {
    const Item* found = FindNamed(items, &Item::Name, c.name, c.match);
    EXPECT_EQ(found ? found->Number : 0, c.found) << c.name << (c.match == NameMatch::Exact ? " exact" : "");
  }
}

}  // namespace
