// Work that must take time in step with the size of its input, each case
// measured at two or three sizes in the same run: extracting a package of
// many members, finding every member of a package by name, loading a shelf
// file with all its books on one shelf, moving many books to another shelf
// at once (on shelves in memory, and on a shelf file of those books),
// deleting many books of a shelf file at once, a grid row of many narrow
// cells, an item group of many items, a long item name broken into lines,
// one of short words in a wide item, an item name of one long word, a call
// text for a routine of many parameters, counting the words of a long
// text, a tag with many attributes, pages of unclosed tags, one huge word,
// a script of many routines, a long expression and a long block. Prints
// the time per item at each size and its ratio to that at the smallest
// size: about 1 is linear, about the ratio of the sizes would be quadratic.
//
//   bench_scaling [--scale N] [--only TEXT]
//     --scale N     divides the sizes by N (quick runs)
//     --only TEXT   runs only the cases whose name holds TEXT
#include <unistd.h>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/service.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/textcutters.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "package/packagewriter.h"
#include "package/zippackage.h"
#include "pageobjects/shelf/shelffile.h"
#include "pageobjects/shelf/shelffileshelves.h"
#include "pageobjects/widgets/sayitem.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls/form.h"
#include "platform/controls/popupmenu.h"
#include "script/programbody.h"
#include "support/book_file.h"
#include "support/docviewer_access.h"
#include "viewer/books/shelfchooser.h"
#include "viewer/fake_bookshelf.h"
#include "viewer/requests/callprogram.h"
#include "zvk_commands.h"

namespace fs = std::filesystem;

