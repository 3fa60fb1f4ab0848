/*
 * Drives a board widget through its test host: text commands from the host, clicks in each board
 * mode, lifting dead groups while counting, navigation of a record and its variations, move texts,
 * stone numbers, the click sound, stones placed on a move, and saving the record to a file. Each
 * test builds a fresh BoardHost and acts on host.board through Command, ClickAt, Play, Navigate or
 * direct calls. It then compares the messages gathered by Take with the expected texts. Take also
 * discards what earlier steps sent, so each expectation covers only the step before it.
 */
#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/streams.h"
#include "goboard/rules/singalboard.h"
#include "goboard/widget/board_host.h"
#include "platform/wavechannel.h"
#include "platform/wavefile.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

// Each case starts a fresh host with AwaitingHost set and expects it cleared, whether the command
// is accepted or refused. Case and extra spaces do not matter, so each spelling of FUPAN 22 D4
// stores B[DD]; like plain D4, and pass is stored as B[WW];. FUPAN 5, 8, 22 alone, 99 and x send
// and store nothing. Bare FUPAN and lower-case error are refused, while ERROR is taken silently.
TEST(BoardCommand, KeywordsAndMoveTexts) {
  struct Case {
    const char* command;
    Texts messages;
    const char* moves;
  } cases[] = {
      {"FUPAN 22 D4", {"3 1 1", "NWS 2"}, "B[DD];"},
      {"fupan 22 d4", {"3 1 1", "NWS 2"}, "B[DD];"},
      {"FUPAN  22 D4 ", {"3 1 1", "NWS 2"}, "B[DD];"},
      {"D4", {"3 1 1", "NWS 2"}, "B[DD];"},
      {"pass", {"3 1 1", "NWS 2"}, "B[WW];"},
      {"FUPAN 5", {}, ""},
      {"FUPAN 8", {}, ""},
      {"FUPAN 22", {}, ""},
      {"FUPAN 99 D4", {}, ""},
      {"FUPAN x", {}, ""},
      {"FUPAN", {kRefused}, ""},
      {"error", {kRefused}, ""},
      {"ERROR", {}, ""},
  };
  for (const Case& c : cases) {
    BoardHost host;
    host.board.AwaitingHost = true;
    host.board.Command(c.command);
    EXPECT_FALSE(host.board.AwaitingHost) << c.command;
    EXPECT_EQ(host.Take(), c.messages) << c.command;
    EXPECT_EQ(host.board.Record().FullText(), c.moves) << c.command;
  }
}

// FUPAN codes as used here: 1 and 3 each step back, 2 steps forward, 4 goes to the last move, 6
// shows numbers, and 7 takes the last move off the record. 30 attaches the rest of the text as a
// comment to the current move, 9 starts a variation, and 45 enters the variation its argument
// names. A step reports "3 position count", then what the move holds.
TEST(BoardCommand, FupanNavigatesEditsAndUndoes) {
  BoardHost host;
  host.Play({"D4", "Q16", "Q4"});
  host.Take();
  host.board.Command("FUPAN 1");
  EXPECT_EQ(host.Take(), (Texts{"3 2 3", "NOVAR "}));
  host.board.Command("FUPAN 30 good move");
  host.board.Command("FUPAN 3");
  EXPECT_EQ(host.Take(), (Texts{"3 1 3", "NOVAR "}));
  host.board.Command("FUPAN 2");
  EXPECT_EQ(host.Take(), (Texts{"3 2 3", "COMC W[QQ]<C good move /C>;"}));
  host.board.Command("FUPAN 4");
  EXPECT_EQ(host.board.Record().Position(), 3);
  host.board.Command("FUPAN 6");
  EXPECT_TRUE(host.board.ShowNumbers());
  host.board.Command("FUPAN 7");
  EXPECT_EQ(host.board.Record().FullText(), "B[DD];W[QQ]<C good move /C>;");
  EXPECT_EQ(host.Diagram()[15], "...X...............");

  // Study: a new variation of the current move, numbered from it.
  host.board.Command("FUPAN 9");
  // NumberBase becomes 1 while move 2 is shown, so R16, which replaces move 2 in the new
  // variation, is numbered 2.
  EXPECT_EQ(host.board.NumberBase, 1);
  host.board.Command("R16");
  EXPECT_EQ(host.board.Record().FullText(), "B[DD];W[QQ]<C good move /C>1<V W[RQ]; /V>;");
  // GetNumber takes a zero-based column, then a row: (16, 15) is R16.
  EXPECT_EQ(host.board.Numbers()->GetNumber(16, 15), 2);
  // Enter it again from the main line.
  host.board.LeaveVariation();
  host.Take();
  host.board.Command("FUPAN 45 1");
  EXPECT_EQ(host.board.NumberBase, 1);
  EXPECT_EQ(host.Take(), (Texts{"3 0 1", "3 1 1", "NOVAR "}));
  EXPECT_EQ(host.Diagram()[3], "................O..");
}

