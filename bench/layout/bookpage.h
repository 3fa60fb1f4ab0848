#pragma once
// A large book page (about 1 MB of GBK mark-up: paragraphs of Chinese and
// Latin text with fonts, bold runs, links, line breaks and tables) and the
// equivalent HTML for Qt's rich-text engine, for the benches that set our
// page against Qt's. The text has the vocabulary of a real book: hundreds
// of distinct Chinese characters and thousands of distinct Latin words, the
// common ones far more often than the rare ones.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QTextDocument>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "platform/fonttable.h"

namespace benchpage {

constexpr std::size_t kPageSize = 1024 * 1024;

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

// A paragraph: our text lines end with two breaks; Qt's paragraph is a
// block of the text's line height, whose one break and end make the same
// empty line.
inline void paragraph(Page& page, Vocabulary& vocabulary, std::mt19937& random) {
  std::uniform_int_distribution<int> roll(0, 99), length(20, 120);
  page.tags("", "<div class=\"text\">");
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
  page.tags("<BR><BR>", "<br></div>");
}

inline void table(Page& page, Vocabulary& vocabulary, std::mt19937& random) {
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

inline Page makePage(std::size_t& vocabularySize) {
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

// The spacing our page text puts between lines, in pixels.
constexpr int kPageLineSpacing = 5;

// Qt's document set up as our page text is: the base face at 16 pixels,
// margins of a thirtieth of the width, and lines at least the base face's
// height plus our line spacing apart, as our lines are (Qt would otherwise
// space lines by each font's own line spacing, and the two pages would
// differ in height by a tenth).
inline void SetUpQtDocument(QTextDocument& document, const QString& html, int width) {
  QFont font;
  font.setFamilies({QString::fromStdString(FontFamilyFor("Times New Roma")), QString::fromUtf8(kFallbackFontFamily)});
  font.setPixelSize(16);
  document.setDefaultFont(font);
  document.setDocumentMargin(width / 30);
  document.setTextWidth(width);
  const int lineHeight = QFontMetrics(font).height() + kPageLineSpacing;
  document.setDefaultStyleSheet(
      QStringLiteral(".text { -qt-line-height-type: minimum; line-height: %1px }").arg(lineHeight));
  document.setHtml(html);
}

}  // namespace benchpage
