// Writing a picture of a large page (bookpage.h, 800 pixels wide), as the
// pageshot tool does: lay the page out, paint it and write it as PNG,
// against Qt's rich-text engine laying out the equivalent HTML, painting it
// into an image of the same size and writing that as PNG. Both are first
// runs: each round starts each side in a fresh process of this program, so
// neither finds fonts or caches that the other loaded. Prints the median
// time of each side and their ratio (ours / Qt's).
//
//   bench_pagepicture                    the comparison
//   bench_pagepicture --ours PAGE OUT    one run of ours, prints its ms
//   bench_pagepicture --qt HTML OUT      one run of Qt's, prints its ms
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextDocument>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/streams.h"
#include "bookpage.h"
#include "pagecheck.h"
#include "pageshot.h"
#include "pagesource.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int RunOurs(const fs::path& page, const fs::path& out) {
  const auto start = Clock::now();
  std::unique_ptr<PageSource> source = OpenMarkupFile(page);
  std::ostringstream log;
  PageCheck check(source->ReadPage(), *source, kWidth, &log);
  const PageShotResult shot = PageShot(check, out);
  std::printf("%.1f %d %d\n", MsSince(start), shot.height, shot.pageHeight);
  return 0;
}

int RunQt(const fs::path& html, const fs::path& out) {
  const auto start = Clock::now();
  QTextDocument document;
  benchpage::SetUpQtDocument(document, QString::fromStdString(ReadFileBytes(html)), kWidth);
  const int pageHeight = static_cast<int>(document.documentLayout()->documentSize().height());
  const int height = std::min(pageHeight, kMaxPageShotHeight);
  QImage image(kWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    document.drawContents(&painter, QRectF(0, 0, kWidth, height));
  }
  QImageWriter writer(QString::fromStdString(out.string()), "PNG");
  if (!writer.write(image)) return 1;
  std::printf("%.1f %d %d\n", MsSince(start), height, pageHeight);
  return 0;
}

struct Run {
  double ms = 0;
  int height = 0, pageHeight = 0;
};

// One side in a fresh process of this program.
Run RunChild(const char* side, const fs::path& input, const fs::path& out) {
  const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "' " + side + " '" + input.string() +
                              "' '" + out.string() + "'";
  Run run;
  std::FILE* child = popen(command.c_str(), "r");
  if (!child || std::fscanf(child, "%lf %d %d", &run.ms, &run.height, &run.pageHeight) != 3) std::abort();
  pclose(child);
  return run;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  if (argc == 4 && std::string(argv[1]) == "--ours") return RunOurs(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "--qt") return RunQt(argv[2], argv[3]);

  const fs::path scratch = fs::temp_directory_path() / ("goreader-pagepicture-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  std::size_t vocabularySize = 0;
  const benchpage::Page page = benchpage::makePage(vocabularySize);
  TMemoryStream(page.markup).SaveToFile(scratch / "page.txt");
  TMemoryStream(page.html).SaveToFile(scratch / "page.html");
  std::vector<double> ours, qt;
  Run lastOurs, lastQt;
  for (int round = 0; round < kRounds; ++round) {
    lastOurs = RunChild("--ours", scratch / "page.txt", scratch / "ours.png");
    lastQt = RunChild("--qt", scratch / "page.html", scratch / "qt.png");
    ours.push_back(lastOurs.ms);
    qt.push_back(lastQt.ms);
  }
  std::error_code ec;
  std::printf("page: %.2f MB of mark-up, %.2f MB of HTML; pictures %d x %d (page %d px tall), Qt's %d x %d (%d px)\n",
              page.markup.size() / 1048576.0, page.html.size() / 1048576.0, kWidth, lastOurs.height,
              lastOurs.pageHeight, kWidth, lastQt.height, lastQt.pageHeight);
  std::printf("PNG files: ours %.1f MB, Qt's %.1f MB\n", fs::file_size(scratch / "ours.png", ec) / 1048576.0,
              fs::file_size(scratch / "qt.png", ec) / 1048576.0);
  const double a = Median(ours), b = Median(qt);
  std::printf("first runs, medians of %d: pageshot (lay out, paint, PNG) %8.1f ms\n", kRounds, a);
  std::printf("                          Qt (QTextDocument, drawContents, QImageWriter PNG) %8.1f ms\n", b);
  std::printf("ratio %.3f\n", a / b);
  fs::remove_all(scratch, ec);
  return 0;
}
