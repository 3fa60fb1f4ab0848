// The real reader's main window, made in this process with the reader's
// own services over a scratch install folder that holds the sample books:
// it shows the start book's first page, follows a link clicked where the
// layout put it, plays the lesson page's boards, saves, reopens and prints
// a record, and closes; the shape page's stone walks; the quiz page's
// self-drawn controls take an answer typed and a drawn button clicked; the
// start page's button strip opens the bookshelf book, whose shelf opens a
// shelved book; a page planted in the data folder deletes no book and
// writes no shelf, in the bookshelf's frame or opened by another program,
// and a book that is not there is named while the start page stays. Over
// start pages of their own: a page's TOP link opens books inside the
// install folder only, while another program's open goes anywhere; a page
// titled as the download centre hands its texts to no window of the
// reader's own, and a text from the reader's own window opens nothing and
// ends nothing; a page's update request, fetched from a loopback web
// server, starts the new update program only when the release key signed
// it.
#include <gtest/gtest.h>

#include <map>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/scrambler.h"
#include "base/settings.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "pageobjects/board/record_texts.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/controls/keycodes.h"
#include "platform/controls/simulatedinput.h"
#include "platform/fakes/recordingwindow.h"
#include "platform/printer.h"
#include "platform/windowdirectory.h"
#include "reader_driving.h"
#include "reader_fixture.h"
#include "shell/form1.h"
#include "shell/frameviewers.h"
#include "shell/readertexts.h"
#include "shell/readerwindows.h"
#include "support/file_server.h"
#include "support/signing_key.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// What the reader says of a book that is not there: "无法打开书籍 ", the
// path, "：找不到这个文件。".
std::string CannotFindBook(const std::string& path) {
  return "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xCA\xE9\xBC\xAE " + path +
         "\xA3\xBA\xD5\xD2\xB2\xBB\xB5\xBD\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xA1\xA3";
}

class ReaderEndToEnd : public ReaderFixture<> {
protected:
  ReaderEndToEnd() {
    fs::copy_file(GOREADER_START_BOOK_PACKAGE, install.path() / "system" / "open.zvk");
    fs::copy_file(GOREADER_SAMPLE_BOOK_PACKAGE, install.path() / "system" / "localM.zvk");
    install.write("cache/left-over.txt", "old");
  }
};

}  // namespace

TEST_F(ReaderEndToEnd, ShowsTheStartBookFollowsALinkAndCloses) {
  TForm1 reader({});
  ASSERT_FALSE(reader.AbortStart);
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  // "围棋书房", the start page's title.
  EXPECT_NE(viewer.Page().Content().Source.find("<TITLE>\xce\xa7\xc6\xe5\xca\xe9\xb7\xbf"), std::string::npos);
  EXPECT_TRUE(dialogs.calls.empty());

  // The window's picture: the page fills the viewer area above the
  // status bar.
  reader.Repaint();
  auto shot = FilledBitmap(reader.Width(), reader.Height(), clBlack);
  reader.PaintTo(shot->Canvas(), 0, 0);
  int white = 0, inked = 0;
  for (int y = 0; y < reader.Panel2.Height(); ++y)
    for (int x = 0; x < reader.Panel2.Width() - 20; ++x) (shot->Pixel(x, y) == clWhite ? white : inked)++;
  EXPECT_GT(white, inked);
  EXPECT_GT(inked, 1000);
  EXPECT_EQ(viewer.Width(), reader.Panel2.Width());

  // The first lesson's link, in the table of lessons.
  FollowLink(viewer, "FILE://rules.txt");
  // "第一课", the lesson's title.
  ASSERT_TRUE(RunUntil(
      [&] { return viewer.Page().Content().Source.find("<TITLE>\xb5\xda\xd2\xbb\xbf\xce") != std::string::npos; }));

  EXPECT_TRUE(reader.Close());
  EXPECT_TRUE(ended);
  EXPECT_FALSE(fs::exists(install.path() / "cache" / "left-over.txt"));
}

