// The nested document: loading, layout, painting, the marquee, requests
// and input.
#include "pageobjects/nesteddoc/bmpdoc.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/geometry.h"
#include "base/sysutils.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "pageobjects/nesteddoc/doc_fixture.h"
#include "pageobjects/widgets/selfscrollbar.h"
#include "platform/fakes/fakecursor.h"
#include "platform/paintedbox.h"
#include "script/values/textbudget.h"
#include "viewer/objects/pageboard.h"

namespace {

// Literals of the scripts' own calls reach the verbs upper-cased: it sends
// "GO".
constexpr const char* kGoRoutine = "<SCRIPT>procedure go; begin SENDOUTMSG(\"go\"); end;</SCRIPT>";

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line<BR>";
  return text;
}

TEST_F(DocTest, SetTextSplitsSceneAndMarkup) {
  struct Case {
    std::string text;
    std::string sceneLoad;  // empty: no scene loaded
    std::string markup;
  };
  const Case cases[] = {
      {"junk<SCENE><TEXT>a</TEXT></SCENE> hello", "load <TEXT>a</TEXT>", "hello"},
      {"<SCENE> <RECT/> </SCENE>", "load <RECT/>", ""},
      {"no scene <SCENE> at all", "", "no scene <SCENE> at all"},
      {"say &quot;hi&quot;", "", "say \"hi\""},
  };
  for (const Case& c : cases) {
    parts.sceneLog.clear();
    doc->SetText(c.text);
    Texts loads;
    for (const std::string& line : parts.sceneLog)
      if (line.starts_with("load ")) loads.push_back(line);
    EXPECT_EQ(loads, c.sceneLoad.empty() ? Texts{} : Texts{c.sceneLoad}) << c.text;
    EXPECT_EQ(doc->Text(), c.markup) << c.text;
    EXPECT_EQ(doc->HasFlow(), !c.markup.empty()) << c.text;
  }
}

TEST_F(DocTest, AStreamJoinsItsLinesAndKeepsEntities) {
  TMemoryStream stream(std::string("one\r\ntwo &quot;\r\n"));
  doc->LoadFromStream(&stream);
  EXPECT_EQ(doc->Text(), "onetwo &quot;");
  doc->LoadFromStream(nullptr);
  TMemoryStream empty;
  doc->LoadFromStream(&empty);
  EXPECT_EQ(doc->Text(), "onetwo &quot;");
}

TEST_F(DocTest, ShowsNothingUntilShownAndItsFirstPaintMakesTheBitmap) {
  doc->SetText("hello");
  EXPECT_EQ(doc->Bitmap(), nullptr);
  doc->PaintTo(0, host.Canvas());
  EXPECT_EQ(doc->Bitmap(), nullptr);
  doc->SetShown(true);
  ASSERT_NE(doc->Bitmap(), nullptr);
  EXPECT_EQ(doc->Bitmap()->Width(), kWidth);
  EXPECT_EQ(doc->Bitmap()->Height(), kHeight);
  // The frame in the frame colour, the background inside it.
  EXPECT_EQ(doc->Bitmap()->Pixel(0, 0), clBlack);
  EXPECT_EQ(doc->Bitmap()->Pixel(kWidth - 2, kHeight - 2), clWhite);
}

// Every paint of the face starts as the first one does: the colours that
// the text's runs and cells painted with do not become the background.
TEST_F(DocTest, EachPaintKeepsTheBackgroundWhite) {
  const char* texts[] = {
      "<DIV STYLE=\"background-color:#0000FF\">red</DIV>",
      "<TABLE WIDTH=100 BORDER=1><TR><TD WIDTH=\"50\" BGCOLOR=\"#FF0000\">blue</TD></TR></TABLE>",
  };
  for (const char* text : texts) {
    doc->SetText(text);
    doc->SetShown(true);
    for (int paint = 0; paint < 2; ++paint) {
      doc->Repaint();
      EXPECT_EQ(doc->Bitmap()->Pixel(kWidth - 2, kHeight - 2), clWhite) << text << " paint " << paint;
    }
  }
}

TEST_F(DocTest, ATallTextGetsAScrollBarAtTheRightEdge) {
  doc->SetShown(true);
  doc->SetText(Lines(3));
  doc->Repaint();
  EXPECT_EQ(doc->ScrollBar(), nullptr);
  doc->SetText(Lines(60));
  ASSERT_GT(doc->ContentLimit(), kHeight);
  doc->Repaint();
  ASSERT_NE(doc->ScrollBar(), nullptr);
  EXPECT_EQ(doc->ScrollBar()->Left(), kWidth - doc->ScrollBar()->Width());
  EXPECT_EQ(doc->ScrollBar()->Max(), doc->ContentLimit());
  EXPECT_NE(doc->ScrollBar()->Timer(), nullptr) << "the scroll timer is lent to the bar";
}

