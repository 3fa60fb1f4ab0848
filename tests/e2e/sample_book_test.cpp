// The sample Go book and the help book in the real reader, made in this
// process with the reader's own services over a scratch install folder:
// the reader opens the book as another program asks it to, and the test
// reads it like a person: every page of the contents, the study's picture
// after the book, whose image map is its own, the commented game
// and its variation, the problems answered right and wrong, the joseki and
// its tenuki, the ladder animation, a record played, saved and reopened,
// the sound and the background sound list, the notes form saved on this
// machine, the frameset and the pop-up window; the board buttons'
// pictures for each state; the book fetched from a book server onto the
// reader's shelf and opened again from the shelf.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/scrambler.h"
#include "base/settings.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "package/packagewriter.h"
#include "package/zippackage.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/board/record_texts.h"
#include "pageobjects/nesteddoc/doclist.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/shelf/virtualbooklist.h"
#include "pageobjects/widgets/selfscrollbar.h"
#include "pageobjects/widgets/verticalcontainer.h"
#include "pageobjects/widgets/verticalitem.h"
#include "platform/audiodevice.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/nullaudiodevice.h"
#include "reader_driving.h"
#include "reader_fixture.h"
#include "shell/form1.h"
#include "shell/frameviewers.h"
#include "shell/readerservices.h"
#include "shell/readersoundlist.h"
#include "shell/readerwindows.h"
#include "sound/sound_player.h"
#include "support/docviewer_access.h"
#include "support/loopback_server.h"
#include "viewer/media/viewmedia.h"
#include "viewer/objects/formfields.h"
#include "viewer/page/wheelstep.h"

namespace fs = std::filesystem;

namespace {

const std::string kContents = "\xCE\xA7\xC6\xE5\xC8\xEB\xC3\xC5";      // 围棋入门
const std::string kKoTitle = "\xB5\xDA\xC8\xFD\xD5\xC2";               // 第三章
const std::string kNext = "\xBA\xF3\xD2\xBB\xCA\xD6";                  // 后一手
const std::string kFirst = "\xB5\xDA\xD2\xBB\xCA\xD6";                 // 第一手
const std::string kAuto = "\xD7\xD4\xB6\xAF\xB0\xDA\xC6\xD7";          // 自动摆谱
const std::string kSave = "\xB4\xE6\xB4\xA2";                          // 存储
const std::string kPrint = "\xB4\xF2\xD3\xA1";                         // 打印
const std::string kHelp = "\xD4\xC4\xB6\xC1\xC6\xF7\xB0\xEF\xD6\xFA";  // 阅读器帮助

// A page of a book: the link that opens it, the start of its title and
// the number of page objects (boards, shapes) it shows.
struct BookPage {
  std::string Link;
  std::string Title;
  int Objects;
};

// A picture of the package, as the build drew it.
std::unique_ptr<TBitmap> PackagePicture(const std::string& name) {
  TZIPPackage package(true);
  package.Open(paths::SystemPath(GOREADER_BUTTON_PACKAGE));
  TMemoryStream bytes;
  package.ExtractToStream(bytes, name);
  bytes.SetPosition(0);
  auto picture = std::make_unique<TBitmap>();
  picture->LoadFromStream(bytes);
  return picture;
}

// What the viewer shows where a rectangle of the page lies, as it is
// scrolled now.
std::unique_ptr<TBitmap> ShownAt(TDOCViewer& viewer, const TRect& area) {
  viewer.Repaint();
  auto shot = FilledBitmap(viewer.Width(), viewer.Height(), clBlack);
  viewer.PaintTo(shot->Canvas(), 0, 0);
  auto shown = FilledBitmap(area.Width(), area.Height(), clBlack);
  shown->Canvas().CopyRect({0, 0, area.Width(), area.Height()}, shot->Canvas(),
                           {area.Left, area.Top - viewer.ScrollY(), area.Right, area.Bottom - viewer.ScrollY()});
  return shown;
}

// What the viewer shows where the board's button is, scrolled into view.
std::unique_ptr<TBitmap> Shown(TDOCViewer& viewer, const TXMLBoard& board, const TGraphButton& button) {
  const TRect area = ButtonArea(board, button);
  ScrollIntoView(viewer, area.Bottom);
  return ShownAt(viewer, area);
}

// What a board's comment pane shows, as mark-up.
std::string PaneText(const TXMLBoard& board) {
  const TSimpleCellItem* cell = board.CommentPane()->TextCell();
  return cell ? cell->Source() : std::string();
}

// The move number the first button of a board's strip shows.
std::string Counter(const TXMLBoard& board) { return board.Buttons()->GetButton(0)->Name(); }

class SampleBook : public ReaderFixture<> {
protected:
  SampleBook() {
    fs::copy_file(GOREADER_START_BOOK_PACKAGE, install.path() / "system" / "open.zvk");
    fs::copy_file(GOREADER_HELP_BOOK_PACKAGE, install.path() / "system" / "help.zvk");
    fs::copy_file(GOREADER_BUTTON_PACKAGE, install.path() / "system" / "sys01.dat");
    fs::create_directories(install.path() / "books");
    fs::copy_file(GOREADER_SAMPLE_BOOK_PACKAGE, install.path() / "books" / "gobook.zvk");
    fs::copy_file(GOREADER_NOTE_TEMPLATE, install.path() / "books" / "gobook-note.tpl");
  }

  // The reader started on a book of the install folder, as another
  // program asks for it, with a window wide enough for the boards' strips.
  std::unique_ptr<TForm1> StartOn(const std::string& book, const std::string& title) {
    auto reader = std::make_unique<TForm1>(std::vector<std::string>{ScrambleText("LOCALOPEN " + book)});
    EXPECT_FALSE(reader->AbortStart);
    EXPECT_TRUE(ShowWideReader(*reader));
    EXPECT_TRUE(RunUntil([&] { return ShowsTitle(*reader->MainViewer, title); })) << book;
    return reader;
  }
  std::unique_ptr<TForm1> StartOnGoBook() { return StartOn(ExeDir() + "books\\gobook.zvk", kContents); }
  std::string ExeDir() const { return paths::SystemPath(install.path()) + "\\"; }

  // Follows the link of the page the viewer shows and waits for the page
  // whose title begins with `title`.
  static void Open(TDOCViewer& viewer, const std::string& link, const std::string& title) {
    FollowLink(viewer, link);
    ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, title); })) << link;
  }
  // The ink of the page area of the main window.
  static int PageInk(TForm1& reader) {
    return InkedPixels(reader, {0, 0, reader.Panel2.Width() - 20, reader.Panel2.Height()});
  }

  ScopedService<AudioDevice> audioGuard{audio};
};

