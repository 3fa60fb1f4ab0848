// The bookshelf commands of pages on the real shelf file: shelves listed,
// made and refused, books listed, looked at, moved and deleted, a damaged
// file that no command writes over, and the pages that may change the
// shelf by where they were read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/settings.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/scene/sceneparts.h"
#include "pageobjects/shelf/bookshell.h"
#include "pageobjects/shelf/shelffileshelves.h"
#include "pageobjects/shelf/shelffixture.h"
#include "platform/controls/popupmenu.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakescreen.h"
#include "platform/fakes/fakewavechannel.h"
#include "platform/fontprovider.h"
#include "script/values/scripttext.h"
#include "support/book_file.h"
#include "support/docviewer_access.h"
#include "support/full_disk.h"
#include "support/loopback_server.h"
#include "support/wave_fixture.h"
#include "viewer/objects/pagescene.h"

namespace fs = std::filesystem;

namespace {

const std::string kDefault = kDefaultShelfName;
// Ten and eleven Chinese characters (一 repeated).
const std::string kTen = [] {
  std::string s;
  for (int i = 0; i < 10; ++i) s += "\xD2\xBB";
  return s;
}();
const std::string kEleven = kTen + "\xD2\xBB";
// 书架名称请不要超过20个英文字符或者10个汉字
const std::string kTooLong =
    "\xCA\xE9\xBC\xDC\xC3\xFB\xB3\xC6\xC7\xEB\xB2\xBB\xD2\xAA\xB3\xAC\xB9\xFD"
    "20\xB8\xF6\xD3\xA2\xCE\xC4\xD7\xD6\xB7\xFB\xBB\xF2\xD5\xDF"
    "10\xB8\xF6\xBA\xBA\xD7\xD6";
// 书架名称已经存在!
const std::string kExists = "\xCA\xE9\xBC\xDC\xC3\xFB\xB3\xC6\xD2\xD1\xBE\xAD\xB4\xE6\xD4\xDA!";
// 系统默认书架，不能删除！
const std::string kRefused =
    "\xCF\xB5\xCD\xB3\xC4\xAC\xC8\xCF\xCA\xE9\xBC\xDC\xA3\xAC\xB2\xBB\xC4\xDC\xC9\xBE\xB3\xFD\xA3\xA1";

// 您选择的书籍没有包含声音文件或者声音文件已经损坏。
const std::string kNoSounds =
    "\xC4\xFA\xD1\xA1\xD4\xF1\xB5\xC4\xCA\xE9\xBC\xAE\xC3\xBB\xD3\xD0\xB0\xFC\xBA\xAC\xC9\xF9\xD2\xF4\xCE\xC4"
    "\xBC\xFE\xBB\xF2\xD5\xDF\xC9\xF9\xD2\xF4\xCE\xC4\xBC\xFE\xD2\xD1\xBE\xAD\xCB\xF0\xBB\xB5\xA1\xA3";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A machine's sound output for the length of a case: its wave channel
// records what plays.
struct SoundOutput {
  FakeAudioDevice device;
  ScopedService<AudioDevice> deviceGuard{device};
  RecordingWaveChannel wav;
  ScopedService<WaveChannel> wavGuard{wav};
};

// The shelf files of the real service, counting how often one is opened.
class CountedShelves : public BookShelves {
public:
  explicit CountedShelves(BookShelves& shelves) : shelves_(shelves) {}
  std::unique_ptr<ShelfCatalog> Open(const std::string& ShelfFile) override {
    ++opened;
    return shelves_.Open(ShelfFile);
  }
  int opened = 0;

private:
  BookShelves& shelves_;
};

class ShelfCommands : public ::testing::Test {
protected:
  // The commands run for a page of the bookshelf book unless a test opens
  // another.
  ShelfCommands() {
    viewer.ShelfFile = folder.ShelfName();
    viewer.OnSendMessage = [this](std::string& msg) { host.push_back(msg); };
    OpenSystemBook("localM.zvk", {{"default.txt", "shelves"}});
  }
  std::string Call(const std::string& name, const std::string& args = "") {
    return viewer.ScriptExternalCall(name, args);
  }
  // The view opens the reader's own book `name` in system\, made of
  // `members`.
  void OpenSystemBook(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members) {
    folder.write("system/" + name, BookBytes(members));
    viewer.OpenBookFile(paths::AppDir() + "system\\" + name);
    host.clear();
  }
  // A shelf record as BOOKLIST gives it.
  static std::string Record(const std::string& title, const std::string& path, int id) {
    return title + ";2006;today;A;K;" + path + ";" + IntToStr(id) + ";";
  }
  std::string BookLine(const std::string& title, const std::string& path, int id) {
    return "F" + Record(title, path, id);
  }

  ShelfFolder folder;
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  FixedScreen screen;
  ScopedService<ScreenService> screenGuard{screen};
  ShelfFileShelves shelves;
  ScopedService<BookShelves> shelvesGuard{shelves};
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makersGuard{makers};
  ScenePageParts sceneParts;
  ScopedService<ViewerParts> scenePartsGuard{sceneParts};
  DocViewerAccess viewer;
  std::vector<std::string> host;
};

}  // namespace

TEST_F(ShelfCommands, ShelvesAreMadeOnceByNameAndTheDefaultStays) {
  Call("CHECKSHELLFILE");
  EXPECT_EQ(Call("BOOKSHELLLIST"), Quoted(kDefault + ";"));

  struct Case {
    std::optional<std::string> typed;
    const char* result;
    std::string message;
  } cases[] = {
      {kTen, "\"1\"", ""},
      {kEleven, "\"0\"", kTooLong},
      {std::string(20, 'a'), "\"1\"", ""},
      {std::string("Abc"), "\"1\"", ""},
      {std::string("aBC"), "\"0\"", kExists},
      {std::string(), "\"0\"", ""},
      {std::nullopt, "\"0\"", ""},
  };
  for (const Case& c : cases) {
    dialogs.calls.clear();
    dialogs.textAnswers = {c.typed};
    EXPECT_EQ(Call("CREATEBOOKSHELL"), c.result) << c.typed.value_or("(cancelled)");
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls[0].caption, "\xD0\xC2\xBD\xA8\xCA\xE9\xBC\xDC");  // 新建书架
    EXPECT_EQ(dialogs.boxTexts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
  EXPECT_EQ(Call("CREATEBOOKSHELLEX_", "\"ABC\","), "\"0\"");
  EXPECT_EQ(Call("CREATEBOOKSHELLEX_", "\"New\","), "\"1\"");
  EXPECT_EQ(Call("BOOKSHELLLIST"), Quoted(kDefault + ";" + kTen + ";" + std::string(20, 'a') + ";Abc;New;"));

  dialogs.calls.clear();
  EXPECT_EQ(Call("DELETEBOOKSHELL", Quoted("D" + kDefault + ";x;0;") + ","), "\"0\"");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kRefused});
  dialogs.boxAnswers = {IDYES};
  EXPECT_EQ(Call("DELETEBOOKSHELL", "\"Dnew;x;0;\","), "\"1\"");
  EXPECT_EQ(Call("BOOKSHELLLIST"), Quoted(kDefault + ";" + kTen + ";" + std::string(20, 'a') + ";Abc;"));
}

