#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "net/goserver/aliasmultidataarray.h"
#include "net/goserver/aliasnode.h"
#include "net/goserver/globalrefrence.h"
#include "net/goserver/serverlinecodes.h"
#include "net/goserver/treatemessage.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(AliasNode, ParsesPairs) {
  struct Case {
    const char* text;
    Pairs attributes;
  };
  const Case cases[] = {
      {"name=a;rank=3d;", {{"name", "a"}, {"rank", "3d"}}},
      {"name=a;x", {{"name", "a"}}},
      {" name = a ; score=7", {{"name", "a"}, {"score", "7"}}},
      {"title=\"a;b=c\";n=1;", {{"title", "\"a;b=c\""}, {"n", "1"}}},
      {"status=;info=NA;", {{"status", ""}, {"info", "NA"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TAliasNode(c.text).Attributes, c.attributes);
  }
}

TEST(AliasNode, GetSetAndJoin) {
  TAliasNode node("name=a;Score=7;");
  EXPECT_EQ(node.GetAttr("SCORE"), "7");
  EXPECT_EQ(node.GetAttr("wins"), "");
  EXPECT_TRUE(node.SetAttr("score", "9"));
  EXPECT_FALSE(node.SetAttr("wins", "1"));
  EXPECT_EQ(node.Attributes.size(), 2u);
  EXPECT_EQ(node.JoinValues(), "a;9;");
  EXPECT_EQ(TAliasNode("  ").JoinValues(), "");
}

TEST(AliasNode, RowTemplates) {
  struct Case {
    const char* record;
    const char* rowTemplate;
    const char* written;
  };
  const Case cases[] = {
      {"name=a;score=7;", "~s% pts", "a7 pts"},
      {"name=a;score=7;win=1;", "~_~$i?|no|yes|", "ayes1"},
      {"name=a;score=7;win=0;", "~_~$i?|no|yes|", "ano0"},
      {"name=a;score=7;", "<~>s%/s%", "<a>7/7"},
      {"name=a;score=7;", "", "a;7;"},
      {"name=a;score=7;", "~", "a7"},  // a missing piece writes the value
      {"x=x$index_2_y;n=5;", "~_", "x5y"},
      {"x=[$index_2_?|zero|some|];n=0;", "~_", "[zero]"},
      {"x=[$index_9_];n=0;", "~_", "[]"},
      {"x=$index_1_;", "", "$index_1_;"},  // values only: no expansion
      {"x=$index_1_;", "~", "$index_1_"},  // a value naming itself is not expanded again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " / " + c.rowTemplate);
    EXPECT_EQ(TAliasNode(c.record).FormatRecord(c.rowTemplate), c.written);
  }
  EXPECT_EQ(TAliasNode("").FormatRecord("~"), "");
  EXPECT_THROW(TAliasNode("n=a;w=x;").FormatRecord("~$i?|0|1|"), EConvertError);
  EXPECT_THROW(TAliasNode("n=$index_z_;").FormatRecord("~"), EConvertError);
}

std::vector<std::string> Names(const TAliasMultiDataArray& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Record(i).GetAttr("name"));
  return names;
}

TEST(AliasMultiDataArray, SortedInsertKeepsTheNewestOfEqualKeysFirst) {
  TAliasMultiDataArray list;
  list.SetSortName(" members ");
  list.AddRecord("name=first;members=5;");
  list.AddRecord("name=two;members=2;");
  list.AddRecord("name=second;members=5;");
  list.AddRecord("   ");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"two", "second", "first"}));
  list.AddRecord("name=bad;members=many;");
  EXPECT_FALSE(list.Sorting());
  list.AddRecord("name=one;members=1;");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"two", "second", "first", "bad", "one"}));
  list.SetSortName("MEMBERS");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Sorting());
  EXPECT_EQ(list.SortName(), "");
}