const std::vector<BookPage> kChapters = {
    {"FILE://rules.txt", "\xB5\xDA\xD2\xBB\xD5\xC2", 0},           // 第一章
    {"FILE://liberties.txt", "\xB5\xDA\xB6\xFE\xD5\xC2", 0},       // 第二章
    {"FILE://ko.txt", "\xB5\xDA\xC8\xFD\xD5\xC2", 1},              // 第三章
    {"FILE://game.txt", "\xB5\xDA\xCB\xC4\xD5\xC2", 1},            // 第四章
    {"FILE://problems.txt", "\xB5\xDA\xCE\xE5\xD5\xC2", 2},        // 第五章
    {"FILE://joseki.txt", "\xB5\xDA\xC1\xF9\xD5\xC2", 1},          // 第六章
    {"FILE://ladder.txt", "\xB5\xDA\xC6\xDF\xD5\xC2", 1},          // 第七章
    {"FILE://practice.txt", "\xB5\xDA\xB0\xCB\xD5\xC2", 1},        // 第八章
    {"FILE://sound.txt", "\xB5\xDA\xBE\xC5\xD5\xC2", 0},           // 第九章
    {"FILE://counter.txt", "\xB5\xDA\xCA\xAE\xD5\xC2", 1},         // 第十章
    {"FILE://nested.txt", "\xB5\xDA\xCA\xAE\xD2\xBB\xD5\xC2", 1},  // 第十一章
    {"FILE://notes.txt", "\xB6\xC1\xCA\xE9\xB1\xCA\xBC\xC7", 0},   // 读书笔记
};
const std::string kFramesLink = "FILE://frames.txt";
// The way back to the contents from a chapter: a link for the whole window,
// also from the frame that shows the chapter.
const std::string kContentsLink = "____TOP____FILE://index.txt";
const std::string kWordsLink = "____SDIWINDOW____INPUT words words.txt?words.txt";
// The way back from a book's contents to the start book's study.
const std::string kStudyLink = "FILE://system\\open.zvk";
const std::string kStudy = "\xCE\xA7\xC6\xE5\xCA\xE9\xB7\xBF";  // 围棋书房

}  // namespace

TEST_F(SampleBook, TheContentsLinkEveryPageAndEachPageShows) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  const int contentsInk = PageInk(*reader);
  EXPECT_GT(contentsInk, 20000);
  // The book asks for a window that a 1280 x 720 screen holds with the
  // window's frame (some 10 pixels across, 40 down) and a panel (40).
  EXPECT_LE(reader->Width(), 1280 - 10);
  EXPECT_LE(reader->Height(), 720 - 40 - 40);

  // The contents link every chapter, the frameset, the pop-up window and
  // the way back to the study.
  std::vector<std::string> expected;
  for (const BookPage& page : kChapters) expected.push_back(page.Link);
  expected.push_back(kFramesLink);
  expected.push_back(kWordsLink);
  expected.push_back(kStudyLink);
  std::vector<std::string> links = PageLinks(viewer);
  std::sort(links.begin(), links.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(links, expected);

  for (const BookPage& page : kChapters) {
    SCOPED_TRACE(page.Link);
    Open(viewer, page.Link, page.Title);
    EXPECT_EQ(viewer.Page().Objects().Count(), page.Objects);
    EXPECT_GT(PageInk(*reader), 5000);
    Open(viewer, kContentsLink, kContents);
  }
  EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
  Open(viewer, kStudyLink, kStudy);
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, OnlyTheContentsLinkUnderThePointerLooksHoveredAndItsHintShows) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  const TSimpleCellItem& page = viewer.Page().Content().Items(0);
  const TSimpleTextItem* rules = LinkRun(page, kChapters[0].Link);
  const TSimpleTextItem* liberties = LinkRun(page, kChapters[1].Link);
  ASSERT_TRUE(rules && liberties);
  ScrollIntoView(viewer, liberties->Top() + liberties->Height() + 20);
  auto pointOn = [&](const std::string& link) {
    const TPoint at = *LinkPoint(page, link);
    return TPoint{at.X, at.Y - viewer.ScrollY()};
  };
  // What the window shows where the link lies, its underline included.
  auto look = [&](const TSimpleTextItem& run) {
    return ShownAt(viewer, {run.Left(), run.Top(), run.Left() + run.Width(), run.Top() + run.Height() + 2});
  };
  const auto rulesPlain = look(*rules);
  const auto libertiesPlain = look(*liberties);

  simulate::Move(viewer, pointOn(kChapters[0].Link));
  EXPECT_FALSE(SamePixels(*look(*rules), *rulesPlain));
  // The next row's link: the first one looks as it did before.
  simulate::Move(viewer, pointOn(kChapters[1].Link));
  EXPECT_TRUE(SamePixels(*look(*rules), *rulesPlain));
  EXPECT_FALSE(SamePixels(*look(*liberties), *libertiesPlain));
  // Off every link, in the page's margin.
  const TPoint margin{5, pointOn(kChapters[1].Link).Y};
  simulate::Move(viewer, margin);
  EXPECT_TRUE(SamePixels(*look(*liberties), *libertiesPlain));
  EXPECT_EQ(viewer.Page().Content().HoveredRun(), nullptr);

  // The pointer rests on the link: its hint, a one-line page, shows in the
  // hint window; it goes when the pointer leaves the link.
  const TPoint on = pointOn(kChapters[0].Link);
  simulate::Move(viewer, on);
  simulate::Move(viewer, {on.X + 1, on.Y});
  TForm4& hint = dynamic_cast<ReaderDocWindows&>(*reader->Windows).Hint();
  EXPECT_TRUE(hint.Visible());
  // "棋盘、棋子和下棋的顺序"
  const std::string tip = "\xC6\xE5\xC5\xCC\xA1\xA2\xC6\xE5\xD7\xD3\xBA\xCD\xCF\xC2\xC6\xE5\xB5\xC4\xCB\xB3\xD0\xF2";
  EXPECT_TRUE(RunUntil([&] { return hint.Viewer->Page().Content().Source.find(tip) != std::string::npos; }));
  simulate::Move(viewer, margin);
  EXPECT_FALSE(hint.Visible());
  // The pointer leaves the window straight off the link: the link looks as
  // before and its tip goes.
  simulate::Move(viewer, on);
  simulate::Move(viewer, {on.X + 1, on.Y});
  EXPECT_TRUE(hint.Visible());
  simulate::Leave(viewer);
  EXPECT_TRUE(SamePixels(*look(*rules), *rulesPlain));
  EXPECT_EQ(viewer.Page().Content().HoveredRun(), nullptr);
  EXPECT_FALSE(hint.Visible());
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

