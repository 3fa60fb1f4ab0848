// Whole-board repetition on the board: a ko taken back at once is refused
// against the positions of the path the board shows, however it got there.
#include <gtest/gtest.h>

#include "goboard/widget/board_host.h"

namespace {

// Black takes the ko at E5 with move 9; white may not take back at D5 at
// once, since the position after move 8 would return.
constexpr const char* kKo[] = {"D6", "E6", "C5", "D5", "D4", "E4", "A1", "F5", "E5"};
constexpr const char* kKoRecord = "B[DF];W[EF];B[CE];W[DE];B[DD];W[ED];B[AA];W[FE];B[EE];";

void PlayKo(BoardHost& host) {
  for (const char* move : kKo) host.board.Command(move);
  host.Take();
}

}  // namespace

TEST(BoardKo, TakingBackAtOnceIsRefusedAfterAMoveElsewhereAllowed) {
  BoardHost host(9, 180);
  PlayKo(host);
  EXPECT_EQ(host.board.Record().FullText(), kKoRecord);
  host.board.Command("D5");
  EXPECT_EQ(host.Take(), (Texts{"E8 8"}));
  EXPECT_EQ(host.board.Record().Count(), 9);
  EXPECT_EQ(host.Diagram()[4], "..X.XO...");

  host.Play({"J9", "A9", "D5"});
  EXPECT_EQ(host.Take(), (Texts{"3 10 10", "NWS 1", "3 11 11", "NWS 2", "22 B 1", "3 12 12", "NWS 1"}));
  EXPECT_EQ(host.Diagram()[4], "..XO.O...");
}

TEST(BoardKo, AProposalToTakeBackIsNotSent) {
  BoardHost host(9, 180);
  PlayKo(host);
  host.board.Mode = TBoard::ModePropose;
  host.ClickAt("DE");
  EXPECT_TRUE(host.Take().empty());
  EXPECT_FALSE(host.board.AwaitingHost);
  host.ClickAt("JJ");
  EXPECT_EQ(host.Take(), (Texts{"C JJ"}));
}

TEST(BoardKo, InsideAVariationThePathCounts) {
  BoardHost host(9, 180);
  PlayKo(host);
  host.Play({"J9", "J8"});
  // Study from move 10: the variation replaces it, after the ko was taken.
  host.board.Navigate(10);
  host.board.Command("FUPAN 9");
  host.Take();
  host.board.Command("D5");
  EXPECT_EQ(host.Take().back(), "E8 8");
  EXPECT_EQ(host.board.Record().StepAt(10).Variation(0).Count(), 0);
  host.Play({"J9", "A9", "D5"});
  EXPECT_EQ(host.Diagram()[4], "..XO.O...");
  EXPECT_EQ(host.board.Record().StepAt(10).Variation(0).FullText(), "W[JJ];B[AJ];W[DE];");

  // A variation from the last move may play that move again: its position
  // is not on the variation's path.
  host.board.LeaveVariation();
  host.board.Navigate(-5);
  host.board.Command("FUPAN 9");
  host.Take();
  host.board.Command("J8");
  EXPECT_EQ(host.Take().back(), "3 1 1");
  EXPECT_EQ(host.board.Record().StepAt(11).Variation(0).FullText(), "B[JH];");
}

TEST(BoardKo, AfterLoadingARecord) {
  BoardHost host(9, 180);
  host.board.LoadMoves(kKoRecord);
  host.board.Navigate(-5);
  EXPECT_EQ(host.board.Positions().Count(), 9);
  host.Take();
  host.board.Command("D5");
  EXPECT_EQ(host.Take(), (Texts{"E8 8"}));
  // Back before the capture and forward again: the history follows.
  host.board.Navigate(8);
  host.board.Navigate(-3);
  host.board.Command("D5");
  EXPECT_EQ(host.Take().back(), "E8 8");
  host.board.Undo();  // the capture itself
  host.board.Command("E5");
  EXPECT_EQ(host.board.Record().Count(), 9);
  EXPECT_EQ(host.board.Positions().Count(), 9);
}
