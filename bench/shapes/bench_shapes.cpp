// A vector shape of 1,000 path items rendered frame after frame, against
// plain QPainter drawing the same paths on the same kind of picture in the
// same run. Each item fits its own 100 x 100 space into a 40 x 40 box, fills
// a half-transparent closed path of lines and a cubic curve by the non-zero
// rule and strokes it 2 units wide. Prints each time and the ratio ours / Qt.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/sysutils.h"
#include "pageobjects/shapes/vgshap.h"
#include "platform/canvas.h"
#include "platform/fakes/fakeclock.h"

namespace {

constexpr int kItems = 1000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kBox = 40;

template <typename Work>
double millis(Work& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs both sides in turn, `rounds` times, and prints the median times and
// the median of the rounds' ratios ours / Qt: a machine busy with other work
// slows both sides of a round alike.
template <typename Ours, typename Peer>
void compare(const char* name, int rounds, Ours ours, Peer peer) {
  ours();  // warm up
  peer();
  std::vector<double> a, b, ratio;
  for (int i = 0; i < rounds; ++i) {
    a.push_back(millis(ours));
    b.push_back(millis(peer));
    ratio.push_back(a.back() / b.back());
  }
  std::printf("%-36s ours %9.3f ms   Qt %9.3f ms   ratio %.2f\n", name, median(a), median(b), median(ratio));
}

int itemX(int i) { return (i * 37) % (kWidth - kBox); }
int itemY(int i) { return (i * 53) % (kHeight - kBox); }
int red(int i) { return (i * 97) % 256; }

std::string shapeText() {
  std::string text;
  for (int i = 0; i < kItems; ++i) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", red(i), 128, 255 - red(i));
    text += "<NEWITEM IDNAME=p" + IntToStr(i) + " X=" + IntToStr(itemX(i)) + " Y=" + IntToStr(itemY(i)) +
            " WIDTH=40 HEIGHT=40 SELFWIDTH=100 SELFHEIGHT=100>\n"
            "2 #" +
            colour + " 200\n1 #000000\n3 2\n305\n501 10 10\n503 90 20\n513 80 60 60 90 20 80\n303\n304\n</NEWITEM>\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  FakeClock clock;  // the shape's timer stays quiet
  ScopedService<Clock> useClock(clock);

  TVGShap shape;
  shape.SetWidth(kWidth);
  shape.SetHeight(kHeight);
  TMemoryStream text(shapeText());
  shape.LoadFromStream(text);
  TBitmap host(kWidth, kHeight);
  shape.SetCanvas(&host.Canvas());

  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  // A shape fills by the non-zero rule unless its program asks for the
  // even-odd one, as these items don't.
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  path.moveTo(10, 10);
  path.lineTo(90, 20);
  path.cubicTo(80, 60, 60, 90, 20, 80);
  path.closeSubpath();
  auto peerFrame = [&] {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (int i = 0; i < kItems; ++i) {
      // The same fit as the shape's: 100 x 100 into the 40 x 40 box.
      p.setTransform(QTransform::fromScale(0.4, 0.4) * QTransform::fromTranslate(itemX(i), itemY(i)));
      p.fillPath(path, QColor(red(i), 128, 255 - red(i), 200));
      p.strokePath(path, pen);
    }
  };

  // A frame draws every item afresh: a frame that left items out (a budget
  // that blanks them) would flatter us, so the run stops on it.
  shape.Refresh();
  int drawn = 0;
  for (int i = 0; i < kItems; ++i) {
    const TColor centre = host.Pixel(itemX(i) + kBox / 2, itemY(i) + kBox / 2);
    const int green = (centre >> 8) & 0xFF;
    if (green >= 90 && green <= 170) ++drawn;
  }
  std::printf("a frame drew %d of %d items' centres\n", drawn, kItems);
  if (drawn < kItems * 9 / 10) return 1;

  compare(
      "render 1,000 path items", 41, [&] { shape.RenderItems(); }, peerFrame);
  compare(
      "frame: render and copy to the host", 41, [&] { shape.Refresh(); },
      [&] {
        peerFrame();
        QImage shown = picture.convertToFormat(QImage::Format_BGR888);
      });
  return 0;
}