// The book and the start book each name their picture's map "board": from
// the study to the book's second chapter and back, the start page's picture
// answers with the study's links only, and a click below its white stone
// opens the lesson on captures.
TEST_F(SampleBook, BackInTheStudyItsPictureAnswersWithItsOwnLinks) {
  auto reader = StartOn(ExeDir() + "system\\open.zvk", kStudy);
  TDOCViewer& viewer = *reader->MainViewer;
  ClickSceneButton(viewer, kContents);
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, kContents); }));
  Open(viewer, kChapters[1].Link, kChapters[1].Title);
  Open(viewer, kContentsLink, kContents);
  Open(viewer, kStudyLink, kStudy);
  TSimpleTextItem* picture = nullptr;
  for (const TSelfObject& block : viewer.Page().Content().Items(0).Blocks())
    if (!block.Table && block.Run->UseMap == "#board") picture = block.Run.get();
  ASSERT_NE(picture, nullptr);
  std::set<std::string> links;
  std::optional<TPoint> capture;
  for (int y = picture->Top(); y <= picture->Top() + picture->Height(); y += 2)
    for (int x = picture->Left(); x <= picture->Left() + picture->Width(); x += 2)
      if (picture->HitForClick(x, y)) {
        links.insert(picture->Href);
        if (picture->Href == "FILE://capture.txt" && !capture) capture = TPoint{x, y};
      }
  EXPECT_EQ(links, (std::set<std::string>{"FILE://board.txt", "FILE://atari.txt", "FILE://capture.txt"}));
  ASSERT_TRUE(capture);
  ClickPage(viewer, capture->X, capture->Y);
  // "第三课", the lesson's title.
  EXPECT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "\xB5\xDA\xC8\xFD\xBF\xCE"); }));
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(SampleBook, TheHelpBookLinksItsPages) {
  auto reader = StartOn(ExeDir() + "system\\help.zvk", kHelp);
  TDOCViewer& viewer = *reader->MainViewer;
  const std::vector<BookPage> sections = {
      {"FILE://reading.txt", "\xB7\xAD\xCA\xE9", 0},  // 翻书
      {"FILE://boards.txt", "\xC6\xE5\xC5\xCC", 0},   // 棋盘
      {"FILE://shelf.txt", "\xCA\xE9\xBC\xDC", 0},    // 书架
      {"FILE://sounds.txt", "\xC9\xF9\xD2\xF4", 0},   // 声音
  };
  EXPECT_EQ(PageLinks(viewer).size(), sections.size() + 1);
  for (const BookPage& page : sections) {
    SCOPED_TRACE(page.Link);
    Open(viewer, page.Link, page.Title);
    EXPECT_GT(PageInk(*reader), 5000);
    Open(viewer, "FILE://default.txt", kHelp);
  }
  EXPECT_TRUE(dialogs.calls.empty());
  Open(viewer, kStudyLink, kStudy);
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheCommentedGameReplaysShowsItsVariationAndTakesAMove) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://game.txt", kChapters[3].Title);
  TXMLBoard& game = *PageBoardNamed(viewer, "game");
  TBoard& board = *game.NewBoard().Board();

  // The record steps on with the strip's buttons; the page's script hears
  // each step.
  EXPECT_EQ(StoneAt(board, "QQ"), 'X');
  EXPECT_EQ(StoneAt(board, "DD"), '.');
  for (int step = 2; step <= 4; ++step) ClickButton(viewer, game, "NEXTSTEP");
  EXPECT_EQ(StoneAt(board, "DQ"), 'O');
  EXPECT_TRUE(RunUntil([&] { return viewer.GetScriptVariable("shownstep") == "4"; }))
      << viewer.GetScriptVariable("shownstep");

  // Move 4 has a variation, labelled on its point: a click shows it.
  ClickPoint(viewer, game, "DR");
  EXPECT_EQ(StoneAt(board, "DR"), 'O');
  EXPECT_EQ(StoneAt(board, "DQ"), '.');

  // A step back before the variation's first move leaves it; at the main
  // line's end the reader plays the next move.
  ClickButton(viewer, game, "PRESTEP");
  EXPECT_EQ(StoneAt(board, "DQ"), 'O');
  ClickButton(viewer, game, "LASTSTEP");
  EXPECT_EQ(StoneAt(board, "OH"), 'O');
  EXPECT_EQ(StoneAt(board, "DR"), '.');
  ClickPoint(viewer, game, "KK");
  EXPECT_EQ(StoneAt(board, "KK"), 'X');
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheProblemsTakeRightAndWrongAnswers) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://problems.txt", kChapters[4].Title);
  const std::string wrongPoint = "\xB4\xED\xCE\xF3\xB5\xC4\xB5\xE3";  // 错误的点
  const std::string failed = "\xCA\xA7\xB0\xDC";                      // 失败
  const std::string right = "\xD5\xFD\xC8\xB7";                       // 正确
  auto verdict = [&] { return viewer.GetScriptVariable("verdict"); };

  // The first problem: a point that is no answer is refused, and the page's
  // script hears why; the answer takes both white stones.
  TXMLBoard& first = *PageBoardNamed(viewer, "first");
  TBoard& firstBoard = *first.NewBoard().Board();
  ClickPoint(viewer, first, "KK");
  EXPECT_EQ(StoneAt(firstBoard, "KK"), '.');
  EXPECT_TRUE(RunUntil([&] { return verdict().find(wrongPoint) != std::string::npos; })) << verdict();
  ClickPoint(viewer, first, "DF");
  EXPECT_EQ(StoneAt(firstBoard, "DF"), 'X');
  EXPECT_EQ(StoneAt(firstBoard, "DD"), '.');
  EXPECT_EQ(StoneAt(firstBoard, "DE"), '.');
  EXPECT_TRUE(RunUntil([&] { return verdict().find(right) != std::string::npos; })) << verdict();

  // The second problem shows one corner: the wrong atari lets white out,
  // the right one drives it to the edge.
  TXMLBoard& second = *PageBoardNamed(viewer, "second");
  TBoard& secondBoard = *second.NewBoard().Board();
  EXPECT_EQ(Counter(second), "1");
  ClickPoint(viewer, second, "CA");
  EXPECT_EQ(StoneAt(secondBoard, "CA"), 'X');
  EXPECT_EQ(StoneAt(secondBoard, "DB"), 'O');
  // The verdict on the move stays beside the board after white's reply (the
  // page's script hears both in one tick of the queue, the reply last).
  EXPECT_TRUE(RunUntil([&] { return PaneText(second).starts_with(failed); })) << PaneText(second);
  EXPECT_EQ(Counter(second), "2");
  ClickButton(viewer, second, "RESTART");
  EXPECT_EQ(StoneAt(secondBoard, "CA"), '.');
  EXPECT_EQ(Counter(second), "1");
  ClickPoint(viewer, second, "DB");
  EXPECT_EQ(StoneAt(secondBoard, "DB"), 'X');
  EXPECT_EQ(StoneAt(secondBoard, "CA"), 'O');
  EXPECT_EQ(StoneAt(secondBoard, "DA"), 'X');
  EXPECT_TRUE(PaneText(second).starts_with(right)) << PaneText(second);
  EXPECT_EQ(Counter(second), "3");
  ClickButton(viewer, second, "NEXTSTEP");
  ClickButton(viewer, second, "NEXTSTEP");
  EXPECT_EQ(StoneAt(secondBoard, "AA"), 'X');
  EXPECT_EQ(StoneAt(secondBoard, "CB"), '.');
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheJosekiFollowsTheBookOrTenuki) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://joseki.txt", kChapters[5].Title);
  TXMLBoard& joseki = *PageBoardNamed(viewer, "joseki");
  TBoard& board = *joseki.NewBoard().Board();
  EXPECT_EQ(StoneAt(board, "OR"), 'O');

  // A ringed point plays the joseki to its end.
  ClickPoint(viewer, joseki, "RO");
  EXPECT_EQ(StoneAt(board, "RO"), 'X');
  EXPECT_EQ(StoneAt(board, "LR"), 'O');

  // Anywhere else is tenuki: white takes the corner. The pane says so and
  // keeps what the book says about both moves.
  ClickButton(viewer, joseki, "RESTART");
  EXPECT_EQ(StoneAt(board, "RO"), '.');
  EXPECT_EQ(Counter(joseki), "1");
  ClickPoint(viewer, joseki, "DD");
  EXPECT_EQ(StoneAt(board, "RR"), 'O');
  EXPECT_EQ(StoneAt(board, "RO"), '.');
  const std::string tenuki = "\xBB\xEE\xBB\xEE\xA3\xAC\xCD\xD1\xCF\xC8\xD2\xBB\xCA\xD6\xA3\xA1";  // 活活，脱先一手！
  const std::string threeThree = "\xC8\xFD\xC8\xFD";                                              // 三三
  EXPECT_TRUE(PaneText(joseki).starts_with(tenuki)) << PaneText(joseki);
  EXPECT_NE(PaneText(joseki).find(threeThree), std::string::npos) << PaneText(joseki);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheLadderAnimatesAndStops) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://ladder.txt", kChapters[6].Title);
  auto* shape = dynamic_cast<ShapeObject*>(viewer.Page().Objects().Items(0).Shape());
  ASSERT_NE(shape, nullptr);
  TSingleDrawItem* stones = shape->Shape().Items().Find("stones");
  ASSERT_NE(stones, nullptr);
  // The stones move on the reader's own timer until the page stops them.
  EXPECT_TRUE(RunUntil([&] { return stones->CurrentFrame >= 2; }));
  FollowLink(viewer, "RUN://LadderPause");
  const int stopped = stones->CurrentFrame;
  RunFor(std::chrono::milliseconds(1500));
  EXPECT_EQ(stones->CurrentFrame, stopped);
  FollowLink(viewer, "RUN://LadderPlay");
  EXPECT_TRUE(RunUntil([&] { return stones->CurrentFrame != stopped; }));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, APlayedRecordIsSavedAndReopened) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://practice.txt", kChapters[7].Title);
  TXMLBoard& practice = *PageBoardNamed(viewer, "practice");
  TBoard& board = *practice.NewBoard().Board();
  const std::vector<std::string> moves = {"DD", "QQ", "DQ"};
  for (const std::string& point : moves) ClickPoint(viewer, practice, point);
  EXPECT_EQ(StoneAt(board, "DD"), 'X');
  EXPECT_EQ(StoneAt(board, "QQ"), 'O');
  EXPECT_EQ(StoneAt(board, "DQ"), 'X');

  // Saved through the record store's dialog, taken back move by move, and
  // opened again from the store.
  TForm7& save = services.Dialogs.Store.Form7();
  simulate::Later([&] { simulate::Click(save.BitBtn1, {5, 5}); });
  ClickButton(viewer, practice, "SAVE");
  EXPECT_TRUE(fs::exists(install.path() / "data" / "1.WVN"));
  for (std::size_t i = 0; i < moves.size(); ++i) ClickButton(viewer, practice, "UNDO");
  EXPECT_EQ(StoneAt(board, "DD"), '.');
  TForm19& open = services.Dialogs.Store.Form19();
  simulate::Later([&] {
    open.ListView1.SetItemIndex(0);
    simulate::Click(open.BitBtn1, {5, 5});
  });
  ClickButton(viewer, practice, "OPEN");
  // Reopened, the record shows from its first move, and so does the counter.
  EXPECT_EQ(StoneAt(board, "QQ"), '.');
  EXPECT_EQ(Counter(practice), "1");
  ClickButton(viewer, practice, "LASTSTEP");
  EXPECT_EQ(StoneAt(board, "DD"), 'X');
  EXPECT_EQ(StoneAt(board, "QQ"), 'O');
  EXPECT_EQ(StoneAt(board, "DQ"), 'X');
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