// Click points are two record letters, column then row, so DD is D4 and QP is Q15. Local modes
// play and report. Proposing modes send C with the point only when the side allowed to propose is
// to move: black on an empty board, white after D4. Review plays only once a move exists and first
// sends INTOR. The read-only, no-click and place-only modes send nothing.
TEST(BoardClick, WhatAClickDoesInEachMode) {
  struct Case {
    int mode;
    const char* before;  // moves played first
    const char* point;
    Texts messages;
  } cases[] = {
      {TBoard::ModeLocal, "", "DD", {"NORMAL", "3 1 1", "NWS 2"}},
      {TBoard::ModeLocal, "D4", "DD", {kOccupied}},  // occupied: the host hears why nothing is played
      {TBoard::ModeReview, "D4", "DD", {kOccupied}},
      {TBoard::ModePropose, "D4", "DD", {}},  // the server's to refuse
      {TBoard::ModeReadOnly, "", "DD", {}},
      {TBoard::ModeBlackProposes, "", "DD", {"C DD"}},
      {TBoard::ModeBlackProposes, "D4", "QP", {}},
      {TBoard::ModeWhiteProposes, "", "DD", {}},
      {TBoard::ModeWhiteProposes, "D4", "QP", {"C QP"}},
      {TBoard::ModePropose, "", "DD", {"C DD"}},
      {TBoard::ModeLocalHandicap, "", "DD", {"NORMAL", "3 1 1", "NWS 2"}},
      {TBoard::ModeReview, "", "DD", {}},  // before the first move
      {TBoard::ModeReview, "D4", "QP", {"INTOR", "NORMAL", "3 2 2", "NWS 1"}},
      {TBoard::ModeNoClicksHandicap, "", "DD", {}},
      {TBoard::ModeNoClicks, "", "DD", {}},
      {TBoard::ModePlaceOnly, "", "DD", {}},
      {TBoard::ModeProposeFupan, "", "DD", {"C fupan 22 DD"}},
  };
  for (const Case& c : cases) {
    BoardHost host;
    if (*c.before) host.board.Command(c.before);
    // The mode is set only after the moves before, so they are played in the board's initial mode,
    // and Take then drops their messages.
    host.board.Mode = static_cast<std::uint8_t>(c.mode);
    host.Take();
    host.ClickAt(c.point);
    EXPECT_EQ(host.Take(), c.messages) << "mode " << c.mode << " " << c.point;
  }
}

TEST(BoardClick, AProposalWaitsForTheHost) {
  BoardHost host;
  host.board.Mode = TBoard::ModePropose;
  // A suicide is not proposed.
  host.Play({"PASS", "B1", "PASS", "A2"});
  host.Take();
  host.ClickAt("AA");
  EXPECT_TRUE(host.Take().empty());
  EXPECT_FALSE(host.board.AwaitingHost);

  // A sent proposal sets AwaitingHost, and further clicks are ignored until the host answers;
  // ERROR counts as such an answer and frees the board.
  host.ClickAt("DD");
  EXPECT_EQ(host.Take(), (Texts{"C DD"}));
  EXPECT_TRUE(host.board.AwaitingHost);
  host.ClickAt("QP");
  EXPECT_TRUE(host.Take().empty());
  host.board.Command("ERROR");
  EXPECT_FALSE(host.board.AwaitingHost);

  // A host that answers at once leaves the board free.
  host.board.OnMessage = [&](std::string& text) {
    if (text.starts_with("C ")) host.board.Command("Q16");
  };
  host.ClickAt("QP");
  EXPECT_FALSE(host.board.AwaitingHost);
  EXPECT_EQ(host.board.Record().Count(), 5);
}