TEST_F(DocTest, AScrolledTextIsDrawnWholeAndScrollsALineAnArrowAndTwentyPixelsAWheelTurn) {
  doc->SetShown(true);
  doc->SetText(Lines(60));
  doc->Repaint();
  ASSERT_NE(doc->ScrollBar(), nullptr);
  const TselfScrollBar& bar = *doc->ScrollBar();
  const double slack = bar.Scale() / 2 + 1;  // the thumb moves whole pixels
  // The fixed font's lines are 12 pixels high; a line step is a line.
  const int line = doc->LineStep();
  EXPECT_GE(line, 12);
  EXPECT_LT(line, 40);

  // Rows of the face (inside the frame, left of the bar) that show text.
  auto inkedBands = [&] {
    std::vector<bool> bands;
    const TBitmap& face = *doc->Bitmap();
    for (int top = 1; top + 40 <= kHeight - 1; top += 40) {
      bool ink = false;
      for (int y = top; y < top + 40 && !ink; ++y)
        for (int x = 1; x < bar.Left() && !ink; ++x) ink = face.Pixel(x, y) != clWhite;
      bands.push_back(ink);
    }
    return bands;
  };
  const std::vector<bool> full(inkedBands().size(), true);
  ASSERT_EQ(inkedBands(), full);

  // One click on the lower arrow.
  const int arrowX = kWidth - 4, arrowY = kHeight - 4;
  doc->MouseMove(0, arrowX, arrowY);
  doc->MouseDown(mbLeft, 0, arrowX, arrowY);
  doc->MouseUp(mbLeft, 0, arrowX, arrowY);
  EXPECT_NEAR(doc->ScrollOffset(), line, slack);

  // The wheel: 20 pixels a turn toward the user, back again away from him.
  const int before = doc->ScrollOffset();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(doc->MouseWheel(-120, 50, 50));
  EXPECT_NEAR(doc->ScrollOffset(), before + 200, 10 * slack);
  // The face is drawn whole, scrolled as it is.
  EXPECT_EQ(inkedBands(), full);
  EXPECT_TRUE(doc->MouseWheel(120, 50, 50));
  EXPECT_NEAR(doc->ScrollOffset(), before + 180, 11 * slack);

  // A text that fits, or a hidden document, leaves the wheel to the page.
  doc->SetText(Lines(3));
  doc->Repaint();
  EXPECT_FALSE(doc->MouseWheel(-120, 50, 50));
  doc->SetText(Lines(60));
  doc->SetShown(false);
  EXPECT_FALSE(doc->MouseWheel(-120, 50, 50));
}

// The wheel over a scene node that scrolls (an item-group stack, a shelf)
// scrolls the node, as on a page of the view; the document's text scrolls
// only when no node took the turn.
TEST_F(DocTest, AWheelTurnGoesToTheSceneBeforeTheText) {
  doc->SetShown(true);
  doc->SetText("<SCENE><IMAGE/></SCENE>" + Lines(60));
  doc->Repaint();
  ASSERT_NE(doc->ScrollBar(), nullptr);
  RecordingScene& scene = *parts.scene;
  scene.takesWheel = true;
  EXPECT_TRUE(doc->MouseWheel(-120, 50, 50));
  EXPECT_EQ(scene.wheels, 1);
  EXPECT_EQ(doc->ScrollOffset(), 0);
  scene.takesWheel = false;
  EXPECT_TRUE(doc->MouseWheel(-120, 50, 50));
  EXPECT_EQ(scene.wheels, 2);
  EXPECT_GT(doc->ScrollOffset(), 0);
}

TEST_F(DocTest, TheMarqueeEntersFromBelowAndStartsAgainAfterItsEnd) {
  doc->SetMarquee(true);
  doc->SetText(Lines(2));
  doc->SetShown(true);
  EXPECT_EQ(doc->ScrollOffset(), -kHeight);
  clock.Advance(30);
  EXPECT_EQ(doc->ScrollOffset(), -kHeight + 1);
  EXPECT_EQ(sent, Texts{"MARQUEEP"});
  const int limit = doc->ContentLimit();
  const int ticksToEnd = limit + kHeight - 1;
  clock.Advance(30 * ticksToEnd);
  EXPECT_EQ(doc->ScrollOffset(), limit);
  EXPECT_EQ(static_cast<int>(sent.size()), ticksToEnd + 1);
  clock.Advance(30);
  EXPECT_EQ(doc->ScrollOffset(), -kHeight);

  // Paused while the mouse is over the control; a hidden document stops.
  doc->PauseMarquee();
  clock.Advance(90);
  EXPECT_EQ(doc->ScrollOffset(), -kHeight);
  doc->ResumeMarquee();
  doc->SetShown(false);
  clock.Advance(90);
  EXPECT_FALSE(doc->MarqueeRunning());
}

