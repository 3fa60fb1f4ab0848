// What loading a dense text into a nested document costs a byte, against
// the simplest script step: a counting loop of the document's own script
// in the same run gives the CPU time of a step, and each kind of text (plain
// words, short tags, tables, pictures, form fields) is loaded at the size
// given (200,000 bytes unless given), three rounds, printing the median
// CPU time a byte and what it is in steps, to set the steps that a load
// is charged a byte (kLayoutStepsPerByte). Kinds whose steps a byte grow
// with the size cost more than in proportion to their length.
//
//   bench_charges [BYTES [ONLY]]    ONLY: the kinds whose title holds it
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "base/service.h"
#include "base/streams.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/pageobjectmakers.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "script/stepbudget.h"

namespace {

double CpuNs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class QuietDialogs : public DialogService {
public:
  int MessageBox(std::string_view, std::string_view, unsigned flags) override { return FirstButtonAnswer(flags); }
};

std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QuietDialogs dialogs;
  ScopedService<DialogService> dialogGuard(dialogs);
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard(makers);
  TBitmap host(800, 600);
  const std::size_t bytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200'000;

  auto newDoc = [&] {
    auto doc = std::make_unique<TBMPDOC>();
    doc->SetCanvas(&host.Canvas());
    doc->OnImageRequest = [](TBitmap& picture, const std::string&) { picture.SetSize(16, 16); };
    doc->OnSendOut = [](std::string&) {};
    doc->OnLoadScriptStream = [](const std::string&, std::unique_ptr<TMemoryStream>&, std::uint8_t) {};
    doc->SetLeft(0);
    doc->SetTop(0);
    doc->SetWidth(440);
    doc->SetHeight(260);
    return doc;
  };

  // The CPU time of a step: a counting loop.
  std::vector<double> stepNs;
  for (int round = 0; round < 5; ++round) {
    auto doc = newDoc();
    ScriptWorkScope work(std::int64_t{1} << 40);
    std::string block = "var i: integer; begin i := 0; while i < 3000000 do begin i := i + 1; end; end;";
    double start = CpuNs();
    doc->Content().OnPageBlock(block);
    double ns = CpuNs() - start;
    stepNs.push_back(ns / static_cast<double>(ScriptWorkScope::Current()->spent));
  }
  const double step = Median(stepNs);
  std::printf("simplest step: %.1f ns (%.1f M steps a second)\n", step, 1e3 / step);

  const std::string chinese = "\xCE\xA7\xC6\xE5\xCA\xAE\xBE\xF7";  // four GBK characters
  struct Kind {
    const char* title;
    std::string text;
  } kinds[] = {
      {"plain words", Repeat("word " + chinese + " ", bytes)},
      {"plain, no blanks", Repeat(chinese, bytes)},
      {"lines", Repeat("ab<BR>", bytes)},
      {"short tags", Repeat("<B>a</B><I>b</I>", bytes)},
      {"font tags", Repeat("<FONT COLOR=#FF0000 SIZE=12>a</FONT>", bytes)},
      {"empty tags", Repeat("<B>", bytes)},
      {"divs", Repeat("<DIV STYLE=\"margin-left:4\">a</DIV>", bytes)},
      {"centered", Repeat("<CENTER>a</CENTER>", bytes)},
      {"table cells",
       "<TABLE>" + Repeat("<TR><TD WIDTH=\"20\">a</TD><TD WIDTH=\"20\">b</TD></TR>", bytes) + "</TABLE>"},
      {"bordered cells", "<TABLE BORDER=1>" + Repeat("<TR><TD WIDTH=\"20\">a</TD></TR>", bytes) + "</TABLE>"},
      {"tables", Repeat("<TABLE><TR><TD WIDTH=\"20\">a</TD></TR></TABLE>", bytes)},
      {"empty cells", "<TABLE>" + Repeat("<TD>", bytes) + "</TABLE>"},
      {"rows", "<TABLE>" + Repeat("<TR>", bytes) + "</TABLE>"},
      {"pictures", Repeat("<IMG SRC=\"a.gif\">", bytes)},
      {"sized pictures", Repeat("<IMG SRC=a WIDTH=9 HEIGHT=9>", bytes)},
      {"links", Repeat("<A HREF=\"RUN://f(1)\">a</A>", bytes)},
      {"rules", Repeat("<HR>", bytes)},
      {"inputs", Repeat("<INPUT TYPE=TEXT NAME=a>", bytes)},
      {"buttons", Repeat("<INPUT TYPE=BUTTON VALUE=a>", bytes)},
  };
  const std::string only = argc > 2 ? argv[2] : "";
  for (const Kind& kind : kinds) {
    if (std::string(kind.title).find(only) == std::string::npos) continue;
    std::vector<double> perByte;
    int objects = 0;
    for (int round = 0; round < 3; ++round) {
      auto doc = newDoc();
      ScriptWorkScope work(std::int64_t{1} << 40);
      double start = CpuNs();
      doc->SetText(kind.text);
      double ns = CpuNs() - start;
      perByte.push_back(ns / static_cast<double>(kind.text.size()));
      objects = doc->Objects().Count();
    }
    const double ns = Median(perByte);
    std::printf("%-18s %8zu bytes  %7.1f ns a byte  %6.1f steps a byte  %6d objects\n", kind.title, kind.text.size(),
                ns, ns / step, objects);
  }
  return 0;
}