// With ConfirmClick, a first click only selects the point and draws it on the image. A click
// elsewhere moves the selection, and a second click on the selected point acts. The cursor is
// hidden so that the pixel checks see the selection alone.
TEST(BoardClick, ConfirmedClicksSelectFirst) {
  BoardHost host;
  host.board.ConfirmClick = true;
  host.board.SetShowCursor(false);
  TBitmap before;
  before.Assign(host.board.Image());
  host.ClickAt("DD");
  EXPECT_TRUE(host.Take().empty());
  EXPECT_EQ(host.board.SelectedPoint, "D4");
  EXPECT_FALSE(SamePixels(host.board.Image(), before));
  host.ClickAt("QP");  // the selection moves
  EXPECT_EQ(host.board.SelectedPoint, "Q15");
  host.ClickAt("QP");
  EXPECT_EQ(host.Take(), (Texts{"3 1 1", "NWS 2"}));
  EXPECT_EQ(host.board.Record().FullText(), "B[QP];");

  // In propose mode, the confirmed click sends the proposal, but the selection stays drawn until
  // the host answers.
  host.board.Mode = TBoard::ModePropose;
  before.Assign(host.board.Image());
  host.ClickAt("DD");
  host.ClickAt("DD");
  EXPECT_EQ(host.Take(), (Texts{"C DD"}));
  EXPECT_FALSE(SamePixels(host.board.Image(), before));
  host.board.Command("ERROR");  // the host refuses: the selection goes
  EXPECT_TRUE(SamePixels(host.board.Image(), before));
}

// On a 9-line board in counting mode, clicking a stone lifts its whole group and sends the new
// capture total, a REM line and C tizi with the point. Clicking an empty point of a lifted group
// puts the group back with REC and C tundo. With both groups lifted, no territory is counted for
// either side.
TEST(BoardCounting, LiftingAndPuttingBackDeadGroups) {
  BoardHost host(9, 180);
  // White C3, C4, D4 and black G7, G8 lie dead.
  host.Play({"G7", "C3", "G8", "C4", "PASS", "D4"});
  host.board.Mode = TBoard::ModeCounting;
  host.Take();
  host.ClickAt("CC");
  EXPECT_EQ(host.Take(), (Texts{"22 W 3", "REM 3", "C tizi CC"}));
  host.ClickAt("GH");
  EXPECT_EQ(host.Take(), (Texts{"22 B 2", "REM 1002", "C tizi GH"}));
  EXPECT_EQ(host.board.CountTerritory().Black + host.board.CountTerritory().White, 0);
  host.ClickAt("DD");  // an empty point of a lifted group puts it back
  EXPECT_EQ(host.Take(), (Texts{"22 W 0", "REC 3", "C tundo DD"}));
  host.ClickAt("EE");  // no lifted group here
  EXPECT_TRUE(host.Take().empty());

  // Black stones may not be lifted, nor put back.
  host.board.LiftSide = 3;
  host.ClickAt("GG");
  EXPECT_TRUE(host.Take().empty());
  // This call lifts the white group again; its total is not taken here, so it leads the messages
  // of the next click.
  host.board.DoRemove(1, "CC");
  host.board.LiftSide = 2;
  host.ClickAt("GG");
  EXPECT_EQ(host.Take(), (Texts{"22 W 3", "22 B 0", "REC 1002", "C tundo GG"}));
  host.ClickAt("CC");  // white may not be put back
  EXPECT_TRUE(host.Take().empty());
  // DoRemove puts the white group back even though LiftSide refused the click on CC just before.
  host.board.DoRemove(2, "DD");
  EXPECT_EQ(host.Take(), (Texts{"22 W 0"}));
  EXPECT_EQ(host.Diagram()[1], "......X..");
}

