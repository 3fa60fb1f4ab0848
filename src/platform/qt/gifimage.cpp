#include "platform/gifimage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/streams.h"
#include "base/workcount.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/drawbudget.h"
#include "platform/pixelbudget.h"
#include "platform/qt/picturecodecs.h"
#include "platform/qt/qtgraphics.h"
#include "platform/timer.h"

namespace {

// Frames whose delay the picture leaves at 0 show this long, as browsers
// show them.
constexpr int kDefaultDelayMs = 100;

struct Frame {
  QImage image;
  int delayMs;
};

struct Frames {
  std::vector<Frame> frames;
  // The frames' pixels, taken from the program's budget.
  std::unique_ptr<PixelLease> lease;
  // Frames followed that found no room.
  bool cut = false;
};

// Every frame of the GIF in `data`, composed as shown, with its delay. The
// frames are decoded once so that playing depends on nothing but the clock.
// A picture whose header declares sides beyond the pixels allowed is
// refused before it is decoded.
Frames DecodeFrames(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  const std::int64_t allowed = std::min(limits::kGifDecodedPixels, Current<PixelBudget>().Free());
  MeasurePicture(std::string_view(data.constData(), static_cast<std::size_t>(data.size())), allowed);
  QImageReader reader(&buffer, QByteArrayLiteral("gif"));
  // Only the GIF reader: Qt loads none of its other picture plug-ins.
  reader.setAutoDetectImageFormat(false);
  Frames decoded;
  std::int64_t pixels = 0;
  while (decoded.frames.size() < static_cast<std::size_t>(limits::kGifFrames)) {
    QImage image = reader.read();
    if (image.isNull()) break;
    const int delay = reader.nextImageDelay();
    const std::int64_t more = std::int64_t{image.width()} * image.height();
    ThreadWorkCount().PixelsDecoded += static_cast<std::uint64_t>(more);
    if (pixels + more > allowed) {
      if (decoded.frames.empty()) throw EInvalidGraphic("picture is too large");
      decoded.cut = true;
      break;
    }
    pixels += more;
    decoded.frames.push_back({std::move(image), delay > 0 ? delay : kDefaultDelayMs});
  }
  try {
    decoded.lease = std::make_unique<PixelLease>(pixels);
  } catch (const EOutOfResources& e) {
    throw EInvalidGraphic(e.what());
  }
  return decoded;
}

}  // namespace

struct TGIFImage::Impl {
  std::vector<Frame> frames;
  std::unique_ptr<PixelLease> lease;
  bool cut = false;
  std::size_t current = 0;
  QSize size{0, 0};

  TTimer timer;
  TCanvas* canvas = nullptr;
  TRect rect;
  // What the part of the rectangle on the canvas held before the animation
  // drew on it, where it lies, and its pixels in the budget.
  QImage background;
  QPoint backgroundAt;
  std::unique_ptr<PixelLease> backgroundLease;

  Impl() {
    timer.SetEnabled(false);
    timer.SetOnTimer([this] { NextFrame(); });
  }

  void Load(const QByteArray& data) {
    Frames decoded = DecodeFrames(data);
    if (decoded.frames.empty()) throw EInvalidGraphic("not a GIF picture");
    Stop();
    size = decoded.frames.front().image.size();
    frames = std::move(decoded.frames);
    lease = std::move(decoded.lease);
    cut = decoded.cut;
    current = 0;
  }

  void Stop() {
    timer.SetEnabled(false);
    Detach();
  }

  void Detach() {
    canvas = nullptr;
    background = QImage();
    backgroundLease.reset();
  }

  QRect Target() const { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }
  // The part of the rectangle on the canvas.
  QRect Shown() const { return Target() & QtCanvasAccess::Image(*canvas).rect(); }

  // Draws the frame over what was there, counted against the draw budget
  // in use: false, drawing nothing, when it has no room.
  bool Draw(std::size_t frame) {
    if (!canvas || frames.empty() || canvas->ClipRect().IsEmpty()) return true;
    const QRect shown = Shown();
    const std::int64_t pixels = kPassesPerFrame * std::int64_t{shown.width()} * shown.height();
    if (!Current<DrawBudget>().Take(std::max(pixels, limits::kPixelsPerGifFrame))) return false;
    QPainter& painter = QtCanvasAccess::Painter(*canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(backgroundAt, background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(Target(), frames[frame].image);
    QtCanvasAccess::Changed(*canvas);
    return true;
  }

  void Schedule(int delayMs) {
    timer.SetInterval(delayMs);
    timer.SetEnabled(frames.size() > 1);
  }

  void NextFrame() {
    if (frames.empty()) return;
    const std::size_t next = (current + 1) % frames.size();
    if (!Draw(next)) return Schedule(kRetryMs);
    current = next;
    Schedule(frames[current].delayMs);
  }
};

TGIFImage::TGIFImage() : impl_(std::make_unique<Impl>()) {}

TGIFImage::~TGIFImage() = default;

void TGIFImage::LoadFromStream(TStream& stream) {
  std::int64_t length = stream.Size() - stream.Position();
  QByteArray data(static_cast<qsizetype>(std::max<std::int64_t>(length, 0)), Qt::Uninitialized);
  if (length > 0) stream.ReadBuffer(data.data(), length);
  impl_->Load(data);
}

void TGIFImage::LoadFromFile(const std::filesystem::path& file) {
  TFileStream stream(file, FileMode::OpenRead);
  LoadFromStream(stream);
}

int TGIFImage::Width() const { return impl_->size.width(); }
int TGIFImage::Height() const { return impl_->size.height(); }
int TGIFImage::FrameCount() const { return static_cast<int>(impl_->frames.size()); }
bool TGIFImage::FramesCut() const { return impl_->cut; }

void TGIFImage::Animate(TCanvas& canvas, const TRect& rect) {
  if (impl_->frames.empty() || rect.IsEmpty()) return;
  Impl& gif = *impl_;
  gif.Detach();
  gif.canvas = &canvas;
  gif.rect = rect;
  const QRect shown = gif.Shown();
  const std::int64_t pixels = std::int64_t{shown.width()} * shown.height();
  // Keeping what lies behind is a pass over it.
  if (!Current<DrawBudget>().Take(pixels)) return gif.Stop();
  try {
    gif.backgroundLease = std::make_unique<PixelLease>(pixels);
  } catch (const EOutOfResources&) {
    // No room to keep it: the frame is shown as it is, and stays.
    gif.Draw(gif.current);
    return gif.Stop();
  }
  gif.background = QtCanvasAccess::Image(canvas).copy(shown);
  gif.backgroundAt = shown.topLeft();
  gif.Draw(gif.current);
  if (!gif.timer.Enabled()) gif.Schedule(gif.frames[gif.current].delayMs);
}

void TGIFImage::StopAnimation() { impl_->Stop(); }

bool TGIFImage::Animating() const { return impl_->canvas != nullptr; }