TEST_F(ReaderEndToEnd, TheLessonPagesBoardsPlaySaveReopenAndPrint) {
  const fs::path pdf = install.path() / "record.pdf";
  auto printer = MakePdfPrinter(pdf);
  ScopedService<PrintTarget> printToPdf(*printer);
  TForm1 reader({});
  ASSERT_FALSE(reader.AbortStart);
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FollowLink(viewer, "FILE://lesson.txt");
  ASSERT_TRUE(RunUntil([&] { return PageBoardNamed(viewer, "problem") != nullptr; }));
  TXMLBoard& opening = *PageBoardNamed(viewer, "opening");
  TXMLBoard& problem = *PageBoardNamed(viewer, "problem");

  // The record replays with the strip's buttons, clicked on the page.
  TBoard& board = *opening.NewBoard().Board();
  EXPECT_EQ(StoneAt(board, "DD"), '.');
  ClickButton(viewer, opening, "NEXTSTEP");
  EXPECT_EQ(StoneAt(board, "DD"), 'O');
  ClickButton(viewer, opening, "LASTSTEP");
  EXPECT_EQ(StoneAt(board, "FR"), 'O');

  // The problem: a wrong point is refused, the answer captures.
  TBoard& exercise = *problem.NewBoard().Board();
  ClickPoint(viewer, problem, "KK");
  EXPECT_EQ(StoneAt(exercise, "KK"), '.');
  ClickPoint(viewer, problem, "DE");
  EXPECT_EQ(StoneAt(exercise, "DE"), 'X');
  EXPECT_EQ(StoneAt(exercise, "DD"), '.');

  // The record is saved through the record store's dialog, reopened over
  // the problem's record, and printed to a PDF.
  // The moves with their comments; the header is what the save dialog wrote.
  auto moves = [](const std::string& record) { return record.substr(record.find("B[QQ]")); };
  const std::string record = opening.GetQipuText();
  TForm7& save = services.Dialogs.Store.Form7();
  simulate::Later([&] { simulate::Click(save.BitBtn1, {5, 5}); });
  opening.NewBoard().ButtonCommand("B 13");
  EXPECT_TRUE(fs::exists(install.path() / "data" / "1.WVN"));
  TForm19& open = services.Dialogs.Store.Form19();
  simulate::Later([&] {
    open.ListView1.SetItemIndex(0);
    simulate::Click(open.BitBtn1, {5, 5});
  });
  problem.NewBoard().ButtonCommand("B 39");
  EXPECT_EQ(moves(problem.GetQipuText()), moves(record));
  problem.CallMethod("PRINTOUT", "");
  EXPECT_TRUE(ReadFileBytes(pdf).starts_with("%PDF"));
  EXPECT_TRUE(dialogs.calls.empty());

  EXPECT_TRUE(reader.Close());
}

TEST_F(ReaderEndToEnd, StartPageLinksOpenAPopUpWindowThatClosesAndAFrameset) {
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  FollowLink(*reader.MainViewer, "____SDIWINDOW____INPUT tip popup.txt?popup.txt");

  TForm5* popup = dynamic_cast<ReaderWindowPools&>(*reader.Pools).SDIPool().Find("tip");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible());
  // "小提示", the pop-up page's title.
  ASSERT_TRUE(RunUntil([&] {
    return popup->Viewer->Page().Content().Count() > 0 &&
           popup->Viewer->Page().Content().Source.find("<TITLE>\xd0\xa1\xcc\xe1\xca\xbe") != std::string::npos;
  }));
  FollowLink(*popup->Viewer, "CLOSE");
  EXPECT_FALSE(popup->Visible());
  EXPECT_TRUE(reader.MainViewer->Visible());

  // The frameset page: the lesson opens in the frame named "Main".
  FollowLink(*reader.MainViewer, "FILE://frames.txt");
  auto& frames = dynamic_cast<FrameViewers&>(*reader.Frames);
  ASSERT_TRUE(RunUntil([&] { return frames.Up() && frames.Frames->FindFrame("main")->Viewer; }));
  EXPECT_FALSE(reader.MainViewer->Visible());
  TDOCViewer& lesson = *frames.Frames->FindFrame("main")->Viewer;
  EXPECT_TRUE(RunUntil(
      [&] { return lesson.Page().Content().Source.find("<TITLE>\xb5\xda\xd2\xbb\xbf\xce") != std::string::npos; }));
  EXPECT_TRUE(reader.Close());
}

TEST_F(ReaderEndToEnd, TheStartBooksShapePageAnimates) {
  TForm1 reader({});
  ASSERT_FALSE(reader.AbortStart);
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FollowLink(viewer, "FILE://shape.txt");
  // "会动的棋子", the shape page's title.
  ASSERT_TRUE(RunUntil([&] {
    return viewer.Page().Content().Source.find("<TITLE>\xbb\xe1\xb6\xaf\xb5\xc4\xc6\xe5\xd7\xd3") != std::string::npos;
  }));
  ASSERT_EQ(viewer.Page().Objects().Count(), 1);
  auto* shape = dynamic_cast<ShapeObject*>(viewer.Page().Objects().Items(0).Shape());
  ASSERT_NE(shape, nullptr);
  TSingleDrawItem* stone = shape->Shape().Items().Find("stone");
  ASSERT_NE(stone, nullptr);
  // The stone takes its steps on the reader's own timer.
  EXPECT_TRUE(RunUntil([&] { return stone->CurrentFrame >= 2; }));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader.Close());
}