TEST(AliasMultiDataArray, SearchesChangesAndDeletes) {
  TAliasMultiDataArray list;
  list.AddRecord("name=Ann;rank=3d;");
  list.AddRecord("name=ann;rank=5d;");
  list.AddRecord("name=Bob;rank=1k;");
  EXPECT_EQ(list.GetRecordValues("name", "ANN"), "Ann;3d;");
  EXPECT_EQ(list.GetAttribute("name", "bob", "rank"), "1k");
  EXPECT_EQ(list.FindRecord("name", "nobody"), "");
  list.SetRowTemplate("~[s%]");
  EXPECT_EQ(list.FindRecord("name", "bob"), "Bob[1k]");
  list.ChangeAttribute("name", "bob", "rank", "2k");
  list.ChangeAttribute("name", "bob", "wins", "3");  // no such field: nothing
  EXPECT_EQ(list.GetRecordValues("name", "bob"), "Bob;2k;");
  EXPECT_TRUE(list.DeleteRecord("name", "ANN"));
  EXPECT_EQ(list.GetAttribute("name", "ann", "rank"), "5d");
  EXPECT_FALSE(list.DeleteRecord("name", "carl"));
  EXPECT_EQ(list.Count(), 2);
}

// The list as a vector searched from its front, sorted insertions walking
// to their place: what the list must answer however it finds its records.
class PlainList {
public:
  void Clear() {
    records.clear();
    sortName.clear();
    sorting = true;
  }
  void SetSortName(std::string_view name) {
    std::string trimmed = Trim(name);
    if (!trimmed.empty() && !gbk::equalsNoCase(trimmed, sortName)) sortName = trimmed;
  }
  void AddRecord(std::string_view text) {
    if (Trim(text).empty()) return;
    auto node = std::make_unique<TAliasNode>(std::string(text));
    auto at = records.end();
    if (!sortName.empty() && sorting) {
      if (TryStrToInt(node->GetAttr(sortName), node->SortKey))
        at = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->SortKey >= node->SortKey; });
      else sorting = false;
    }
    records.insert(at, std::move(node));
  }
  TAliasNode* Find(std::string_view attribute, std::string_view value) {
    for (const auto& record : records)
      if (gbk::equalsNoCase(record->GetAttr(attribute), value)) return record.get();
    return nullptr;
  }
  bool DeleteRecord(std::string_view attribute, std::string_view value) {
    TAliasNode* record = Find(attribute, value);
    std::erase_if(records, [record](const auto& r) { return r.get() == record; });
    return record != nullptr;
  }

  std::vector<std::unique_ptr<TAliasNode>> records;
  std::string sortName;
  bool sorting = true;
};

// Generated operations with few names and values in both cases, so that
// look-ups meet equal values, changes move records between values and sort
// keys repeat. Records carry a whole-number "members" after their other
// pairs, now and then none, so that the lists sort until such a record
// turns sorting off.
struct ListOperations {
  std::mt19937 random{66};
  const std::vector<std::string> attributes{"name", "NAME", "Rank", "x"};
  // Lookups also name the sort key and a name no record has.
  const std::vector<std::string> lookups{"name", "NAME", "Rank", "x", "members", "none"};
  const std::vector<std::string> values{"a", "A", "b", "B", "0", "1", "7", "-2", "07", "many", ""};
  const std::vector<std::string> keys{"0", "1", "7", "-2", "07", "3"};

  std::size_t Pick(std::size_t count) { return random() % count; }
  const std::string& Attribute() { return attributes[Pick(attributes.size())]; }
  const std::string& Lookup() { return lookups[Pick(lookups.size())]; }
  const std::string& Value() { return values[Pick(values.size())]; }
  // Now and then an attribute that few records hold as a whole number.
  std::string SortName() { return Pick(100) == 0 ? "rank" : Pick(2) == 0 ? "members" : "MEMBERS"; }
  std::string Record() {
    if (Pick(50) == 0) return " ";
    std::string text;
    for (std::size_t pairs = Pick(4); pairs > 0; --pairs) text += Attribute() + "=" + Value() + ";";
    return text + "members=" + (Pick(2000) == 0 ? std::string("many") : keys[Pick(keys.size())]) + ";";
  }
};