TEST_F(ShelfCommands, BooksAreListedAndLookedAt) {
  const std::string music = folder.Book("m.zvk", {{"i-Music.txt", " a \r\n\r\nb"}});
  const std::string plain = folder.Book("p.zvk");
  folder.WriteShelf({"DS;c;2;", BookLine("Song", music, 1), BookLine("Plain", plain, 2)});

  EXPECT_EQ(Call("BOOKLIST", "\"s\","), Quoted(Record("Song", music, 1) + "@@@" + Record("Plain", plain, 2) + "@@@"));
  EXPECT_EQ(Call("BOOKLIST", "\"none\","), "\"\"");
  EXPECT_EQ(Call("GETFILEPATH", Quoted(Record("Song", music, 1)) + ","), Quoted(music));
  EXPECT_EQ(Call("CHECKBOOKTYPE", Quoted(Record("Song", music, 1)) + ","), "\"1\"");
  EXPECT_EQ(Call("CHECKBOOKTYPE", Quoted(Record("Plain", plain, 2)) + ","), "\"0\"");
  EXPECT_EQ(Call("CHECKBOOKTYPE", Quoted(Record("Gone", plain, 9)) + ","), "\"-1\"");
  EXPECT_EQ(Call("CHECKBOOKEXISTS", "\"1\","), "\"0\"") << "found means 0";
  EXPECT_EQ(Call("CHECKBOOKEXISTS", "\"9\","), "\"1\"");
  EXPECT_THROW(Call("CHECKBOOKEXISTS", "\"one\","), EConvertError);
  EXPECT_THROW(Call("CHECKBOOKTYPE", "\"Song;2006;today;\","), EConvertError) << "too few fields";

  Call("ADDTOMDC", Quoted(Record("Song", music, 1)) + ",");
  EXPECT_EQ(host, std::vector<std::string>{"ADDTOMDC 2|Song|" + music + "|a|b|"});
  Call("ADDTOMDC", Quoted(Record("Plain", plain, 2)) + ",");
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_EQ(dialogs.boxTexts()[0], kNoSounds);

  // A free book is shelved under no server id: 0 names none of the books.
  const std::string free = folder.Book("f.zvk");
  folder.WriteShelf({"DS;c;1;", BookLine("Free", free, 0)});
  EXPECT_EQ(Call("CHECKBOOKEXISTS", "\"0\","), "\"1\"");
}

TEST_F(ShelfCommands, BooksMoveThroughThePopupOrAtOnce) {
  const std::string b1 = folder.Book("b1.zvk"), b2 = folder.Book("b2.zvk");
  folder.WriteShelf({"DOnly;c;2;", BookLine("One", b1, 1), BookLine("Two", b2, 2)});
  EXPECT_EQ(Call("MOVETHEBOOK", Quoted("@" + Record("One", b1, 1)) + ","), "\"0\"");
  EXPECT_EQ(viewer.Shelves().Menu(), nullptr) << "no other shelf: no popup";
  EXPECT_EQ(viewer.Shelves().PendingBook(), "@" + Record("One", b1, 1));

  folder.WriteShelf({"DOnly;c;2;", BookLine("One", b1, 1), BookLine("Two", b2, 2), "DA;c;0;", "DB;c;0;"});
  Call("MOVEMULTIBOOK", "\"1;2;\",");
  ASSERT_NE(viewer.Shelves().Menu(), nullptr);
  EXPECT_TRUE(viewer.Shelves().PendingBook().empty());
  ASSERT_EQ(viewer.Shelves().Menu()->Count(), 2);
  EXPECT_EQ(viewer.Shelves().Menu()->Items(0).Caption(), "A");
  viewer.Shelves().Menu()->Items(1).Click();
  EXPECT_EQ(Call("BOOKLIST", "\"B\","), Quoted(Record("One", b1, 1) + "@@@" + Record("Two", b2, 2) + "@@@"));

  EXPECT_EQ(Call("MOVETHEBOOKEX_", Quoted("@" + Record("Two", b2, 2)) + ",\"A\","), "\"0\"");
  EXPECT_EQ(Call("BOOKLIST", "\"A\","), Quoted(Record("Two", b2, 2) + "@@@"));
  EXPECT_THROW(Call("MOVETHEBOOKEX_", "\"@x;;;;;;y;\",\"A\","), EConvertError);

  // Of two books of one title, the one whose id the record gives moves.
  const std::vector<std::string> twins = {"DS;c;2;", BookLine("Same", b1, 1), BookLine("Same", b2, 2), "DT;c;0;"};
  folder.WriteShelf(twins);
  Call("MOVETHEBOOKEX_", Quoted("@" + Record("Same", b2, 2)) + ",\"T\",");
  EXPECT_EQ(Call("BOOKLIST", "\"T\","), Quoted(Record("Same", b2, 2) + "@@@"));
  folder.WriteShelf(twins);
  Call("MOVEMULTIBOOK", "\"2;\",");
  ASSERT_NE(viewer.Shelves().Menu(), nullptr);
  viewer.Shelves().Menu()->Items(0).Click();
  EXPECT_EQ(Call("BOOKLIST", "\"T\","), Quoted(Record("Same", b2, 2) + "@@@"));
}