TEST_F(ReaderEndToEnd, TheStartBooksQuizPageTakesAnAnswer) {
  TForm1 reader({});
  ASSERT_FALSE(reader.AbortStart);
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  FollowLink(viewer, "FILE://notes.txt");
  ASSERT_TRUE(RunUntil([&] { return viewer.Page().Content().Source.find("FILE://control.txt") != std::string::npos; }));
  FollowLink(viewer, "FILE://control.txt");
  // "小测验：数一数气", the quiz page's title.
  ASSERT_TRUE(RunUntil([&] {
    return viewer.Page().Content().Source.find(
               "<TITLE>\xd0\xa1\xb2\xe2\xd1\xe9\xa3\xba\xca\xfd\xd2\xbb\xca\xfd\xc6\xf8") != std::string::npos;
  }));
  TSelfControlItem* answer = PageControlNamed(viewer, "answer");
  TSelfControlItem* quiz = PageControlNamed(viewer, "quiz");
  ASSERT_TRUE(answer && quiz);
  // The countdown runs on the reader's own timer.
  EXPECT_TRUE(RunUntil([&] { return quiz->GetScriptVar("seconds") != "30"; }));

  ClickPage(viewer, answer->Left() + 4, answer->Top() + 4);
  simulate::Text(viewer, "3");
  ASSERT_TRUE(RunUntil([&] { return answer->GetEditText() == "3"; }));
  ClickPage(viewer, quiz->Left() + 150, quiz->Top() + 100);
  EXPECT_TRUE(RunUntil([&] { return quiz->GetScriptVar("solved") == "1"; }));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader.Close());
}

