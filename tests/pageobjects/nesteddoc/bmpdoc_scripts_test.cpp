// The nested document's script blocks, verbs and embedded objects.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/nesteddoc/doc_fixture.h"
#include "platform/gifimage.h"
#include "script/stepbudget.h"
#include "script/values/scripthooks.h"
#include "support/wave_fixture.h"
#include "viewer/docviewer.h"

namespace {

TEST_F(DocTest, ARunBlockLeavesWhatItPrintedInBothPageHosts) {
  // The view's ECHO appends its text with the parenthesis and ampersand
  // entities decoded, a document's after a blank and with them kept.
  struct Case {
    const char* block;
    const char* inView;
    const char* inDocument;
  } cases[] = {
      {"var s: string; begin s := \"hello\"; ECHO(s); end;", "hello", " hello"},
      {"var s: string; begin s := \"&#40a&#38b&#41\"; ECHO(s); end;", "(a&b)", " &#40a&#38b&#41"},
      // A block that fails partway keeps what it printed before.
      {"var s: string; n: integer; begin s := \"x\"; ECHO(s); n := 1 div 0; ECHO(s); end;", "x", " x"},
      {"begin n := 1 div 0; end;", "", ""},
      {"", "", ""},
  };
  TDOCViewer view;
  for (const Case& c : cases) {
    std::string inView = c.block;
    view.Page().Content().OnPageBlock(inView);
    EXPECT_EQ(inView, c.inView) << c.block;
    std::string inDocument = c.block;
    doc->Content().OnPageBlock(inDocument);
    EXPECT_EQ(inDocument, c.inDocument) << c.block;
  }
}

TEST_F(DocTest, ASecondDefinitionOfARegisteredRoutineChangesNothing) {
  std::string first = "function F: integer; begin result := 1; end;";
  std::string second = "function F: integer; begin result := 2; end;";
  doc->Content().OnPageBlock(first);
  doc->Content().OnPageBlock(second);
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(doc->Script().Routines().Count(), 1);
  EXPECT_EQ(doc->CallVerb("f", ""), "1");
}

TEST_F(DocTest, VariableBlocksDeclareGlobalsWithBlanksBetweenTokens) {
  std::string block = "VAR a , b : integer ;  s:string; r : real; t: boolean; c: array[1..3] of string;";
  doc->Content().OnPageBlock(block);
  EXPECT_TRUE(block.empty());
  const std::pair<const char*, std::uint8_t> expected[] = {
      {"A", kindInteger}, {"B", kindInteger}, {"S", kindString}, {"R", kindReal}, {"T", kindBoolean}};
  for (auto [name, type] : expected) {
    std::uint8_t kind = kindUnknown;
    doc->Script().Program().GetVar(name, kind);
    EXPECT_EQ(kind, type) << name;
  }
}

TEST_F(DocTest, VerbsOfTheDocumentsScripts) {
  dialogs.textAnswers.push_back(std::string("typed"));
  dialogs.textAnswers.push_back(std::nullopt);
  EXPECT_EQ(doc->CallVerb("INPUTQUERY", "\"Title%Your name\","), "\"typed\"");
  EXPECT_EQ(doc->CallVerb("inputquery", "\"Title%Your name\","), "\"\"");
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[0].caption, "Title");
  EXPECT_EQ(dialogs.calls[0].text, "Your name");

  doc->CallVerb("SHOWMESSAGE", "\"hi there\",");
  EXPECT_EQ(dialogs.boxTexts(), Texts{"hi there"});

  doc->CallVerb("SENDOUTMSG", "\"say &quot;x&quot;\",");
  EXPECT_EQ(sent, Texts{"say \"x\""});

  const int timers = clock.ActiveTimers();
  EXPECT_EQ(doc->CallVerb("CREATENEWTIMER", "\"T1 500 tick\","), "");
  EXPECT_EQ(doc->CallVerb("STARTTIMER", "\"T1\","), "");
  EXPECT_EQ(clock.ActiveTimers(), timers);

  EXPECT_EQ(doc->CallVerb("INDEXVAR", "\"nobody\",\"v\","), "\"\"");
  EXPECT_EQ(doc->CallVerb("GETCAPTION", "\"nobody\","), "\"\"");
  EXPECT_EQ(doc->CallVerb("NOSUCHVERB", "1,"), "");
}

TEST_F(DocTest, SoundsPlayAndTheCallRunsAfterTheirLength) {
  // 4000 bytes at 16000 bytes a second: 250 ms.
  members["s.wav"] = SilentWave(16000, 4000);
  doc->SetText("<SCRIPT>procedure after; begin SENDOUTMSG(\"after\"); end;</SCRIPT>");
  // Literals of the scripts' own calls reach the verbs upper-cased.
  doc->CallVerb("PLAYSOUNDTHENRUN", "\"s.wav\",\"after\",");
  doc->CallVerb("PLAYSOUNDTHENRUN", "\"missing.wav\",\"after\",");
  clock.Advance(249);
  EXPECT_TRUE(sent.empty());
  clock.Advance(1);
  EXPECT_EQ(sent, Texts{"AFTER"});
  clock.Advance(1000);
  EXPECT_EQ(sent, Texts{"AFTER"}) << "the timer fires once";
}

