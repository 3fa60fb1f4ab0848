// Parses and lays out a large page (about 1 MB of GBK mark-up: paragraphs of
// Chinese and Latin text with fonts, bold runs, links, line breaks and
// tables) at 800 pixels with the installed fonts, against Qt's rich-text
// engine laying out the equivalent HTML at the same width in the same run.
// The text has the vocabulary of a real book: hundreds of distinct Chinese
// characters and thousands of distinct Latin words, the common ones far
// more often than the rare ones. Prints the first round (cold caches) and
// the median of the repeat rounds, each with its ratio (ours / Qt's; below
// 0.5 means at least twice as fast).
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

// The vocabulary: Chinese words of one to three characters drawn from the
// first 800 characters of GB2312 (its most frequent level), Latin words of
// two to four syllables, numbers and punctuation; a word is picked with a
// frequency that falls with its rank, as in real text.
class Vocabulary {
public:
  explicit Vocabulary(std::mt19937& random) {
    std::uniform_int_distribution<int> character(0, 799), chars(1, 3), syllables(2, 4),
        syllable(0, static_cast<int>(std::size(kSyllables)) - 1);
    for (int i = 0; i < 2500; ++i) {
      std::string word;
      for (int k = chars(random); k > 0; --k) {
        const int c = character(random);
        word += static_cast<char>(0xB0 + c / 94);
        word += static_cast<char>(0xA1 + c % 94);
      }
      words_.push_back(word);
    }
    for (int i = 0; i < 4000; ++i) {
      std::string word;
      for (int k = syllables(random); k > 0; --k) word += kSyllables[syllable(random)];
      words_.push_back(word + " ");
    }
    for (const char* other : {"\xA3\xAC", "\xA1\xA3", "17, ", "1999 ", "\xA3\xBF"}) words_.emplace_back(other);
    std::shuffle(words_.begin(), words_.end(), random);
    // Zipf's law: the word of rank r with weight 1 / r.
    std::vector<double> weights;
    for (std::size_t r = 1; r <= words_.size(); ++r) weights.push_back(1.0 / static_cast<double>(r));
    pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }
  const std::string& Word(std::mt19937& random) { return words_[pick_(random)]; }
  std::size_t Size() const { return words_.size(); }

private:
  static constexpr const char* kSyllables[] = {"ko",  "se", "ki", "ja", "tu", "ri", "mo", "ga", "shi", "ne",
                                               "ban", "to", "me", "go", "ta", "hi", "ra", "no", "de",  "su",
                                               "ka",  "ze", "mi", "po", "ru", "an", "el", "or", "is",  "un"};
  std::vector<std::string> words_;
  std::discrete_distribution<std::size_t> pick_;
};

void paragraph(Page& page, Vocabulary& vocabulary, std::mt19937& random) {
  std::uniform_int_distribution<int> roll(0, 99), length(20, 120);
  int words = length(random);
  for (int i = 0; i < words; ++i) {
    int r = roll(random);
    if (r < 4) {
      page.tags("<B>", "<b>");
      page.text(vocabulary.Word(random));
      page.tags("</B>", "</b>");
    } else if (r < 7) {
      // Our colours read "#" as "$": #0000C0 is a dark red, as is Qt's #C00000.
      page.tags("<FONT COLOR=#0000C0 SIZE=14>", "<span style=\"color:#C00000; font-size:14pt\">");
      page.text(vocabulary.Word(random));
      page.tags("</FONT>", "</span>");
    } else if (r < 10) {
      page.tags("<A HREF=\"FILE://p2.txt\">", "<a href=\"p2.txt\">");
      page.text(vocabulary.Word(random));
      page.tags("</A>", "</a>");
    } else {
      page.text(vocabulary.Word(random));
    }
  }
  page.tags("<BR><BR>", "<br><br>");
}

void table(Page& page, Vocabulary& vocabulary, std::mt19937& random) {
  page.tags("<TABLE WIDTH=100% BORDER=1>", "<table width=\"100%\" border=\"1\">");
  for (int r = 0; r < 3; ++r) {
    page.tags("<TR>", "<tr>");
    for (int c = 0; c < 3; ++c) {
      page.tags("<TD WIDTH=\"33%\">", "<td width=\"33%\">");
      page.text(vocabulary.Word(random));
      page.text(vocabulary.Word(random));
      page.tags("</TD>", "</td>");
    }
    page.tags("</TR>", "</tr>");
  }
  page.tags("</TABLE>", "</table>");
}

Page makePage(std::size_t& vocabularySize) {
  std::mt19937 random(2006);
  Vocabulary vocabulary(random);
  vocabularySize = vocabulary.Size();
  Page page;
  for (int n = 0; page.markup.size() < kPageSize; ++n) {
    if (n % 20 == 19) table(page, vocabulary, random);
    else paragraph(page, vocabulary, random);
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
  std::size_t vocabularySize = 0;
  Page page = makePage(vocabularySize);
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