namespace {

// The best time of two runs, in milliseconds; `prepare` runs before each,
// untimed.
double BestMs(const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e300;
  for (int run = 0; run < 2; ++run) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

struct Case {
  const char* name;
  const char* item;
  std::vector<long> sizes;
  // Makes the input of n items and gives the work on it.
  std::function<std::function<void()>(long n)> make;
  std::function<void()> prepare = [] {};
};

void Run(const Case& c, long scale) {
  std::printf("%-34s", c.name);
  double first = 0;
  for (const long size : c.sizes) {
    const long n = std::max(1L, size / scale);
    std::function<void()> work = c.make(n);
    const double perItem = BestMs(c.prepare, work) * 1e6 / static_cast<double>(n);
    if (first == 0) {
      first = perItem;
      std::printf(" %7ld: %9.1f ns/%s", n, perItem, c.item);
    } else {
      std::printf(" | %7ld: %9.1f ns (ratio %.2f)", n, perItem, perItem / first);
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

// A package of n members, "dir\\page<i>.txt".
void WritePackage(const fs::path& file, long n) {
  TMemoryStream bytes;
  TPackageWriter writer(bytes);
  for (long i = 0; i < n; ++i) writer.AddMember("dir\\page" + std::to_string(i) + ".txt", "<HTML>page</HTML>");
  writer.Finish(3, "");
  bytes.SaveToFile(file);
}

// An install folder whose shelf file holds one shelf of n books, each with
// a package of its own in "books" (links to a few files).
// With `withTarget`, a second, empty shelf follows and the install folder
// holds the bookshelf book.
void WriteShelf(const fs::path& install, long n, bool withTarget = false) {
  fs::remove_all(install);
  fs::create_directories(install / "books");
  fs::create_directories(install / "system");
  // A file takes a limited number of links.
  constexpr long kLinksAFile = 50000;
  fs::path package;
  const std::string books = paths::SystemPath(install) + "\\books\\";
  std::string bytes = EncodeShelfLine("D\xD0\xC2\xCF\xC2\xD4\xD8\xB5\xC4\xCA\xE9\xBC\xAE;2024-1-1 10:00:00;" +
                                      std::to_string(n) + ";") +
                      "\r\n";
  for (long i = 0; i < n; ++i) {
    const std::string name = "book" + std::to_string(i) + ".zvk";
    if (i % kLinksAFile == 0) WritePackage(package = install / ("package" + std::to_string(i) + ".zvk"), 1);
    fs::create_hard_link(package, install / "books" / name);
    bytes += EncodeShelfLine("F\xCE\xA7\xC6\xE5 " + std::to_string(i) + ";2024-1;2024-1-1 10:00:00;Author;Go;" + books +
                             name + ";" + std::to_string(i) + ";") +
             "\r\n";
  }
  if (withTarget) {
    bytes += EncodeShelfLine("DTarget;2024-1-1 10:00:00;0;") + "\r\n";
    WriteBook(install / "system" / "localM.zvk", {{"default.txt", "shelves"}});
  }
  TMemoryStream(bytes).SaveToFile(install / "system" / "tryShell.shl");
}

// Paints an item in `width` pixels whose name is `piece` n times, broken
// into lines.
std::function<std::function<void()>(long n)> PaintItemName(std::string piece, int width) {
  return [piece = std::move(piece), width](long n) -> std::function<void()> {
    auto item = std::make_shared<TSayItem>();
    for (long i = 0; i < n; ++i) item->Name += piece;
    return [item, width, n] {
      TBitmap picture(1, 1);
      item->PaintAt(0, 0, picture.Canvas(), width);
      if (item->Bounds.Bottom <= 0 || item->Bounds.Bottom > n * 100) std::abort();
    };
  };
}

// Parses and lays out a page at 800 pixels with the installed fonts.
std::function<void()> LayOut(std::string page) {
  return [page = std::move(page)] {
    TBitmap measure(1, 1);
    TLinePropertyList lines;
    TSimpleCellItem flow;
    SetUpPageFlow(flow, lines, measure.Canvas(), 800);
    try {
      flow.ParseMarkup(page);
    } catch (const std::exception&) {
    }
  };
}

std::function<void()> RunScript(std::string text) {
  return [text = std::move(text)] {
    TProgramBody program;
    program.DeclareVar("g", 2);
    std::string rest = text;
    try {
      program.ExtractRoutines(rest);
      program.Compile();
      program.RunText(rest);
    } catch (const std::exception&) {
    }
  };
}

}  // namespace

int main(int argc, char** argv) {
  long scale = 1;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--scale") scale = std::max(1L, std::atol(argv[i + 1]));
    else if (std::string(argv[i]) == "--only") only = argv[i + 1];
  }
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);

  const fs::path scratch = fs::temp_directory_path() / ("goreader-scaling-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path book = scratch / "book.zvk", out = scratch / "out";

  const fs::path shelfInstall = scratch / "install";
  TZIPPackage lookups(true);
  // Shelves in memory, another shelf to choose and no book: moving a book
  // costs the same whatever the number of books moved.
  FakeShelves shelves;
  shelves.otherShelves = "B;";
  ScopedService<BookShelves> useShelves(shelves);
  ShelfFileShelves fileShelves;
  const std::string shelfFile = "shelf.shl";
  std::string bookIds;
  // Work on the books of `bookIds` (0;1;...;n-1;), in an install folder
  // whose shelf file holds those books and a second shelf.
  auto onShelfFile = [&](std::function<void()> work) {
    return [&, work](long n) {
      bookIds.clear();
      for (long i = 0; i < n; ++i) bookIds += std::to_string(i) + ";";
      return [&, work] {
        paths::ScopedExeDir install(shelfInstall);
        ScopedService<BookShelves> useFile(fileShelves);
        work();
      };
    };
  };
  auto writeShelfOfIds = [&] { WriteShelf(shelfInstall, std::count(bookIds.begin(), bookIds.end(), ';'), true); };
  TForm form;
  form.Show();
  std::unique_ptr<TSelfDrawGrid> grid;
  std::vector<std::string> memberNames;
  const std::vector<Case> cases = {
      {"zvk find every member by name",
       "lookup",
       {1000, 10000, 50000},
       [&](long n) {
         WritePackage(book, n);
         lookups.Open(paths::SystemPath(book));
         memberNames.clear();
         for (long i = 0; i < n; ++i) memberNames.push_back("DIR\\Page" + std::to_string(i) + ".TXT");
         return [&] {
           long found = 0;
           for (const std::string& name : memberNames) found += lookups.IndexOf(name) >= 0;
           if (found != static_cast<long>(memberNames.size())) std::abort();
         };
       }},
      {"shelf file, books on one shelf",
       "book",
       {1000, 10000, 100000},
       [&](long n) {
         WriteShelf(shelfInstall, n);
         return [&, n] {
           paths::ScopedExeDir install(shelfInstall);
           long books = 0;
           ReadShelfFile(shelfInstall / "system" / "tryShell.shl",
                         [&](std::unique_ptr<TBookShell> shelf) { books += shelf->Count(); });
           if (books != n) std::abort();
         };
       }},
      {"shelf, books moved at once",
       "book",
       {10000, 100000},
       [&](long n) {
         bookIds.clear();
         for (long i = 0; i < n; ++i) bookIds += std::to_string(i) + ";";
         return [&] {
           ShelfChooser chooser(shelfFile);
           chooser.ChooseForBooks(bookIds, 0);
           chooser.Menu()->Items(0).Click();
         };
       }},
      {"shelf file, books moved at once",
       "book",
       {500, 2000},
       onShelfFile([&] {
         const std::string file = paths::AppDir() + "system\\tryShell.shl";
         ShelfChooser chooser(file);
         chooser.ChooseForBooks(bookIds, 1);
         chooser.Menu()->Items(0).Click();
       }),
       writeShelfOfIds},
      {"shelf file, books deleted at once",
       "book",
       {500, 2000},
       onShelfFile([&] {
         DocViewerAccess viewer;
         viewer.ShelfFile = paths::AppDir() + "system\\tryShell.shl";
         viewer.OpenBookFile(paths::AppDir() + "system\\localM.zvk");
         if (viewer.ScriptExternalCall("DELETETHEBOOKEX_", "\"" + bookIds + "\",") != "\"1\"") std::abort();
       }),
       writeShelfOfIds},
      {"grid row of one-pixel cells",
       "cell",
       {1000, 8000},
       [&](long n) {
         std::string items, widths;
         for (long i = 0; i < n; ++i) items += "a;", widths += "1;";
         grid = std::make_unique<TSelfDrawGrid>();
         grid->SetParent(&form);
         grid->SetShowHeader(true);
         grid->SetHeaderString(items);
         grid->SetWidthString(widths);
         grid->SetBounds(0, 0, static_cast<int>(n), grid->RowHeight(0));
         return [&] { grid->Repaint(); };
       }},
      {"item group, replacement text",
       "item",
       {200, 800},
       [&](long n) {
         std::string text = "caption=G;";
         for (long i = 0; i < n; ++i) text += "name=item;click=c;icon=NULL;";
         return [text = std::move(text)] {
           TVerticalListContainer stack;
           stack.LoadSpec("CAPTION:G;");
           stack.ReplaceGroup(0, text);
         };
       }},
      {"item name broken into lines", "word", {20000, 200000}, PaintItemName("word ", 150)},
      {"item name of short words, wide item", "word", {20000, 200000}, PaintItemName("a ", 4000)},
      {"item name, one long word", "byte", {2000, 20000}, PaintItemName("a", 150)},
      {"call text, parameters",
       "parameter",
       {2000, 20000, 200000},
       [](long n) {
         std::string params, args;
         for (long i = 0; i < n; ++i) {
           params += (i ? ", p" : "p") + std::to_string(i);
           args += (i ? ",1" : "1");
         }
         return [call = "f(" + args + ")", params = params + ": integer"] {
           if (!BuildCallProgram(call, params)) std::abort();
         };
       }},
      {"words counted in a text",
       "word",
       {10000, 100000},
       [](long n) {
         std::string text;
         for (long i = 0; i < n; ++i) text += "word ";
         return [text = std::move(text), n] {
           if (CountWords(text) != n) std::abort();
         };
       }},
      {"zvk extract, members",
       "member",
       {2000, 10000},
       [&](long n) {
         TMemoryStream bytes;
         TPackageWriter writer(bytes);
         for (long i = 0; i < n; ++i) writer.AddMember("page" + std::to_string(i) + ".txt", "<HTML>page</HTML>");
         writer.Finish(3, "");
         bytes.SaveToFile(book);
         return [&] {
           std::ostringstream sink;
           RunZvk({"extract", book.string(), "-o", out.string()}, sink, sink);
         };
       },
       [&] { fs::remove_all(out); }},
      {"one tag, attributes",
       "attribute",
       {10000, 40000},
       [](long n) {
         std::string tag = "<FONT";
         for (long i = 0; i < n; ++i) tag += " a" + std::to_string(i) + "=v" + std::to_string(i);
         return LayOut(tag + ">text</FONT>");
       }},
      {"page of unclosed \"<\"", "<", {200000, 1000000}, [](long n) { return LayOut(std::string(n, '<')); }},
      {"page of unclosed SCRIPT tags",
       "tag",
       {20000, 100000},
       [](long n) {
         std::string page;
         for (long i = 0; i < n; ++i) page += "<SCRIPT>";
         return LayOut(page);
       }},
      {"one word", "byte", {1000000, 4000000}, [](long n) { return LayOut(std::string(n, 'a')); }},
      {"script, procedures",
       "routine",
       {4000, 20000},
       [](long n) {
         std::string text;
         for (long i = 0; i < n; ++i)
           text += "procedure p" + std::to_string(i) + "(a : integer); var x : integer; begin x := a + 1; end;\n";
         return RunScript(text + "begin p1(2); end.\n");
       }},
      {"script, one expression",
       "term",
       {5000, 20000},
       [](long n) {
         std::string sum = "1";
         for (long i = 1; i < n; ++i) sum += "+1";
         return RunScript("begin g := " + sum + "; end.\n");
       }},
      {"script, one block",
       "statement",
       {5000, 20000},
       [](long n) {
         std::string block = "begin\n";
         for (long i = 0; i < n; ++i) block += "g := g + 1;\n";
         return RunScript(block + "end.\n");
       }},
  };
  for (const Case& c : cases)
    if (std::string(c.name).find(only) != std::string::npos) Run(c, scale);
  fs::remove_all(scratch);
  return 0;
}
