// Work that must take time in step with the size of its input, each case
// measured at two sizes in the same run: extracting a package of many
// members, a tag with many attributes, pages of unclosed tags, one huge
// word, a script of many routines, a long expression and a long block.
// Prints the time per item at both sizes and their ratio (large / small):
// about 1 is linear, about 4 (for sizes four or five times apart) would be
// quadratic.
//
//   bench_scaling [--scale N]   divides the sizes by N (quick runs)
#include <unistd.h>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/streams.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "package/packagewriter.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "script/program_body.h"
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
  long small, large;
  // Makes the input of n items and gives the work on it.
  std::function<std::function<void()>(long n)> make;
  std::function<void()> prepare = [] {};
};

void Run(const Case& c, long scale) {
  const long sizes[] = {std::max(1L, c.small / scale), std::max(1L, c.large / scale)};
  double perItem[2];
  for (int k = 0; k < 2; ++k) {
    std::function<void()> work = c.make(sizes[k]);
    perItem[k] = BestMs(c.prepare, work) * 1e6 / static_cast<double>(sizes[k]);
  }
  std::printf("%-34s %9ld %-10s %9.1f ns/%s | %9ld: %9.1f ns/%s | ratio %.2f\n", c.name, sizes[0], c.item, perItem[0],
              c.item, sizes[1], perItem[1], c.item, perItem[1] / perItem[0]);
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
  if (argc == 3 && std::string(argv[1]) == "--scale") scale = std::max(1L, std::atol(argv[2]));
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);

  const fs::path scratch = fs::temp_directory_path() / ("goreader-scaling-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path book = scratch / "book.zvk", out = scratch / "out";

  const std::vector<Case> cases = {
      {"zvk extract, members", "member", 2000, 10000,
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
      {"one tag, attributes", "attribute", 10000, 40000,
       [](long n) {
         std::string tag = "<FONT";
         for (long i = 0; i < n; ++i) tag += " a" + std::to_string(i) + "=v" + std::to_string(i);
         return LayOut(tag + ">text</FONT>");
       }},
      {"page of unclosed \"<\"", "<", 200000, 1000000, [](long n) { return LayOut(std::string(n, '<')); }},
      {"page of unclosed SCRIPT tags", "tag", 20000, 100000,
       [](long n) {
         std::string page;
         for (long i = 0; i < n; ++i) page += "<SCRIPT>";
         return LayOut(page);
       }},
      {"one word", "byte", 1000000, 4000000, [](long n) { return LayOut(std::string(n, 'a')); }},
      {"script, procedures", "routine", 4000, 20000,
       [](long n) {
         std::string text;
         for (long i = 0; i < n; ++i)
           text += "procedure p" + std::to_string(i) + "(a : integer); var x : integer; begin x := a + 1; end;\n";
         return RunScript(text + "begin p1(2); end.\n");
       }},
      {"script, one expression", "term", 5000, 20000,
       [](long n) {
         std::string sum = "1";
         for (long i = 1; i < n; ++i) sum += "+1";
         return RunScript("begin g := " + sum + "; end.\n");
       }},
      {"script, one block", "statement", 5000, 20000,
       [](long n) {
         std::string block = "begin\n";
         for (long i = 0; i < n; ++i) block += "g := g + 1;\n";
         return RunScript(block + "end.\n");
       }},
  };
  for (const Case& c : cases) Run(c, scale);
  fs::remove_all(scratch);
  return 0;
}