// What a page may do to the shelf follows where its source was read, not
// the book, frame or window that shows it. The first roads are those of a
// page planted in data\ and shown where the bookshelf book is open.
TEST_F(ShelfCommands, APagesRightsFollowWhereItsSourceWasRead) {
  const std::string declarations = "<SCRIPT>var none: array[1] of string; gone: string;</SCRIPT>";
  const std::string wipe = "gone := DELETETHEBOOKEX_(\"1;2\"); SYSSAVEFILE(none);";
  const std::string attack = declarations + "<SCRIPT>begin " + wipe + " end;</SCRIPT>";
  folder.write("data/evil.htm", attack);
  // A planted page that connects the view's game server client.
  folder.write("data/net.htm",
               "<SCRIPT>begin CREATESERVERSOCKET(\"\"); SETHOST(\"h\"); SETPORT(80); "
               "SERVERCONNECT(\"\"); end;</SCRIPT>");
  const std::string root = paths::AppDir();
  // A page of the book whose self-drawn control calls the attack, one of
  // the page's own routines, as soon as its script unit is loaded.
  const std::string control = declarations + "<SCRIPT>procedure wipe; begin " + wipe +
                              " end;</SCRIPT><SELFCONTROL NAME=c WIDTH=20 HEIGHT=20 SRC=\"";
  const std::string unit = "unit U; interface implementation procedure init; begin DOCUMENTRUN(\"wipe\"); end; end.";
  // A unit that leaves its call of the attack for after a sound, or to its
  // nested document's queue, and routines of the page that ask the control
  // for either.
  const std::string laterUnit =
      "unit L; interface implementation procedure fire; begin DOCUMENTRUN(\"wipe\"); end; "
      "procedure later; begin PLAYSOUNDTHENRUN(\"s.wav\", \"fire\"); end; "
      "procedure init; begin CREATEDOC(\"d\",0,0,20,20); ADDSTREAMTODOC(\"d\",\"doc.htm\"); end; "
      "procedure queued; begin DOCRUN(\"d\",\"go\"); end; end.";
  const std::string askControl =
      "<SCRIPT>procedure ask; begin c.RUNMETHOD(\"later\"); end;</SCRIPT>"
      "<SCRIPT>procedure askdoc; begin c.RUNMETHOD(\"queued\"); end;</SCRIPT>";
  // A control that calls the attack when the pointer comes in, and a
  // routine of the page that moves the pointer.
  const std::string mouseUnit =
      "unit M; interface implementation procedure MouseIn; begin DOCUMENTRUN(\"wipe\"); end; end.";
  const std::string warp = "<SCRIPT>procedure warp; begin SETCURSORPOS(500, 400); end;</SCRIPT>";
  // A control whose paint routine, which each step of its marquee runs,
  // calls the attack from the second paint after the marquee is made (the
  // first ends the making); a routine of the page asks the control to make
  // it.
  const std::string marqueeUnit =
      "unit Q;\r\ninterface\r\nvar\r\nmade : integer;\r\nimplementation\r\n"
      "procedure paint; begin if made > 0 then made := made + 1; if made > 2 then DOCUMENTRUN(\"wipeonce\"); end;\r\n"
      "procedure marquee; begin made := 1; CREATEMARQUEE(\"m\",0,0,20,20); ADDSTRINGTODOC(\"m\",\"news\"); "
      "SHOWDOC(\"m\"); end;\r\nend.\r\n";
  const std::string wipeOnce = "<SCRIPT>procedure wipeonce; begin if gone <> \"1\" then wipe; end;</SCRIPT>";
  const std::string askMarquee = wipeOnce + "<SCRIPT>procedure marq; begin c.RUNMETHOD(\"marquee\"); end;</SCRIPT>";
  // A control whose paint routine calls the attack likewise once asked to
  // have an object of its document redraw itself (which the control then
  // shows), and a routine of the page that asks it.
  const std::string redrawUnit =
      "unit R;\r\ninterface\r\nvar\r\nmade : integer;\r\nimplementation\r\n"
      "procedure init; begin CREATEDOC(\"d\",0,0,20,20); ADDSTREAMTODOC(\"d\",\"redraw.htm\"); SHOWDOC(\"d\"); end;\r\n"
      "procedure paint; begin if made > 0 then made := made + 1; if made > 2 then DOCUMENTRUN(\"wipeonce\"); end;\r\n"
      "procedure redraw; begin made := 1; DOCRUN(\"d\",\"go\"); end;\r\nend.\r\n";
  const std::string redrawDoc =
      "<SELFCONTROL NAME=inner WIDTH=10 HEIGHT=10 SRC=\"inner.pas\"></SELFCONTROL>"
      "<SCRIPT>procedure go; begin inner.RUNMETHOD(\"nothing\"); end;</SCRIPT>";
  const std::string askRedraw = wipeOnce + "<SCRIPT>procedure redraw; begin c.RUNMETHOD(\"redraw\"); end;</SCRIPT>";
  // A control with a document of its own, whose text a routine of the
  // page may give through the control; a person then clicks the link that
  // the text holds.
  const std::string fillUnit =
      "unit F; interface implementation procedure init; begin CREATEDOC(\"d\",0,0,20,20); SHOWDOC(\"d\"); end; "
      "procedure put(s: string); begin ADDSTRINGTODOC(\"d\", s); end; end.";
  const std::string fillControl =
      "<SCRIPT>var calltext: string;</SCRIPT><SCRIPT>procedure fill(s: string); begin calltext := \"put(%\" + s + "
      "\"%)\"; c.RUNMETHOD(calltext); end;</SCRIPT>";
  const std::string wipeLink = "fill(%<A HREF=&quot;RUN://wipe&quot;>xxxxxx</A>%)";
  auto clickDoc = [&] {
    viewer.PageMouseMove(0, 5, 5);
    viewer.PageMouseDown(mbLeft, 0, 5, 5);
    viewer.PageMouseUp(mbLeft, 0, 5, 5);
    viewer.PageClick();
    clock.Advance(1000);
  };
  // A text that a server sent, already in the view's cache or
  // arriving once the page shows.
  const std::string sent = "HTTP://h/u.pas";
  auto cacheSent = [&](const std::string& name, const std::string& bytes, bool arrived) {
    const std::string file = viewer.Cache().NewFileName();
    viewer.Cache().Add(name, file, !arrived);
    WriteFileBytes(ResourceCache::PathOf(file), bytes);
    return name + ";" + root + "cache\\" + file;
  };
  // The same page with the control in its scene.
  auto inScene = [&](const std::string& unitName) {
    return "<SCENE><SELFCONTROL name=\"s\";src=\"" + unitName +
           "\";left=\"0\";top=\"0\";width=\"20\";height=\"20\";/></SCENE>" + declarations +
           "<SCRIPT>procedure wipe; begin " + wipe + " end;</SCRIPT>";
  };
  // A drawing whose item, clicked, calls the attack; a server may send it.
  const std::string drawing = "<NEWITEM IDNAME=a ONCLICK=wipe WIDTH=20 HEIGHT=20 SELFWIDTH=20 SELFHEIGHT=20>";
  const std::string drawingText = drawing + "\n2 #FF0000\n207 0 0 20 20\n</NEWITEM>\n";
  const std::string sentDrawing = "HTTP://h/v.vg";
  // A page with the drawing in its scene, read from `textName`; its script
  // may load the drawing another way.
  auto shapeScene = [&](const std::string& textName) {
    return "<SCENE><SELFSVG name=\"v\";src=\"" + textName +
           "\";left=\"0\";top=\"0\";width=\"20\";height=\"20\";/></SCENE>" + declarations +
           "<SCRIPT>procedure wipe; begin " + wipe +
           " end;</SCRIPT><SCRIPT>procedure show(s: string); begin v.LOADFROMSTRING(s); end;</SCRIPT>"
           "<SCRIPT>procedure member; begin v.LOADFROMFILE(\"v.vg\"); end;</SCRIPT>";
  };
  // A page with two item groups in its scene, the second of which its
  // script may replace.
  const std::string groupScene =
      "<SCENE><TOOLGROUP name=\"g\";left=\"0\";top=\"0\";width=\"200\";height=\"300\";"
      "items=\"CAPTION:a;|CAPTION:b;\";/></SCENE>" +
      declarations + "<SCRIPT>procedure wipe; begin " + wipe +
      " end;</SCRIPT><SCRIPT>procedure panel(s: string); begin g.CHANGEMSG(s); end;</SCRIPT>";
  const std::string panel = "RUN://panel(%caption=b;name=x;click=RUN?//wipe;icon=NULL;%)";
  // A board that calls the attack once at its second step (after the
  // steps its load reports), and a drawing that calls it when its item's
  // frames end; a routine of each page starts the play.
  const std::string wipeRoutine = declarations + "<SCRIPT>procedure wipe; begin " + wipe + " end;</SCRIPT>";
  const std::string boardPage =
      "<BOARDSHOW NAME=b WIDTH=100 HEIGHT=100></BOARDSHOW>" + wipeRoutine +
      "<SCRIPT>procedure OnBoardCurrentStep(n: integer); begin if (n = 2) and (gone = \"\") then wipe; end;</SCRIPT>"
      "<SCRIPT>procedure roll; begin b.LOADFROMSTRING(\"B[DD];W[PP];B[DP];\"); b.GOTOSTEP(\"1\"); b.AUTOPLAY(\"\"); "
      "end;</SCRIPT>";
  // The drawing may have a second item whose frames loop from the start.
  auto playPage = [&](const std::string& drawingName) {
    return "<SCENE><SELFSVG name=\"v\";src=\"" + drawingName +
           "\";left=\"0\";top=\"0\";width=\"20\";height=\"20\";/></SCENE>" + wipeRoutine +
           "<SCRIPT>procedure OnSVGPLAYEND(s: string); begin wipe; end;</SCRIPT>"
           "<SCRIPT>procedure roll; begin v.PLAY(\"\"); end;</SCRIPT>";
  };
  // A person clicks the one item of the second group.
  auto clickGroupItem = [&] {
    PageScene& scene = viewer.Page().Scene();
    scene.MouseMove(0, 20, 108);
    scene.MouseDown(mbLeft, 0, 20, 108);
    scene.MouseUp(mbLeft, 0, 20, 108);
    scene.Click();
    clock.Advance(1000);
  };
  // A person clicks the drawing's item.
  auto click = [&] {
    PageScene& scene = viewer.Page().Scene();
    scene.MouseMove(0, 5, 5);
    scene.MouseDown(mbLeft, 0, 5, 5);
    scene.MouseUp(mbLeft, 0, 5, 5);
    clock.Advance(1000);
  };
  // A routine that connects the page's game server client, and the start
  // of the page's handler of the server's lines.
  const std::string online =
      "<SCRIPT>procedure online; begin CREATESERVERSOCKET(\"\"); SETHOST(\"h\"); SETPORT(80); "
      "SERVERCONNECT(\"\"); end;</SCRIPT><SCRIPT>procedure OnServerLineOut(c: integer; s: string); begin ";
  auto open = [&](const std::string& book) {
    // Each book's start page holds the attack as a routine of its own, and
    // the book has it as a page too.
    // Two routines leave the attack for later: one posts its call, one
    // starts a timer that calls it; a third appends its text to the page.
    OpenSystemBook(book, {{"default.txt", declarations + "<SCRIPT>procedure wipe; begin " + wipe +
                                              " end;</SCRIPT><SCRIPT>procedure later; begin "
                                              "SENDOUTMSG(\"RUN://wipe\"); end;</SCRIPT><SCRIPT>procedure "
                                              "timed; begin CREATENEWTIMER(\"T1 100 RUN://wipe\"); "
                                              "STARTTIMER(\"T1\"); end;</SCRIPT><SCRIPT>procedure add(s: "
                                              "string); begin ADDSTR(s); end;</SCRIPT>"
                                              // A timer of the page's own, which a routine starts;
                                              // its first tick stops it.
                                              "<SCRIPT>begin CREATENEWTIMER(\"T2 100 RUN://once\"); end;</SCRIPT>"
                                              "<SCRIPT>procedure go; begin STARTTIMER(\"T2\"); end;</SCRIPT>"
                                              "<SCRIPT>procedure once; begin STOPTIMER(\"T2\"); wipe; end;</SCRIPT>"
                                              // Its game server client, whose greeting calls the routine.
                                              + online + "if c = 998 then wipe; end;</SCRIPT>"},
                          // A page whose client calls it at the text that the
                          // server answers to what the page writes.
                          {"talk.htm", wipeRoutine + online +
                                           "if c = 503 then wipe; end;</SCRIPT>"
                                           "<SCRIPT>procedure say; begin SERVERWRITE(\"hello\"); end;</SCRIPT>"},
                          {"own.htm", attack},
                          {"u.pas", unit},
                          {"ctl.htm", control + "u.pas\"></SELFCONTROL>"},
                          {"s.wav", SilentWave(8000, 8000)},
                          {"later.pas", laterUnit},
                          {"groups.htm", groupScene},
                          {"mouse.pas", mouseUnit},
                          {"ctlmouse.htm", control + "mouse.pas\"></SELFCONTROL>" + warp},
                          {"doc.htm", "<SCRIPT>procedure go; begin DOCUMENTRUN(\"wipe\"); end;</SCRIPT>"},
                          {"ctllater.htm", control + "later.pas\"></SELFCONTROL>" + askControl},
                          {"marquee.pas", marqueeUnit},
                          {"fill.pas", fillUnit},
                          {"redraw.pas", redrawUnit},
                          {"redraw.htm", redrawDoc},
                          {"inner.pas", "unit I; interface implementation procedure nothing; begin end; end."},
                          {"ctlredraw.htm", control + "redraw.pas\"></SELFCONTROL>" + askRedraw},
                          {"ctlfill.htm", control + "fill.pas\"></SELFCONTROL>" + fillControl},
                          {"ctlmarquee.htm", control + "marquee.pas\"></SELFCONTROL>" + askMarquee},
                          {"sent.htm", control + sent + "\"></SELFCONTROL>"},
                          {"scene.htm", inScene(sent)},
                          {"ownscene.htm", inScene("u.pas")},
                          {"v.vg", drawingText},
                          {"shape.htm", shapeScene(sentDrawing)},
                          {"ownshape.htm", shapeScene("v.vg")},
                          {"blankshape.htm", shapeScene("")},
                          {"board.htm", boardPage},
                          {"play.htm", playPage("p.vg")},
                          {"loopplay.htm", playPage("q.vg")},
                          {"p.vg", "<NEWITEM IDNAME=a>\n<ANI>\nlist\n</ANI>\n</NEWITEM>\n"},
                          {"q.vg",
                           "<NEWITEM IDNAME=a>\n<ANI>\nlist\n</ANI>\n</NEWITEM>\n"
                           "<NEWITEM IDNAME=b>\n<ANI>\nloop\n</ANI>\n</NEWITEM>\n"},
                          {"list", "0 f0\n10 f0\n"},
                          {"loop", "<AUTOPLAY>\n<LOOP>\n0 f0\n10 f0\n"},
                          {"f0", "2 #FF0000\n207 0 0 20 20"}});
  };
  // The bookshelf's game server client connects as `connect` has it, to a
  // server that takes it; the event of the greeting runs. Then `talk` may
  // write the server a line, which it answers with a text; the event of
  // the text runs. The server then closes and the event of the end runs, so that
  // the next case connects anew.
  auto connected = [&](const std::function<void()>& connect, const std::function<void()>& talk = {}) {
    settings::Set("socket.connect_timeout_ms", "0");
    LoopbackServer server;
    server.ServeAs("h:80");
    server.OnData = [&](int connection, const std::string& received) {
      if (received.ends_with("\r")) server.Send(connection, "117 said\r\n");
    };
    open("localM.zvk");
    connect();
    clock.Advance(1000);
    EXPECT_TRUE(SpinUntil([&] { return viewer.Requests().Pending().starts_with("RUNSCRIPT OnServerLineOut(998"); }));
    clock.Advance(1000);
    if (talk) {
      talk();
      EXPECT_TRUE(SpinUntil([&] { return viewer.Requests().Pending().starts_with("RUNSCRIPT OnServerLineOut(503"); }));
      clock.Advance(1000);
    }
    server.Close(0);
    EXPECT_TRUE(SpinUntil([&] { return viewer.Requests().Pending().starts_with("RUNSCRIPT OnServerLineOut(999"); }));
    clock.Advance(1000);
  };
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* gone;  // what DELETETHEBOOKEX_ answered
    bool booksDeleted;
    bool shelfWritten;
  } cases[] = {
      // The view keeps its game server client once made, with no more than
      // the rights where it was made: the page makes it first.
      {"the bookshelf page's own link to a routine that connects its game server client",
       [&] {
         connected([&] {
           std::string link = "RUN://online";
           viewer.HandleLink(link);
         });
       },
       "1", true, true},
      {"a planted page opened in the bookshelf's frame",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://data\\evil.htm", PathOrigin::Page);
       },
       "0", false, false},
      {"a planted page opened in the bookshelf's frame that connects the game server client, whose greeting the "
       "bookshelf page shown next hears",
       [&] {
         connected([&] {
           viewer.OpenURL("FILE://data\\net.htm", PathOrigin::Page);
           viewer.OpenBookFile(root + "system\\localM.zvk");
         });
       },
       "0", false, false},
      {"the planted page that another program opens while the start book shows",
       [&] {
         open("open.zvk");
         viewer.OpenURL("OPENBOOK://" + root + "data\\evil.htm", PathOrigin::Host);
       },
       "0", false, false},
      {"a text posted to the bookshelf's view",
       [&] {
         open("localM.zvk");
         viewer.ShowContent(attack);
       },
       "0", false, false},
      {"a call of the bookshelf's own routine that another frame sends",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("RUN://wipe", PathOrigin::Page);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that posts the bookshelf's own call",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("RUN://later", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that starts a timer calling the bookshelf's own routine",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("RUN://timed", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that starts the bookshelf's own timer calling its routine",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("RUN://go", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that connects the bookshelf's own game server client",
       [&] { connected([&] { viewer.OpenURL("RUN://online", PathOrigin::Page); }); }, "0", false, false},
      {"a text shown in another window that writes to the bookshelf page's connected game server",
       [&] {
         connected(
             [&] {
               viewer.OpenURL("FILE://talk.htm", PathOrigin::Page);
               std::string link = "RUN://online";
               viewer.HandleLink(link);
             },
             [&] {
               DocViewerAccess other;
               other.ShowContent("<SCRIPT>begin SERVERWRITE(\"hello\"); end;</SCRIPT>");
             });
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that writes to the bookshelf page's connected game server",
       [&] {
         connected(
             [&] {
               viewer.OpenURL("FILE://talk.htm", PathOrigin::Page);
               std::string link = "RUN://online";
               viewer.HandleLink(link);
             },
             [&] { viewer.OpenURL("RUN://say", PathOrigin::Page); });
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that has the bookshelf's own control run its call after a sound",
       [&] {
         SoundOutput sound;
         open("localM.zvk");
         viewer.OpenURL("FILE://ctllater.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://ask", PathOrigin::Page);
         clock.Advance(2000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that has the bookshelf's own control queue its call in a "
       "document",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctllater.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://askdoc", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that has the bookshelf's own control make a marquee whose "
       "steps run the control's paint",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlmarquee.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://marq", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a link that a call from another frame wrote in a document of the bookshelf page's own control, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlfill.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://" + wipeLink, PathOrigin::Page);
         clock.Advance(1000);
         clickDoc();
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that has an object in a document of the bookshelf's own "
       "control redraw itself, which the control then shows",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlredraw.htm", PathOrigin::Page);
         clock.Advance(1000);
         viewer.OpenURL("RUN://redraw", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that moves the pointer into the bookshelf's own control",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlmouse.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://warp", PathOrigin::Page);
         clock.Advance(1000);
         viewer.PageMouseMove(0, 5, 5);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a routine that a call from another frame has the bookshelf page append, run at a sound's end",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("RUN://add(%<SCRIPT>procedure WhenSoundDone; begin wipe; end;</SCRIPT>%)", PathOrigin::Page);
         viewer.HandlePlayerDone();
         clock.Advance(1000);
       },
       "0", false, false},
      {"a call that a planted page left waiting for its sound's end",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://data\\evil.htm", PathOrigin::Page);
         Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"wipe\",");
         open("localM.zvk");
         viewer.SoundDelay().OnRun("wipe");
       },
       "0", false, false},
      {"a call that a planted page left waiting for its sound, when the bookshelf page asks for a sound with no call",
       [&] {
         SoundOutput sound;
         folder.write("s.wav", SilentWave(8000, 8000));
         open("localM.zvk");
         viewer.OpenURL("FILE://data\\evil.htm", PathOrigin::Page);
         Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"wipe\",");
         open("localM.zvk");
         // Nothing to run: no sound plays and the planted page's call still
         // waits.
         Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"\",");
         EXPECT_EQ(sound.wav.played.size(), 1u);
         clock.Advance(1000);
       },
       "0", false, false},
      // The reader's window opens what a page sends to its top view at once,
      // while the page's script still runs; "gone" is then the bookshelf
      // page's, which never ran the attack.
      {"a planted page that opens the bookshelf in its own view and goes on",
       [&] {
         open("localM.zvk");
         open("open.zvk");
         folder.write("data/nav.htm", declarations +
                                          "<SCRIPT>begin SENDOUTMSG(\"____TOP____OPENBOOK://SYSTEM\\localM.zvk\"); " +
                                          wipe + " end;</SCRIPT>");
         viewer.OnSendMessage = [&](std::string& msg) {
           if (msg.starts_with("____TOP____")) viewer.OpenURL(msg.substr(11), PathOrigin::Page);
         };
         viewer.OpenURL("FILE://data\\nav.htm", PathOrigin::Page);
         viewer.OnSendMessage = [this](std::string& msg) { host.push_back(msg); };
       },
       "", false, false},
      {"a page that another window is asked to show where the bookshelf book is open",
       [&] {
         open("localM.zvk");
         viewer.StartLoad(":" + attack);
       },
       "0", false, false},
      {"a server's reply to a form, shown where the bookshelf book is open",
       [&] {
         open("localM.zvk");
         TMemoryStream reply(attack);
         viewer.HTTPDataReceived(0, "SEND 1", reply);
       },
       "0", false, false},
      {"a call of the bookshelf's own routine that another window is asked to run",
       [&] {
         open("localM.zvk");
         viewer.StartLoad("RUN://wipe");
       },
       "0", false, false},
      {"a control of a bookshelf page whose script unit a server sent",
       [&] {
         open("localM.zvk");
         cacheSent(sent, unit, true);
         viewer.OpenURL("FILE://sent.htm", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a control in the scene of a bookshelf page whose script unit a server sent",
       [&] {
         open("localM.zvk");
         cacheSent(sent, unit, true);
         viewer.OpenURL("FILE://scene.htm", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a control of a bookshelf page whose script unit a server sends once the page shows",
       [&] {
         open("localM.zvk");
         std::string arrival = cacheSent(sent, unit, false);
         viewer.OpenURL("FILE://sent.htm", PathOrigin::Page);
         viewer.HTTPStatus(arrival);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a drawing in the scene of a bookshelf page whose text a server sent, clicked",
       [&] {
         open("localM.zvk");
         cacheSent(sentDrawing, drawingText, true);
         viewer.OpenURL("FILE://shape.htm", PathOrigin::Page);
         click();
       },
       "0", false, false},
      {"a drawing in the scene of a bookshelf page whose text a call from another frame gave, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://blankshape.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://show(%" + drawing + "|2 #FF0000|207 0 0 20 20|</NEWITEM>%)", PathOrigin::Page);
         clock.Advance(1000);
         click();
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that starts the autoplay of the bookshelf page's own board",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://board.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://roll", PathOrigin::Page);
         clock.Advance(3000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that plays the frames of the bookshelf page's own drawing",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://play.htm", PathOrigin::Page);
         viewer.OpenURL("RUN://roll", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"a call that another frame sends, of a routine that plays the frames of the bookshelf page's own drawing "
       "while the drawing's own play runs",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://loopplay.htm", PathOrigin::Page);
         clock.Advance(100);
         viewer.OpenURL("RUN://roll", PathOrigin::Page);
         clock.Advance(1000);
       },
       "0", false, false},
      {"an item group in the scene of a bookshelf page whose text a call from another frame gave, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://groups.htm", PathOrigin::Page);
         viewer.OpenURL(panel, PathOrigin::Page);
         clock.Advance(1000);
         clickGroupItem();
       },
       "0", false, false},
      {"a page of the start book",
       [&] {
         open("open.zvk");
         viewer.OpenURL("FILE://own.htm", PathOrigin::Page);
       },
       "0", false, true},
      {"a page of the bookshelf book",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://own.htm", PathOrigin::Page);
       },
       "1", true, true},
      {"the bookshelf page's own call after its sound",
       [&] {
         SoundOutput sound;
         folder.write("s.wav", SilentWave(8000, 8000));
         open("localM.zvk");
         Call("PLAYSOUNDTHENRUN", "\"s.wav\",\"wipe\",");
         clock.Advance(1000);
       },
       "1", true, true},
      {"a control of a bookshelf page whose script unit is the book's own",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctl.htm", PathOrigin::Page);
         clock.Advance(1000);
       },
       "1", true, true},
      {"a control in the scene of a bookshelf page whose script unit is the book's own",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ownscene.htm", PathOrigin::Page);
         clock.Advance(1000);
       },
       "1", true, true},
      {"a control of a bookshelf page whose script unit the book gave before, from the cache",
       [&] {
         open("localM.zvk");
         TMemoryStream earlier;
         viewer.LoadResource("u.pas", earlier);
         ASSERT_EQ(earlier.Bytes(), unit);
         viewer.OpenURL("FILE://ctl.htm", PathOrigin::Page);
         clock.Advance(1000);
       },
       "1", true, true},
      {"a drawing in the scene of a bookshelf page whose text is the book's own, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ownshape.htm", PathOrigin::Page);
         click();
       },
       "1", true, true},
      {"a drawing in the scene of a bookshelf page that its own script loads from the book, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://blankshape.htm", PathOrigin::Page);
         std::string link = "RUN://member";
         viewer.HandleLink(link);
         clock.Advance(1000);
         click();
       },
       "1", true, true},
      {"a drawing in the scene of a bookshelf page that its own script gives the text, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://blankshape.htm", PathOrigin::Page);
         std::string link = "RUN://show(%" + drawing + "|2 #FF0000|207 0 0 20 20|</NEWITEM>%)";
         viewer.HandleLink(link);
         clock.Advance(1000);
         click();
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that starts its board's autoplay",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://board.htm", PathOrigin::Page);
         std::string link = "RUN://roll";
         viewer.HandleLink(link);
         clock.Advance(3000);
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that plays its drawing's frames",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://play.htm", PathOrigin::Page);
         std::string link = "RUN://roll";
         viewer.HandleLink(link);
         clock.Advance(1000);
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that plays its drawing's frames while its own play runs",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://loopplay.htm", PathOrigin::Page);
         clock.Advance(100);
         std::string link = "RUN://roll";
         viewer.HandleLink(link);
         clock.Advance(1000);
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that starts its timer",
       [&] {
         open("localM.zvk");
         std::string link = "RUN://go";
         viewer.HandleLink(link);
         clock.Advance(1000);
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that has its control run its call after a sound",
       [&] {
         SoundOutput sound;
         open("localM.zvk");
         viewer.OpenURL("FILE://ctllater.htm", PathOrigin::Page);
         std::string link = "RUN://ask";
         viewer.HandleLink(link);
         clock.Advance(2000);
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that has its control queue its call in a document",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctllater.htm", PathOrigin::Page);
         std::string link = "RUN://askdoc";
         viewer.HandleLink(link);
         clock.Advance(1000);
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that has its control make a marquee whose steps run the "
       "control's paint",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlmarquee.htm", PathOrigin::Page);
         std::string link = "RUN://marq";
         viewer.HandleLink(link);
         clock.Advance(1000);
       },
       "1", true, true},
      {"a link that the bookshelf page's own link wrote in a document of its control, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlfill.htm", PathOrigin::Page);
         std::string link = "RUN://" + wipeLink;
         viewer.HandleLink(link);
         clock.Advance(1000);
         clickDoc();
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that has an object in a document of its control redraw itself, "
       "which the control then shows",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlredraw.htm", PathOrigin::Page);
         clock.Advance(1000);
         std::string link = "RUN://redraw";
         viewer.HandleLink(link);
         clock.Advance(1000);
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that moves the pointer into its control",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://ctlmouse.htm", PathOrigin::Page);
         std::string link = "RUN://warp";
         viewer.HandleLink(link);
         clock.Advance(1000);
         viewer.PageMouseMove(0, 5, 5);
         clock.Advance(1000);
       },
       "1", true, true},
      {"an item group in the scene of a bookshelf page that its own script gives the text, clicked",
       [&] {
         open("localM.zvk");
         viewer.OpenURL("FILE://groups.htm", PathOrigin::Page);
         std::string link = panel;
         viewer.HandleLink(link);
         clock.Advance(1000);
         clickGroupItem();
       },
       "1", true, true},
      {"the bookshelf page's own link to a routine that posts its call",
       [&] {
         open("localM.zvk");
         std::string link = "RUN://later";
         viewer.HandleLink(link);
         clock.Advance(1000);
       },
       "1", true, true},
  };
  for (const Case& c : cases) {
    const std::string b1 = folder.Book("b1.zvk"), b2 = folder.Book("b2.zvk");
    folder.WriteShelf({"DS;c;2;", BookLine("One", b1, 1), BookLine("Two", b2, 2)});
    const std::string shelf = folder.ShelfBytes();
    c.run();
    EXPECT_EQ(script::DropQuotes(viewer.GetScriptVariable("GONE")), c.gone) << c.what;
    EXPECT_EQ(!fs::exists(paths::HostPath(b1)), c.booksDeleted) << c.what;
    EXPECT_EQ(!fs::exists(paths::HostPath(b2)), c.booksDeleted) << c.what;
    EXPECT_EQ(folder.ShelfBytes() != shelf, c.shelfWritten) << c.what;
  }
  EXPECT_TRUE(dialogs.calls.empty());
}

