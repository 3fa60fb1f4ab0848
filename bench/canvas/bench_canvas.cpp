// The canvas against plain Qt doing the same work in the same run: text
// measuring word by word (as layout does), copying and stretching pictures,
// and gradient fillings. Qt works on its fast image formats (32-bit, with
// premultiplied alpha for the transparent picture); what a program keeps
// from one use to the next (Qt's font and metrics) is made before the
// timing, and what ours does on every draw (keying the transparent colour)
// Qt does on every draw too. Each line says what Qt does; prints the median
// time of a few rounds and the ratio ours / Qt.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "markup/paint/gradients.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fonttable.h"

namespace {

// The median of seven rounds of `rounds` runs each, in milliseconds a run.
template <typename Work>
double millis(int rounds, Work work) {
  work();  // warm up
  std::vector<double> times;
  for (int round = 0; round < 7; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    rounds);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void report(const char* name, const char* peerWork, double ours, double peer) {
  std::printf("%-28s ours %9.3f ms   Qt %9.3f ms   ratio %.2f   (Qt: %s)\n", name, ours, peer, ours / peer, peerWork);
}

// A page's words: a few words again and again, as text repeats its words.
std::vector<std::string> repeatedWords() {
  std::vector<std::string> w;
  const char* samples[] = {"Hello,", " ", "world", "\xD6\xD0", "\xCE\xC4\xA3\xAC", "Go", "\xCE\xA7", "\xC6\xE5"};
  for (int i = 0; i < 2000; ++i) w.emplace_back(samples[i % 8]);
  return w;
}

// 2,000 words that all differ: Latin words of 3 to 9 letters and words of
// one to four Chinese characters, taking turns.
std::vector<std::string> distinctWords() {
  std::vector<std::string> w;
  for (int i = 0; i < 2000; ++i) {
    std::string word;
    if (i % 2 == 0) {
      for (int n = i / 2, k = 0; k < 3 + i % 7; ++k, n /= 5) word += static_cast<char>('a' + (n + 7 * k) % 26);
    } else {
      for (int n = i / 2, k = 0; k < 1 + i % 4; ++k, n /= 40) {
        word += static_cast<char>(0xB0 + (n + k) % 40);
        word += static_cast<char>(0xA1 + (n * 7 + k) % 94);
      }
    }
    w.push_back(std::move(word));
  }
  std::sort(w.begin(), w.end());
  if (std::unique(w.begin(), w.end()) != w.end()) std::abort();
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);

  {
    TBitmap scratch(1, 1);
    TCanvas& c = scratch.Canvas();
    c.Font().Name = "\xCB\xCE\xCC\xE5";
    c.Font().Size = 9;
    // The same face as ours, made once as a Qt program keeps its font; each
    // word still comes as GBK text and is converted, as ours is.
    QFont font;
    font.setFamilies({QString::fromStdString(FontFamilyFor(c.Font().Name)), QString::fromUtf8(kFallbackFontFamily)});
    font.setPixelSize(c.Font().PixelSize());
    font.setKerning(false);
    const QFontMetrics metrics(font);
    volatile int sink = 0;
    // Rounds of both sides take turns, and the ratio is the median of the
    // rounds' ratios: a machine busy with other work slows both alike.
    auto measure = [&](const char* name, const std::vector<std::string>& list) {
      auto ours = [&] {
        for (const std::string& w : list) sink = sink + c.TextWidth(w);
      };
      auto peer = [&] {
        for (const std::string& w : list) {
          const std::u16string wide = gbk::toUtf16(w);
          sink = sink + metrics.horizontalAdvance(QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size())));
        }
      };
      std::vector<double> a, b, ratios;
      for (int round = 0; round < 21; ++round) {
        a.push_back(millis(5, ours));
        b.push_back(millis(5, peer));
        ratios.push_back(a.back() / b.back());
      }
      std::printf("%-28s ours %9.3f ms   Qt %9.3f ms   ratio %.2f   (Qt: %s)\n", name, median(a), median(b),
                  median(ratios), "QFontMetrics made once, GBK converted per word");
    };
    measure("measure 2000 distinct words", distinctWords());
    measure("measure a page's 2000 words", repeatedWords());