// The free board says in the status bar why a move cannot be played (the
// ko the page invites the reader to try, a point already taken) and the
// board stays as it was.
TEST_F(SampleBook, TheFreeBoardSaysWhyAMoveIsRefused) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://practice.txt", kChapters[7].Title);
  TXMLBoard& practice = *PageBoardNamed(viewer, "practice");
  TBoard& board = *practice.NewBoard().Board();
  // Black takes the ko at EE with move 9.
  for (const char* point : {"DF", "EF", "CE", "DE", "DD", "ED", "AA", "FE", "EE"}) ClickPoint(viewer, practice, point);
  ASSERT_EQ(StoneAt(board, "DE"), '.');
  const std::string status = reader->StatusBar1.PanelText(TForm1::kStatusPanel);
  const std::string nowhere = "\xB4\xCB\xB4\xA6";  // 此处
  struct Case {
    const char* point;
    const char* says;
  } cases[] = {
      {"DE", "\xB2\xBB\xC4\xDC\xC2\xED\xC9\xCF\xCC\xE1\xBB\xD8"},  // 不能马上提回
      {"EE", "\xD2\xD1\xBE\xAD\xD3\xD0\xC6\xE5\xD7\xD3"},          // 已经有棋子
  };
  for (const Case& c : cases) {
    const std::string before = board.PositionText();
    ClickPoint(viewer, practice, c.point);
    const std::string shown = reader->StatusBar1.PanelText(TForm1::kStatusPanel);
    EXPECT_NE(shown, status) << c.point;
    EXPECT_TRUE(shown.starts_with(nowhere)) << c.point;
    EXPECT_NE(shown.find(c.says), std::string::npos) << c.point;
    EXPECT_EQ(board.PositionText(), before) << c.point;
    EXPECT_EQ(board.Record().Count(), 9) << c.point;
  }
  // A move elsewhere is played and the reason goes.
  ClickPoint(viewer, practice, "QQ");
  EXPECT_EQ(StoneAt(board, "QQ"), 'O');
  EXPECT_EQ(reader->StatusBar1.PanelText(TForm1::kStatusPanel), "");
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheCounterDrawnByTheBooksScriptCounts) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://counter.txt", kChapters[9].Title);
  TSelfControlItem* counter = PageControlNamed(viewer, "counter");
  ASSERT_TRUE(counter);
  // The colour of the page where it draws black's first captured stone.
  const auto firstStone = [&] {
    viewer.Repaint();
    auto shot = FilledBitmap(viewer.Width(), viewer.Height(), clWhite);
    viewer.PaintTo(shot->Canvas(), 0, 0);
    return shot->Pixel(counter->Left() + 159, counter->Top() - viewer.ScrollY() + 29);
  };
  // Its drawn buttons: black takes two stones, white one; then back to 0.
  const auto press = [&](int x) { ClickPage(viewer, counter->Left() + x, counter->Top() + 150); };
  press(60);
  press(60);
  press(190);
  EXPECT_TRUE(RunUntil([&] { return counter->GetScriptVar("black") == "2" && counter->GetScriptVar("white") == "1"; }));
  EXPECT_EQ(firstStone(), clBlack);
  press(300);
  EXPECT_TRUE(RunUntil([&] { return counter->GetScriptVar("black") == "0"; }));
  EXPECT_NE(firstStone(), clBlack);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheLittleBookInsideAControlRunsItsOwnScript) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://nested.txt", kChapters[10].Title);
  TSelfControlItem* control = PageControlNamed(viewer, "smallbook");
  ASSERT_TRUE(control);
  auto* documents = dynamic_cast<TDOCList*>(control->Documents.get());
  ASSERT_TRUE(documents && documents->Find("ten"));
  const TBMPDOC& little = documents->Find("ten")->Doc;
  ASSERT_TRUE(little.Shown() && little.HasFlow());
  // Its ten lines are taller than it: it scrolls.
  EXPECT_GT(little.ContentLimit(), little.Height());

  // A click on its fourth line's link, where the little book shows it,
  // runs the little book's own routine, which answers in a message box.
  const std::optional<TPoint> link = LinkPoint(little.Content().Items(0), "RUN://Explain(4)");
  ASSERT_TRUE(link);
  ClickPage(viewer, control->Left() + little.Left() + link->X - 1, control->Top() + little.Top() + link->Y - 1);
  // "弃子争先", the fourth saying.
  EXPECT_TRUE(RunUntil([&] {
    return !dialogs.calls.empty() && dialogs.calls.back().text.starts_with("\xC6\xFA\xD7\xD3\xD5\xF9\xCF\xC8");
  }));
  EXPECT_EQ(dialogs.calls.size(), 1u);

  // The wheel over the little book scrolls it and leaves the page where it
  // is; it still shows text from its top edge down.
  const TselfScrollBar& bar = *little.ScrollBar();
  const int pageScroll = viewer.ScrollY();
  const TPoint corner{control->Left() + little.Left(), control->Top() + little.Top() - viewer.ScrollY()};
  const TPoint inside{corner.X + 40, corner.Y + 40};
  const TRect topBand{corner.X + 2, corner.Y + 2, corner.X + bar.Left() - 2, corner.Y + 22};
  simulate::Move(viewer, inside);
  simulate::Wheel(viewer, inside, -120);
  simulate::Wheel(viewer, inside, -120);
  EXPECT_EQ(viewer.ScrollY(), pageScroll);
  EXPECT_NEAR(little.ScrollOffset(), 40, bar.Scale() + 1);
  EXPECT_GT(InkedPixels(viewer, topBand), 20);
  simulate::Wheel(viewer, inside, 120);
  EXPECT_NEAR(little.ScrollOffset(), 20, bar.Scale() + 1);

  // A click on its lower arrow scrolls one line.
  const int before = little.ScrollOffset();
  const TPoint arrow{corner.X + little.Width() - 4, corner.Y + little.Height() - 4};
  simulate::Move(viewer, arrow);
  simulate::Click(viewer, arrow);
  EXPECT_GT(little.LineStep(), 16);
  EXPECT_NEAR(little.ScrollOffset(), before + little.LineStep(), bar.Scale() / 2 + 1);
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheSoundPlaysAndJoinsTheBackgroundList) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://sound.txt", kChapters[8].Title);
  FollowLink(viewer, "RUN://PlayStones");
  EXPECT_TRUE(RunUntil([&] { return !audio.Playbacks.empty() && !audio.Playbacks.front().Played.empty(); }));

  EXPECT_FALSE(reader->Panel3.Visible());
  FollowLink(viewer, "RUN://AddStones");
  // "声音内容已经加入播放列表。"
  EXPECT_TRUE(RunUntil([&] { return !dialogs.boxTexts().empty(); }));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"\xC9\xF9\xD2\xF4\xC4\xDA\xC8\xDD\xD2\xD1\xBE\xAD\xBC\xD3"
                                                         "\xC8\xEB\xB2\xA5\xB7\xC5\xC1\xD0\xB1\xED\xA1\xA3"});
  EXPECT_TRUE(reader->Panel3.Visible());
  EXPECT_TRUE(fs::exists(install.path() / "system" / "MDC.shl"));
  // The entry names the book's own package, so the panel plays it.
  auto& list = dynamic_cast<ReaderSoundList&>(*reader->SoundList);
  ASSERT_EQ(list.List.Count(), 1);
  EXPECT_EQ(list.List.Entries[0].Package, ExeDir() + "books\\gobook.zvk");
  const std::size_t played = audio.Playbacks.size();
  list.SpeedButtons[0].OnClick();
  EXPECT_TRUE(RunUntil([&] { return audio.Playbacks.size() > played && !audio.Playbacks.back().Played.empty(); }));
  EXPECT_TRUE(reader->Close());
  reader.reset();

  // The list survives a new start, and its settings page in the start book
  // takes the entry off it again.
  reader = StartOnGoBook();
  EXPECT_TRUE(reader->Panel3.Visible());
  auto& again = dynamic_cast<ReaderSoundList&>(*reader->SoundList);
  ASSERT_EQ(again.List.Count(), 1);
  again.SpeedButtons[6].OnClick();
  TForm5& settings = dynamic_cast<ReaderDocWindows&>(*reader->Windows).Help();
  ASSERT_TRUE(RunUntil([&] { return settings.Visible(); }));
  FollowLink(*settings.Viewer, "RUN://RemoveEntry(3)");
  // "列表里还没有声音。"
  ASSERT_TRUE(RunUntil([&] {
    return PageText(*settings.Viewer).find("\xC1\xD0\xB1\xED\xC0\xEF\xBB\xB9\xC3\xBB\xD3\xD0\xC9\xF9\xD2\xF4") !=
           std::string::npos;
  }));
  FollowLink(*settings.Viewer, "CLOSE");
  EXPECT_TRUE(RunUntil([&] { return !reader->Panel3.Visible(); }));
  EXPECT_EQ(again.List.Count(), 0);
  EXPECT_FALSE(fs::exists(install.path() / "system" / "MDC.shl"));
  EXPECT_TRUE(again.SpeedButtons[0].Enabled());
  EXPECT_TRUE(reader->Close());
}

