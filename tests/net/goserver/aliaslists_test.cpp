#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/sysutils.h"
#include "net/goserver/aliasmultidataarray.h"
#include "net/goserver/aliasnode.h"
#include "net/goserver/globalrefrence.h"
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