TEST_F(DocTest, UnnamedObjectsKeepTheirNamesAcrossRelayouts) {
  doc->SetShown(true);
  doc->SetText("<BOARDSHOW WIDTH=100 HEIGHT=100></BOARDSHOW><IMG SRC=\"a.gif\" WIDTH=20 HEIGHT=20>");
  TVCLObject& objects = doc->Objects();
  ASSERT_EQ(objects.Count(), 2);
  EXPECT_EQ(objects.Items(0).Name, "VCL10000");
  EXPECT_EQ(objects.Items(0).TypeName, "XMLBOARD");
  EXPECT_EQ(objects.Items(1).Name, "VCL_GIFIMAGE_10001");
  EXPECT_EQ(objects.Items(1).TypeName, "GIFIMAGE");
  const PageBoard* board = objects.Items(0).Board();
  const TGIFImage* gif = objects.Items(1).Gif();
  doc->Relayout();
  doc->SetWidth(250);
  ASSERT_EQ(objects.Count(), 2);
  EXPECT_EQ(objects.Items(0).Board(), board) << "moved, not made again";
  EXPECT_EQ(objects.Items(1).Gif(), gif);
  EXPECT_EQ(doc->NameCounter(), 10002);
  EXPECT_TRUE(dialogs.calls.empty()) << "board messages are not shown";
}

TEST_F(DocTest, ObjectsOfKindsADocumentDoesNotPlaceAreLeftOut) {
  // Each page places one object the document does not take before a board,
  // which still gets the first generated name.
  const char* others[] = {"<DEFINEITEM>a</DEFINEITEM>", "<INPUT NAME=x>", "<SELFSVG WIDTH=10 HEIGHT=10></SELFSVG>",
                          "<GRIDOBJECT WIDTH=10 HEIGHT=10></GRIDOBJECT>"};
  for (const char* other : others) {
    doc->SetText(std::string(other) + "<BOARDSHOW WIDTH=0 HEIGHT=100></BOARDSHOW>");
    ASSERT_EQ(doc->Objects().Count(), 1) << other;
    const TVCLBoard& board = doc->Objects().Items(0);
    EXPECT_EQ(board.Name, "VCL10000") << other;
    // The page view's rule that a 0-wide board is made full size is the
    // view's own: a document's board stays as narrow as the page says.
    EXPECT_LT(board.Board()->Width(), 100) << other;
  }
}

TEST_F(DocTest, BoardsAreReadOnlyUnlessThePageSaysOtherwise) {
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {" READONLY=YES", true}, {" READONLY=yes", true}, {" READONLY=NO", false}};
  for (auto [attribute, readOnly] : cases) {
    doc->SetText(std::string("<BOARDSHOW WIDTH=100 HEIGHT=100") + attribute + "></BOARDSHOW>");
    ASSERT_EQ(doc->Objects().Count(), 1) << attribute;
    auto* board = dynamic_cast<TXMLBoard*>(doc->Objects().Items(0).Board());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->ReadOnly(), readOnly) << attribute;
  }
}

TEST_F(DocTest, ObjectMethodsReachTheirBoard) {
  doc->SetText("<BOARDSHOW NAME=b1 WIDTH=100 HEIGHT=100></BOARDSHOW>");
  auto* board = dynamic_cast<TXMLBoard*>(doc->Objects().Items(0).Board());
  ASSERT_NE(board, nullptr);
  doc->CallVerb("B1.HIDE", "");
  EXPECT_FALSE(board->Visible());
  doc->CallVerb("b1.show", "");
  EXPECT_TRUE(board->Visible());
  EXPECT_EQ(doc->PendingRequest(), "paint");
  EXPECT_EQ(doc->QueuedRequests(), 1);
  EXPECT_THROW(doc->CallVerb("b1.GOTOSTEP", "\"x\","), EConvertError) << "ends the script's call";
}

TEST_F(DocTest, UnknownKindsAndBrokenAttributesMakeNothing) {
  std::string name;
  doc->Content().OnCreateObject("", name, 0, 0, 10, 10, 108, "");
  EXPECT_TRUE(name.empty());
  doc->Content().OnCreateObject(";START;x", name, 0, 0, 10, 10, 101, "");
  EXPECT_EQ(name, "VCL10000");
  EXPECT_EQ(doc->Objects().Count(), 0);
  // A self-drawn control takes its script unit and parameters from its
  // source; without controls in the program it is not made.
  name.clear();
  doc->Content().OnCreateObject(";BGCOLOR;#FF0000", name, 0, 0, 10, 10, 103, "000unit.txt;a=1");
  EXPECT_EQ(name, "VCL10001");
  // A scene inside a document gets no window controls.
  TComponent* control = nullptr;
  doc->Scene().OnCreateControl(2, control);
  EXPECT_EQ(control, nullptr);
}