TEST_F(DocTest, ALinkClickRunsTheDocumentsOwnScript) {
  doc->SetText(std::string(kGoRoutine) + "<A HREF=\"RUN://go\">go</A>");
  doc->SetShown(true);
  auto click = [&] {
    doc->MouseMove(0, 14, 5);
    doc->MouseDown(mbLeft, 0, 14, 5);
    doc->MouseUp(mbLeft, 0, 14, 5);
  };
  Texts times;
  doc->OnSendOut = [&](std::string& msg) {
    if (!msg.starts_with("HINT ")) times.push_back(msg + "@" + std::to_string(clock.NowMs()));
  };
  click();
  click();
  EXPECT_TRUE(times.empty()) << "calls wait for the request timer";
  clock.Advance(200);
  EXPECT_EQ(times, (Texts{"GO@50", "GO@100"}));
}

// A board drawn taller than its line hides the text below it, and the
// board, not the link it covers, takes the pointer there: no hover look, no
// hand, no tip and no call, as on a page of the view. The pointer coming
// onto the board from the link's open part takes its tip down.
TEST_F(DocTest, ALinkUnderABoardTakesNoPointer) {
  RecordingCursor cursor;
  ScopedService<CursorService> cursorGuard{cursor};
  doc->SetText(std::string(kGoRoutine) +
               "<BOARDSHOW NAME=b WIDTH=200 HEIGHT=20 XTYPE=3></BOARDSHOW><BR>"
               "<HINT CONTENT=\"tip\"><A HREF=\"RUN://go\">gogogogogogogogogogogogogogogogogogogogo</A></HINT>");
  doc->SetShown(true);
  ASSERT_EQ(doc->Objects().Count(), 1);
  const TVCLBoard& entry = doc->Objects().Items(0);
  const PageBoard& board = *entry.Board();
  TSimpleTextItem* link = nullptr;
  for (const TSelfObject& block : doc->Content().Items(0).Blocks())
    if (block.Run && block.Run->Href == "RUN://go") link = block.Run.get();
  ASSERT_NE(link, nullptr);
  std::optional<TPoint> under;
  std::optional<TPoint> open;
  for (int y = link->Top(); y <= link->Top() + link->Height(); ++y)
    for (int x = link->Left(); x <= link->Left() + link->Width(); ++x) {
      if (!link->HitForClick(x, y)) continue;
      std::optional<TPoint>& point = BoxHolds(entry.X, entry.Y, board.Width(), board.Height(), x, y) ? under : open;
      if (!point) point = TPoint{x, y};
    }
  ASSERT_TRUE(under) << "the board is drawn over the link";
  ASSERT_TRUE(open) << "the link shows beside the board";

  doc->MouseMove(0, open->X, open->Y);
  ASSERT_EQ(doc->Content().HoveredRun(), link);
  ASSERT_EQ(sent, Texts{"HINT tip"});
  ASSERT_EQ(cursor.Cursor(), crHandPoint);
  doc->MouseMove(0, under->X, under->Y);
  EXPECT_EQ(doc->Content().HoveredRun(), nullptr);
  EXPECT_EQ(sent, (Texts{"HINT tip", "HINT "}));
  EXPECT_EQ(cursor.Cursor(), crDefault);
  doc->MouseDown(mbLeft, 0, under->X, under->Y);
  doc->MouseUp(mbLeft, 0, under->X, under->Y);
  clock.Advance(100);
  for (const std::string& msg : sent) EXPECT_TRUE(msg.starts_with("HINT")) << msg;
}

