// What loading a dense text into a nested document costs a byte, against
// the simplest script step: a counting loop of the document's own script
// in the same run gives the CPU time of a step, and each kind of text (plain
// words, short tags, tables, pictures, form fields) is loaded at the size
// given (200,000 bytes unless given), three rounds, printing the median
// CPU time a byte and what it is in steps, to set the steps that a load
// is charged a byte (kLayoutStepsPerByte). Kinds whose steps a byte grow
// with the size cost more than in proportion to their length.
//
// Then what a tick of a moving vector shape costs in steps, and what a
// tiny drawing costs in pixels against the time of a pixel of a large one:
// 2,000 shapes of one 10 x 10 item playing a frame list, which draw their
// item at every tick or never, and one 400 x 400 item drawn again and again.
//
// With "step kinds", what a step of each kind of statement costs against
// the simplest one, each in a loop of a nested document's script: built-in
// functions, texts, and the look-ups and listings of folders (in a data
// folder of a thousand folders and a thousand files). A kind whose steps
// cost far more than the simplest lets a page's recurring work take more of
// the reader than its share of steps a second means.
//
//   bench_charges [BYTES [ONLY]]    ONLY: the kinds whose title holds it;
//                                   "shape ticks" and "step kinds" run
//                                   only those
#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/service.h"
#include "base/streams.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/shapes/vgshap.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/fakes/fakeclock.h"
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

// The CPU time of one tick of `count` shapes whose first item plays frames
// `period` ms apart (it draws at every tick when that is 10), with `still`
// items more over it, on `host`.
double ShapeTickNs(TBitmap& host, int count, int period, int still = 0) {
  FakeClock clock;
  ScopedService<Clock> useClock(clock);
  const std::string list = "<LOOP>\n<AUTOPLAY>\n0 f0\n" + std::to_string(period) + " f1\n";
  auto serve = [&](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    if (name == "list") stream->WriteString(list);
    else stream->WriteString(name == "f0" ? "2 #FF0000\n207 0 0 10 10" : "2 #0000FF\n207 0 0 10 10");
  };
  std::vector<std::unique_ptr<TVGShap>> shapes;
  for (int i = 0; i < count; ++i) {
    auto shape = std::make_unique<TVGShap>();
    shape->OnLoadStream = serve;
    shape->SetWidth(10);
    shape->SetHeight(10);
    shape->SetLeft((i * 10) % 800);
    shape->SetTop((i / 80) * 10 % 600);
    shape->SetCanvas(&host.Canvas());
    std::string items =
        "<NEWITEM IDNAME=a WIDTH=10 HEIGHT=10 SELFWIDTH=10 SELFHEIGHT=10>\n<ANI>\nlist\n</ANI>\n"
        "</NEWITEM>\n";
    for (int k = 0; k < still; ++k)
      items += "<NEWITEM WIDTH=2 HEIGHT=2 SELFWIDTH=2 SELFHEIGHT=2>\n2 #00FF00\n207 0 0 1 1\n</NEWITEM>\n";
    TMemoryStream text(items);
    shape->LoadFromStream(text);
    shapes.push_back(std::move(shape));
  }
  clock.Advance(100);
  const double start = CpuNs();
  clock.Advance(1000);
  return (CpuNs() - start) / 100 / count;
}