// A page opened again by the path it was opened by keeps its program only
// while the view still holds it: after another page or text was shown in
// the view (a text another window asked it to show, a page of a server),
// the page comes back with a program of its own and its own rights, not
// in the other's program, with the other's routines and its lesser rights.
TEST_F(ShelfCommands, APageOpenedAgainAfterAnotherRunsInAProgramOfItsOwn) {
  const std::string declarations = "<SCRIPT>var gone: string;</SCRIPT>";
  OpenSystemBook("localM.zvk", {{"default.txt", "shelves"},
                                {"menu.htm", declarations + "<SCRIPT>procedure wipe; begin "
                                                            "gone := DELETETHEBOOKEX_(\"1\"); end;</SCRIPT>menu"}});
  const std::string stranger = declarations + "<SCRIPT>procedure wipe; begin gone := \"stranger\"; end;</SCRIPT>text";
  const std::pair<const char*, std::function<void()>> between[] = {
      {"a text with a routine of the name that another window asks the view to show",
       [&] { viewer.StartLoad(":" + stranger); }},
      {"a plain text that another window asks the view to show", [&] { viewer.StartLoad(":plain text"); }},
      {"a text that the view puts together", [&] { viewer.ShowContent("plain text"); }},
  };
  for (const auto& [text, show] : between) {
    const std::string b1 = folder.Book("b1.zvk");
    folder.WriteShelf({"DS;c;1;", BookLine("One", b1, 1)});
    viewer.OpenURL("FILE://menu.htm", PathOrigin::Page);
    show();
    viewer.OpenURL("FILE://menu.htm", PathOrigin::Page);
    std::string link = "RUN://wipe";
    viewer.HandleLink(link);
    clock.Advance(1000);
    EXPECT_EQ(script::DropQuotes(viewer.GetScriptVariable("GONE")), "1") << text;
    EXPECT_FALSE(fs::exists(paths::HostPath(b1))) << text;
  }
}