// The sound page on the machine's own sound output (./test.sh starts a
// private sound server with a null output where the machine has none): the
// stones play to their end.
TEST_F(SampleBook, TheSoundPlaysToItsEndOnTheMachinesSoundOutput) {
  AudioDevice* machine = MachineAudioDevice();
  if (!machine) GTEST_SKIP() << "this machine has no audio output device";
  ScopedService<AudioDevice> useMachine(*machine);
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://sound.txt", kChapters[8].Title);
  FollowLink(viewer, "RUN://PlayStones");
  TSound_player* player = DocViewerAccess::PartsOf(viewer).Media.Player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(RunUntil([&] { return player->GetStatus() == 0; }));
  EXPECT_TRUE(RunUntil([&] { return player->GetStatus() == 2; }));
  EXPECT_GT(player->GetPosition(), 500);
  EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, WithoutASoundCardTheReaderSaysSoOnce) {
  NullAudioDevice missingCard(true);
  ScopedService<AudioDevice> noCard(missingCard);
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://sound.txt", kChapters[8].Title);
  FollowLink(viewer, "RUN://PlayStones");
  // "没有找到声音设备，听不到声音。"
  const std::vector<std::string> notice = {
      "\xC3\xBB\xD3\xD0\xD5\xD2\xB5\xBD\xC9\xF9\xD2\xF4\xC9\xE8\xB1\xB8\xA3\xAC\xCC\xFD\xB2\xBB\xB5\xBD\xC9\xF9"
      "\xD2\xF4\xA1\xA3"};
  EXPECT_TRUE(RunUntil([&] { return !dialogs.boxTexts().empty(); }));
  FollowLink(viewer, "RUN://PlayStones");
  RunFor(std::chrono::milliseconds(200));
  EXPECT_EQ(dialogs.boxTexts(), notice);
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheNotesFormIsSavedOnThisMachine) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://notes.txt", kChapters[11].Title);
  const std::string name = "\xD5\xC5\xC8\xFD";                                          // 张三
  const std::string note = "\xBA\xDA\xB0\xD7\xD6\xAE\xBC\xE4\xA3\xAC\xC6\xE4\xC0\xD6";  // 黑白之间，其乐
  TFormInput* reader_name = nullptr;
  for (const auto& input : DocViewerAccess::PartsOf(viewer).Forms.Inputs)
    if (input->Name == "reader") reader_name = input.get();
  ASSERT_NE(reader_name, nullptr);
  ASSERT_EQ(DocViewerAccess::PartsOf(viewer).Forms.TextAreas.size(), 1u);
  ASSERT_EQ(DocViewerAccess::PartsOf(viewer).Forms.SubmitButtons.size(), 1u);
  // Empty as they are, the reader's name and the note show where they are:
  // the platform's frame is drawn around them.
  for (TControl* field : std::initializer_list<TControl*>{
           reader_name->Control.get(), DocViewerAccess::PartsOf(viewer).Forms.TextAreas.front()->Control.get()}) {
    EXPECT_GT(InkedPixels(*field, {0, 0, field->Width(), 1}), field->Width() / 2);
    EXPECT_GT(InkedPixels(*field, {0, 0, 1, field->Height()}), field->Height() / 2);
  }
  simulate::Text(*reader_name->Control, name);
  simulate::Text(*DocViewerAccess::PartsOf(viewer).Forms.TextAreas.front()->Control, note);
  simulate::Click(*DocViewerAccess::PartsOf(viewer).Forms.SubmitButtons.front()->Button, {5, 5});

  // The index of notes names the record file, which holds what was typed.
  const fs::path index = install.path() / "data" / "gobook-notes.lst";
  ASSERT_TRUE(RunUntil([&] { return fs::exists(index); }));
  const std::string line = ReadFileBytes(index);
  EXPECT_NE(line.find(name), std::string::npos) << line;
  const std::string title = line.substr(0, line.find('~'));
  ASSERT_FALSE(title.empty());
  const std::string record = ReadFileBytes(paths::HostPath(paths::SystemPath(install.path()) + "\\data\\" + title));
  EXPECT_NE(record.find(note), std::string::npos) << record;
  EXPECT_NE(record.find(name), std::string::npos) << record;

  // The page says the note is saved and shows it below the form, as it
  // does whenever the page opens again.
  const std::string saved = "\xB1\xCA\xBC\xC7\xD2\xD1\xBE\xAD\xB4\xE6\xBA\xC3\xC1\xCB\xA1\xA3";  // 笔记已经存好了。
  EXPECT_TRUE(RunUntil([&] { return dialogs.boxTexts() == std::vector<std::string>{saved}; }));
  auto showsNote = [&] { return PageText(viewer).find(note) != std::string::npos; };
  EXPECT_TRUE(RunUntil(showsNote));
  Open(viewer, kContentsLink, kContents);
  Open(viewer, "FILE://notes.txt", kChapters[11].Title);
  EXPECT_TRUE(showsNote());
  EXPECT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_TRUE(reader->Close());
}