// LoadMoves sends a 3 report for every move it reads, and counts the variation's own move from 1
// again. Navigating onto each move ends its messages with a keyword for what the move holds: NOVAR
// plain, COMC a comment, GRA marks, VARC variations, STPC for XX and DTPC for VV. The move's text
// follows the keyword.
TEST(BoardNavigation, ReportsWhatTheMoveHolds) {
  BoardHost host;
  host.board.LoadMoves("B[DD];W[PP]<C nice /C>;B[DP]<T 0DC /T>;W[PD]1<V W[QD]; /V>;B[XX];W[VV];");
  // Every move read reports itself, the variation's move too.
  EXPECT_EQ(host.Take(), (Texts{"3 1 1", "3 2 2", "3 3 3", "3 4 4", "3 1 1", "3 5 5", "3 6 6"}));
  const char* reports[] = {
      "NOVAR ",     "COMC W[PP]<C nice /C>;", "GRA B[DP]<T 0DC /T>;", "VARC W[PD]1<V W[QD]; /V>;", "STPC B[XX];",
      "DTPC W[VV];"};
  for (int move = 1; move <= 6; ++move) {
    host.board.Navigate(move);
    const Texts messages = host.Take();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), reports[move - 1]) << move;
  }
  // These two codes bring the board back to before the first move, reporting position 1 and then
  // 0. No stone is left, and the image equals the bare background.
  host.board.Navigate(-7);
  host.board.Navigate(-2);
  EXPECT_EQ(host.Take(), (Texts{"3 1 6", "NOVAR ", "3 0 6"}));
  EXPECT_EQ(host.board.PositionText(), std::string(361, '0'));
  EXPECT_TRUE(SamePixels(host.board.Image(), host.board.Background()));
}

TEST(BoardNavigation, LeavingAVariationIsToldAfterTheNavigation) {
  BoardHost host;
  host.board.LoadMoves("B[DD];W[PP]1<V W[QD];B[QQ]; /V>;");
  host.board.Navigate(2);
  host.board.EnterVariation(1);
  host.board.Navigate(-3);
  // PositionText is indexed row times 19 plus column: Q4 holds the variation's white stone, which
  // replaces W[PP].
  EXPECT_EQ(host.board.PositionText()[3 * 19 + 15], '2');
  host.Take();
  host.board.Navigate(-2);
  // GOBACK follows the position report and the move's report rather than coming before them, and
  // PendingNotice is empty once it has been sent.
  EXPECT_EQ(host.Take(), (Texts{"3 0 2", "NOVAR ", "GOBACK"}));
  EXPECT_EQ(host.board.PendingNotice, "");

  // Undoing the only move of a new variation drops it.
  host.board.LeaveVariation();
  host.board.Navigate(-1);
  host.board.Command("FUPAN 9");
  host.board.Command("R16");
  host.Take();
  // Undoing the variation's only move sends position 0 of 0 and UNDOBACK. Step 2 is left with just
  // the one variation it was loaded with.
  host.board.Undo();
  EXPECT_EQ(host.Take(), (Texts{"3 0 0", "UNDOBACK"}));
  EXPECT_EQ(host.board.Record().StepAt(2).VariationCount(), 1);
}

// Leaving a variation and dropping it each report the main-line position they return to, 2 of 2.
// Dropping also removes the variation from the record text.
TEST(BoardNavigation, LeavingOrDroppingReportsThePosition) {
  BoardHost host;
  host.board.LoadMoves("B[DD];W[PP]1<V W[QD];B[QQ]; /V>;");
  host.board.EnterVariation(1);
  host.board.Navigate(-3);
  host.Take();
  host.board.LeaveVariation();
  EXPECT_EQ(host.Take(), (Texts{"3 2 2"}));
  host.board.EnterVariation(1);
  host.Take();
  host.board.DropVariation();
  EXPECT_EQ(host.Take(), (Texts{"3 2 2"}));
  EXPECT_EQ(host.board.Record().FullText(), "B[DD];W[PP];");
}