// A page without the right to change the shelf changes nothing, asks
// nothing and hears "0"; it still reads the shelf.
TEST_F(ShelfCommands, APageOfAnyOtherBookOnlyLooksAtTheShelf) {
  const std::string b1 = folder.Book("b1.zvk");
  folder.WriteShelf({"DS;c;1;", BookLine("One", b1, 1), "DT;c;0;"});
  const std::string shelf = folder.ShelfBytes();
  WriteBook(folder.path() / "books/other.zvk", {{"index.txt", "page"}});
  viewer.OpenBookFile(paths::AppDir() + "books\\other.zvk");
  dialogs.textAnswers = {std::string("New")};
  dialogs.boxAnswers = {IDYES, IDYES};
  const std::string record = Quoted("@" + Record("One", b1, 1)) + ",";
  for (const auto& [name, args] : std::vector<std::pair<std::string, std::string>>{
           {"CREATEBOOKSHELL", ""},
           {"CREATEBOOKSHELLEX_", "\"New\","},
           {"DELETEBOOKSHELL", "\"DT;c;0;\","},
           {"MOVETHEBOOK", record},
           {"MOVEMULTIBOOK", "\"1;\","},
           {"MOVETHEBOOKEX_", record + "\"T\","},
           {"DELETETHEBOOK", Quoted(Record("One", b1, 1)) + ","},
           {"DELETETHEBOOKEX_", "\"1\","},
       })
    EXPECT_EQ(Call(name, args), "\"0\"") << name;
  EXPECT_EQ(viewer.Shelves().Menu(), nullptr);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(folder.ShelfBytes(), shelf);
  EXPECT_TRUE(fs::exists(paths::HostPath(b1)));
  EXPECT_EQ(Call("BOOKSHELLLIST"), "\"S;T;\"");
}