TEST_F(DocTest, AControlThatLoadsItsOwnPageNestsABoundedNumberOfDocuments) {
  // The control's script loads the page that holds it into a document of
  // its own, which makes the control again; a page that holds it twice
  // doubles the documents at each level. (Quoted names reach the verbs in
  // upper case.)
  const auto page = [&](const std::string& name, int controls) {
    members[name + ".pas"] =
        "unit Rec;\r\ninterface\r\nimplementation\r\nprocedure init;\r\nbegin\r\n"
        "CREATEDOC(\"d\", 1, 1, 80, 40);\r\nADDSTREAMTODOC(\"d\", \"" +
        name + ".TXT\");\r\nend;\r\nend.\r\n";
    std::string text;
    for (int i = 0; i < controls; ++i)
      text += "<SELFCONTROL WIDTH=100 HEIGHT=60 SRC=\"" + name + ".pas\"></SELFCONTROL>";
    members[name + ".TXT"] = text;
    return text;
  };
  for (auto [name, controls, most] :
       {std::tuple("ONE", 1, limits::kNestedDocumentNesting + 1), std::tuple("TWO", 2, limits::kNestedDocuments)}) {
    doc = std::make_unique<TBMPDOC>();
    Wire(*doc);
    doc->SetShown(true);
    doc->SetText(page(name, controls));
    EXPECT_GT(TBMPDOC::Count(), 2) << name << ": a control in a document makes documents of its own";
    EXPECT_LE(TBMPDOC::Count(), most) << name;
    EXPECT_EQ(doc->Objects().Count(), controls) << name << ": the page itself is whole";
  }
  // A large page loaded into every document: the documents together hold
  // a bounded amount of text, and none of it stays held once they go.
  doc = std::make_unique<TBMPDOC>();
  Wire(*doc);
  doc->SetShown(true);
  const std::string large = page("BIG", 2) + std::string(limits::kNestedDocumentText / 8, 'x');
  members["BIG.TXT"] = large;
  const std::uint64_t searchedBefore = ThreadWorkCount().BytesSearched;
  doc->SetText(large);
  const std::uint64_t searched = ThreadWorkCount().BytesSearched - searchedBefore;
  EXPECT_LE(TBMPDOC::TextHeld(), limits::kNestedDocumentText);
  EXPECT_GT(TBMPDOC::TextHeld(), 2 * large.size()) << "documents nest";
  // Each text held is read a few times over, not once per document made.
  EXPECT_LT(searched, 8 * limits::kNestedDocumentText);
  EXPECT_EQ(doc->Objects().Count(), 2) << "the page itself is whole";
  doc.reset();
  EXPECT_EQ(TBMPDOC::Count(), 0);
  EXPECT_EQ(TBMPDOC::TextHeld(), 0u);
}

// Reloading a large text again and again is paid from the step budget of
// the piece of work, as a loop is: the loads beyond it are not laid out.
TEST_F(DocTest, LoadsAreBoundedByTheBudgetOfThePieceOfWork) {
  const std::string text = std::string(100'000, 'x');
  constexpr int kLoads = 200;
  constexpr std::int64_t kAffordable = 10;
  ThreadWorkCount() = {};
  {
    ScriptWorkScope work(kAffordable * static_cast<std::int64_t>(text.size()) * limits::kLayoutStepsPerByte);
    for (int i = 0; i < kLoads; ++i) doc->SetText(text + std::to_string(i));
    EXPECT_LE(ScriptWorkScope::Current()->spent, ScriptWorkScope::Current()->limit);
  }
  EXPECT_LT(ThreadWorkCount().BytesSearched, kLoads / 4 * text.size());
  doc->SetText("after");
  EXPECT_EQ(doc->Text(), "after") << "the next piece of work loads again";
}

TEST_F(DocTest, PlacementReportsMoveTheObject) {
  doc->SetText("<BOARDSHOW NAME=b1 WIDTH=100 HEIGHT=100></BOARDSHOW>");
  std::string place = "b1;30;40";
  doc->Content().OnObjectPlaced(place);
  EXPECT_EQ(doc->Objects().Items(0).X, 30);
  EXPECT_EQ(doc->Objects().Items(0).Y, 40);
  place = "b1;x;40";
  doc->Content().OnObjectPlaced(place);
  EXPECT_EQ(doc->Objects().Items(0).X, 30);
}

}  // namespace