// An install folder that this user cannot write into (installed by
// another): a file stands where the cache and data folders should be. The
// start page shows as it does elsewhere, pictures and all, and a note that
// cannot be saved says so.
TEST_F(SampleBook, AReadOnlyInstallShowsItsPicturesAndSaysWhenANoteCannotBeSaved) {
  int writableInk = 0;
  {
    auto reader = StartOn(ExeDir() + "system\\open.zvk", kStudy);
    writableInk = PageInk(*reader);
    EXPECT_TRUE(reader->Close());
  }
  for (const char* folder : {"cache", "data"}) {
    fs::remove_all(install.path() / folder);
    install.write(folder, "not a folder");
  }
  {
    auto reader = StartOn(ExeDir() + "system\\open.zvk", kStudy);
    EXPECT_EQ(PageInk(*reader), writableInk);
    EXPECT_TRUE(reader->Close());
  }

  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  Open(viewer, "FILE://notes.txt", kChapters[11].Title);
  ASSERT_EQ(DocViewerAccess::PartsOf(viewer).Forms.TextAreas.size(), 1u);
  simulate::Text(*DocViewerAccess::PartsOf(viewer).Forms.TextAreas.front()->Control, "note");
  simulate::Click(*DocViewerAccess::PartsOf(viewer).Forms.SubmitButtons.front()->Button, {5, 5});
  // "无法保存到本机：数据文件夹不能写入，填写的内容没有存下。"
  const std::string cannotSave =
      "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xB5\xBD\xB1\xBE\xBB\xFA\xA3\xBA\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xBC\xD0\xB2"
      "\xBB\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xAC\xCC\xEE\xD0\xB4\xB5\xC4\xC4\xDA\xC8\xDD\xC3\xBB\xD3\xD0\xB4\xE6\xCF\xC2"
      "\xA1\xA3";
  EXPECT_TRUE(RunUntil([&] { return dialogs.boxTexts() == std::vector<std::string>{cannotSave}; }))
      << (dialogs.calls.empty() ? "" : dialogs.calls.back().text);
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheFramesetAndThePopUpWindowShow) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;

  // The dictionary opens in a window of its own and closes from its page.
  FollowLink(viewer, kWordsLink);
  TForm5* words = dynamic_cast<ReaderWindowPools&>(*reader->Pools).SDIPool().Find("words");
  ASSERT_NE(words, nullptr);
  EXPECT_TRUE(words->Visible());
  // "围棋小词典"
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(*words->Viewer, "\xCE\xA7\xC6\xE5\xD0\xA1\xB4\xCA\xB5\xE4"); }));
  FollowLink(*words->Viewer, "CLOSE");
  EXPECT_FALSE(words->Visible());
  // Closed by its title bar's button, it opens again when asked.
  FollowLink(viewer, kWordsLink);
  EXPECT_TRUE(words->Visible());
  simulate::CloseButton(*words);
  EXPECT_FALSE(words->Visible());
  FollowLink(viewer, kWordsLink);
  EXPECT_TRUE(words->Visible());
  FollowLink(*words->Viewer, "CLOSE");

  // The frameset: the menu on the left opens the chapters in the frame on
  // the right.
  FollowLink(viewer, kFramesLink);
  auto& frames = dynamic_cast<FrameViewers&>(*reader->Frames);
  ASSERT_TRUE(RunUntil([&] { return frames.Up() && frames.Frames->FindFrame("main")->Viewer; }));
  TDOCViewer& chapter = *frames.Frames->FindFrame("main")->Viewer;
  EXPECT_TRUE(RunUntil([&] { return ShowsTitle(chapter, kChapters[0].Title); }));
  TDOCViewer& menu = *frames.Frames->FindFrame("menu")->Viewer;
  ASSERT_TRUE(RunUntil([&] { return menu.Page().Content().Count() > 0; }));
  FollowLink(menu, "FILE://game.txt");
  EXPECT_TRUE(RunUntil([&] { return ShowsTitle(chapter, kChapters[3].Title); }));
  // The wheel over the chapter scrolls the chapter, whichever frame has the
  // focus.
  reader->SetBounds(reader->Left(), reader->Top(), reader->Width(), 400);
  ASSERT_TRUE(RunUntil([&] { return chapter.ClientHeight() < 400; }));
  chapter.Repaint();
  ASSERT_GT(chapter.Page().Content().ContentHeight, chapter.ClientHeight());
  menu.SetFocus();
  simulate::Wheel(*reader, {reader->Panel2.Left() + chapter.Left() + 20, reader->Panel2.Top() + chapter.Top() + 20},
                  -120);
  EXPECT_EQ(chapter.ScrollY(), kWheelStep);
  EXPECT_EQ(menu.ScrollY(), 0);

  // The chapter's way back to the contents takes the frameset down and
  // shows the contents in the whole window, whose frameset link works
  // again.
  FollowLink(chapter, kContentsLink);
  ASSERT_TRUE(RunUntil([&] { return !frames.Up() && ShowsTitle(viewer, kContents); }));
  FollowLink(viewer, kFramesLink);
  ASSERT_TRUE(RunUntil([&] { return frames.Up() && frames.Frames->FindFrame("main")->Viewer; }));
  EXPECT_TRUE(RunUntil([&] { return ShowsTitle(*frames.Frames->FindFrame("main")->Viewer, kChapters[0].Title); }));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, ABookFetchedFromABookServerGoesOntoTheShelfWhichOpensIt) {
  const std::string newBooks = "\xD0\xC2\xCF\xC2\xD4\xD8\xB5\xC4\xCA\xE9\xBC\xAE";  // 新下载的书籍
  fs::copy_file(GOREADER_SHELF_BOOK_PACKAGE, install.path() / "system" / "localM.zvk");
  // The reader's shelves do not list the book yet.
  install.write("system/tryShell.shl", EncodeShelfLine("D" + newBooks + ";2026-12-01 10:00:00;0;") + "\r\n");
  // A book server whose store page links the sample book.
  const std::string kBookLink = "FBOOK://books.example/shop/gobook.zvk";
  const std::map<std::string, std::string> files = {
      {"/shop/store.htm", "<TITLE>store</TITLE><A HREF=\"" + kBookLink + "\">" + kContents + "</A>"},
      {"/shop/gobook.zvk", ReadFileBytes(GOREADER_SAMPLE_BOOK_PACKAGE)},
  };
  LoopbackServer server;
  server.OnData = [&](int c, const std::string& got) {
    if (!got.ends_with("\r\n\r\n")) return;
    std::string path = got.substr(got.find(' ') + 1);
    path = path.substr(0, path.find(' '));
    auto found = files.find(path);
    const std::string body = found == files.end() ? std::string() : found->second;
    const std::string status = found == files.end() ? "404 Not Found" : "200 OK";
    const std::string head = "HTTP/1.0 " + status + "\r\nContent-Length: " + IntToStr(body.size()) + "\r\n\r\n";
    server.Send(c, got.starts_with("HEAD ") ? head : head + body);
    server.Close(c);
  };
  server.ServeAs("books.example:80");
  auto start = [] {
    auto reader = std::make_unique<TForm1>(std::vector<std::string>{});
    EXPECT_TRUE(ShowWideReader(*reader));
    return reader;
  };

  auto reader = start();
  TDOCViewer& store = *reader->MainViewer;
  store.OpenURL("HTTP://books.example/shop/store.htm", PathOrigin::Host);
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(store, "store"); }));
  FollowLink(store, kBookLink);
  // The book is saved in data\ and the page says what was fetched.
  ASSERT_TRUE(RunUntil([&] { return store.Page().Content().Source.find("BLIST%%") != std::string::npos; }));
  EXPECT_NE(store.Page().Content().Source.find(kContents), std::string::npos);
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "gobook.zvk"), files.at("/shop/gobook.zvk"));

  // The shelf file lists it on the default shelf, under the title its
  // label gives.
  TVirtualBookList shelves;
  shelves.FileName = ExeDir() + "system\\tryShell.shl";
  shelves.LoadFromFile();
  std::string shelf;
  PBook shelved = shelves.FindBookByID(0, shelf);
  ASSERT_NE(shelved, nullptr);
  EXPECT_EQ(shelf, newBooks);
  EXPECT_EQ(shelved->Title, kContents);
  EXPECT_TRUE(fs::equivalent(paths::HostPath(shelved->PackagePath), install.path() / "data" / "gobook.zvk"));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
  reader.reset();
  settings::Reset();

  // Started again, the reader's bookshelf opens the book from that shelf.
  reader = start();
  TDOCViewer& viewer = *reader->MainViewer;
  ClickSceneButton(viewer, "\xCE\xD2\xB5\xC4\xCA\xE9\xBC\xDC");  // 我的书架
  ASSERT_TRUE(RunUntil([&] { return SceneBookshelf(viewer) != nullptr; }));
  TBookContainer& bookshelf = *SceneBookshelf(viewer);
  ClickShelf(viewer, bookshelf, newBooks);
  ASSERT_EQ(bookshelf.BookList().Count(), 1);
  OpenShelvedBook(viewer, bookshelf, kContents);
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, kContents); }));
  EXPECT_GT(PageInk(*reader), 20000);
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, TheBookshelfShowsShelvesAndBooksAsPicturesWithTheirMargins) {
  const std::string goBooks = "\xCE\xA7\xC6\xE5\xCA\xE9\xBC\xAE";  // 围棋书籍
  fs::copy_file(GOREADER_SHELF_BOOK_PACKAGE, install.path() / "system" / "localM.zvk");
  // The sample book has a cover; the other book has none.
  {
    TFileStream out(install.path() / "books" / "plain.zvk", FileMode::Create);
    TPackageWriter writer(out);
    writer.AddMember("index.txt", "<TITLE>plain</TITLE>a book without a cover");
    writer.Finish(3);
  }
  install.write("system/tryShell.shl",
                EncodeShelfLine("D" + goBooks + ";2026-12-01 10:00:00;2;") + "\r\n" +
                    EncodeShelfLine("F" + kContents + ";2026;2026-12-01;Au;Go;books\\gobook.zvk;1;") + "\r\n" +
                    EncodeShelfLine("FPlain;2026;2026-12-01;Au;Go;books\\plain.zvk;2;") + "\r\n" +
                    EncodeShelfLine("DMore;2026-12-01 10:00:00;0;") + "\r\n");
  auto reader = std::make_unique<TForm1>(std::vector<std::string>{});
  ASSERT_TRUE(ShowWideReader(*reader));
  TDOCViewer& viewer = *reader->MainViewer;
  ClickSceneButton(viewer, "\xCE\xD2\xB5\xC4\xCA\xE9\xBC\xDC");  // 我的书架
  ASSERT_TRUE(RunUntil([&] { return SceneBookshelf(viewer) != nullptr; }));
  TBookContainer& bookshelf = *SceneBookshelf(viewer);
  ClickShelf(viewer, bookshelf, goBooks);
  ASSERT_EQ(bookshelf.BookList().Count(), 2);

  // The pixels of a list's picture that are not white, in a box.
  auto inked = [](const TVerticalContainer& list, TRect box) {
    int count = 0;
    for (int y = box.Top; y < box.Bottom; ++y)
      for (int x = box.Left; x < box.Right; ++x) count += list.Bitmap().Pixel(x, y) != clWhite;
    return count;
  };
  // Shelf icons keep the list's margin and a gap between them.
  const TVerticalContainer& shelves = bookshelf.ShelfList();
  ASSERT_EQ(shelves.Count(), 2);
  const TVerticalItem& first = *shelves.GetItem(0);
  const TVerticalItem& second = *shelves.GetItem(1);
  const int iconBottom = first.CaptionTop() - 6;
  EXPECT_GT(inked(shelves, {first.Bounds().Left, first.Bounds().Top, first.Bounds().Right, iconBottom}), 0);
  EXPECT_EQ(inked(shelves, {1, first.Bounds().Top, first.Bounds().Left, iconBottom}), 0);
  EXPECT_EQ(inked(shelves, {first.Bounds().Right, first.Bounds().Top, second.Bounds().Left, iconBottom}), 0);
  // Each book shows a picture above its title: its cover, or the plain book.
  for (int i = 0; i < 2; ++i) {
    const TVerticalItem& book = *bookshelf.BookList().GetItem(i);
    SCOPED_TRACE(book.Caption());
    EXPECT_GT(book.CaptionTop() - book.Bounds().Top, 40);
    EXPECT_GT(inked(bookshelf.BookList(),
                    {book.Bounds().Left, book.Bounds().Top, book.Bounds().Right, book.CaptionTop() - 6}),
              1000);
  }
  // A right click on a shelf chooses it and shows the shelf menu for it
  // when the button goes up; no empty menu of the page shows meanwhile to
  // take the next click.
  const TPoint more = *ShelfItemPoint(bookshelf, bookshelf.ShelfList(), "More");
  simulate::Move(viewer, more);
  simulate::Press(viewer, more, mbRight);
  EXPECT_FALSE(viewer.PopupMenu()->Shown());
  simulate::Release(viewer, more, mbRight);
  EXPECT_TRUE(bookshelf.ShelfMenu()->Shown());
  EXPECT_FALSE(viewer.PopupMenu()->Shown());
  ASSERT_NE(bookshelf.CurrentShelf(), nullptr);
  EXPECT_EQ(bookshelf.CurrentShelf()->Caption(), "More");
  EXPECT_EQ(bookshelf.BookList().Count(), 0);

  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}