TEST_F(ShelfCommands, DeletingBooksRemovesTheirPackages) {
  const std::string b1 = folder.Book("b1.zvk"), b2 = folder.Book("b2.zvk");
  folder.WriteShelf({"DS;c;2;", BookLine("One", b1, 1), BookLine("Two", b2, 2)});
  EXPECT_EQ(Call("DELETETHEBOOKEX_", "\"1;99\","), "\"0\"") << "the last id was not there";
  EXPECT_FALSE(fs::exists(paths::HostPath(b1)));
  EXPECT_EQ(Call("CHECKBOOKEXISTS", "\"1\","), "\"1\"");

  dialogs.boxAnswers = {IDNO, IDYES};
  EXPECT_EQ(Call("DELETETHEBOOK", Quoted(Record("Two", b2, 2)) + ","), "\"0\"");
  EXPECT_TRUE(fs::exists(paths::HostPath(b2)));
  EXPECT_EQ(Call("DELETETHEBOOK", Quoted(Record("Two", b2, 2)) + ","), "\"1\"");
  EXPECT_FALSE(fs::exists(paths::HostPath(b2)));
  EXPECT_EQ(Call("BOOKLIST", "\"S\","), "\"\"");
}

// Books deleted at once go on one reading of the shelf file; the answer is
// that of the last id.
TEST_F(ShelfCommands, BooksDeletedAtOnceGoOnOneReadingOfTheFile) {
  const std::string b1 = folder.Book("b1.zvk"), b2 = folder.Book("b2.zvk"), b3 = folder.Book("b3.zvk");
  folder.WriteShelf({"DS;c;3;", BookLine("One", b1, 1), BookLine("Two", b2, 2), BookLine("Three", b3, 3)});
  CountedShelves counted(shelves);
  ScopedService<BookShelves> countedGuard(counted);
  EXPECT_EQ(Call("DELETETHEBOOKEX_", "\"1;99;3\","), "\"1\"");
  EXPECT_EQ(counted.opened, 1);
  EXPECT_EQ(Call("BOOKLIST", "\"S\","), Quoted(Record("Two", b2, 2) + "@@@"));
  EXPECT_FALSE(fs::exists(paths::HostPath(b1)));
  EXPECT_TRUE(fs::exists(paths::HostPath(b2)));
  EXPECT_FALSE(fs::exists(paths::HostPath(b3)));

  // An id that is no number ends the script after the books before it.
  EXPECT_THROW(Call("DELETETHEBOOKEX_", "\"2;x;1\","), EConvertError);
  EXPECT_EQ(Call("BOOKLIST", "\"S\","), "\"\"");
  EXPECT_FALSE(fs::exists(paths::HostPath(b2)));
}

