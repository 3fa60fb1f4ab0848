// The name index against a scan of the names in order: the first number of
// each name, whether the table was sized beforehand or grew as names came.
#include "base/nameindex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NameIndex, FindsTheFirstNumberOfEachNameAsAScanDoes) {
  const std::string pieces[] = {"", "a", "A", "\xD5\x5C", "\\", ".txt", std::string(1, '\0'), "long-name-part"};
  std::vector<std::string> names;
  unsigned seed = 3;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 2000; ++i) {
    std::string name;
    for (unsigned k = next(4); k > 0; --k) name += pieces[next(std::size(pieces))];
    names.push_back(name);
  }
  auto scan = [&names](const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  };
  for (bool reserved : {false, true}) {
    NameIndex index;
    EXPECT_EQ(index.Find("a"), -1);
    if (reserved) index.Reserve(names.size());
    for (const std::string& name : names) index.Add(name);
    EXPECT_EQ(index.Count(), names.size());
    for (const std::string& name : names) ASSERT_EQ(index.Find(name), scan(name)) << name << " reserved " << reserved;
    for (const std::string& absent : {std::string("b"), std::string("a\\b"), std::string(5, 'A')})
      EXPECT_EQ(index.Find(absent), scan(absent)) << absent;
    index.Clear();
    EXPECT_EQ(index.Find(names[0]), -1);
    index.Add("x");
    EXPECT_EQ(index.Find("x"), 0);
  }
}
