// screenshot: waits until a window with the given title is known in the
// window directory and the screen has settled, then writes the picture of
// the whole screen.
//   screenshot OUT.png [--title TITLE] [--wait SECONDS]
// TITLE is UTF-8. Exits 1 when no such window came within the wait.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "platform/windowdirectory.h"

namespace {

// The screen counts as settled when two pictures this far apart agree.
constexpr int kSettleMs = 500;

int Usage() {
  std::fputs("usage: screenshot OUT.png [--title TITLE] [--wait SECONDS]\n", stderr);
  return 2;
}

QImage Grab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::string out, title;
  int waitSeconds = 60;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--title" && i + 1 < argc) title = argv[++i];
    else if (arg == "--wait" && i + 1 < argc) waitSeconds = StrToIntDef(argv[++i], waitSeconds);
    else if (out.empty() && !arg.starts_with("--")) out = arg;
    else return Usage();
  }
  if (out.empty()) return Usage();

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  if (!title.empty()) {
    const std::string wanted = gbk::fromUtf8(title);
    while (Current<WindowDirectory>().FindWindow(wanted) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        std::fprintf(stderr, "screenshot: no window titled \"%s\" came\n", title.c_str());
        return 1;
      }
      QThread::msleep(100);
    }
  }
  QImage shot = Grab();
  for (;;) {
    QThread::msleep(kSettleMs);
    QImage next = Grab();
    if (next == shot || std::chrono::steady_clock::now() > end) break;
    shot = next;
  }
  if (!shot.save(QString::fromStdString(out), "PNG")) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