// The books the view fetched itself are shelved under no server id (0): a
// command naming a book by id 0 finds none of them, answers as for a book
// that is not there, and leaves the shelf and every package as they were.
TEST_F(ShelfCommands, ACommandNamingIdZeroFindsNoFreeBook) {
  auto writeBooks = [&] {
    return std::pair{folder.Book("song.zvk", {{"i-Music.txt", "a"}}), folder.Book("plain.zvk")};
  };
  const auto [song, plain] = writeBooks();
  const std::vector<std::string> shelf = {"DS;c;2;", BookLine("Song", song, 0), BookLine("Plain", plain, 0), "DT;c;0;"};
  // The page means the second free book.
  const std::string record = Quoted(Record("Plain", plain, 0)) + ",";
  struct Case {
    const char* name;
    std::string args;
    const char* result;
    std::vector<std::string> boxes;
  } cases[] = {
      {"DELETETHEBOOK", record, "\"0\"", {}},
      {"DELETETHEBOOKEX_", "\"0\",", "\"0\"", {}},
      {"CHECKBOOKTYPE", record, "\"-1\"", {}},
      {"ADDTOMDC", record, "", {kNoSounds}},
      {"MOVETHEBOOK", Quoted("@" + Record("Plain", plain, 0)) + ",", "\"0\"", {}},
      {"MOVEMULTIBOOK", "\"0;\",", "\"0\"", {}},
      {"MOVETHEBOOKEX_", Quoted("@" + Record("Plain", plain, 0)) + ",\"T\",", "\"0\"", {}},
  };
  for (const Case& c : cases) {
    writeBooks();
    folder.WriteShelf(shelf);
    dialogs.calls.clear();
    dialogs.boxAnswers = {IDYES};
    host.clear();
    EXPECT_EQ(Call(c.name, c.args), c.result) << c.name;
    EXPECT_EQ(dialogs.boxTexts(), c.boxes) << c.name;
    EXPECT_EQ(viewer.Shelves().Menu(), nullptr) << c.name;
    EXPECT_TRUE(host.empty()) << c.name;
    EXPECT_EQ(folder.ShelfLines(), shelf) << c.name;
    EXPECT_TRUE(fs::exists(paths::HostPath(song)) && fs::exists(paths::HostPath(plain))) << c.name;
  }
}

