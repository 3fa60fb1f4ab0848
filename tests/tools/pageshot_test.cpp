#include "pageshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include "pagecheck.h"

#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/streams.h"
#include "package/packagewriter.h"
#include "pagesource.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"
#include "platform/pixelbudget.h"
#include "support/gif_writer.h"
#include "support/pixels.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

// A 4 x 3 red picture as BMP bytes.
std::string redPicture() {
  TBitmap b(4, 3);
  b.Canvas().Brush().Color = clRed;
  b.Canvas().FillRect({0, 0, 4, 3});
  TMemoryStream out;
  b.SaveToStream(out);
  return out.Bytes();
}

std::unique_ptr<TBitmap> loadPng(const std::filesystem::path& file) {
  auto b = std::make_unique<TBitmap>();
  b->LoadFromFile(file);
  return b;
}

}  // namespace

TEST(PageMarkup, JoinsLinesAndTakesTheSceneOff) {
  struct Case {
    const char* raw;
    const char* page;
  } cases[] = {
      {"one\r\ntwo\nthree\rfour", "onetwothreefour"},
      {"<SCENE>shapes</SCENE>\r\n  text ", "text"},
      {"before</SCENE>text", "text"},
      {"<scene>x</scene>text", "<scene>x</scene>text"},
  };
  for (const Case& c : cases) EXPECT_EQ(PageMarkup(c.raw), c.page) << c.raw;
}

class PageShotTest : public ::testing::Test {
protected:
  ScopedService<const FontProvider> fixed_{FixedFontProvider()};
  TempFolder folder_;
  std::ostringstream log_;

  // What the check of `text`, kept as page.txt, names.
  std::vector<LineProblem> ProblemsOf(const std::string& text, int width = 90) {
    auto source = OpenMarkupFile(folder_.write("page.txt", text));
    return PageCheck(source->ReadPage(), *source, width).Problems();
  }

  // The pixels that the check of a page without pictures holds.
  std::int64_t HeldWithoutPictures() {
    PixelBudget measured;
    ScopedService<PixelBudget> installed(measured);
    auto source = OpenMarkupFile(folder_.write("page.txt", "a"));
    PageCheck check(source->ReadPage(), *source, 90);
    return measured.Held();
  }
};

