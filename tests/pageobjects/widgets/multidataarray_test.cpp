// The record list of the grid: sorted insertion that turns off for good,
// replacement by the unique attribute, the pinned record and changes in
// place.
#include "pageobjects/widgets/multidataarray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/service.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "script/values/textbudget.h"

namespace {

std::vector<std::string> Ids(const TMultiDataArray& records) {
  std::vector<std::string> ids;
  for (int i = 0; i < records.Count(); ++i) ids.push_back(records.Record(i).GetAttr("id"));
  return ids;
}

using IdList = std::vector<std::string>;

}  // namespace

TEST(MultiDataArray, SortsByAWholeNumberUntilOneIsNot) {
  for (const std::string breaker : {"id=4;score=x;", "id=4;"}) {
    TMultiDataArray records;
    records.SetSortName(" Score ");
    for (const char* text : {"id=1;score=5;", "id=2;score=3;", "id=3;SCORE=5;"}) records.AddRecord(text);
    EXPECT_EQ(Ids(records), (IdList{"2", "3", "1"}));  // among equal keys the newest first
    records.AddRecord(breaker);
    EXPECT_FALSE(records.Sorting());
    records.AddRecord("id=5;score=0;");
    records.SetSortName("id");  // sorting stays off
    records.AddRecord("id=0;score=0;");
    EXPECT_EQ(Ids(records), (IdList{"2", "3", "1", "4", "5", "0"})) << breaker;
  }
  TMultiDataArray records;
  records.AddRecord("   ");
  records.AddRecord("id=1;");
  records.AddRecord("id=0;");
  EXPECT_EQ(Ids(records), (IdList{"1", "0"}));  // no sort attribute: append order
}

TEST(MultiDataArray, UniqueAttributeReplacesTheOlderRecord) {
  TMultiDataArray records;
  records.SetSortName("score");
  records.SetUniqueName("id");
  records.AddRecord("id=7;score=5;");
  records.AddRecord("id=8;score=3;");
  records.AddRecord("ID=7;score=9;");
  EXPECT_EQ(Ids(records), (IdList{"8", "7"}));
  EXPECT_EQ(records.Record(1).GetAttr("score"), "9");
}

TEST(MultiDataArray, KeyValuePinsOneRecordThatNeverShowsInItsPlace) {
  TMultiDataArray records;
  records.SetKeyValue("name", "li");
  for (const char* text : {"id=1;name=Wang;", "id=2;name=LI;", "id=3;name=Li;"}) records.AddRecord(text);
  ASSERT_NE(records.Pinned(), nullptr);
  EXPECT_EQ(records.PinnedIndex(), 1);
  EXPECT_EQ(records.PinnedText(), "2;LI;");
  EXPECT_EQ(records.RowText(0), "1;Wang;");
  EXPECT_EQ(records.RowText(1), "");  // the key value hides the record here
  EXPECT_EQ(records.RowText(2), "");
  EXPECT_EQ(records.RowText(3), "");

  records.SetKeyValue("name", "wang");  // a pinned record stays pinned
  EXPECT_EQ(records.PinnedIndex(), 1);
  EXPECT_EQ(records.RowText(0), "");

  // A change of the pinned record renders its text again.
  EXPECT_TRUE(records.ChangeByValue("ID", "2", "name", "LI2"));
  EXPECT_EQ(records.PinnedText(), "2;LI2;");
  EXPECT_TRUE(records.ChangeByValue("id", "2", "nosuch", "x"));
  EXPECT_EQ(records.Record(1).Text, "id=2;name=LI;");  // the text stays as given
  EXPECT_FALSE(records.ChangeByValue("id", "9", "name", "x"));

  // Deleting the pinned record frees the pin for the next record with the key.
  EXPECT_TRUE(records.DeleteByValue("id", "2"));
  EXPECT_EQ(records.Pinned(), nullptr);
  EXPECT_EQ(records.PinnedText(), "");
  records.AddRecord("id=4;name=WANG;");
  EXPECT_EQ(records.PinnedIndex(), 2);
  EXPECT_FALSE(records.DeleteByValue("id", "2"));
}

TEST(MultiDataArray, KeySetLaterPinsTheFirstRecordWithIt) {
  TMultiDataArray records;
  records.SetTemplate("_~s%");
  records.AddRecord("id=1;name=a;");
  records.AddRecord("id=2;name=b;");
  records.SetKeyValue("name", "B");
  EXPECT_EQ(records.PinnedIndex(), 1);
  EXPECT_EQ(records.PinnedText(), "b");
}