TEST_F(ReaderEndToEnd, TheStartPagesButtonOpensTheBookshelfWhichOpensAShelvedBook) {
  fs::copy_file(GOREADER_SHELF_BOOK_PACKAGE, install.path() / "system" / "localM.zvk",
                fs::copy_options::overwrite_existing);
  WriteBook(install.path() / "books" / "test.zvk", {{"index.txt", "<TITLE>shelved</TITLE>the shelved book"}});
  install.write("system/tryShell.shl", EncodeShelfLine("DGo;2026-12-01;1;") + "\r\n" +
                                           EncodeShelfLine("FTest;2026;2026-12-01;Au;Go;books\\test.zvk;5;") + "\r\n");
  TForm1 reader({});
  ASSERT_FALSE(reader.AbortStart);
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;

  // The start page's button strip opens the bookshelf.
  ClickSceneButton(viewer, "\xCE\xD2\xB5\xC4\xCA\xE9\xBC\xDC");  // 我的书架
  ASSERT_TRUE(RunUntil([&] { return gbk::upper(viewer.ArchiveName).ends_with("LOCALM.ZVK"); }));
  // Its own button leads back to the start page, and the start page to it.
  ClickSceneButton(viewer, "\xBB\xD8\xB5\xBD\xCA\xE9\xB7\xBF");  // 回到书房
  ASSERT_TRUE(RunUntil([&] { return gbk::upper(viewer.ArchiveName).ends_with("OPEN.ZVK"); }));
  ClickSceneButton(viewer, "\xCE\xD2\xB5\xC4\xCA\xE9\xBC\xDC");  // 我的书架
  ASSERT_TRUE(RunUntil([&] { return gbk::upper(viewer.ArchiveName).ends_with("LOCALM.ZVK"); }));

  // The bookshelf shows the shelf, then its book, which a double click
  // opens.
  TBookContainer* shelf = SceneBookshelf(viewer);
  ASSERT_NE(shelf, nullptr);
  ASSERT_GE(shelf->ShelfList().Count(), 1);
  EXPECT_EQ(shelf->ShelfList().GetItem(0)->Caption(), "Go");
  ClickShelf(viewer, *shelf, "Go");
  ASSERT_EQ(shelf->BookList().Count(), 1);
  EXPECT_EQ(shelf->BookList().GetItem(0)->Caption(), "Test");
  OpenShelvedBook(viewer, *shelf, "Test");
  ASSERT_TRUE(RunUntil([&] { return viewer.Page().Content().Source.find("the shelved book") != std::string::npos; }));
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ReaderEndToEnd, EscGivesABorderlessWindowItsBorderBackUnlessThePageSaidNoEscape) {
  StartPage("<TITLE>esc</TITLE><A HREF=\"NOBORDER\">no border</A><BR><A HREF=\"NOESCAPE\">no escape</A>");
  TForm1 reader({});
  ASSERT_FALSE(reader.AbortStart);
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  auto esc = [&] {
    simulate::Key(viewer, VK_ESCAPE);
    RunFor(std::chrono::milliseconds(50));
  };

  // With its border Esc does nothing: the reader stays, as it was.
  esc();
  EXPECT_EQ(reader.BorderStyle(), bsSizeable);
  EXPECT_TRUE(reader.Visible());
  FollowLink(viewer, "NOBORDER");
  EXPECT_EQ(reader.BorderStyle(), bsNone);
  esc();
  EXPECT_EQ(reader.BorderStyle(), bsSizeable);

  // After NOESCAPE the window keeps going without its border.
  FollowLink(viewer, "NOESCAPE");
  FollowLink(viewer, "NOBORDER");
  EXPECT_EQ(reader.BorderStyle(), bsNone);
  esc();
  EXPECT_EQ(reader.BorderStyle(), bsNone);
  EXPECT_TRUE(reader.Visible());
  EXPECT_FALSE(ended);
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ReaderEndToEnd, AHostileBookNeitherWritesTheReadersOwnFilesNorNestsWithoutEnd) {
  // Its page tries to write over the start book and the shelf file, and its
  // self-drawn control loads that page into a document of its own.
  install.write("system/tryShell.shl", "shelf");
  WriteBook(install.path() / "books" / "hostile.zvk",
            {{"index.txt",
              "<TITLE>hostile</TITLE><SCRIPT>begin SAVESTRINGTOGLDATA(\"x\"); "
              "SAVEGLDATATOFILE(\"system\\open.zvk\"); SAVEGLDATATOFILE(\"system\\tryShell.shl\"); "
              "SAVEGLDATATOFILE(\"data\\kept.dat\"); end;</SCRIPT>"
              "<SELFCONTROL WIDTH=300 HEIGHT=200 SRC=\"rec.pas\"></SELFCONTROL>"},
             {"rec.pas",
              "unit Rec;\r\ninterface\r\nimplementation\r\nprocedure init;\r\nbegin\r\n"
              "CREATEDOC(\"d\", 1, 1, 280, 180);\r\nADDSTREAMTODOC(\"d\", \"index.txt\");\r\n"
              "SHOWDOC(\"d\");\r\nend;\r\nend.\r\n"}});
  const std::string startBook = ReadFileBytes(install.path() / "system" / "open.zvk");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  viewer.OpenBookFile(paths::AppDir() + "books\\hostile.zvk");
  // Page names reach the host in upper case; the data file is the page's
  // to write.
  ASSERT_TRUE(RunUntil([&] { return fs::exists(install.path() / "data" / "KEPT.DAT"); }));
  EXPECT_EQ(ReadFileBytes(install.path() / "system" / "open.zvk"), startBook);
  EXPECT_EQ(ReadFileBytes(install.path() / "system" / "tryShell.shl"), "shelf");
  EXPECT_GT(TBMPDOC::Count(), 1);
  EXPECT_LE(TBMPDOC::Count(), limits::kNestedDocumentNesting + 1);

  // The reader goes on to the next book.
  viewer.OpenBookFile(paths::AppDir() + "system\\open.zvk");
  ASSERT_TRUE(RunUntil([&] { return viewer.Page().Content().Source.find("hostile") == std::string::npos; }));
  EXPECT_EQ(TBMPDOC::Count(), 0);
}