TEST(BoardPlay, BwaitColoursTheNextMoveOfAVariationBlack) {
  BoardHost host;
  host.Play({"D4", "BWAIT"});
  // BWAIT sets black as the colour to move. A variation begun then with FUPAN 9 plays Q16 black in
  // place of the stored XX entry.
  EXPECT_EQ(host.board.Rules()->NextColour, 1);
  host.board.Command("FUPAN 9");
  host.board.Command("Q16");
  EXPECT_EQ(host.board.Record().FullText(), "B[DD];B[XX]1<V B[QQ]; /V>;");
  host.board.Command("Q4");  // then the colours take turns
  EXPECT_EQ(host.board.Record().FullText(), "B[DD];B[XX]1<V B[QQ];W[QD]; /V>;");
}

// A move's text reads alike whether the board tests it, plays it or stores
// it at the end while the reader looks back; only a waiting entry cannot
// be stored, and only "BWAIT" in capitals holds the next variation move.
TEST(BoardPlay, AMoveReadsAlikeWhenTestedPlayedOrStored) {
  // Each case checks CheckMove against Command on an empty board. It then sends the same text to a
  // board in black-proposes mode that shows move 1 of two. There a legal move is appended at the
  // end of the record, except the wait entries, which are not stored.
  struct Case {
    const char* text;
    bool legal;
    const char* played;
    const char* stored;  // after "B[DD];W[QQ];"; "" when refused
  } cases[] = {
      {"pass", true, "B[WW];", "B[DD];W[QQ];B[WW];"},
      {"Handicap 2", true, "B[Z2];", "B[DD];W[QQ];B[Z2];"},
      {"HANDICAP 300", false, "", ""},
      {"wait", true, "B[XX];", ""},
      {"XWait", true, "B[VV];", ""},
      {"Q4", true, "B[QD];", "B[DD];W[QQ];B[QD];"},
      {"Z99", false, "", ""},
  };
  for (const Case& c : cases) {
    BoardHost host;
    EXPECT_EQ(host.board.CheckMove(c.text), c.legal) << c.text;
    host.board.Command(c.text);
    EXPECT_EQ(host.board.Record().FullText(), c.played) << c.text;

    BoardHost looking;
    looking.board.Mode = TBoard::ModeBlackProposes;
    looking.Play({"D4", "Q16"});
    looking.board.Navigate(1);
    looking.board.Command(c.text);
    EXPECT_EQ(looking.board.Record().FullText(), *c.stored ? c.stored : "B[DD];W[QQ];") << c.text;
  }
  // Both spellings are stored as B[XX], but only the capitalised BWAIT makes the next variation
  // move black; after bwait that move is white.
  for (const auto& [wait, moves] :
       {std::pair{"BWAIT", "B[DD];B[XX]1<V B[QQ]; /V>;"}, std::pair{"bwait", "B[DD];B[XX]1<V W[QQ]; /V>;"}}) {
    BoardHost host;
    host.Play({"D4", wait});
    host.board.Command("FUPAN 9");
    host.board.Command("Q16");
    EXPECT_EQ(host.board.Record().FullText(), moves) << wait;
  }
}

// While move 1 is shown in black-proposes mode, moves from the host go to the end of the record.
// Q4 and the pass are stored and Z99 is refused, while the position shown and the diagram stay at
// move 1.
TEST(BoardPlay, AppendsTheServersMovesWhileTheReaderLooksBack) {
  BoardHost host;
  host.board.Mode = TBoard::ModeBlackProposes;
  host.Play({"D4", "Q16"});
  host.board.Navigate(1);
  host.Take();
  host.Play({"Q4", "Z99", "PASS"});
  EXPECT_EQ(host.Take(), (Texts{kRefused}));
  EXPECT_EQ(host.board.Record().FullText(), "B[DD];W[QQ];B[QD];W[WW];");
  EXPECT_EQ(host.board.Record().Position(), 1);
  EXPECT_EQ(host.Diagram()[15], "...X...............");
  EXPECT_EQ(host.Diagram()[3], std::string(19, '.'));
  // A local board does not play while it shows an earlier move.
  host.board.Mode = TBoard::ModeLocal;
  host.board.Command("K10");
  EXPECT_EQ(host.board.Record().Count(), 4);
}