std::vector<std::string> Texts(const TAliasMultiDataArray& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Record(i).Text + "|" + IntToStr(list.Record(i).SortKey));
  return texts;
}

std::vector<std::string> Texts(const PlainList& list) {
  std::vector<std::string> texts;
  for (const auto& record : list.records) texts.push_back(record->Text + "|" + IntToStr(record->SortKey));
  return texts;
}

TEST(AliasMultiDataArray, AnswersAsAListSearchedFromItsFront) {
  TAliasMultiDataArray list;
  PlainList plain;
  ListOperations make;
  // The operations must reach lists of several blocks and sorted adds.
  int longest = 0, sortedAdds = 0;
  for (int step = 0; step < 20000; ++step) {
    SCOPED_TRACE(step);
    const std::size_t operation = make.Pick(100);
    const std::string attribute = make.Lookup(), value = make.Value();
    if (operation < 40) {
      if (!plain.sortName.empty() && plain.sorting) ++sortedAdds;
      const std::string text = make.Record();
      list.AddRecord(text);
      plain.AddRecord(text);
    } else if (operation < 55) {
      ASSERT_EQ(list.DeleteRecord(attribute, value), plain.DeleteRecord(attribute, value));
    } else if (operation < 75) {
      const TAliasNode* found = plain.Find(attribute, value);
      const std::string field = make.Attribute();
      ASSERT_EQ(list.GetRecordValues(attribute, value), found ? found->JoinValues() : "");
      ASSERT_EQ(list.GetAttribute(attribute, value, field), found ? found->GetAttr(field) : "");
    } else if (operation < 93) {
      const std::string field = make.Attribute(), newValue = make.Value();
      list.ChangeAttribute(attribute, value, field, newValue);
      if (TAliasNode* found = plain.Find(attribute, value)) found->SetAttr(field, newValue);
    } else if (operation < 99) {
      const std::string sortName = make.SortName();
      list.SetSortName(sortName);
      plain.SetSortName(sortName);
    } else if (make.Pick(40) == 0) {
      // Rare enough for the lists to grow to a thousand records and more.
      list.Clear();
      plain.Clear();
    }
    ASSERT_EQ(list.Sorting(), plain.sorting);
    longest = std::max(longest, list.Count());
    if (step % 50 == 0) {
      ASSERT_EQ(Texts(list), Texts(plain));
    }
  }
  EXPECT_GT(longest, 1024);
  EXPECT_GT(sortedAdds, 1000);
}

// A line looks players and schools up and adds one: each line's work must
// not grow with the players already listed.
TEST(AliasMultiDataArray, ListLinesWorkInProportionToTheLines) {
  constexpr int kPlayers = 3000;
  TTreateMessage client;
  const std::uint64_t before = ThreadWorkCount().ItemsScanned;
  for (int i = 0; i < kPlayers; ++i) client.HandleLine(lineclass::SchoolList, "210002 " + IntToStr(i % 50) + " s");
  for (int i = 0; i < kPlayers; ++i)
    client.HandleLine(lineclass::PlayerList,
                      "210003 p" + IntToStr(i) + " P 1200 5d 10 3 " + IntToStr(i % 50) + " CHN p1 2 5 1");
  // The same players again replace their records.
  for (int i = 0; i < kPlayers; ++i)
    client.HandleLine(lineclass::PlayerList, "210003 P" + IntToStr(i) + " P 1300 6d 11 3 7 CHN p1 2 5 1");
  EXPECT_EQ(client.Players.Count(), kPlayers);
  EXPECT_EQ(client.Schools.Count(), 50);
  EXPECT_EQ(client.Players.GetAttribute("name", "p17", "rank"), "6d");
  EXPECT_LT(ThreadWorkCount().ItemsScanned - before, std::uint64_t{100} * 3 * kPlayers);
}

