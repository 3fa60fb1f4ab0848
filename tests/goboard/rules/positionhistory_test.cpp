#include "goboard/rules/positionhistory.h"

#include <gtest/gtest.h>

#include "base/random.h"
#include "goboard/board_diagram.h"
#include "goboard/notices.h"

TEST(PositionHash, FollowsThePositionWhateverTheRoadToIt) {
  TRealBoard direct(9), played(9);
  ::SetUp(direct, {"XO", "XX"});
  EXPECT_NE(direct.Hash(), 0u);
  // The same stones by captures and a move taken back: the hash returns.
  ::SetUp(played, {".O", "OX"});
  const auto before = played.Hash();
  played.OnRule = [](std::string& text) {
    if (text == "6") text = "OK 1";
  };
  EXPECT_FALSE(played.Play(0, 1, 1, false));  // captures A1, then taken back
  EXPECT_EQ(played.Hash(), before);
  played.OnRule = nullptr;
  EXPECT_TRUE(played.Play(0, 1, 1, false));
  EXPECT_TRUE(played.Play(0, 0, 1, false));
  EXPECT_EQ(Diagram(played), Diagram(direct));
  EXPECT_EQ(played.Hash(), direct.Hash());
  played.Clear();
  EXPECT_EQ(played.Hash(), 0u);
}

TEST(PositionHistory, FindsTheFirstEqualEntry) {
  TRealBoard board(9);
  TPositionHistory history;
  history.Push(board);  // 1: empty
  board.Play(0, 0, 1, true);
  history.Push(board);  // 2: A1
  history.Push(board);  // 3: A1 again (a pass)
  board.Play(1, 0, 2, true);
  EXPECT_EQ(history.Find(board), 0);
  EXPECT_EQ(history.Answer(board), "");
  history.Push(board);  // 4: A1, B1
  EXPECT_EQ(history.Find(board), 4);

  TRealBoard again(9);
  again.Play(0, 0, 1, true);
  EXPECT_EQ(history.Find(again), 2);
  EXPECT_EQ(history.Answer(again), "OK 2");

  history.Pop();
  history.Pop();
  history.Pop();
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(history.Find(again), 0);
  history.ReplaceLast(again);
  EXPECT_EQ(history.Find(again), 1);
  history.Clear();
  history.Pop();  // nothing to drop
  EXPECT_EQ(history.Find(again), 0);
}

// The engine asks its owner; the owner answers from the history of the line.
TEST(PositionHistory, AnswersTheEnginesKoQuestion) {
  TRealBoard board(9);
  TPositionHistory history;
  Notices rules;
  ::SetUp(board, {".XO.", "X.XO", ".XO."});
  board.OnRule = [&](std::string& text) {
    rules.texts.push_back(text);
    if (text == "6") text = history.Answer(board);
  };
  ASSERT_TRUE(board.Play(1, 1, 2, false));  // white takes the ko
  history.Push(board);
  ASSERT_TRUE(board.Play(2, 1, 1, false));  // black takes back
  history.Push(board);
  rules.Take();
  EXPECT_FALSE(board.Play(1, 1, 2, false));  // white takes back at once
  EXPECT_EQ(rules.Take(), (std::vector<std::string>{"6", "8 1"}));
}

// Many entries (the table grows), equal positions among them, and entries
// dropped from the end: the table answers as comparing every entry would.
TEST(PositionHistory, AgreesWithComparingEveryEntry) {
  TRandom random(5);
  TRealBoard board(9);
  TPositionHistory history;
  std::vector<std::array<std::uint8_t, TChainBoard::Points>> entries;
  auto firstEqual = [&] {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == board.StoneBytes()) return static_cast<int>(i + 1);
    return 0;
  };
  int repeats = 0;
  for (int n = 0; n < 400; ++n) {
    if (n % 37 == 0) board.Clear();
    else if (random.Next(4) != 0) board.Play(random.Next(9), random.Next(9), 1 + n % 2, true);
    const int expected = firstEqual();
    repeats += expected != 0;
    ASSERT_EQ(history.Find(board), expected) << n;
    history.Push(board);
    entries.push_back(board.StoneBytes());
    if (n % 50 == 49)
      for (int k = 0; k < 20; ++k) {
        history.Pop();
        entries.pop_back();
      }
  }
  EXPECT_EQ(history.Count(), static_cast<int>(entries.size()));
  EXPECT_GT(repeats, 50);
}
