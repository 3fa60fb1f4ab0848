#include "platform/gifimage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMovie>
#include <QPainter>

#include "base/streams.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/qt/qt_graphics.h"
#include "platform/timer.h"

namespace {

// Frames whose delay the picture leaves at 0 show this long, as browsers
// show them.
constexpr int kDefaultDelayMs = 100;

}  // namespace

struct TGIFImage::Impl {
  QByteArray bytes;
  std::unique_ptr<QBuffer> device;
  std::unique_ptr<QMovie> movie;
  QSize size{0, 0};

  TTimer timer;
  TCanvas* canvas = nullptr;
  TRect rect;
  // What the rectangle held before the animation drew on it.
  QImage background;

  Impl() {
    timer.SetEnabled(false);
    timer.SetOnTimer([this] { NextFrame(); });
  }

  void Load(QByteArray data) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    auto reader = std::make_unique<QMovie>(buffer.get(), QByteArrayLiteral("gif"));
    reader->setCacheMode(QMovie::CacheAll);
    if (!reader->isValid() || !reader->jumpToFrame(0) || reader->currentImage().isNull())
      throw EInvalidGraphic("not a GIF picture");
    Stop();
    size = reader->currentImage().size();
    movie = std::move(reader);
    device = std::move(buffer);
    bytes = std::move(data);
  }

  void Stop() {
    timer.SetEnabled(false);
    canvas = nullptr;
  }

  void Draw() {
    if (!canvas || !movie || canvas->ClipRect().IsEmpty()) return;
    QPainter& painter = QtCanvasAccess::Painter(*canvas);
    QRect target(rect.Left, rect.Top, rect.Width(), rect.Height());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target.topLeft(), background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(target, movie->currentImage());
    QtCanvasAccess::Changed(*canvas);
  }

  void Schedule() {
    int delay = movie->nextFrameDelay();
    timer.SetInterval(delay > 0 ? delay : kDefaultDelayMs);
    timer.SetEnabled(movie->frameCount() != 1);
  }

  void NextFrame() {
    if (!movie) return;
    if (!movie->jumpToNextFrame()) movie->jumpToFrame(0);
    Draw();
    Schedule();
  }
};

TGIFImage::TGIFImage() : impl_(std::make_unique<Impl>()) {}

TGIFImage::~TGIFImage() = default;

void TGIFImage::LoadFromStream(TStream& stream) {
  std::int64_t length = stream.Size() - stream.Position();
  QByteArray data(static_cast<qsizetype>(std::max<std::int64_t>(length, 0)), Qt::Uninitialized);
  if (length > 0) stream.ReadBuffer(data.data(), length);
  impl_->Load(std::move(data));
}

void TGIFImage::LoadFromFile(const std::filesystem::path& file) {
  TFileStream stream(file, FileMode::OpenRead);
  LoadFromStream(stream);
}

int TGIFImage::Width() const { return impl_->size.width(); }
int TGIFImage::Height() const { return impl_->size.height(); }

void TGIFImage::Animate(TCanvas& canvas, const TRect& rect) {
  if (!impl_->movie || rect.IsEmpty()) return;
  impl_->canvas = &canvas;
  impl_->rect = rect;
  QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
  impl_->background = QtCanvasAccess::Image(canvas).copy(area);
  impl_->Draw();
  if (!impl_->timer.Enabled()) impl_->Schedule();
}

void TGIFImage::StopAnimation() { impl_->Stop(); }

bool TGIFImage::Animating() const { return impl_->canvas != nullptr; }
