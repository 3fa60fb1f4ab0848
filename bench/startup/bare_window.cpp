// The peer of the reader's start-up: a bare Qt window with the reader's
// title and size showing four lines of Chinese text.
//
//   bench_startup_window TITLE WIDTH HEIGHT
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

class TextWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const char* lines[] = {"\xe5\x9b\xb4\xe6\xa3\x8b\xe5\x85\xa5\xe9\x97\xa8", "\xe7\xac\xac\xe4\xb8\x80\xe7\xab\xa0",
                           "\xe5\xae\x9a\xe5\xbc\x8f\xe4\xb8\x8e\xe6\x89\x8b\xe7\xad\x8b",
                           "\xe6\xad\xbb\xe6\xb4\xbb\xe9\xa2\x98"};
    int y = 30;
    for (const char* line : lines) {
      painter.drawText(20, y, QString::fromUtf8(line));
      y += 24;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) return 2;
  TextWindow window;
  window.setWindowTitle(QString::fromUtf8(argv[1]));
  window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
  window.show();
  return app.exec();
}