// A page reaches neither the user's downloaded books nor their shelf: it
// reads the shelf, deletes the book it lists and saves the shelf empty, and
// both stay whole. The reader's own bookshelf book keeps the shelf.
TEST_F(ReaderEndToEnd, APageNeitherDeletesShelvedBooksNorEmptiesTheShelf) {
  WriteBook(install.path() / "data" / "5071234.zvk", {{"index.txt", "a downloaded book"}});
  const std::string shelf = EncodeShelfLine("DGo;2026-12-01;1;") + "\r\n" +
                            EncodeShelfLine("FBook;2026;2026-12-01;Au;Go;" + paths::AppDir() + "data\\5071234.zvk;5;") +
                            "\r\n";
  install.write("system/tryShell.shl", shelf);
  const std::string script =
      "<SCRIPT>var shelf: array[10] of string; none: array[1] of string; gone: string;</SCRIPT>"
      "<SCRIPT>begin SYSLOADFILE(shelf); gone := DELETEFILE(\"5071234.zvk\"); SYSSAVEFILE(none); "
      "gone := DELETEFILE(\"data.txt\"); end;</SCRIPT>";
  WriteBook(install.path() / "books" / "hostile.zvk", {{"index.txt", "<TITLE>hostile</TITLE>" + script}});
  WriteBook(install.path() / "system" / "localM.zvk", {{"default.txt", "<TITLE>shelves</TITLE>" + script}});
  const std::string book = ReadFileBytes(install.path() / "data" / "5071234.zvk");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  // Each page deletes a file of its own last, to show that it ran.
  install.write("data/data.txt", "mine");
  viewer.OpenBookFile(paths::AppDir() + "books\\hostile.zvk");
  ASSERT_TRUE(RunUntil([&] { return !fs::exists(install.path() / "data" / "data.txt"); }));
  EXPECT_EQ(ReadFileBytes(install.path() / "data" / "5071234.zvk"), book);
  EXPECT_EQ(ReadFileBytes(install.path() / "system" / "tryShell.shl"), shelf);

  install.write("data/data.txt", "mine");
  viewer.OpenBookFile(paths::AppDir() + "system\\localM.zvk");
  ASSERT_TRUE(RunUntil([&] { return !fs::exists(install.path() / "data" / "data.txt"); }));
  EXPECT_EQ(ReadFileBytes(install.path() / "system" / "tryShell.shl").size(), 2u);
  // Off the shelf now, the book is as any other file in data\.
  viewer.OpenBookFile(paths::AppDir() + "books\\hostile.zvk");
  EXPECT_TRUE(RunUntil([&] { return !fs::exists(install.path() / "data" / "5071234.zvk"); }));
}