// A link the pointer leaves for a scene node that takes it loses its hover
// look and its tip, as on a page of the view; with no tip up nothing is
// sent.
TEST_F(DocTest, ASceneNodeThatTakesThePointerClearsALinksHoverLookAndTip) {
  struct Case {
    const char* link;
    Texts sent;
  } cases[] = {
      {"<HINT CONTENT=\"tip\"><A HREF=\"x\">link</A></HINT>", {"HINT tip", "HINT "}},
      {"<A HREF=\"x\">link</A>", {"HINT "}},
  };
  for (const Case& c : cases) {
    doc->SetText(std::string("<SCENE><RECT/></SCENE>") + c.link);
    doc->SetShown(true);
    parts.scene->takesMouse = false;
    sent.clear();
    doc->MouseMove(0, 14, 5);
    ASSERT_NE(doc->Content().HoveredRun(), nullptr) << c.link;
    parts.scene->takesMouse = true;
    doc->MouseMove(0, 14, 5);
    doc->MouseMove(0, 15, 5);
    EXPECT_EQ(doc->Content().HoveredRun(), nullptr) << c.link;
    EXPECT_EQ(sent, c.sent) << c.link;
  }
}

// The pointer that goes from a link onto the document's scroll bar has left
// its page, as on the page view's own bar: the link's hover look, tip and
// hand stayed up.
TEST_F(DocTest, ThePointerOntoTheScrollBarLetsTheLinkGo) {
  RecordingCursor cursor;
  ScopedService<CursorService> cursorGuard{cursor};
  doc->SetText("<HINT CONTENT=\"tip\"><A HREF=\"x\">link</A></HINT>" + Lines(60));
  doc->SetShown(true);
  doc->Repaint();
  ASSERT_NE(doc->ScrollBar(), nullptr);
  doc->MouseMove(0, 14, 5);
  ASSERT_NE(doc->Content().HoveredRun(), nullptr);
  ASSERT_EQ(cursor.Cursor(), crHandPoint);
  doc->MouseMove(0, doc->ScrollBar()->Left() + 2, 5);
  EXPECT_EQ(doc->Content().HoveredRun(), nullptr);
  EXPECT_EQ(sent, (Texts{"HINT tip", "HINT "}));
  EXPECT_EQ(cursor.Cursor(), crDefault);
}

// The pointer leaving a document takes down the tip of the link it left,
// as leaving a page of the view does. With no tip of its own up the
// document sends nothing, so that a tip the page around it has just put up
// stays.
TEST_F(DocTest, LeavingTheDocumentTakesDownItsLinksTip) {
  struct Case {
    const char* text;
    Texts sent;
  } cases[] = {
      {"<HINT CONTENT=\"tip\"><A HREF=\"x\">link</A></HINT>", {"HINT tip", "HINT "}},
      {"<A HREF=\"x\">link</A>", {"HINT "}},
      {"text", {"HINT "}},
  };
  for (const Case& c : cases) {
    doc->SetText(c.text);
    doc->SetShown(true);
    sent.clear();
    doc->MouseMove(0, 14, 5);
    doc->MouseLeave();
    EXPECT_EQ(sent, c.sent) << c.text;
  }
}

TEST_F(DocTest, HiddenDocumentsIgnoreInput) {
  doc->SetText(std::string(kGoRoutine) + "<A HREF=\"RUN://go\">go</A>");
  doc->MouseUp(mbLeft, 0, 14, 5);
  doc->Click();
  clock.Advance(100);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(parts.sceneLog.empty() || parts.sceneLog.back() != "click");
}

TEST_F(DocTest, RequestsRunInTurnAndNoneIsLost) {
  doc->SetText(kGoRoutine);
  // A routine the document lacks goes to the owner as a link.
  doc->PostRequest("RUNSCRIPT missing(1,%a%)");
  // A repaint asked for by HIDE waits behind the call, which still runs.
  doc->CallVerb("box.HIDE", "");
  doc->PostRequest("RUNSCRIPT go");
  // A request of no known kind is dropped and the queue goes on.
  doc->PostRequest("BOGUS");
  doc->PostRequest("RUNSCRIPT go");
  EXPECT_EQ(doc->PendingRequest(), "RUNSCRIPT missing(1,%a%)");
  clock.Advance(50);
  EXPECT_EQ(sent, Texts{"RUN://missing(1,%a%)"});
  EXPECT_EQ(doc->PendingRequest(), "paint");
  clock.Advance(50 * 4);
  EXPECT_EQ(sent, (Texts{"RUN://missing(1,%a%)", "GO", "GO"}));
  EXPECT_EQ(doc->QueuedRequests(), 0);
  EXPECT_TRUE(doc->PendingRequest().empty());
}

