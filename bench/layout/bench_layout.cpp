// Parses and lays out a large page (about 1 MB of GBK mark-up: paragraphs of
// Chinese and Latin text with fonts, bold runs, links, line breaks and
// tables) at 800 pixels with the installed fonts, against Qt's rich-text
// engine laying out the equivalent HTML at the same width in the same run.
// Prints the medians and their ratio (ours / Qt's; below 0.5 means at least
// twice as fast).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simplecellitem.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font_table.h"

namespace {

constexpr std::size_t kPageSize = 1024 * 1024;
constexpr int kWidth = 800;
constexpr int kRounds = 5;

// The same page twice: our GBK mark-up, and HTML (UTF-8) for Qt.
struct Page {
  std::string markup;
  std::string html;

  void text(std::string_view gbkText) {
    markup += gbkText;
    std::string utf8 = gbk::toUtf8(gbkText);
    for (char c : utf8) {
      if (c == '<') html += "&lt;";
      else if (c == '>') html += "&gt;";
      else if (c == '&') html += "&amp;";
      else html += c;
    }
  }
  void tags(std::string_view ours, std::string_view theirs) {
    markup += ours;
    html += theirs;
  }
};

const char* const kWords[] = {
    "\xCE\xA7\xC6\xE5",  // 围棋
    "\xBA\xDA\xD7\xD3",  // 黑子
    "\xB0\xD7\xD7\xD3",  // 白子
    "\xC6\xE5\xC5\xCC",  // 棋盘
    "\xCC\xE1\xD7\xD3",  // 提子
    "\xC6\xF8",          // 气
    "\xBD\xD9",          // 劫
    "\xB6\xA8\xCA\xBD",  // 定式
    "\xA3\xAC",          // ，
    "\xA1\xA3",          // 。
    "the ",
    "stone ",
    "group ",
    "liberty ",
    "ko ",
    "joseki ",
    "corner ",
    "territory ",
    "move ",
    "17, ",
};

void paragraph(Page& page, std::mt19937& random) {
  std::uniform_int_distribution<int> word(0, std::size(kWords) - 1), roll(0, 99), length(20, 120);
  int words = length(random);
  for (int i = 0; i < words; ++i) {
    int r = roll(random);
    if (r < 4) {
      page.tags("<B>", "<b>");
      page.text(kWords[word(random)]);
      page.tags("</B>", "</b>");
    } else if (r < 7) {
      // Our colours read "#" as "$": #0000C0 is a dark red, as is Qt's #C00000.
      page.tags("<FONT COLOR=#0000C0 SIZE=14>", "<span style=\"color:#C00000; font-size:14pt\">");
      page.text(kWords[word(random)]);
      page.tags("</FONT>", "</span>");
    } else if (r < 10) {
      page.tags("<A HREF=\"FILE://p2.txt\">", "<a href=\"p2.txt\">");
      page.text(kWords[word(random)]);
      page.tags("</A>", "</a>");
    } else {
      page.text(kWords[word(random)]);
    }
  }
  page.tags("<BR><BR>", "<br><br>");
}

void table(Page& page, std::mt19937& random) {
  page.tags("<TABLE WIDTH=100% BORDER=1>", "<table width=\"100%\" border=\"1\">");
  for (int r = 0; r < 3; ++r) {
    page.tags("<TR>", "<tr>");
    for (int c = 0; c < 3; ++c) {
      page.tags("<TD WIDTH=\"33%\">", "<td width=\"33%\">");
      page.text(kWords[random() % std::size(kWords)]);
      page.text(kWords[random() % std::size(kWords)]);
      page.tags("</TD>", "</td>");
    }
    page.tags("</TR>", "</tr>");
  }
  page.tags("</TABLE>", "</table>");
}

Page makePage() {
  std::mt19937 random(2006);
  Page page;
  for (int n = 0; page.markup.size() < kPageSize; ++n) {
    if (n % 20 == 19) table(page, random);
    else paragraph(page, random);
  }
  return page;
}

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
  QFont font;
  font.setFamilies({QString::fromStdString(FontFamilyFor("Times New Roma")), QString::fromUtf8(kFallbackFontFamily)});
  font.setPixelSize(16);
  document.setDefaultFont(font);
  document.setDocumentMargin(kWidth / 30);
  document.setTextWidth(kWidth);
  document.setHtml(html);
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
  Page page = makePage();
  QString html = QString::fromUtf8(page.html);
  std::printf("page: %.2f MB of mark-up (GBK), %.2f MB of HTML (UTF-8), width %d px\n", page.markup.size() / 1048576.0,
              page.html.size() / 1048576.0, kWidth);

  int ourHeight = 0, qtHeight = 0;
  // The first rounds also fill the font caches (and our remembered word
  // widths); they are shown but not counted.
  const double firstOurs = layOutOurs(page, ourHeight);
  const double firstQt = layOutQt(html, qtHeight);
  std::printf("first round (cold caches): ours %.1f ms, Qt %.1f ms\n", firstOurs, firstQt);
  std::vector<double> ours, qt;
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(layOutOurs(page, ourHeight));
    qt.push_back(layOutQt(html, qtHeight));
  }
  benchmark::DoNotOptimize(ourHeight);
  const double a = median(ours), b = median(qt);
  std::printf("parse and lay out (TSimpleCellItem):     %8.1f ms, page height %d px\n", a, ourHeight);
  std::printf("set HTML and lay out (QTextDocument):    %8.1f ms, page height %d px\n", b, qtHeight);
  std::printf("(medians of %d rounds)\n", kRounds);
  std::printf("ratio: %.3f\n", a / b);
  return 0;
}