// The CPU time of one drawing of a `side` x `side` item filled whole.
double DrawingNs(TBitmap& host, int side) {
  TVGShap shape;
  shape.SetWidth(side);
  shape.SetHeight(side);
  shape.SetCanvas(&host.Canvas());
  const std::string s = std::to_string(side);
  TMemoryStream text("<NEWITEM IDNAME=a WIDTH=" + s + " HEIGHT=" + s + " SELFWIDTH=" + s + " SELFHEIGHT=" + s +
                     ">\n2 #FF0000\n207 0 0 " + s + " " + s + "\n</NEWITEM>");
  shape.LoadFromStream(text);
  const int rounds = side > 100 ? 200 : 20000;
  const double start = CpuNs();
  for (int i = 0; i < rounds; ++i) shape.RenderItems();
  return (CpuNs() - start) / rounds;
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

  if (argc > 2 && std::string(argv[2]) == "step kinds") {
    struct StepKind {
      const char* title;
      std::string decl, init, body;
      long loops = 200000;
    };
    const StepKind stepKinds[] = {
        {"simplest", "", "", "i := i + 1;"},
        {"join of 16 bytes", "s, t: string;", "t := \"" + std::string(8, 'a') + "\";", "s := t + t; i := i + 1;"},
        {"join of 30 bytes", "s, t: string;", "t := \"" + std::string(15, 'a') + "\";", "s := t + t; i := i + 1;"},
        {"join of 60 bytes", "s, t: string;", "t := \"" + std::string(30, 'a') + "\";", "s := t + t; i := i + 1;"},
        {"join of 64 bytes", "s, t: string;", "t := \"" + std::string(32, 'a') + "\";", "s := t + t; i := i + 1;"},
        {"join of 66 bytes", "s, t: string;", "t := \"" + std::string(33, 'a') + "\";", "s := t + t; i := i + 1;"},
        {"join of 120 bytes", "s, t: string;", "t := \"" + std::string(60, 'a') + "\";", "s := t + t; i := i + 1;"},
        {"join of 240 bytes", "s, t: string;", "t := \"" + std::string(120, 'a') + "\";", "s := t + t; i := i + 1;"},
        {"whole arithmetic", "k: integer;", "", "k := i * 3; i := i + 1;"},
        {"fraction arithmetic", "x: double;", "", "x := i / 3; i := i + 1;"},
        {"fraction into text", "s: string;", "", "s := i / 3; i := i + 1;"},
        {"fraction joined", "s: string; x: double;", "x := 1 / 3;", "s := \"a\" + x; i := i + 1;"},
        {"fraction read", "x, y: double;", "x := 1 / 3;", "y := x * 2; i := i + 1;"},
        {"uppercase 60", "s, t: string;", "t := \"" + std::string(60, 'a') + "\";", "s := uppercase(t); i := i + 1;"},
        {"pos in 60", "s, t: string; k: integer;", "t := \"" + std::string(60, 'a') + "\";",
         "k := pos(\"b\", t); i := i + 1;"},
        {"copy of 60 from 60", "s, t: string;", "t := \"" + std::string(60, 'a') + "\";",
         "s := copy(t, 2, 50); i := i + 1;"},
        {"uppercase 4", "s, t: string;", "t := \"abcd\";", "s := uppercase(t); i := i + 1;"},
        {"pos in 4", "t: string; k: integer;", "t := \"abcd\";", "k := pos(\"b\", t); i := i + 1;"},
        {"copy of 2 from 4", "s, t: string;", "t := \"abcd\";", "s := copy(t, 2, 2); i := i + 1;"},
        {"length of 4", "t: string; k: integer;", "t := \"abcd\";", "k := length(t); i := i + 1;"},
        {"ord", "k: integer;", "", "k := ord(\"a\"); i := i + 1;"},
        {"abs", "k: integer;", "", "k := abs(i); i := i + 1;"},
        {"inttostr", "s: string;", "", "s := inttostr(i); i := i + 1;"},
        {"floattostr", "s: string;", "", "s := floattostr(i / 3); i := i + 1;"},
        {"sin", "x: double;", "", "x := sin(i); i := i + 1;"},
        {"random string", "s: string;", "", "s := getrandomstring(60); i := i + 1;"},
        {"now", "x: double;", "", "x := now; i := i + 1;"},
        {"fileexists", "b: boolean;", "", "b := fileexists(\"nofile.txt\"); i := i + 1;"},
        {"sysfileexists", "b: boolean;", "", "b := sysfileexists(\"nofile.txt\"); i := i + 1;"},
        {"direxists", "b: boolean;", "", "b := direxists(\"nodir\"); i := i + 1;"},
        {"getdirstring", "s: string;", "", "s := getdirstring(\".\"); i := i + 1;"},
        {"direxists of none", "b: boolean;", "", "b := direxists(\"\"); i := i + 1;"},
        {"getdirstring of none", "s: string;", "", "s := getdirstring(\"\"); i := i + 1;", 200},
        {"getdirstring of d1", "s: string;", "", "s := getdirstring(\"d1\"); i := i + 1;"},
        {"pointinpolygon", "b: boolean;", "", "b := pointinpolygon(\"1 1 0 0 10 0 10 10 0 10\"); i := i + 1;"},
        {"strtoint", "k: integer;", "", "k := strtoint(\"12345\"); i := i + 1;"},
    };
    // An install folder whose data folder holds a thousand folders and a
    // thousand files, for the look-ups and listings.
    const std::filesystem::path install =
        std::filesystem::temp_directory_path() / ("goreader-charges-" + std::to_string(getpid()));
    for (int i = 0; i < 1000; ++i) {
      std::filesystem::create_directories(install / "data" / ("d" + std::to_string(i)));
      TMemoryStream(std::string("x")).SaveToFile(install / "data" / ("f" + std::to_string(i) + ".txt"));
    }
    paths::ScopedExeDir useInstall(install);
    for (const StepKind& kind : stepKinds) {
      std::vector<double> perStep;
      std::int64_t spent = 0;
      for (int round = 0; round < 3; ++round) {
        auto doc = newDoc();
        ScriptWorkScope work(std::int64_t{1} << 40);
        std::string block = "var i: integer; " + kind.decl + " begin i := 0; " + kind.init + " while i < " +
                            std::to_string(kind.loops) + " do begin " + kind.body + " end; end;";
        double start = CpuNs();
        doc->Content().OnPageBlock(block);
        double ns = CpuNs() - start;
        spent = ScriptWorkScope::Current()->spent;
        perStep.push_back(ns / static_cast<double>(spent));
      }
      const double ns = Median(perStep);
      std::printf("%-20s %8.1f ns a step  %6.1f simplest steps %12lld steps\n", kind.title, ns, ns / step,
                  static_cast<long long>(spent));
    }
    std::filesystem::remove_all(install);
    return 0;
  }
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
  if (only == "shape ticks") {
    constexpr int kShapes = 2000;
    const double still = Median({ShapeTickNs(host, kShapes, 100'000), ShapeTickNs(host, kShapes, 100'000),
                                 ShapeTickNs(host, kShapes, 100'000)});
    const double drawing =
        Median({ShapeTickNs(host, kShapes, 10), ShapeTickNs(host, kShapes, 10), ShapeTickNs(host, kShapes, 10)});
    const double still10 = Median({ShapeTickNs(host, kShapes, 100'000, 10), ShapeTickNs(host, kShapes, 100'000, 10),
                                   ShapeTickNs(host, kShapes, 100'000, 10)});
    const double drawing10 = Median(
        {ShapeTickNs(host, kShapes, 10, 10), ShapeTickNs(host, kShapes, 10, 10), ShapeTickNs(host, kShapes, 10, 10)});
    const double large = Median({DrawingNs(host, 400), DrawingNs(host, 400), DrawingNs(host, 400)});
    const double tiny = Median({DrawingNs(host, 1), DrawingNs(host, 1), DrawingNs(host, 1)});
    const double pixel = large / (400 * 400);
    std::printf("shape tick, nothing drawn: %8.1f ns  %6.1f steps\n", still, still / step);
    std::printf("shape tick, item drawn:    %8.1f ns  %6.1f steps\n", drawing, drawing / step);
    std::printf("each still item more, nothing drawn: %8.1f ns  %6.1f steps\n", (still10 - still) / 10,
                (still10 - still) / 10 / step);
    std::printf("each still item more, all drawn:     %8.1f ns  %6.1f steps\n", (drawing10 - drawing) / 10,
                (drawing10 - drawing) / 10 / step);
    std::printf("pixel of a large drawing:  %8.3f ns\n", pixel);
    std::printf("tiny drawing:              %8.1f ns  %6.0f pixels\n", tiny, tiny / pixel);
    std::printf("drawn tick beyond a still one: %8.1f ns  %6.0f pixels\n", drawing - still, (drawing - still) / pixel);
    return 0;
  }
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