// On a 9-line board, black A2 takes white A1. Playing E7, taking it back, then stepping back a
// move leaves that single capture counted once.
TEST(BoardPlay, CapturesAreCountedOnceAfterAnUndo) {
  BoardHost host(9, 180);
  host.Play({"E5", "A1", "B1", "E6", "A2"});
  EXPECT_EQ(host.board.WhiteCaptured(), 1);
  host.Play({"E7"});
  host.board.Undo();
  EXPECT_EQ(host.board.WhiteCaptured(), 1);
  host.board.Navigate(-1);
  EXPECT_EQ(host.board.WhiteCaptured(), 1);
}

// The handicap entry Z2 is not numbered at first, so white Q3 is 1 and the new Q10 is 3. In
// ModeLocalHandicap, a navigation renumbers with the entry counted, giving 2 and 4.
TEST(BoardPlay, StoneNumbersAndTheHandicapEntry) {
  BoardHost host;
  host.board.LoadMoves("B[Z2];W[QC];B[CQ];");
  host.board.Navigate(-5);
  EXPECT_EQ(host.board.Numbers()->GetNumber(15, 2), 1);  // Q3
  host.board.Command("Q10");
  EXPECT_EQ(host.board.Numbers()->GetNumber(15, 9), 3);
  host.board.Mode = TBoard::ModeLocalHandicap;
  host.board.Navigate(-1);
  EXPECT_EQ(host.board.Numbers()->GetNumber(15, 2), 2);
  EXPECT_EQ(host.board.Numbers()->GetNumber(15, 9), 4);
}

// The recorder takes the place of the wave channel for the test's scope and keeps each sound
// played. An empty move plays nothing, while each D4 plays a sound even when the second is
// refused. The first sound must be a playable wave whose data ends at the buffer's end and lasts
// between 20 and 200 milliseconds.
TEST(BoardPlay, EachMovePlaysTheClickSound) {
  struct Recorder : WaveChannel {
    std::vector<std::string> played;
    void Play(std::string_view wav) override { played.emplace_back(wav); }
    void Stop() override {}
  } recorder;
  ScopedService<WaveChannel> channel(recorder);
  BoardHost host;
  host.board.PlayMove("");
  EXPECT_TRUE(recorder.played.empty());
  host.board.PlayMove("D4");
  host.board.PlayMove("D4");  // refused, but heard
  ASSERT_EQ(recorder.played.size(), 2u);
  const auto wave = ReadWaveHeader(recorder.played[0]);
  ASSERT_TRUE(wave);
  EXPECT_TRUE(PlayableFormat(*wave));
  EXPECT_EQ(wave->DataOffset + wave->DataSize, recorder.played[0].size());
  EXPECT_GT(WaveLengthMs(*wave), 20);
  EXPECT_LT(WaveLengthMs(*wave), 200);
}

// PlaceAtHover adds a stone of the given colour (2, white, here) on the hovered point to the
// current move's text, as WPP after DD. Nothing changes when there is no move yet, when the point
// is occupied, or in read-only mode.
TEST(BoardPlay, PlacingStonesOnTheCurrentMove) {
  BoardHost host;
  host.Hover("PP");
  host.board.PlaceAtHover(2);  // no move to hold it
  EXPECT_EQ(host.board.PositionText(), std::string(361, '0'));
  host.board.Command("D4");
  host.board.Mode = TBoard::ModePlaceOnly;
  host.Hover("PP");
  host.board.PlaceAtHover(2);
  host.Hover("DD");
  host.board.PlaceAtHover(2);  // occupied
  EXPECT_EQ(host.board.Record().FullText(), "B[DDWPP];");
  EXPECT_EQ(host.Diagram()[4], "..............O....");
  host.board.Mode = TBoard::ModeReadOnly;
  host.Hover("QQ");
  host.board.PlaceAtHover(1);
  EXPECT_EQ(host.board.Record().FullText(), "B[DDWPP];");
}