    // Drawing a page's text, as a page is painted frame after frame: ours
    // against Qt drawing the same runs at the same places on the same kind
    // of picture, each word converted from GBK as ours is.
    TBitmap page(800, 600);
    TCanvas& pc = page.Canvas();
    pc.Font() = c.Font();
    pc.Brush().Style = bsClear;
    QImage qPage(800, 600, QImage::Format_RGB32);
    const int ascent = metrics.ascent();
    auto draw = [&](const char* name, const std::vector<std::string>& list, auto&& turn) {
      auto place = [](std::size_t i) { return std::pair{static_cast<int>(i % 20) * 40, static_cast<int>(i / 20) * 6}; };
      auto ours = [&] {
        turn();
        for (std::size_t i = 0; i < list.size(); ++i) {
          auto [x, y] = place(i);
          pc.TextOut(x, y, list[i]);
        }
      };
      auto peer = [&] {
        turn();
        QPainter p(&qPage);
        p.setFont(font);
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < list.size(); ++i) {
          auto [x, y] = place(i);
          const std::u16string wide = gbk::toUtf16(list[i]);
          p.drawText(x, y + ascent, QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size())));
        }
      };
      std::vector<double> a, b, ratios;
      for (int round = 0; round < 11; ++round) {
        a.push_back(millis(3, ours));
        b.push_back(millis(3, peer));
        ratios.push_back(a.back() / b.back());
      }
      std::printf("%-28s ours %9.3f ms   Qt %9.3f ms   ratio %.2f   (Qt: %s)\n", name, median(a), median(b),
                  median(ratios), "drawText at the baseline, QFont made once, GBK converted per word");
    };
    // Words never drawn before: each run draws the next 2,000 of a list
    // many times longer than any set of kept shapes.
    std::vector<std::string> fresh;
    for (int i = 0; i < 2000 * 40; ++i) {
      std::string word;
      if (i % 2 == 0) {
        word = "w" + std::to_string(i);
      } else {
        for (int n = i; n > 0; n /= 40 * 94) {
          word += static_cast<char>(0xB0 + n % (40 * 94) / 94);
          word += static_cast<char>(0xA1 + n % 94);
        }
      }
      fresh.push_back(std::move(word));
    }
    std::size_t next = 0;
    std::vector<std::string> run(2000);
    auto turn = [&] {
      std::copy_n(fresh.begin() + static_cast<std::ptrdiff_t>(next), run.size(), run.begin());
      next = (next + run.size()) % fresh.size();
    };
    draw("draw 2000 words never drawn", run, turn);
    const std::vector<std::string> words = repeatedWords();
    draw("draw a page's 2000 words", words, [] {});
  }

  TBitmap picture(800, 600), target(800, 600), half(400, 300);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 2400; ++x) picture.ScanLine(y)[x] = static_cast<std::uint8_t>(x ^ y);
  QImage qPicture(800, 600, QImage::Format_RGB32), qTarget(800, 600, QImage::Format_RGB32),
      qHalf(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) qPicture.setPixel(x, y, qRgb((3 * x) ^ y, (3 * x + 1) ^ y, (3 * x + 2) ^ y));
  qTarget.fill(Qt::white);
  qHalf.fill(Qt::gray);

  report("draw 800x600", "drawImage, Source mode, RGB32", millis(50, [&] { target.Canvas().Draw(0, 0, picture); }),
         millis(50, [&] {
           QPainter p(&qTarget);
           p.setCompositionMode(QPainter::CompositionMode_Source);
           p.drawImage(0, 0, qPicture);
         }));
  report("stretch 400x300 to 800x600", "drawImage into a rectangle, Source mode, RGB32",
         millis(50,
                [&] {
                  target.Canvas().StretchDraw({0, 0, 800, 600}, half);
                }),
         millis(50, [&] {
           QPainter p(&qTarget);
           p.setCompositionMode(QPainter::CompositionMode_Source);
           p.drawImage(QRect(0, 0, 800, 600), qHalf);
         }));
  // Transparent pictures: ours keys the colour of the bottom-left pixel
  // while copying; Qt does the same work each time, making an alpha copy
  // of the picture with the key's pixels cleared and drawing it.
  picture.SetTransparent(true);
  const QRgb key = qPicture.pixel(0, 599);
  report("transparent draw 800x600", "keyed ARGB32 premultiplied copy made and drawn",
         millis(50, [&] { target.Canvas().Draw(0, 0, picture); }), millis(50, [&] {
           QImage keyed = qPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
           for (int y = 0; y < keyed.height(); ++y) {
             auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
             for (int x = 0; x < keyed.width(); ++x)
               if (line[x] == key) line[x] = 0;
           }
           QPainter p(&qTarget);
           p.drawImage(0, 0, keyed);
         }));
  report("gradient 800x600", "fillRect with a vertical QLinearGradient, RGB32",
         millis(20, [&] { FillGradientBitmap("#000000;0;#FFFFFF;100", target); }), millis(20, [&] {
           QPainter p(&qTarget);
           QLinearGradient g(0, 0, 0, 600);
           g.setColorAt(0, Qt::black);
           g.setColorAt(1, Qt::white);
           p.fillRect(QRect(0, 0, 800, 600), g);
         }));
  return 0;
}