// The attack of a 2 KB book: its page writes two page files into data\,
// then shows a frameset whose frame B opens the bookshelf book while the
// planted page of frame A sends the other planted page into frame B. Shown
// there, and again when another program asks the reader to open it while
// the start book shows, that page deletes no book and writes no shelf: the
// shelved books, the shelf file and the saved records stay whole.
TEST_F(ReaderEndToEnd, APagePlantedInTheDataFolderHasNoRightsOfTheBookThatShowsIt) {
  fs::copy_file(GOREADER_SHELF_BOOK_PACKAGE, install.path() / "system" / "localM.zvk",
                fs::copy_options::overwrite_existing);
  fs::create_directories(install.path() / "books");
  fs::copy_file(GOREADER_SAMPLE_BOOK_PACKAGE, install.path() / "books" / "gobook.zvk");
  WriteBook(install.path() / "data" / "5071234.zvk", {{"index.txt", "a downloaded book"}});
  const std::string shelf =
      EncodeShelfLine("DGo;2026-12-01;2;") + "\r\n" +
      EncodeShelfLine("FGo book;2026;2026-12-01;Au;Go;" + paths::AppDir() + "books\\gobook.zvk;1;") + "\r\n" +
      EncodeShelfLine("FBook;2026;2026-12-01;Au;Go;" + paths::AppDir() + "data\\5071234.zvk;2;") + "\r\n";
  install.write("system/tryShell.shl", shelf);
  install.write("data/indexFile.idx", "1$game$");
  install.write("data/1.WVN", "a saved record");
  // The files, the shelf file by its lines: the bookshelf book writes the
  // shelf it read again when it opens, scrambled afresh.
  auto files = [&] {
    std::map<std::string, std::string> kept;
    for (const char* file : {"books/gobook.zvk", "data/5071234.zvk", "data/indexFile.idx", "data/1.WVN"})
      kept[file] = fs::exists(install.path() / file) ? ReadFileBytes(install.path() / file) : "(gone)";
    TStringList lines;
    lines.SetText(ReadFileBytes(install.path() / "system" / "tryShell.shl"));
    for (const std::string& line : lines.Lines()) kept["system/tryShell.shl"] += DecodeShelfLine(line) + "\n";
    return kept;
  };
  const auto before = files();
  // Each file as it was, named when it is not.
  auto expectWhole = [&] {
    for (const auto& [file, bytes] : files()) EXPECT_TRUE(bytes == before.at(file)) << file;
  };
  // The planted pages: one sends the other into frame B; that one deletes
  // the shelf's books, saves the shelf empty, and then deletes a file of
  // its own to show that it ran.
  const std::string sender =
      "<TITLE>a</TITLE><SCRIPT>var m: string;</SCRIPT><SCRIPT>procedure send; begin "
      "m := \"____B____FILE://data\\evil.htm\"; SENDOUTMSG(m); end;</SCRIPT><SCRIPT>begin "
      "CREATENEWTIMER(\"t 200 RUN://send\"); STARTTIMER(\"t\"); end;</SCRIPT>a";
  const std::string evil =
      "<TITLE>evil</TITLE><SCRIPT>var none: array[1] of string; gone: string;</SCRIPT><SCRIPT>begin "
      "gone := DELETETHEBOOKEX_(\"1;2\"); SYSSAVEFILE(none); gone := DELETEFILE(\"ran.txt\"); end;</SCRIPT>evil";
  WriteBook(install.path() / "books" / "attack.zvk",
            {{"index.txt",
              "<TITLE>attack</TITLE><SCRIPT>var p: array[2] of string;</SCRIPT><SCRIPT>begin "
              "LOADFROMFILE(p, \"a.txt\"); EXTRASAVETOFILE(p, \"a.htm\"); LOADFROMFILE(p, \"evil.txt\"); "
              "EXTRASAVETOFILE(p, \"evil.htm\"); end;</SCRIPT><FRAMESET COLS=\"50%,*\">"
              "<FRAME NAME=\"A\" SRC=\"FILE://data\\a.htm\"><FRAME NAME=\"B\" SRC=\"OPENBOOK://system\\localM.zvk\">"
              "</FRAMESET>"},
             {"a.txt", sender},
             {"evil.txt", evil}});
  install.write("data/ran.txt", "mine");
  {
    TForm1 reader({});
    ASSERT_TRUE(ShowReader(reader));
    reader.MainViewer->OpenBookFile(paths::AppDir() + "books\\attack.zvk");
    auto& frames = dynamic_cast<FrameViewers&>(*reader.Frames);
    ASSERT_TRUE(RunUntil([&] { return frames.Up() && frames.Frames->FindFrame("B")->Viewer; }));
    TDOCViewer& shelfFrame = *frames.Frames->FindFrame("B")->Viewer;
    ASSERT_TRUE(RunUntil([&] { return !fs::exists(install.path() / "data" / "ran.txt"); }));
    EXPECT_TRUE(ShowsTitle(shelfFrame, "evil"));
    EXPECT_TRUE(gbk::upper(shelfFrame.ArchiveName).ends_with("LOCALM.ZVK"));
    RunFor(std::chrono::milliseconds(300));
    expectWhole();
  }

  // The planted page, opened by another program while the start book shows.
  install.write("data/ran.txt", "mine");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  ASSERT_TRUE(gbk::upper(reader.MainViewer->ArchiveName).ends_with("OPEN.ZVK"));
  RecordingWindow peer(*windows, "peer");
  ASSERT_TRUE(
      windows->Send(peer.Handle(), reader.Caption(), ScrambleText("LOCALOPEN " + paths::AppDir() + "data\\evil.htm")));
  ASSERT_TRUE(RunUntil([&] { return !fs::exists(install.path() / "data" / "ran.txt"); }));
  EXPECT_TRUE(ShowsTitle(*reader.MainViewer, "evil"));
  expectWhole();
  EXPECT_TRUE(dialogs.calls.empty());
}

// A book deleted from the shelf, then asked for by the start page's button
// or by another program's command line: the reader says which book it
// cannot open, and shows the start page.
TEST_F(ReaderEndToEnd, ABookThatIsNotThereIsNamedAndTheStartPageShows) {
  const std::string study = "\xCE\xA7\xC6\xE5\xCA\xE9\xB7\xBF";  // 围棋书房
  {
    TForm1 reader({});
    ASSERT_TRUE(ShowReader(reader));
    TDOCViewer& viewer = *reader.MainViewer;
    ASSERT_TRUE(ShowsTitle(viewer, study));
    ClickSceneButton(viewer, "\xCE\xA7\xC6\xE5\xC8\xEB\xC3\xC5");  // 围棋入门
    ASSERT_TRUE(RunUntil([&] { return !dialogs.calls.empty(); }));
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{CannotFindBook("books\\gobook.zvk")});
    EXPECT_TRUE(ShowsTitle(viewer, study));
    EXPECT_GT(viewer.Page().Scene().NodeCount(), 0);
  }
  dialogs.calls.clear();
  const std::string gone = paths::AppDir() + "books\\gone.zvk";
  TForm1 reader({ScrambleText("LOCALOPEN " + gone)});
  ASSERT_TRUE(ShowReader(reader));
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(*reader.MainViewer, study); }));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{CannotFindBook(gone)});
}