// An update of the pinned record (the user's own line) replaces it and is
// pinned in its turn, instead of leaving the old line and a blank row.
TEST(MultiDataArray, UpdateOfThePinnedRecordIsPinnedAgain) {
  TMultiDataArray records;
  records.SetUniqueName("name");
  records.SetKeyValue("name", "me");
  records.AddRecord("name=other;rank=1d;");
  records.AddRecord("name=me;rank=1d;");
  records.AddRecord("name=me;rank=2d;");
  EXPECT_EQ(records.Count(), 2);
  EXPECT_EQ(records.PinnedIndex(), 1);
  EXPECT_EQ(records.PinnedText(), "me;2d;");
}

// A server's player list in a grid that replaces records by name and sorts
// them: each record's work must not grow with the records already listed.
TEST(MultiDataArray, WorkStaysInProportionToTheRecords) {
  constexpr int kPlayers = 3000;
  TMultiDataArray records;
  records.SetUniqueName("name");
  records.SetSortName("score");
  records.SetKeyValue("name", "p7");
  const std::uint64_t before = ThreadWorkCount().ItemsScanned;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kPlayers; ++i)
      records.AddRecord("name=p" + IntToStr(i) + ";score=" + IntToStr((i * 7 + round) % 100) + ";");
  for (int i = 0; i < kPlayers; i += 2) records.ChangeByValue("name", "P" + IntToStr(i), "score", "1");
  for (int i = 0; i < kPlayers; i += 3) records.DeleteByValue("name", "p" + IntToStr(i));
  EXPECT_EQ(records.Count(), kPlayers - kPlayers / 3);
  EXPECT_EQ(records.Record(records.PinnedIndex()).GetAttr("name"), "p7");
  // A list walked for each record would pass over millions.
  EXPECT_LT(ThreadWorkCount().ItemsScanned - before, std::uint64_t{1000} * kPlayers);
}

// A page's grid verbs that turn over five attributes on many records pay
// for indexing each attribute once, to the work that looks them up.
TEST(MultiDataArray, IndexingAnAttributeIsChargedOnce) {
  const auto work =
      std::make_shared<limits::WorkAccount>(limits::WorkAccount::Kind::Once, 0, 0, limits::ReaderShares::Fallback());
  constexpr int kRecords = 5000;
  TMultiDataArray records;
  for (int i = 0; i < kRecords; ++i)
    records.AddRecord("a0=" + IntToStr(i) + ";a1=" + IntToStr(i) + ";a2=" + IntToStr(i) + ";a3=" + IntToStr(i) +
                      ";a4=" + IntToStr(i) + ";");
  const limits::AccountScope scope(work);
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(records.DeleteByValue("A" + IntToStr(i % 5), IntToStr(i)));
  // Each index made while the first deletions went.
  const std::int64_t spent = work->Steps.spent;
  EXPECT_LE(spent, 5 * kRecords * limits::kStepsPerIndexedRecord);
  EXPECT_GE(spent, 5 * (kRecords - 4) * limits::kStepsPerIndexedRecord);
}

// Records, and the texts a page sets, come out of the scripts' text budget:
// a record past it is a script error and the grid keeps what it held;
// records that go, are replaced or shrink give their bytes back.
TEST(MultiDataArray, RecordsComeOutOfTheTextBudget) {
  TextBudget budget(1 << 20);
  ScopedService<TextBudget> installed(budget);
  {
    TMultiDataArray records;
    records.SetUniqueName("id");
    const std::string value(100 << 10, 'v');
    int added = 0;
    try {
      for (; added < 100; ++added) records.AddRecord("id=" + IntToStr(added) + ";text=" + value + ";");
    } catch (const EConvertError&) {
    }
    EXPECT_GE(added, 4);
    EXPECT_LT(added, 10);
    EXPECT_EQ(records.Count(), added);
    EXPECT_LE(budget.Held(), budget.Limit());
    // A small record of an id that is there replaces the large one.
    const std::int64_t full = budget.Held();
    records.AddRecord("id=0;text=short;");
    EXPECT_EQ(records.Count(), added);
    EXPECT_LT(budget.Held(), full - static_cast<std::int64_t>(value.size()));
    // A change that would not fit is taken back.
    const std::int64_t before = budget.Held();
    EXPECT_THROW(records.ChangeByValue("id", "0", "text", std::string(900 << 10, 'w')), EConvertError);
    EXPECT_EQ(records.Record(records.Count() - 1).GetAttr("text"), "short");
    EXPECT_EQ(budget.Held(), before);
    EXPECT_THROW(records.SetTemplate(std::string(900 << 10, 't')), EConvertError);
    EXPECT_TRUE(records.DeleteByValue("id", "1"));
    EXPECT_LT(budget.Held(), before - static_cast<std::int64_t>(value.size()));
    // Many small records count what each holds beside its text.
    const std::int64_t emptier = budget.Held();
    for (int i = 0; i < 100; ++i) records.AddRecord("id=s" + IntToStr(i) + ";");
    EXPECT_GT(budget.Held() - emptier, 100 * TMultiDataArray::kRecordBookkeepingBytes);
  }
  EXPECT_EQ(budget.Held(), 0);
}