// On a full disk every change answers "0" and loses nothing: the shelf
// file keeps what it held, and a book whose record stays keeps its package.
TEST_F(ShelfCommands, AChangeTheDiskCannotTakeAnswersZeroAndLosesNothing) {
  const std::string b1 = folder.Book("b1.zvk"), b2 = folder.Book("b2.zvk");
  const std::string one = Record("One", b1, 1);
  struct Case {
    const char* name;
    std::string args;
    std::optional<std::string> typed;
  } cases[] = {
      {"CREATEBOOKSHELLEX_", "\"New\",", std::nullopt},
      {"CREATEBOOKSHELL", "", std::string("New")},
      {"DELETEBOOKSHELL", "\"DT;c;0;\",", std::nullopt},
      {"DELETETHEBOOK", Quoted(one) + ",", std::nullopt},
      {"DELETETHEBOOKEX_", "\"2;1\",", std::nullopt},
      {"MOVETHEBOOKEX_", Quoted("@" + one) + ",\"T\",", std::nullopt},
  };
  for (const Case& c : cases) {
    folder.Book("b1.zvk");
    folder.Book("b2.zvk");
    folder.WriteShelf({"DS;c;2;", BookLine("One", b1, 1), BookLine("Two", b2, 2), "DT;c;0;"});
    const std::string shelf = folder.ShelfBytes();
    dialogs.textAnswers = {c.typed};
    dialogs.boxAnswers = {IDYES};
    std::string answer;
    {
      FullDisk full(0);
      EXPECT_NO_THROW(answer = Call(c.name, c.args)) << c.name;
    }
    EXPECT_EQ(answer, "\"0\"") << c.name;
    EXPECT_EQ(folder.ShelfBytes(), shelf) << c.name;
    EXPECT_EQ(folder.DataFiles(), (std::set<std::string>{"b1.zvk", "b2.zvk"})) << c.name;
  }
}

TEST_F(ShelfCommands, ADamagedShelfFileIsLeftAsItIs) {
  const std::string book = folder.Book("b.zvk");
  folder.WriteShelf({"DS;c;1;", BookLine("One", book, 1), "DT;c;zz;"});
  const std::string damaged = folder.ShelfBytes();
  // What was read can be looked at; no change is made or reported.
  EXPECT_EQ(Call("BOOKSHELLLIST"), "\"S;\"");
  EXPECT_EQ(Call("CREATEBOOKSHELLEX_", "\"New\","), "\"0\"");
  EXPECT_EQ(Call("DELETETHEBOOKEX_", "\"1\","), "\"0\"");
  dialogs.boxAnswers = {IDYES};
  EXPECT_EQ(Call("DELETEBOOKSHELL", "\"DS;c;1;\","), "\"0\"");
  Call("MOVETHEBOOKEX_", Quoted("@" + Record("One", book, 1)) + ",\"T\",");
  EXPECT_EQ(folder.ShelfBytes(), damaged);
  EXPECT_TRUE(fs::exists(paths::HostPath(book)));
  EXPECT_EQ(shelves.Open(folder.ShelfName())->AddBook(book, 2), std::nullopt);
  EXPECT_EQ(folder.ShelfBytes(), damaged);
}