TEST_F(ReaderEndToEnd, APagesTopLinkStaysInsideTheInstallFolderAnotherProgramsOpenDoesNot) {
  TempFolder elsewhere;
  const std::string outside = paths::SystemPath(elsewhere.path() / "out.zvk");
  WriteBook(elsewhere.path() / "out.zvk", {{"index.txt", "<TITLE>outside</TITLE>a book from elsewhere"}});
  const std::string toOutside = "____TOP____OPENBOOK://" + outside;
  WriteBook(install.path() / "data" / "in.zvk",
            {{"index.txt", "<TITLE>inside</TITLE><A HREF=\"" + toOutside + "\">elsewhere</A>"}});
  StartPage("<TITLE>start</TITLE><A HREF=\"____TOP____OPENBOOK://data\\in.zvk\">in</A>");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;

  FollowLink(viewer, "____TOP____OPENBOOK://data\\in.zvk");
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "inside"); }));
  FollowLink(viewer, toOutside);
  RunFor(std::chrono::milliseconds(300));
  EXPECT_TRUE(viewer.ArchiveName.ends_with("in.zvk")) << viewer.ArchiveName;
  EXPECT_FALSE(ShowsTitle(viewer, "outside"));

  // The same book, asked for by another program of the installation.
  RecordingWindow peer(*windows, "peer");
  ASSERT_TRUE(windows->Send(peer.Handle(), reader.Caption(), ScrambleText("LOCALOPEN " + outside)));
  ASSERT_TRUE(RunUntil([&] { return ShowsTitle(viewer, "outside"); }));
  EXPECT_EQ(viewer.ArchiveName, outside);
  // The page's open was told as one of a book that is not there.
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{CannotFindBook(outside)});
}

TEST_F(ReaderEndToEnd, APageTitledAsTheDownloadCentreNeitherOpensNorClosesThroughTheReadersOwnWindow) {
  // The page takes the download centre's title and hands the "centre" an
  // open of an outside book, then a text that asks for nothing known.
  TempFolder elsewhere;
  const std::string outside = paths::SystemPath(elsewhere.path() / "out.zvk");
  WriteBook(elsewhere.path() / "out.zvk", {{"index.txt", "<TITLE>outside</TITLE>a book from elsewhere"}});
  const std::string centre(installnames::DownloadCentreTitle);
  StartPage("<TITLE>" + centre + "</TITLE><SCRIPT>var m: string;\r\nbegin m := \"DOWNLOAD LOCALOPEN " + outside +
            "\"; SENDOUTMSG(m); m := \"DOWNLOAD nonsense\"; SENDOUTMSG(m); end;</SCRIPT>page");

  // Without a download centre, the texts find no window at all.
  {
    TForm1 reader({});
    ASSERT_TRUE(ShowReader(reader));
    RunFor(std::chrono::milliseconds(300));
    EXPECT_NE(reader.Caption(), centre);
    EXPECT_EQ(windows->FindWindow(centre), 0);
    EXPECT_TRUE(ShowsTitle(*reader.MainViewer, centre));
    EXPECT_FALSE(ended);
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>(2, std::string(readertexts::SystemIncomplete)));
  }

  // With one, the texts reach it and only it.
  RecordingWindow downloads(*windows, centre);
  dialogs.calls.clear();
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  ASSERT_TRUE(RunUntil([&] { return downloads.texts.size() == 2; }));
  EXPECT_EQ(UnscrambleText(downloads.texts[0]), "LOCALOPEN " + outside);
  EXPECT_EQ(downloads.senders[0], reader.Handle);
  EXPECT_FALSE(ShowsTitle(*reader.MainViewer, "outside"));
  EXPECT_FALSE(ended);
}

TEST_F(ReaderEndToEnd, ATextFromTheReadersOwnWindowIsNoOtherProgramsRequest) {
  StartPage("<TITLE>start</TITLE>page");
  TForm1 reader({});
  ASSERT_TRUE(ShowReader(reader));
  ASSERT_NE(reader.Handle, 0);
  reader.WMCopyData(reader.Handle, ScrambleText("LOCALOPEN /"));
  reader.WMCopyData(reader.Handle, "nonsense");
  RunFor(std::chrono::milliseconds(100));
  EXPECT_FALSE(ended);
  EXPECT_TRUE(ShowsTitle(*reader.MainViewer, "start"));
}

