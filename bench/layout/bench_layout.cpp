// Parses and lays out a large page (bookpage.h) at 800 pixels with the
// installed fonts, against Qt's rich-text engine laying out the equivalent
// HTML at the same width in the same run. Prints the first round (cold
// caches) and the median of the repeat rounds, each with its ratio (ours / Qt's; below
// 0.5 means at least twice as fast).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bookpage.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

using benchpage::Page;
constexpr int kWidth = 800;
constexpr int kRounds = 5;

// Lays the page out in a flow of page text.
double layOutOurs(const Page& page, int& height) {
  auto start = std::chrono::steady_clock::now();
  TBitmap bitmap(1, 1);
  TLinePropertyList lines;
  TSimpleCellItem flow;
  SetUpPageFlow(flow, lines, bitmap.Canvas(), kWidth);
  flow.ParseMarkup(page.markup);
  height = flow.Height;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double layOutQt(const QString& html, int& height) {
  auto start = std::chrono::steady_clock::now();
  QTextDocument document;
  benchpage::SetUpQtDocument(document, html, kWidth);
  height = static_cast<int>(document.documentLayout()->documentSize().height());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  std::size_t vocabularySize = 0;
  Page page = benchpage::makePage(vocabularySize);
  QString html = QString::fromUtf8(page.html);
  std::printf("page: %.2f MB of mark-up (GBK), %.2f MB of HTML (UTF-8), width %d px, %zu distinct words\n",
              page.markup.size() / 1048576.0, page.html.size() / 1048576.0, kWidth, vocabularySize);

  int ourHeight = 0, qtHeight = 0;
  // The first rounds also fill the font caches (and our remembered word
  // widths); they are shown but not counted.
  const double firstOurs = layOutOurs(page, ourHeight);
  const double firstQt = layOutQt(html, qtHeight);
  std::printf("first round (cold caches):               ours %8.1f ms, Qt %8.1f ms, ratio %.3f\n", firstOurs, firstQt,
              firstOurs / firstQt);
  std::vector<double> ours, qt;
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(layOutOurs(page, ourHeight));
    qt.push_back(layOutQt(html, qtHeight));
  }
  benchmark::DoNotOptimize(ourHeight);
  const double a = median(ours), b = median(qt);
  std::printf("parse and lay out (TSimpleCellItem):     %8.1f ms, page height %d px\n", a, ourHeight);
  std::printf("set HTML and lay out (QTextDocument):    %8.1f ms, page height %d px\n", b, qtHeight);
  std::printf("repeat rounds (medians of %d):           ratio %.3f\n", kRounds, a / b);
  return 0;
}