// Every new school has no members yet and goes to the front of the list
// sorted by members: placing one must not move the whole list.
TEST(AliasMultiDataArray, InsertingAtTheFrontMovesFewRecords) {
  constexpr int kSchools = 20000;
  TAliasMultiDataArray list;
  list.SetSortName("members");
  const std::uint64_t before = ThreadWorkCount().ItemsScanned;
  for (int i = 0; i < kSchools; ++i) list.AddRecord("index=" + IntToStr(i) + ";members=0;");
  for (int i = 0; i < kSchools; i += 2) list.DeleteRecord("index", IntToStr(i));
  EXPECT_EQ(list.Count(), kSchools / 2);
  EXPECT_EQ(list.Record(0).GetAttr("index"), IntToStr(kSchools - 1));
  EXPECT_LT(ThreadWorkCount().ItemsScanned - before, std::uint64_t{1000} * kSchools);
}

// Lookups that turn over more attributes than a list ever kept indexes for
// index each attribute once; a lookup of an empty value passes over the
// blocks whose records all have one by their counts.
TEST(AliasMultiDataArray, LookupsByManyAttributesIndexEachOnce) {
  constexpr int kRecords = 20000;
  TAliasMultiDataArray list;
  for (int i = 0; i < kRecords; ++i) {
    std::string text;
    for (int a = 0; a < 6; ++a) text += "a" + IntToStr(a) + "=" + IntToStr(i) + ";";
    list.AddRecord(text);
  }
  std::uint64_t before = ThreadWorkCount().ItemsScanned;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(list.DeleteRecord("a" + IntToStr(i % 5), IntToStr(i)));
  // Five passes over the records and their attributes.
  EXPECT_LT(ThreadWorkCount().ItemsScanned - before, std::uint64_t{50} * kRecords);
  before = ThreadWorkCount().ItemsScanned;
  for (int i = 0; i < 1000; ++i) {
    list.AddRecord("a9=last;");
    ASSERT_EQ(list.GetAttribute("a0", "", "a9"), "last");
    ASSERT_TRUE(list.DeleteRecord("a1", ""));
  }
  EXPECT_EQ(list.Count(), kRecords - 1000);
  // The blocks, and the records of the last one.
  EXPECT_LT(ThreadWorkCount().ItemsScanned - before, std::uint64_t{2} * 1000 * 6 * 600);
}

TEST(AliasMultiDataArray, SettingsThePageGivesThePlayerList) {
  TTreateMessage client;
  const TAliasMultiDataArray& list = client.Players;
  EXPECT_EQ(list.ReportType(), 255);
  client.SetPlayerReportType(3);
  client.SetShowSchool("member", "3");
  client.SetPlayerBorderAndMargin(1, 9, 2);
  client.SetPlayerBorderAndMargin(-1, 20, -1);  // -1 keeps a value
  EXPECT_EQ(list.ReportType(), 3);
  EXPECT_EQ(list.ShowFilter().attribute, "member");
  EXPECT_EQ(list.ShowFilter().value, "3");
  EXPECT_EQ(list.Statistics().low, 1);
  EXPECT_EQ(list.Statistics().high, 20);
  EXPECT_EQ(list.Statistics().width, 2);
  EXPECT_EQ(client.Schools.SortName(), "members");
}

struct NullGrid : TRecordGrid {
  void AddData(const std::string&, bool) override {}
  bool DeleteNode(const std::string&, const std::string&) override { return false; }
  void ChangeNodeByAttName(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void ListComplete() override {}
};

TEST(GlobalRefrence, ReferencesEmptyWhenWhatTheyNameIsFreed) {
  TGlobalRefrence holder;
  EXPECT_EQ(holder.CurrentClient.Get(), nullptr);
  auto client = std::make_unique<TTreateMessage>();
  auto grid = std::make_unique<NullGrid>();
  holder.CurrentClient = client.get();
  holder.PlayerGrid = grid.get();
  client->PlayerGrid = grid.get();
  EXPECT_EQ(holder.CurrentClient.Get(), client.get());
  grid.reset();
  EXPECT_FALSE(holder.PlayerGrid);
  EXPECT_FALSE(client->PlayerGrid);
  client.reset();
  EXPECT_FALSE(holder.CurrentClient);
}

}  // namespace