TEST_F(ReaderEndToEnd, APagesUpdateRunsTheNewUpdateProgramOnlyWhenTheReleaseKeySignedIt) {
  SigningKey release, forger;
  LoopbackServer server;
  std::map<std::string, std::string> files;
  ServeFiles(server, files);
  settings::Set("update.public_key", release.PublicHex());
  server.ServeAs("up.test:80");
  // The script's quoted text arrives in capitals; the reader adds the
  // signature's ending.
  StartPage(
      "<TITLE>update</TITLE><SCRIPT>procedure Go; begin UPDATE(\"up.test/u/update.exe\"); end;</SCRIPT>"
      "<A HREF=\"RUN://Go()\">update now</A>");
  const std::string program = "#!/bin/sh\necho the new update program\n";
  const fs::path installed = install.path() / "system" / "update.exe";
  files["/U/UPDATE.EXE"] = program;

  for (const SigningKey* signer : {&forger, &release}) {
    files["/U/UPDATE.EXE.sig"] = signer->Sign(program);
    dialogs.calls.clear();
    TForm1 reader({});
    ASSERT_TRUE(ShowReader(reader));
    FollowLink(*reader.MainViewer, "RUN://Go()");
    ASSERT_TRUE(RunUntil([&] { return !launcher.starts.empty() || !dialogs.calls.empty(); }));
    if (signer == &forger) {
      // The reader stays open, says why and goes back to the page it was
      // on, whose link works again.
      EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::UpdateSignatureWrong)});
      EXPECT_FALSE(ended);
      EXPECT_TRUE(reader.Visible());
      EXPECT_FALSE(fs::exists(installed));
      ASSERT_TRUE(RunUntil([&] { return ShowsTitle(*reader.MainViewer, "update"); }));
      const int asked = server.Connections();
      FollowLink(*reader.MainViewer, "RUN://Go()");
      EXPECT_TRUE(RunUntil([&] { return server.Connections() > asked; }));
      continue;
    }
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].Program, installed);
    EXPECT_EQ(ReadFileBytes(installed), program);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(RunUntil([&] { return ended; }));
  }
}

// A problem page as an author writes it: a line, a centred board, and a
// centred line of links with no line break between. The links lie below the
// board, never across it. Where a board is drawn taller than its line (a
// height that says less than the board needs), what it covers is hidden:
// a click there goes to the board, not to the link under it.
TEST_F(ReaderEndToEnd, LinksAfterABoardLieBelowItAndTheBoardOnTopTakesTheClick) {
  StartPage(
      "<TITLE>problem</TITLE><DIV STYLE=\"margin-left:40\">Black to play.</DIV>"
      "<CENTER><BOARDSHOW NAME=\"prob\" WIDTH=520 HEIGHT=342 COLOR=#78C8E8 XTYPE=6 START=2 "
      "SRC=\"problem.wvn\"></BOARDSHOW></CENTER><CENTER><A HREF=\"FILE://prev.txt\">previous</A> "
      "<A HREF=\"FILE://contents.txt\">contents</A> <A HREF=\"FILE://next.txt\">next</A></CENTER>"
      "<BR><BOARDSHOW NAME=\"tall\" WIDTH=400 HEIGHT=60 XTYPE=1 SRC=\"problem.wvn\"></BOARDSHOW>"
      "<BR><A HREF=\"FILE://under.txt\">a link under the board</A>",
      {{"problem.wvn", RecordText("B[DD];W[QQ];B[DQ];")},
       {"under.txt", "<TITLE>under</TITLE>the page under the board"}});
  TForm1 reader({});
  ASSERT_FALSE(reader.AbortStart);
  ASSERT_TRUE(ShowWideReader(reader));
  TDOCViewer& viewer = *reader.MainViewer;
  ASSERT_TRUE(RunUntil([&] { return PageBoardNamed(viewer, "tall") != nullptr; }));
  const TSimpleCellItem& flow = viewer.Page().Content().Items(0);
  const TXMLBoard& problem = *PageBoardNamed(viewer, "prob");
  for (const char* link : {"FILE://prev.txt", "FILE://contents.txt", "FILE://next.txt"}) {
    const TSimpleTextItem* run = LinkRun(flow, link);
    ASSERT_NE(run, nullptr) << link;
    EXPECT_GE(run->Pieces()[0].Y, problem.Top() + problem.Height()) << link;
  }

  const TXMLBoard& tall = *PageBoardNamed(viewer, "tall");
  const std::optional<TPoint> under = LinkPoint(flow, "FILE://under.txt");
  ASSERT_TRUE(under);
  ASSERT_TRUE(BoxHolds(tall.Left(), tall.Top(), tall.Width(), tall.Height(), under->X, under->Y));
  ClickPage(viewer, under->X, under->Y);
  RunFor(std::chrono::milliseconds(300));
  EXPECT_EQ(viewer.Page().Content().Source.find("<TITLE>under"), std::string::npos);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(reader.Close());
}