TEST_F(PageShotTest, DrawsAMarkupFileWithThePicturesBesideIt) {
  folder_.write("pic.bmp", redPicture());
  auto page = folder_.write("page.txt",
                            "<TITLE>t</TITLE>ab<IMG SRC=\"PIC.bmp\"><IMG SRC=\"../pic.bmp\">"
                            "<SCRIPT>x:=1</SCRIPT><HELLO>");
  auto source = OpenMarkupFile(page);
  auto out = folder_.path() / "shot.png";
  PageCheck check(source->ReadPage(), *source, 90, &log_);
  PageShotResult shot = PageShot(check, out);
  auto png = loadPng(out);
  EXPECT_EQ(png->Width(), 90);
  EXPECT_EQ(png->Height(), shot.height);
  // Margins of 90 div 30: "ab" from 3, then the picture at 15, bottom-up
  // in a line of 12 it tops.
  EXPECT_EQ(png->Pixel(15, 0), clRed);
  EXPECT_EQ(png->Pixel(18, 2), clRed);
  EXPECT_EQ(png->Pixel(19, 0), clWhite);
  EXPECT_EQ(png->Pixel(4, 5), clBlack);
  // A name that leaves the page's folder gives no picture; the script is not
  // shown.
  std::string text = log_.str();
  EXPECT_NE(text.find("message: TITLE t\n"), std::string::npos) << text;
  EXPECT_NE(text.find("page block: x:=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("message: HELLO\n"), std::string::npos) << text;
  EXPECT_EQ(png->Pixel(20, 0), clWhite);
}

TEST_F(PageShotTest, WarnsOfRoutinesTheReaderWouldNotTakeFromThePagesScriptsOnTheirLines) {
  // Laid out over lines, the first routine's header runs into its VAR once
  // the lines are joined; the second is written the way the reader reads
  // it, and the third repeats its name.
  auto page = folder_.write("page.txt",
                            "<SCRIPT>\r\nprocedure P;\r\nvar x : integer;\r\nbegin\r\nend;\r\n</SCRIPT>\r\n"
                            "<SCRIPT>procedure Q; begin end;</SCRIPT>\r\n<SCRIPT>procedure Q; begin end;</SCRIPT>");
  auto source = OpenMarkupFile(page);
  PageCheck check(source->ReadPage(), *source, 90);
  ASSERT_EQ(check.Problems().size(), 2u);
  EXPECT_EQ(check.Problems()[0].Line, 2);
  EXPECT_TRUE(check.Problems()[0].Warning);
  EXPECT_EQ(check.Problems()[0].Text.rfind("the reader takes no routine from \"procedure P;var x : integer;begin", 0),
            0u)
      << check.Problems()[0].Text;
  EXPECT_EQ(check.Problems()[1].Line, 8);
  EXPECT_EQ(check.Problems()[1].Text, "a routine of this name came before: \"procedure Q; begin end;\" is dropped");
  EXPECT_FALSE(check.HasErrors());
}

// A load script runs as the reader runs it: what it ECHOes is mark-up of
// the page in its place, here a picture beside the page.
TEST_F(PageShotTest, DrawsWhatTheLoadScriptsEcho) {
  folder_.write("pic.bmp", redPicture());
  auto page =
      folder_.write("page.txt",
                    "<SCRIPT>var n : integer;</SCRIPT><SCRIPT>begin n := 2; ECHO(\"ab<IMG SRC=&quot;pic.bmp&quot;>\"); "
                    "ECHO(n); end;</SCRIPT>");
  auto source = OpenMarkupFile(page);
  auto out = folder_.path() / "shot.png";
  PageCheck check(source->ReadPage(), *source, 90);
  PageShot(check, out);
  EXPECT_TRUE(check.Problems().empty()) << check.Problems().front().Text;
  auto png = loadPng(out);
  // Margins of 90 div 30: "ab" from 3, then the picture at 15.
  EXPECT_EQ(png->Pixel(15, 0), clRed);
  EXPECT_EQ(png->Pixel(4, 5), clBlack);
  // The "2" after the picture.
  int ink = 0;
  for (int x = 19; x < 19 + 6; ++x)
    for (int y = 0; y < 14; ++y) ink += png->Pixel(x, y) == clBlack;
  EXPECT_GT(ink, 0);
}

TEST_F(PageShotTest, DrawsAPackageMemberWithThePicturesOfThePackage) {
  TMemoryStream bytes;
  TPackageWriter writer(bytes);
  writer.AddMember("index.txt", "<STYLE x>A{COLOR:#00FF00}</STYLE>\r\n<A HREF=\"p\">li\r\nnk</A>");
  writer.AddMember("red.bmp", redPicture());
  writer.Finish(3);
  auto book = folder_.write("book.zvk", bytes.Bytes());
  auto source = OpenPackageMember(book, "INDEX.TXT");
  auto out = folder_.path() / "shot.png";
  PageCheck check(source->ReadPage(), *source, 60);
  PageShot(check, out);
  auto png = loadPng(out);
  // The link is green as the page's sheet says, and not underlined.
  EXPECT_EQ(png->Pixel(2 + 1, 5), clLime);
  EXPECT_EQ(png->Pixel(2 + 1, 11), clWhite);
  TBitmap picture;
  source->LoadPicture(picture, "RED.BMP");
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_THROW(OpenPackageMember(book, "missing.txt")->ReadPage(), std::runtime_error);
}

TEST_F(PageShotTest, AValueThatCannotBeReadIsNamedAndThePageDrawnWhole) {
  auto page = folder_.write("page.txt", "ab<FONT SIZE=big>cd</FONT>");
  auto source = OpenMarkupFile(page);
  auto out = folder_.path() / "shot.png";
  PageCheck check(source->ReadPage(), *source, 90);
  PageShot(check, out);
  ASSERT_EQ(check.Problems().size(), 1u);
  EXPECT_EQ(check.Problems()[0].Line, 1);
  EXPECT_EQ(check.Problems()[0].Text, "SIZE \"BIG\" cannot be read and is passed over");
  // "cd" is drawn after "ab", in the page's size.
  auto png = loadPng(out);
  int ink = 0;
  for (int x = 3 + 2 * 6; x < 3 + 4 * 6; ++x)
    for (int y = 0; y < 14; ++y) ink += png->Pixel(x, y) == clBlack;
  EXPECT_GT(ink, 0);
}

// A GIF plays in an object of its own, which loads it: one that is not there
// or does not read as a GIF leaves an empty place in the reader.
TEST_F(PageShotTest, NamesAMovingPictureThatShowsNothing) {
  folder_.write("moving.gif", GifBytes(2, 2, {clRed, clBlue}, {{{0, 1, 1, 0}}}));
  folder_.write("broken.gif", "GIF89a and no picture");
  struct Case {
    const char* page;
    const char* says;  // nothing when the page shows its picture
  } cases[] = {
      {"a\r\n<IMG SRC=\"gone.gif\">", "the picture \"gone.gif\" cannot be had"},
      {"a\r\n<IMG SRC=\"broken.gif\" WIDTH=20 HEIGHT=20>", "the picture \"broken.gif\" cannot be had"},
      {"a\r\n<IMG SRC=\"MOVING.GIF\" NAME=\"m\">", nullptr},
      {"a\r\n<IMG SRC=\"HTTP://example.org/later.gif\" WIDTH=20 HEIGHT=20>", nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf(c.page);
    if (!c.says) {
      EXPECT_TRUE(problems.empty()) << c.page << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.page;
    EXPECT_EQ(problems[0].Line, 2) << c.page;
    EXPECT_EQ(problems[0].Text, c.says);
  }
}

// The moving pictures of a page hold their frames while the page is shown,
// within the pixels that the program's pictures may hold together: one that
// the pictures before it leave no room for shows nothing.
TEST_F(PageShotTest, NamesAMovingPictureThatThePicturesBeforeItLeaveNoRoomFor) {
  const std::vector<GifFrame> frames{{std::vector<std::uint8_t>(100, 1)}};
  folder_.write("a.gif", GifBytes(10, 10, {clRed, clBlue}, frames));
  folder_.write("b.gif", GifBytes(10, 10, {clBlue, clRed}, frames));
  const std::string one = "a\r\n<IMG SRC=\"a.gif\" NAME=\"a\">";
  // Room for the page's picture of each (its sides) and the frames of one,
  // and half of another's.
  PixelBudget budget(HeldWithoutPictures() + 350);
  ScopedService<PixelBudget> installed(budget);
  EXPECT_TRUE(ProblemsOf(one).empty());
  const std::vector<LineProblem> problems = ProblemsOf(one + "\r\n<IMG SRC=\"b.gif\" NAME=\"b\">");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Line, 3);
  EXPECT_TRUE(problems[0].Text.starts_with("the picture \"b.gif\" cannot be had")) << problems[0].Text;
}

// A moving picture keeps the frames that find room and plays those alone:
// one whose later frames the pixels left cannot hold plays cut short.
TEST_F(PageShotTest, NamesAMovingPictureWhoseLaterFramesFindNoRoom) {
  folder_.write("two.gif", GifBytes(10, 10, {clRed, clBlue},
                                    {{std::vector<std::uint8_t>(100, 1)}, {std::vector<std::uint8_t>(100, 0)}}));
  const std::string page = "a\r\n<IMG SRC=\"two.gif\" NAME=\"t\">";
  const std::int64_t held = HeldWithoutPictures();
  // Room for the page's picture of its sides and both frames, or one.
  for (const std::int64_t room : {300, 250}) {
    PixelBudget budget(held + room);
    ScopedService<PixelBudget> installed(budget);
    const std::vector<LineProblem> problems = ProblemsOf(page);
    if (room == 300) {
      EXPECT_TRUE(problems.empty()) << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Line, 2);
    EXPECT_TRUE(problems[0].Text.starts_with(
        "the picture \"two.gif\" plays only its first frame: the frames after it find no room"))
        << problems[0].Text;
  }
}

// A table cell paints its BACKGROUND picture and its FILTER filling when
// it is shown: one that cannot be had or read leaves the cell without it,
// in a nested table too.
TEST_F(PageShotTest, NamesTheFillingThatATableCellCannotPaint) {
  folder_.write("pic.bmp", redPicture());
  const std::string before = "a\r\nb\r\n";
  struct Case {
    const char* cell;
    const char* says;  // the start of the problem's text; nothing: none
  } cases[] = {
      {"<TD WIDTH=\"40\" BACKGROUND=\"pic.bmp\" FILTER=\"#FF0000;0;#0000FF;100%\">x</TD>", nullptr},
      {"<TD WIDTH=\"40\" BACKGROUND=\"gone.bmp\">x</TD>",
       "the picture \"gone.bmp\" of a cell's BACKGROUND cannot be had"},
      {"<TD WIDTH=\"40\" FILTER=\"#FF0000;0;#0000FF;half\">x</TD>",
       "the FILTER \"#FF0000;0;#0000FF;half\" of a cell cannot be read"},
      {"<TD WIDTH=\"40\"><TABLE WIDTH=\"100%\"><TR><TD WIDTH=\"30\" BACKGROUND=\"gone.bmp\">y</TD></TR></TABLE></TD>",
       "the picture \"gone.bmp\" of a cell's BACKGROUND cannot be had"},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems =
        ProblemsOf(before + "<TABLE WIDTH=\"100%\"><TR>" + c.cell + "</TR></TABLE>");
    if (!c.says) {
      EXPECT_TRUE(problems.empty()) << c.cell << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.cell;
    EXPECT_EQ(problems[0].Line, 3) << c.cell;
    EXPECT_TRUE(problems[0].Text.starts_with(c.says)) << problems[0].Text;
  }
}

// A hint with a METHOD is a page of its own, which the hint window lays
// out when the pointer rests on the text: its mark-up is checked as a
// page's, each mistake at the hint's line. A hint without one names a
// member of the book, named when the book does not hold it. A "&#34" in a tag ends the hint's text there, as the
// reader reads it.
TEST_F(PageShotTest, ChecksTheMarkupOfAHintAsTheHintWindowLaysItOut) {
  const std::string before = "<TITLE>t</TITLE>\r\n<HINT ";
  struct Case {
    const char* hint;
    std::vector<std::string> says;  // the end of each problem's text
  } cases[] = {
      {"METHOD=\"TIP\" CONTENT=\"&#LTFONT COLOR=#ZZ0000&#GTred&#LT/FONT&#GT and &#LTB&#GTbold\"",
       {"COLOR \"#ZZ0000\" cannot be read and is passed over", "<B> is not closed"}},
      {"CONTENT=\"&#LTB&#GTbold\" METHOD=\"TIP\"", {"<B> is not closed"}},
      {"METHOD=\"TIP\" CONTENT=\"plain &#LTB&#GTbold&#LT/B&#GT\"", {}},
      {"CONTENT=\"&#LTB&#GTbold\"",
       {"opens \"<B>bold\", which the page's book or folder does not hold: the hint window "
        "shows an empty box, or the page it showed last"}},
      {"METHOD=\"TIP\" CONTENT=\"&#LTA HREF=&#34FILE://gone.txt&#34&#GTgo&#LT/A&#GT\"",
       {"a \"<\" without a \">\" after it is dropped"}},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf(before + c.hint + ">over</HINT>\r\nrest");
    ASSERT_EQ(problems.size(), c.says.size()) << c.hint << (problems.empty() ? "" : "\n" + problems[0].Text);
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].Line, 2) << c.hint;
      EXPECT_TRUE(problems[i].Text.starts_with("the hint ")) << problems[i].Text;
      EXPECT_TRUE(problems[i].Text.ends_with(c.says[i])) << problems[i].Text;
    }
  }
}

// A page whose text gives no line, as an empty file does, is no page the
// reader opens: a link or frame to it shows the box that the page cannot be
// opened, and a hint leaves the hint window as it was.
TEST_F(PageShotTest, NamesALinkOrHintToAPageThatHoldsNoText) {
  folder_.write("empty.txt", "");
  folder_.write("blank.txt", "\r\n");
  struct Case {
    const char* page;
    const char* says;  // the end of the problem's text; empty: none
  } cases[] = {
      {"a\r\n<A HREF=\"FILE://empty.txt\">e</A>",
       "opens \"empty.txt\", which holds no text: the reader shows a box saying that the page cannot be opened"},
      {"a\r\n<FRAMESET COLS=\"*\"><FRAME SRC=\"FILE://empty.txt\"></FRAMESET>",
       "opens \"empty.txt\", which holds no text: the reader shows a box saying that the page cannot be opened"},
      {"a\r\n<HINT CONTENT=\"empty.txt\">h</HINT>",
       "opens \"empty.txt\", which holds no text: the hint window shows an empty box, or the page it showed last"},
      {"a\r\n<A HREF=\"FILE://blank.txt\">b</A><HINT CONTENT=\"blank.txt\">h</HINT>", ""},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf(c.page);
    if (*c.says == '\0') {
      EXPECT_TRUE(problems.empty()) << c.page << "\n" << problems[0].Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.page;
    EXPECT_EQ(problems[0].Line, 2) << c.page;
    EXPECT_TRUE(problems[0].Text.ends_with(c.says)) << problems[0].Text;
  }
}

// A form that saves locally reads its template from the install folder when
// its submit button is clicked, and saves nothing without it. The template
// is looked up as the reader opens it, in the install folder that holds
// the page (else in the reader's); the one the installer brings is always
// there. One it cannot find may still be put there: a warning. A name the
// reader never opens is a mistake. The page's last form link gives the
// method of every submit.
TEST_F(PageShotTest, TellsOfAFormWhoseTemplateTheReaderCannotFind) {
  folder_.write("install/books/kept.tpl", "<SCRIPT></SCRIPT>");
  folder_.write("reader/books/readers.tpl", "<SCRIPT></SCRIPT>");
  paths::ScopedExeDir reader(folder_.path() / "reader");
  auto form = [](const std::string& method, const std::string& action) {
    return "<FORM NAME=notes METHOD=" + method + " ACTION=\"" + action + "\">\r\n";
  };
  const std::string submit = "<INPUT TYPE=submit NAME=s VALUE=Save></FORM>";
  struct Case {
    std::string forms;
    const char* says;  // the start of the problem's text; nothing when none
    bool warning;
  } cases[] = {
      {form("SAVE", "file://books\\kept.tpl"), nullptr, false},
      {form("save", "books\\readers.tpl"), nullptr, false},
      {form("SAVE", "file://books\\gobook-note.tpl"), nullptr, false},
      {form("SAVE", "file://books\\gone.tpl"), "the form \"notes\" saves from the template \"books\\gone.tpl\", which",
       true},
      {form("SAVE", "file://../outside.tpl"), "the form \"notes\" saves from the template \"../outside.tpl\", a name",
       false},
      {form("GET", "example.org/find"), nullptr, false},
      {form("SAVE", "file://books\\gone.tpl") + "<BR></FORM>\r\n" + form("GET", "example.org/find"), nullptr, false},
  };
  for (const Case& c : cases) {
    auto source = OpenMarkupFile(folder_.write("install/books/page.txt", "<TITLE>t</TITLE>\r\n" + c.forms + submit));
    const std::vector<LineProblem> problems = PageCheck(source->ReadPage(), *source, 90).Problems();
    if (!c.says) {
      EXPECT_TRUE(problems.empty()) << c.forms << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.forms;
    EXPECT_EQ(problems[0].Line, 2) << c.forms;
    EXPECT_EQ(problems[0].Warning, c.warning) << c.forms;
    EXPECT_TRUE(problems[0].Text.starts_with(c.says)) << problems[0].Text;
  }
}

// The reader shows "sys01://name" from a package of its install folder's
// system folder: a book kept in an install folder (or a page file beside
// it) has them from there, any other from the reader's install folder.
TEST_F(PageShotTest, TakesThePicturesOfTheSystemPackagesFromTheInstallFolder) {
  auto package = [](const char* member, const std::string& bytes) {
    TMemoryStream out;
    TPackageWriter writer(out);
    writer.AddMember(member, bytes);
    writer.Finish(3);
    return out.Bytes();
  };
  const std::string page = "a\r\n<IMG SRC=\"SYS01://Red .bmp\"><IMG SRC=\"sys01://blue.bmp\">";
  folder_.write("install/system/sys01.dat", package("red.bmp", redPicture()));
  folder_.write("reader/system/sys01.dat", package("blue.bmp", redPicture()));
  auto inInstall = folder_.write("install/books/book.zvk", package("index.txt", page));
  auto pageInInstall = folder_.write("install/books/page.txt", page);
  auto elsewhere = folder_.write("elsewhere/page.txt", page);
  paths::ScopedExeDir reader(folder_.path() / "reader");
  struct Case {
    std::unique_ptr<PageSource> source;
    const char* says;
  } cases[] = {
      {OpenPackageMember(inInstall, "index.txt"), "the picture \"sys01://blue.bmp\" cannot be had"},
      {OpenMarkupFile(pageInInstall), "the picture \"sys01://blue.bmp\" cannot be had"},
      {OpenMarkupFile(elsewhere), "the picture \"SYS01://Red .bmp\" cannot be had"},
  };
  for (const Case& c : cases) {
    PageCheck check(c.source->ReadPage(), *c.source, 90);
    ASSERT_EQ(check.Problems().size(), 1u) << c.says;
    EXPECT_EQ(check.Problems()[0].Line, 2);
    EXPECT_EQ(check.Problems()[0].Text, c.says);
  }
  TBitmap picture;
  cases[0].source->LoadPicture(picture, "sys01://red.bmp");
  EXPECT_EQ(picture.Width(), 4);
}

// A picture that a book's page names and the book does not hold the reader
// takes from the install folder, by the rule for the files pages name: a
// book kept in an install folder has it from there, any other from the
// reader's. A page or record it looks up in the book alone.
TEST_F(PageShotTest, TakesAPictureThatTheBookLacksFromTheInstallFolder) {
  TMemoryStream book;
  TPackageWriter writer(book);
  writer.AddMember("index.txt",
                   "a\r\n<IMG SRC=\"system\\logo.bmp\">\r\n<IMG SRC=\"data\\gone.bmp\">\r\n"
                   "<BOARDSHOW NAME=\"b\" WIDTH=50 HEIGHT=50 SRC=\"system\\game.wvn\"></BOARDSHOW>");
  writer.Finish(3);
  folder_.write("install/system/logo.bmp", redPicture());
  folder_.write("install/system/game.wvn", "19\r\n");
  auto inInstall = folder_.write("install/books/book.zvk", book.Bytes());
  auto elsewhere = folder_.write("elsewhere/book.zvk", book.Bytes());
  std::filesystem::create_directories(folder_.path() / "reader");
  paths::ScopedExeDir reader(folder_.path() / "reader");
  struct Case {
    std::filesystem::path book;
    std::vector<int> missing;  // the lines of what cannot be had
  } cases[] = {
      {inInstall, {3, 4}},
      {elsewhere, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    auto source = OpenPackageMember(c.book, "index.txt");
    const PageCheck check(source->ReadPage(), *source, 90);
    std::vector<int> lines;
    for (const LineProblem& problem : check.Problems()) lines.push_back(problem.Line);
    EXPECT_EQ(lines, c.missing) << c.book;
  }
}

// The reader's frame window opens each frame's SRC as a link, and shows
// the boxes the frameset asks for when it is built.
TEST_F(PageShotTest, NamesWhatAFramesetShowsInPlaceOfItsFrames) {
  folder_.write("menu.txt", "menu");
  const std::string top = "<TITLE>t</TITLE>\r\n<FRAMESET COLS=\"170,*\">\r\n";
  struct Case {
    std::string frames;
    const char* says;  // nothing when every frame shows its page
    bool warning;
  } cases[] = {
      {"<FRAME NAME=\"menu\" SRC=\"menu.txt\">\r\n<FRAME NAME=\"main\" SRC=\"FILE://menu.txt\">",
       "a frame opens nothing: its SRC \"menu.txt\" is no link (a page of the book is \"FILE://menu.txt\")", false},
      {"<FRAME SRC=\"FILE://menu.txt\">\r\n<FRAME SRC=\"FILE://gone.txt\">",
       "the link \"FILE://gone.txt\" opens \"gone.txt\", which the page's book or folder does not hold: the reader "
       "shows a box saying that the page cannot be opened",
       false},
      {"<FRAME SRC=\"FILE://menu.txt\">\r\n<FRAMESET ROWS=\"50%,*\"></FRAMESET>",
       "the frameset shows the box \"error in the define of frame\"", false},
      {"<FRAME SRC=\"FILE://menu.txt\">\r\n<NOFRAMES>no frames here</NOFRAMES>",
       "the frameset shows the box \"no frames here\"", true},
      {"<FRAME SRC=\"FILE://menu.txt\">\r\n<FRAMESET ROWS=\"50px,*\"><FRAME SRC=\"FILE://menu.txt\"></FRAMESET>",
       "a size of the frameset cannot be read ('50PX' is not a valid integer value): the reader shows none of its "
       "frames",
       false},
      {"<FRAME NAME=\"menu\" SRC=\"FILE://menu.txt\">\r\n<FRAME NAME=\"main\" SRC=\"\">", nullptr, false},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf(top + c.frames + "\r\n</FRAMESET>");
    if (!c.says) {
      EXPECT_TRUE(problems.empty()) << c.frames << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.frames;
    EXPECT_EQ(problems[0].Text, c.says);
    EXPECT_EQ(problems[0].Warning, c.warning) << c.says;
    EXPECT_GE(problems[0].Line, 2) << c.says;
  }
}

// The reader reads a page's style sheet when it opens the page, and shows a
// box for a rule it cannot read: the page's mistake, on the sheet's line.
// A link shows a colour or size of its style that cannot be read, and a
// size of 0, in the link's own; a rule for anything but a link and a
// property other than a link's font and colours change nothing: these are
// named on the sheet's line too.
TEST_F(PageShotTest, NamesTheBoxThatAStyleSheetShows) {
  struct Case {
    const char* sheet;
    const char* says;  // nothing when the sheet reads
  } cases[] = {
      {"A{COLOR #FF0000}", "the style sheet shows the box \"error style string without :\""},
      {"A{COLOR:#FF0000", "the style sheet shows the box \"error style string\""},
      {"A{COLOR:#FF0000;TEXT-DECORATION:none}\r\nA:HOVER{}", nullptr},
      {"A{color:#00FF00;font-size:12pt;background-color:#FFFF00}\r\nA:hover{font-size:14}", nullptr},
      {"A{COLOR: #GG0000}", "the link style A: COLOR \"#GG0000\" cannot be read and is passed over"},
      {"\r\nA:hover{font-size:0pt}", "the link style A:HOVER: FONT-SIZE \"0pt\" is no size and is passed over"},
      {"a.big{font-size:large}", "the link style A.BIG: FONT-SIZE \"large\" cannot be read and is passed over"},
      {".c a:hover, a.d:visited, A:LINK {font-weight:bold}", nullptr},
      {"A, P {color:#FF0000}", "the style sheet's selector \"P\" styles no link and is passed over"},
      {"A:HOVER{color:#FF0000; margin:4px}", "the style sheet's property \"MARGIN\" is not read and is passed over"},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems =
        ProblemsOf(std::string("a\r\n<STYLE type=\"text/css\">\r\n") + c.sheet + "\r\n</STYLE>\r\n<A HREF=\"x\">x</A>");
    if (!c.says) {
      EXPECT_TRUE(problems.empty()) << c.sheet << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.sheet;
    EXPECT_EQ(problems[0].Line, 2) << c.sheet;
    EXPECT_EQ(problems[0].Text, c.says);
    EXPECT_FALSE(problems[0].Warning);
  }
}

// A drawing loads the frames of its animation when it is made: one that is
// not there stops the animation with a box.
TEST_F(PageShotTest, NamesTheBoxThatADrawingShowsWhenItIsMade) {
  const std::string item = "<NEWITEM IDNAME=board X=0 Y=0 WIDTH=200 HEIGHT=100 SELFWIDTH=200 SELFHEIGHT=100>\r\n";
  folder_.write("show.vg", item + "0 #E8C878\r\n202 10 10 190 90\r\n<ANI>\r\nshow.ani\r\n</ANI>\r\n</NEWITEM>\r\n");
  folder_.write("show-0.vg", item + "0 #FF0000\r\n202 10 90 190 10\r\n</NEWITEM>\r\n");
  const std::string page = "a\r\n<SELFSVG NAME=\"show\" WIDTH=200 HEIGHT=100 SRC=\"show.vg\">\r\n</SELFSVG>";
  struct Case {
    const char* frames;
    const char* says;  // nothing when the drawing plays
  } cases[] = {
      {"<LOOP>\r\n<AUTOPLAY>\r\n0 show-0.vg\r\n500 show-1.vg\r\n",
       "the drawing \"show\" shows the box \"Animate data error @ frame1, load process exit!\""},
      {"<LOOP>\r\n<AUTOPLAY>\r\n0 show-0.vg\r\n500 show-0.vg\r\n", nullptr},
  };
  for (const Case& c : cases) {
    folder_.write("show.ani", c.frames);
    const std::vector<LineProblem> problems = ProblemsOf(page, 400);
    if (!c.says) {
      EXPECT_TRUE(problems.empty()) << c.frames << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.frames;
    EXPECT_EQ(problems[0].Line, 2);
    EXPECT_EQ(problems[0].Text, c.says);
  }
}

TEST(PageShotProgram, SaysWhatWentWrongAndFails) {
  TempFolder folder;
  TMemoryStream area;
  TPackageWriter writer(area);
  writer.AddMember("index.txt", "<HTML>ok</HTML>");
  std::vector<TPackageEntry> entries = writer.Entries();
  entries[0].OrigSize += 1;  // inflates short: damaged
  TPackageTrailer trailer;
  trailer.Version = 3;
  WritePackageTail(area, entries, trailer);
  auto book = folder.write("book.zvk", area.Bytes());
  std::string tall;
  for (int i = 0; i < 3000; ++i) tall += "a<BR>";
  auto tallPage = folder.write("tall.txt", tall);
  auto evilPage = folder.write("evil.txt", "<HELLO\x1b]0;title\x07>text");
  const std::string out = (folder.path() / "shot.png").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"a damaged member", {book.string(), "index.txt", "-o", out}, "the page cannot be read"},
      {"a page taller than a picture", {tallPage.string(), "-w", "40", "-o", out}, "pixels tall"},
      {"a directory", {folder.path().string(), "-o", out}, "is a directory"},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(PAGESHOT_PROGRAM, c.args, folder.path());
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << "\n" << run.err;
  }
  // A package without a page name is no page, whatever its name ends with.
  auto renamed = folder.write("book.dat", area.Bytes());
  const auto unnamedOut = folder.path() / "unnamed.png";
  for (const auto& package : {book, renamed}) {
    ProgramRun unnamed = RunProgram(PAGESHOT_PROGRAM, {package.string(), "-o", unnamedOut.string()}, folder.path());
    EXPECT_EQ(unnamed.status, 2) << package;
    EXPECT_NE(unnamed.err.find("is a book package: name the page to draw"), std::string::npos) << unnamed.err;
    EXPECT_FALSE(std::filesystem::exists(unnamedOut));
  }
  ProgramRun evil = RunProgram(PAGESHOT_PROGRAM, {evilPage.string(), "-o", out}, folder.path());
  EXPECT_EQ(evil.status, 0) << evil.err;
  EXPECT_NE(evil.out.find("message: HELLO?]0;title?"), std::string::npos) << evil.out;
  EXPECT_EQ(evil.out.find('\x1b'), std::string::npos);
}

// The units that the page's controls start are checked where the controls
// start them, and their findings told once each, under the unit's name.
TEST(PageShotProgram, TellsWhatTheChecksOfThePagesUnitsFind) {
  TempFolder folder;
  const std::string out = (folder.path() / "shot.png").string();
  folder.write("unit.pas",
               "unit U;\ninterface\nimplementation\nprocedure init;\nbegin\n  RECTANGEL(0, 0, 1, 1);\nend;\n");
  auto page = folder.write("page.txt",
                           "<SELFCONTROL NAME=\"c\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n"
                           "<SELFCONTROL NAME=\"d\" WIDTH=50 HEIGHT=20 SRC=\"unit.pas\"></SELFCONTROL>\r\n");
  ProgramRun run = RunProgram(PAGESHOT_PROGRAM, {page.string(), "-o", out}, folder.path());
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string finding = "pageshot: unit.pas: line 6: init: no verb \"RECTANGEL\" exists";
  const std::size_t at = run.err.find(finding);
  EXPECT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(finding, at + 1), std::string::npos) << run.err;
}

// The pages that the page's frames and hints show are checked as they are
// shown there, and their findings told under each page's name, once each.
TEST(PageShotProgram, TellsWhatThePagesOfItsFramesAndHintsShowWrong) {
  TempFolder folder;
  const std::string out = (folder.path() / "shot.png").string();
  folder.write("wide.htm", "<TABLE WIDTH=\"100%\"><TR><TD WIDTH=\"400\">a</TD><TD WIDTH=\"100\">b</TD></TR></TABLE>");
  auto page = folder.write("page.txt",
                           "<HINT CONTENT=\"wide.htm\">h</HINT>\r\n<FRAMESET COLS=\"300,300,*\">\r\n"
                           "<FRAME SRC=\"FILE://wide.htm\">\r\n<FRAME SRC=\"FILE://wide.htm\">\r\n</FRAMESET>");
  ProgramRun run = RunProgram(PAGESHOT_PROGRAM, {page.string(), "-o", out}, folder.path());
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string finding = "the cell has no room in its row";
  const std::size_t at = run.err.find(finding);
  EXPECT_NE(at, std::string::npos) << run.err;
  EXPECT_NE(run.err.find("pageshot: wide.htm: line 1: shown in the frame"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(finding, at + 1), std::string::npos) << run.err;
}

TEST(PageAndScriptTools, WarnOfATextSavedInUtf8) {
  TempFolder folder;
  const std::string out = (folder.path() / "shot.png").string();
  // "围棋" in UTF-8, then in GBK: the GBK page reads as no UTF-8.
  auto utf8 = folder.write("utf8.txt", "<HTML>\xE5\x9B\xB4\xE6\xA3\x8B</HTML>");
  auto gbkPage = folder.write("gbk.txt", "<HTML>\xCE\xA7\xC6\xE5</HTML>");
  ProgramRun wrong = RunProgram(PAGESHOT_PROGRAM, {utf8.string(), "-o", out}, folder.path());
  EXPECT_NE(wrong.err.find("utf8.txt is saved in UTF-8"), std::string::npos) << wrong.err;
  ProgramRun right = RunProgram(PAGESHOT_PROGRAM, {gbkPage.string(), "-o", out}, folder.path());
  EXPECT_EQ(right.err.find("UTF-8"), std::string::npos) << right.err;
  ProgramRun script = RunProgram(SCRIPT_PROGRAM, {"run", utf8.string()}, folder.path());
  EXPECT_NE(script.err.find("utf8.txt is saved in UTF-8"), std::string::npos) << script.err;
}

TEST(PageShotProgram, NamesTheLineOfEachMarkupMistake) {
  TempFolder folder;
  const std::string out = (folder.path() / "shot.png").string();
  struct Case {
    const char* what;
    const char* page;
    const char* says;
  } cases[] = {
      {"a tag without its >", "<HTML>\r\ntext\r\n<A HREF=\"x.txt\"link</A>\r\n</HTML>",
       "line 3: the tag \"<A HREF=\"x.txt\"link\" has no \">\" before the next tag"},
      {"an unclosed FONT", "<HTML>\r\n<FONT COLOR=#FF0000>red\r\n</HTML>", "line 2: <FONT> is not closed"},
      {"an unclosed B", "a\r\nb\r\n<B>bold", "line 3: <B> is not closed"},
      {"an unclosed TABLE", "a\r\n<TABLE WIDTH=90><TR><TD WIDTH=\"9\">x</TD></TR>", "line 2: <TABLE> has no </TABLE>"},
      {"a misspelled picture source", "a\r\n\r\n<IMG SCR=\"pic.bmp\">", "line 3: the attribute SCR means nothing"},
      {"a misspelled board attribute", "<BOARDSHOW NAME=\"b\" WIDHT=300></BOARDSHOW>",
       "line 1: the attribute WIDHT means nothing"},
      {"a missing picture", "a\r\n<IMG SRC=\"missing.bmp\">", "line 2: the picture \"missing.bmp\" cannot be had"},
      {"a mistake inside a table", "a\r\n<TABLE WIDTH=90><TR><TD WIDTH=\"9\"><IMG SCR=\"x\"></TD></TR></TABLE>",
       "line 2: the attribute SCR means nothing"},
      {"a margin with a unit", "a\r\n<DIV STYLE=\"margin-left:40px\">b</DIV>",
       "line 2: MARGIN-LEFT \"40px\" is no whole number: read as 40"},
      {"a board width with a unit", "a\r\nb\r\n<BOARDSHOW WIDTH=520px></BOARDSHOW><A HREF=\"x\">x</A>",
       "line 3: WIDTH \"520px\" is no whole number: read as 520"},
      {"a colour name the reader does not know", "<FONT COLOR=clGrey>grey</FONT>",
       "line 1: COLOR \"CLGREY\" cannot be read and is passed over"},
      {"a FONT tag without its >", "a\r\n<FONT SIZE=9 COLOR=clGray text\r\n<B>b</B></FONT>",
       "line 2: the tag \"<FONT SIZE=9 COLOR=clGray text\" has no \">\" before the next tag"},
      {"a link to a page that is not there", "a\r\n<A HREF=\"____TOP____FILE://gone.txt?x=1\">x</A>",
       "line 2: the link \"____TOP____FILE://gone.txt?x=1\" opens \"gone.txt\", which the page's book or folder does "
       "not hold: the reader shows a box saying that the page cannot be opened"},
      {"a hint that shows a page that is not there", "a\r\n\r\n<HINT CONTENT=\"gone.txt\">x</HINT>",
       "line 3: the hint \"gone.txt\" opens \"gone.txt\", which the page's book or folder does not hold: the hint "
       "window shows an empty box, or the page it showed last"},
      {"a hint that shows a FILE:// page that is not there", "a\r\n<HINT CONTENT=\"FILE://gone.txt\">x</HINT>",
       "line 2: the hint \"FILE://gone.txt\" opens \"gone.txt\""},
      {"an image map's area to a page that is not there",
       "<IMG SRC=\"pic.bmp\" USEMAP=\"#m\">\r\n<MAP NAME=\"m\">\r\n<AREA SHAPE=\"default\" "
       "HREF=\"FILE://gone.txt\">\r\n</MAP>",
       "line 3: the link \"FILE://gone.txt\" opens \"gone.txt\""},
      {"a link that gives a routine too few arguments",
       "<SCRIPT>procedure Two(a, b : integer); begin end;</SCRIPT>\r\n<A HREF=\"RUN://Two(1)\">x</A>",
       "line 2: the link \"RUN://Two(1)\" gives Two 1 argument, and it takes 2"},
      {"a load script calling a verb that does not exist", "a\r\n<SCRIPT>begin SHOWMESAGE(1); end;</SCRIPT>",
       "line 2: run block: no verb \"SHOWMESAGE\" exists"},
      {"a load script missing an END",
       "<SCRIPT>var n : integer;</SCRIPT>\r\n<SCRIPT>begin \r\nwhile n < 3 do begin n := n + 1; end;</SCRIPT>",
       "line 3: run block: a BEGIN has no END"},
      {"a load script without its last END", "a\r\n<SCRIPT>begin SHOWMESSAGE(1); end.\r\n</SCRIPT>",
       "line 2: the block holds BEGIN, but the reader runs a block only when it holds \"BEGIN \" and \"END;\""},
  };
  for (const Case& c : cases) {
    auto page = folder.write("page.txt", c.page);
    ProgramRun run = RunProgram(PAGESHOT_PROGRAM, {page.string(), "-o", out}, folder.path());
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.err.find(std::string("pageshot: ") + c.says), std::string::npos) << c.what << "\n" << run.err;
  }
  // A page's own links, and a command that a plain RUN:// link runs.
  folder.write("other.txt", "b");
  auto clean = folder.write("clean.txt",
                            "<HTML>\r\n<FONT COLOR=#FF0000><B>x</B></FONT>\r\n<A HREF=\"FILE://other.txt\">o</A>"
                            "<A HREF=\"RUN://PAINT\">p</A><A HREF=\"FILE://books\\b.zvk\">b</A>"
                            "<HINT CONTENT=\"other.txt\">h</HINT><HINT CONTENT=\"FILE://other.txt\">f</HINT>"
                            "<HINT METHOD=\"TIP\" CONTENT=\"plain words\">t</HINT></HTML>");
  ProgramRun run = RunProgram(PAGESHOT_PROGRAM, {clean.string(), "-o", out}, folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// The scene before the page's text is made and painted as the reader makes
// it: what it cannot read, and what its nodes load or paint that the book
// does not give, leaves its place empty; its links are the page's links.
TEST_F(PageShotTest, NamesWhatThePageSceneLeavesEmpty) {
  folder_.write("red.bmp", redPicture());
  folder_.write("bad.gif", "GIF89a, but no more");
  folder_.write("unit.pas", "unit U;\ninterface\nimplementation\nprocedure init;\nbegin\n  PLAYSOUND(\"x\");\nend;\n");
  const std::string box = " left=\"0\";top=\"0\";width=\"10\";height=\"10\";";
  struct Case {
    std::string node;
    int line;  // of the one mistake; 0 when the scene shows whole
    const char* says;
  } cases[] = {
      {"<IMAGE src=\"red.bmp\";" + box + "/>", 0, ""},
      {"<SELFCONTROL name=\"c\";src=\"unit.pas\";" + box + "/>", 0, ""},
      {"<IMAGE src=\"gone.bmp\";" + box + "/>", 2, "the scene's picture \"gone.bmp\" cannot be had"},
      {"<RECT BgGraph=\"gone.bmp\";" + box + "/>", 2, "the scene's picture \"gone.bmp\" cannot be had"},
      {"<BACKGROUND image=\"gone.bmp\";/>", 2, "the scene's picture \"gone.bmp\" cannot be had"},
      {"<IMAGE src=\"bad.gif\";" + box + "/>", 2, "the picture \"bad.gif\" cannot be had"},
      {"<SELFSVG name=\"s\";src=\"gone.vg\";" + box + "/>", 2, "the scene loads \"gone.vg\", which the page's book"},
      {"<TEXT left=\"x\";>t</TEXT>", 1, "the scene cannot be read on ("},
      {"<?xml version=\"1.0\"", 1, "the scene shows the box \"Error Code 1\""},
      // The links of its buttons, item groups and nodes, written with "?"
      // for ":" and "&qmark" for "?".
      {"<BUTTONGROUP" + box + "buttons=\"NAME:a;WIDTH:9;HEIGHT:9;CLICK:NULL;|NAME:b;CLICK:FILE?//page.txt;\";/>", 0,
       ""},
      {"<TOOLGROUP" + box + "items=\"CAPTION:g;NAME:x;CLICK:____TOP____FILE?//page.txt;ICON:NULL;\";/>", 0, ""},
      {"<BUTTONGROUP" + box + "buttons=\"NAME:a;WIDTH:9;HEIGHT:9;CLICK:FILE?//gone.txt;\";/>", 2,
       "the link \"FILE://gone.txt\" opens \"gone.txt\", which the page's book or folder does not hold"},
      {"<TOOLGROUP" + box + "items=\"CAPTION:g;NAME:x;CLICK:RUN?//Missing(1);ICON:NULL;\";/>", 2,
       "the link \"RUN://Missing(1)\" calls \"Missing\", which is no routine of the page: a click on it shows the box "
       "\"Error--Function Missing not found!\""},
      {"<RECT" + box + "href=\"FILE?//lost.txt&qmarkx=1\";/>", 2,
       "the link \"FILE://lost.txt?x=1\" opens \"lost.txt\""},
      // A font size of 0 keeps the size the text or control has.
      {"<TEXT left=\"0\";top=\"0\";style=\"font-size:10\";hover=\"font-size:14\">words</TEXT>", 0, ""},
      {"<TEXT left=\"0\";top=\"0\";style=\"color:#000000;font-size:0\">words</TEXT>", 2,
       "the scene's text \"words\": font-size \"0\" is no size and is passed over"},
      {"<TEXT left=\"0\";top=\"0\";style=\"font-size:9\";hover=\"font-size:0\">words</TEXT>", 2,
       "the scene's text \"words\": font-size \"0\" is no size and is passed over"},
      {"<SELFCONTROL name=\"c\";src=\"unit.pas\";font-size=\"00\";" + box + "/>", 2,
       "the scene's control \"c\": font-size \"00\" is no size and is passed over"},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf("<SCENE>\r\n" + c.node + "\r\n</SCENE>\r\ntext");
    if (c.line == 0) {
      EXPECT_TRUE(problems.empty()) << c.node << ": " << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.node;
    EXPECT_EQ(problems[0].Line, c.line) << c.node;
    EXPECT_TRUE(problems[0].Text.starts_with(c.says)) << c.node << ": " << problems[0].Text;
  }
}

// A page holds no more picture pixels than one largest bitmap, its scene's
// pictures among them (painted after the page is laid out, and decoded
// once a name): a picture past that, which reads alone, is named with why.
TEST_F(PageShotTest, NamesAPictureThatFindsNoRoomInThePage) {
  // Two halves of the page's pixels, 2^25 each.
  folder_.write("half1.bmp", RunLengthBmp(8192, 4096));
  folder_.write("half2.bmp", RunLengthBmp(8192, 4096));
  folder_.write("red.bmp", redPicture());
  const std::vector<LineProblem> problems = ProblemsOf(
      "<SCENE>\r\n<IMAGE src=\"red.bmp\";left=\"0\";top=\"0\";/>\r\n"
      "<IMAGE src=\"RED.BMP\";left=\"9\";top=\"0\";/>\r\n</SCENE>\r\n"
      "<IMG SRC=\"half1.bmp\" WIDTH=10 HEIGHT=10><IMG SRC=\"HALF1.bmp\">\r\n"
      "<IMG SRC=\"half2.bmp\" WIDTH=10 HEIGHT=10>");
  const std::string said =
      " (4 x 3 pixels) finds no room: the page's pictures before it hold 67108864 of the "
      "67108864 pixels a page may hold, and the reader leaves it blank";
  ASSERT_EQ(problems.size(), 1u) << problems.back().Text;
  EXPECT_EQ(problems[0].Line, 2);
  EXPECT_EQ(problems[0].Text, "the picture \"red.bmp\"" + said);
}

// A page object's attributes are read as the reader's object reads them: a
// FONT-SIZE of 0 keeps the object's own size, a number or colour that does
// not read leaves the object unmade, nothing shown in its place, and an
// attribute the object never reads (a drawing has no colours, a control
// takes its first event only) changes nothing. Each is told at the
// object's tag.
TEST_F(PageShotTest, TellsWhatAPageObjectDoesNotTakeOfItsAttributes) {
  const std::string noSize = "FONT-SIZE \"0\" is no size and is passed over";
  const std::string notMade = "is not made, and the reader shows nothing in its place: ";
  const auto unread = [](const std::string& key) {
    return "the attribute " + key + " is not read by the object and changes nothing";
  };
  struct Case {
    std::string object;
    std::string says;  // nothing when the object takes its attributes
  } cases[] = {
      {"<SELFCONTROL NAME=c FONT-SIZE=0 WIDTH=50 HEIGHT=20>x</SELFCONTROL>", noSize},
      {"<DEFINEITEM NAME=d FONT-SIZE=\"0\">x</DEFINEITEM>", noSize},
      {"<GRIDOBJECT NAME=g font-size=0>x</GRIDOBJECT>", noSize},
      {"<SELFCONTROL NAME=c FONT-SIZE=15 BGCOLOR=#FF0000 FONT-COLOR=clRed>x</SELFCONTROL>"
       "<GRIDOBJECT ODDCOLOR=\" #00FF00\" MINROWS=3>x</GRIDOBJECT><BOARDSHOW START=2 XDIRECTION=1 XTYPE=1>"
       "</BOARDSHOW><SELFSVG NAME=s ONMOUSEDOWN=Go>x</SELFSVG>",
       ""},
      {"<SELFCONTROL NAME=c XTYPE=2>x</SELFCONTROL>", unread("XTYPE")},
      {"<SELFSVG NAME=s ONCLICK=Go FONT-COLOR=#FF0000>x</SELFSVG>", unread("FONT-COLOR")},
      {"<SELFCONTROL NAME=c ONMOUSEMOVE=Move ONCLICK=Go>x</SELFCONTROL>", unread("ONMOUSEMOVE")},
      {"<SELFCONTROL NAME=c BGCOLOR=red>x</SELFCONTROL>", "the object \"c\" " + notMade},
      {"<DEFINEITEM FONT-SIZE=big>x</DEFINEITEM>", "the object " + notMade},
      {"<GRIDOBJECT NAME=g CELLHEIGHT=20px>x</GRIDOBJECT>", "the object \"g\" " + notMade},
      // A ";" in a tag reads as a blank: the widths are one item that is no number.
      {"<GRIDOBJECT NAME=g WIDTHSTRING=\"60;80\">x</GRIDOBJECT>", "the object \"g\" " + notMade},
      {"<BOARDSHOW NAME=b START=first></BOARDSHOW>", "the object \"b\" " + notMade},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf("a\r\n" + c.object + "\r\nb");
    if (c.says.empty()) {
      EXPECT_TRUE(problems.empty()) << c.object << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.object;
    EXPECT_EQ(problems[0].Line, 2) << c.object;
    EXPECT_TRUE(problems[0].Text.starts_with(c.says)) << c.object << "\n" << problems[0].Text;
    EXPECT_FALSE(problems[0].Warning) << c.object;
  }
}

// The load scripts of a page are one piece of the reader's work and share
// its step budget: a block that comes after the budget is spent is stopped
// and prints nothing, which the check names at that block's line, however
// little each block spends alone.
TEST_F(PageShotTest, NamesALoadBlockThatThePagesEarlierBlocksLeaveNoStepsFor) {
  struct SettingsGuard {
    SettingsGuard() { settings::Set(limits::kWorkStepsSetting, "3000"); }
    ~SettingsGuard() { settings::Reset(); }
  } budget;
  const auto spin = [](const char* name) {
    return std::string("<SCRIPT>BEGIN while ") + name + " < 600 do begin " + name + " := " + name +
           " + 1; end; ECHO(\"ran\"); END;</SCRIPT>";
  };
  const std::string echo = "<SCRIPT>BEGIN ECHO(\"b\"); END;</SCRIPT>";
  struct Case {
    std::string blocks;
    std::vector<int> stopped;  // the lines of the blocks stopped
  } cases[] = {
      {spin("i"), {}},
      {spin("i") + "\r\n" + echo, {}},
      {spin("i") + "\r\n" + spin("j"), {3}},
      {"<SCRIPT>BEGIN while true do begin i := i + 1; end; END;</SCRIPT>\r\n" + echo, {2, 3}},
  };
  for (const Case& c : cases) {
    auto source = OpenMarkupFile(folder_.write("page.txt", "<SCRIPT>var i, j: integer;</SCRIPT>\r\n" + c.blocks));
    PageCheck check(source->ReadPage(), *source, 90);
    std::vector<int> lines;
    for (const LineProblem& problem : check.Problems()) {
      lines.push_back(problem.Line);
      EXPECT_NE(problem.Text.find("steps"), std::string::npos) << problem.Text;
      EXPECT_FALSE(problem.Warning);
    }
    EXPECT_EQ(lines, c.stopped) << c.blocks;
  }
}

// Making a board costs the page's load steps: a board that the load can no
// longer pay for is not made, and the reader shows empty room in its place.
TEST_F(PageShotTest, NamesABoardThatThePagesLoadCannotPayFor) {
  struct SettingsGuard {
    SettingsGuard() { settings::Set(limits::kWorkStepsSetting, std::to_string(limits::kBoardSteps * 5 / 2)); }
    ~SettingsGuard() { settings::Reset(); }
  } budget;
  const auto boards = [](int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
      text += "\r\n<BOARDSHOW NAME=\"b" + std::to_string(i) + "\" WIDTH=50 HEIGHT=50></BOARDSHOW>";
    return text;
  };
  const std::string spin =
      "\r\n<SCRIPT>var i: integer;</SCRIPT><SCRIPT>BEGIN while i < 4000 do begin i := i + 1; end; END;</SCRIPT>";
  struct Case {
    std::string page;
    std::vector<int> notMade;  // the lines of the boards not made
  } cases[] = {
      {boards(2), {}},
      {boards(3), {4}},
      {spin + boards(2), {4}},
      {boards(2) + "\r\n<BOARDINPUT NAME=\"f\" WIDTH=50 HEIGHT=50></BOARDINPUT>", {4}},
  };
  for (const Case& c : cases) {
    std::vector<int> lines;
    for (const LineProblem& problem : ProblemsOf("a" + c.page)) {
      lines.push_back(problem.Line);
      EXPECT_NE(problem.Text.find("is not made"), std::string::npos) << problem.Text;
      EXPECT_FALSE(problem.Warning);
    }
    EXPECT_EQ(lines, c.notMade) << c.page;
  }
}

// The main window reads the sizes that a page's window texts ask for; one
// with a number it cannot read is dropped whole, and the window keeps its
// size and looks. The check names it at its tag.
// The view passes on a page's first FIXWINDOW and the first after each
// window look; the check names one held back, at its line.
TEST_F(PageShotTest, WarnsOfAFixWindowTextThatTheViewHoldsBack) {
  struct Case {
    const char* page;
    int heldBackAt;  // 0: none held back
  } cases[] = {
      {"<FIXWINDOW 640 480>\r\n<FIXWINDOW 800 600>", 2},
      {"<FIXWINDOW 640 480>\r\n<CANSIZE>\r\n<FIXWINDOW 800 600>", 0},
      {"<NOBORDER><FIXWINDOW 640 480>\r\n<MAXIMIZE>\r\n<FIXWINDOW>\r\n<FIXWINDOW 800 600>", 4},
      {"<FIXWINDOW 960 640><CANSIZE>\r\ntext", 0},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf(c.page);
    if (c.heldBackAt == 0) {
      EXPECT_TRUE(problems.empty()) << c.page << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.page;
    EXPECT_EQ(problems[0].Line, c.heldBackAt) << c.page;
    EXPECT_NE(problems[0].Text.find("does not pass it on"), std::string::npos) << c.page << "\n" << problems[0].Text;
    EXPECT_TRUE(problems[0].Warning) << c.page;
  }
}

TEST_F(PageShotTest, NamesAWindowTextWhoseSizeTheWindowCannotRead) {
  struct Case {
    const char* tag;
    bool read;
  } cases[] = {
      {"<FIXWINDOW>", true},
      {"<FIXWINDOW 640 480>", true},
      {"<FIXWINDOW 640>", true},
      {"<WINDOW_MIN_WIDTH 700>", true},
      {"<FIXWINDOW WIDTH=640 HEIGHT=480>", false},
      {"<FIXWINDOW 640,480>", false},
      {"<FIXWINDOW 640 480 >", true},
      {"<WINDOW_MIN_WIDTH 700px>", false},
  };
  for (const Case& c : cases) {
    const std::vector<LineProblem> problems = ProblemsOf(std::string("a\r\n") + c.tag + "\r\nb");
    if (c.read) {
      EXPECT_TRUE(problems.empty()) << c.tag << "\n" << problems.front().Text;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.tag;
    EXPECT_EQ(problems[0].Line, 2) << c.tag;
    EXPECT_NE(problems[0].Text.find("the reader drops it"), std::string::npos) << c.tag << "\n" << problems[0].Text;
    EXPECT_FALSE(problems[0].Warning) << c.tag;
  }
}