TEST(BoardPlay, PointsOffTheBoardAreRefusedWherevertheyComeFrom) {
  BoardHost host;
  // Each text names a point off the board or malformed, or a handicap count that is not a number;
  // each is refused with kRefused and the record stays empty.
  for (const char* text : {"Z99", "D0", "D20", "T22", "I5", "D$A", "D 4", "D-4", "HANDICAP x", "4D"}) {
    host.board.Command(text);
    EXPECT_EQ(host.Take(), (Texts{kRefused})) << text;
  }
  EXPECT_EQ(host.board.Record().Count(), 0);
  EXPECT_FALSE(host.board.CheckMove("Z99"));
  host.board.DoRemove(1, "ZZ");
  host.board.DoRemove(2, "A");
  host.board.DoRemove(1, "");
  host.board.Command("FUPAN 22 V21");
  EXPECT_EQ(host.Take(), (Texts{kRefused}));

  // A 21-line record on a 19-line board: the points beyond are passed over.
  host.board.LoadMoves("B[VV];B[UA];W[DD];B[DDBVVWUU];");
  host.board.Navigate(-5);
  EXPECT_EQ(host.board.PositionText()[3 * 19 + 3], '2');
  EXPECT_EQ(host.board.PositionText().find('1'), std::string::npos);
  EXPECT_EQ(host.board.GetLastMovePoint(), (TBoardPoint{4, 4}));
  host.board.Navigate(2);
  EXPECT_EQ(host.board.GetLastMovePoint(), (TBoardPoint{}));
}

TEST(BoardRecord, SavingStaysInsideTheDataFolderAndOffTheRecordStore) {
  TempInstall install;
  BoardHost host;
  host.Play({"D4", "Q16"});
  EXPECT_TRUE(host.board.SaveToFile("game.wvn"));
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "game.wvn").substr(0, 4), "19\r\n");
  // The sgfformatsgfformat prefix is dropped from the stored name, and the record is written as
  // SGF text, which opens with (;.
  EXPECT_TRUE(host.board.SaveToFile("sgfformatsgfformatgame.sgf"));
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "game.sgf").substr(0, 2), "(;");
  // Fields after ? and between $ signs are read into the record before saving: the seventh sets
  // Komi and the eighth sets Result.
  EXPECT_TRUE(host.board.SaveToFile("named.wvn?2024$W$B$r$n$c$6.5$B+R$"));
  EXPECT_EQ(host.board.Record().Komi, "6.5");
  EXPECT_EQ(host.board.Record().Result, "B+R");
  // A full path under the application folder, spelled with DATA in capitals, is accepted and lands
  // in the same data folder.
  EXPECT_TRUE(host.board.SaveToFile(paths::AppDir() + "DATA\\full.wvn"));
  EXPECT_TRUE(std::filesystem::exists(install.path() / "data" / "full.wvn"));
  // The record store's files change only through the store, whatever the
  // case or the form of the name; the reader's own names are not planted.
  install.write("data/indexFile.idx", "index");
  install.write("data/1.WVN", "record");
  // These are refused: names that climb out of or name another folder, empty or field-only names,
  // the store's index and numbered .wvn files in any case or prefix, and install files. None of
  // them is created or changed.
  for (const char* refused :
       {"../evil.wvn", "/tmp/evil.wvn", "c:\\evil.wvn", "", "?a$b$", "SGFFORMATSGFFORMAT..\\x", "1.wvn", "data\\1.WVN",
        "sgfformatsgfformat1.WVN", "2.wvn?d$", "INDEXFILE.IDX", "indexFile.idx", "update.exe", "EXT_UNI01.dat"})
    EXPECT_FALSE(host.board.SaveToFile(refused)) << refused;
  EXPECT_FALSE(host.board.SaveToFile(std::string("2.wvn\0", 6)));  // the host would end it at the zero
  EXPECT_FALSE(std::filesystem::exists(install.path() / "evil.wvn"));
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "indexFile.idx"), "index");
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "1.WVN"), "record");
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data" / "2.wvn"));
  EXPECT_FALSE(std::filesystem::exists(install.path() / "data" / "update.exe"));
  // A link planted in the folder, pointing outside at a file not there yet.
  std::filesystem::create_symlink(install.path() / "linked.wvn", install.path() / "data" / "linked.wvn");
  EXPECT_FALSE(host.board.SaveToFile("linked.wvn"));
  EXPECT_FALSE(std::filesystem::exists(install.path() / "linked.wvn"));
}