TEST_F(SampleBook, BoardButtonsShowTheirPictureForEachState) {
  auto reader = StartOnGoBook();
  TDOCViewer& viewer = *reader->MainViewer;
  // The ko record's board has the panel with the save and print buttons
  // disabled.
  Open(viewer, "FILE://ko.txt", kKoTitle);
  TXMLBoard& board = *PageBoardNamed(viewer, "ko");

  // The buttons at rest: arrows, a text and the ones the panel disabled.
  struct Case {
    std::string button, picture;
  };
  const std::vector<Case> resting = {
      {"NEXTSTEP", kNext + ".bmp"}, {"FIRSTSTEP", kFirst + ".bmp"}, {"AUTO", kAuto + ".bmp"},
      {"SAVE", kSave + "-3.bmp"},   {"PRINT", kPrint + "-3.bmp"},
  };
  for (const Case& c : resting) {
    SCOPED_TRACE(c.button);
    const TGraphButton* button = StripButton(board, c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(SamePixels(*Shown(viewer, board, *button), *PackagePicture(c.picture)));
  }

  // The pointer over a button, then pressing it; the four pictures differ.
  const TGraphButton& next = *StripButton(board, "NEXTSTEP");
  const TRect area = ButtonArea(board, next);
  const TPoint at{area.Left + area.Width() / 2, area.Top + area.Height() / 2 - viewer.ScrollY()};
  simulate::Move(viewer, at);
  EXPECT_TRUE(SamePixels(*Shown(viewer, board, next), *PackagePicture(kNext + "-1.bmp")));
  simulate::Press(viewer, at);
  EXPECT_TRUE(SamePixels(*Shown(viewer, board, next), *PackagePicture(kNext + "-2.bmp")));
  simulate::Release(viewer, at);
  // The pointer goes on to the page beside the board, or leaves the window
  // straight off the button: the button is at rest again.
  const std::unique_ptr<TBitmap> rest = PackagePicture(kNext + ".bmp");
  ASSERT_LT(board.Left() + board.Width(), viewer.ClientWidth() - 40);
  simulate::Move(viewer, {viewer.ClientWidth() - 40, at.Y});
  EXPECT_TRUE(SamePixels(*Shown(viewer, board, next), *rest));
  simulate::Move(viewer, at);
  EXPECT_FALSE(SamePixels(*Shown(viewer, board, next), *rest));
  simulate::Leave(viewer);
  EXPECT_TRUE(SamePixels(*Shown(viewer, board, next), *rest));
  const std::vector<std::string> states = {".bmp", "-1.bmp", "-2.bmp", "-3.bmp"};
  for (std::size_t i = 0; i < states.size(); ++i)
    for (std::size_t j = i + 1; j < states.size(); ++j)
      EXPECT_FALSE(SamePixels(*PackagePicture(kNext + states[i]), *PackagePicture(kNext + states[j])))
          << states[i] << " " << states[j];
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader->Close());
}