// The owner may free the document from the message a request sends it; the
// document's timer and queue then touch nothing of it.
TEST_F(DocTest, AnOwnerMayFreeTheDocumentFromARequestsMessage) {
  doc->SetText(kGoRoutine);
  doc->OnSendOut = [this](std::string& msg) {
    sent.push_back(msg);
    doc.reset();
  };
  doc->PostRequest("RUNSCRIPT missing");
  doc->PostRequest("RUNSCRIPT go");
  clock.Advance(50 * 3);
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(sent, Texts{"RUN://missing"});
}

TEST_F(DocTest, ACallPostedByARunningCallWaitsItsTurn) {
  doc->SetText(
      "<SCRIPT>procedure first; begin DOCUMENTRUN(\"second\"); SENDOUTMSG(\"first\"); end;</SCRIPT>"
      "<SCRIPT>procedure second; begin SENDOUTMSG(\"second\"); end;</SCRIPT>");
  doc->PostRequest("RUNSCRIPT first");
  clock.Advance(50);
  EXPECT_EQ(sent, Texts{"FIRST"});
  clock.Advance(50);
  EXPECT_EQ(sent, (Texts{"FIRST", "SECOND"}));
}

TEST_F(DocTest, MessagesOfTheSceneAndTheObjectsBecomeRequestsOrGoOut) {
  std::string msg = "run://go";
  doc->SceneMessage(msg);
  EXPECT_TRUE(msg.empty());
  EXPECT_EQ(doc->PendingRequest(), "RUNSCRIPT go");
  msg = "RUN://f&#401&#41";
  doc->ObjectMessage(msg);
  msg = "CLICK x";
  doc->ObjectMessage(msg);
  EXPECT_EQ(sent, Texts{"CLICK x"});
  clock.Advance(100);
  EXPECT_EQ(sent, (Texts{"CLICK x", "RUN://go", "RUN://f(1)"}));
}

TEST_F(DocTest, RunCallRunsOnlyTheDocumentsRoutines) {
  doc->SetText(
      "<SCRIPT>var n: integer;</SCRIPT>"
      "<SCRIPT>procedure add(k: integer); begin n := n + k; end;</SCRIPT>"
      "<SCRIPT>procedure bump; begin n := n + 1; end;</SCRIPT>");
  doc->RunCall(" bump ");
  doc->RunCall("add(5)");
  doc->RunCall("other");
  doc->RunCall("other(1)");
  // As in a self-drawn control: arguments for a routine without parameters
  // run nothing, and a text argument stays one text.
  doc->RunCall("bump(7)");
  std::uint8_t kind = 0;
  EXPECT_EQ(doc->Script().Program().GetVar("N", kind), "6");
  EXPECT_TRUE(sent.empty());
  doc->SetText(
      "<SCRIPT>var s: string;</SCRIPT>"
      "<SCRIPT>procedure say(t: string); begin s := t; end;</SCRIPT>");
  doc->PostRequest("RUNSCRIPT say(%a\"b%)");
  clock.Advance(50);
  EXPECT_EQ(doc->Script().GetVar("S"), "\"a&quotb\"");
}

TEST_F(DocTest, ClearFreesTheFlowAndPaintsTheBlankFrame) {
  doc->SetShown(true);
  doc->SetText("<A HREF=\"x\">x</A>");
  doc->PostRequest("paint");
  doc->PostRequest("RUNSCRIPT go");
  doc->Clear();
  EXPECT_FALSE(doc->HasFlow());
  EXPECT_EQ(doc->QueuedRequests(), 0);
  EXPECT_EQ(doc->Text(), "<A HREF=\"x\">x</A>") << "the text stays until the next one";
  doc->SetText("<SCENE><RECT/></SCENE>");
  EXPECT_TRUE(doc->Text().empty());
}

}  // namespace

namespace {

// Made before the document, which gives its bytes back to it.
struct SmallTextBudget {
  TextBudget budget{1 << 20};
  ScopedService<TextBudget> installed{budget};
};

class LeasedDocTest : public SmallTextBudget, public DocTest {};

}  // namespace

// A document's text and its layout come out of the scripts' text budget as
// a page's do: a text of many small runs stops once the next would pass it,
// shows what was made, and is a script error.
TEST_F(LeasedDocTest, TheTextAndItsLayoutHoldTheirBytesInTheBudget) {
  std::string runs;
  for (int i = 0; i < 20000; ++i) runs += "<B>x</B> ";
  EXPECT_THROW(doc->SetText(runs), EConvertError);
  EXPECT_EQ(doc->Text(), runs);
  EXPECT_LE(budget.Held(), budget.Limit());
  doc->SetText("small");
  EXPECT_LT(budget.Held(), 64 << 10);
  doc.reset();
  EXPECT_EQ(budget.Held(), 0);
}
