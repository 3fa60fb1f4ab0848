/*
 * Implements the bitmap's pixel store on QImage. Every image it allocates is first charged to the
 * pixel budget through a shared lease. A store copied by Assign shares both the QImage and the
 * lease until Unshare makes a private copy. A store may also carry a sharp copy enlarged by the
 * pixel ratio, with a lease of its own; SharpImage makes it on first request, and it is dropped
 * when raw pixels are handed out for writing or the ratio changes. Replacing a store always ends
 * the canvas's painters first. Loading decodes within what the budget has free, and saving picks
 * the encoder from the file's extension.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/streams.h"
#include "base/workcount.h"
#include "platform/canvas.h"
#include "platform/pixelbudget.h"
#include "platform/qt/picturecodecs.h"
#include "platform/qt/qtgraphics.h"

namespace {

// Multiplied as 64-bit so that two large int sides cannot overflow.
std::int64_t pixelsOf(const QImage& image) { return std::int64_t{image.width()} * image.height(); }

// The budget's share of a new image of `pixels`, counted as allocated.
std::shared_ptr<const PixelLease> leaseFor(std::int64_t pixels) {
  // Images with no pixels get a null lease. Its use count is 0, so Unshare treats such a store as
  // not shared.
  if (pixels <= 0) return nullptr;
  // Throws EOutOfResources when the budget is full. The allocation is counted only after the lease
  // succeeds.
  auto lease = std::make_shared<const PixelLease>(pixels);
  ThreadWorkCount().PixelsAllocated += static_cast<std::uint64_t>(pixels);
  return lease;
}

// A zero-filled store of the given size with its pixels taken from the
// budget before they are allocated.
std::unique_ptr<TBitmap::Store> blankStore(int width, int height, TPixelFormat format) {
  auto store = std::make_unique<TBitmap::Store>();
  store->format = format;
  store->width = width;
  store->height = height;
  // A store with a zero side keeps its sides but has a null image and no lease.
  if (width <= 0 || height <= 0) return store;
  // Checked against the bitmap limit before the budget is touched, so a request for impossible
  // sides fails without taking anything.
  if (!PictureFits(width, height, limits::kBitmapPixels))
    throw EOutOfResources("bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  // The lease is taken before the allocation. If the allocation then fails and throws, the store
  // is destroyed and its lease gives the pixels back.
  store->lease = leaseFor(std::int64_t{width} * height);
  store->image = QImage(width, height, QtFormat(format));
  if (store->image.isNull()) throw EOutOfResources("out of memory for a bitmap");
  // A new QImage's memory is not initialised; zero filling makes every new bitmap start black.
  store->image.fill(0);
  return store;
}

// A side of the sharp copy.
int sharpSide(int side, double ratio) { return static_cast<int>(std::ceil(side * ratio)); }

}  // namespace

// Returns null at a ratio of 1 or below, for a bitmap with no image, or when the budget cannot
// hold the copy; callers then draw on the pixels alone. Otherwise the copy is made once by
// nearest-neighbour scaling and cached in the store.
QImage* SharpImage(const TBitmap::Store& store) {
  if (store.ratio <= 1 || store.image.isNull()) return nullptr;
  if (store.sharp.isNull()) {
    const int w = sharpSide(store.width, store.ratio), h = sharpSide(store.height, store.ratio);
    std::shared_ptr<const PixelLease> lease;
    try {
      lease = leaseFor(std::int64_t{w} * h);
    } catch (const EOutOfResources&) {
      return nullptr;
    }
    QImage sharp =
        store.image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QtFormat(store.format));
    if (sharp.isNull()) return nullptr;
    // With this ratio, a painter on the copy works in the bitmap's pixels.
    sharp.setDevicePixelRatio(store.ratio);
    store.sharp = std::move(sharp);
    // The lease is stored only once the copy exists; on an early null return the local lease gives
    // its pixels back.
    store.sharpLease = std::move(lease);
  }
  return &store.sharp;
}

TBitmap::TBitmap() : store_(std::make_unique<Store>()), canvas_(new TCanvas(*this)) {}

// The format is set while the bitmap is still empty, so that the store is allocated only once, in
// its final format.
TBitmap::TBitmap(int width, int height, TPixelFormat format) : TBitmap() {
  SetPixelFormat(format);
  SetSize(width, height);
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return store_->width; }
int TBitmap::Height() const { return store_->height; }

// The painters paint on the old store's images, so they are ended before it goes. The ratio is
// carried over, but the new store starts without a sharp copy.
void TBitmap::ReplaceStore(std::unique_ptr<Store> store) {
  canvas_->ReleasePainter();
  store->ratio = store_->ratio;
  store_ = std::move(store);
}

double TBitmap::PixelRatio() const { return store_->ratio; }

void TBitmap::SetPixelRatio(double ratio) {
  // Ratios below 1 count as 1. A change drops the sharp copy, which was sized for the old ratio.
  ratio = std::max(ratio, 1.0);
  if (ratio == store_->ratio) return;
  DropSharp();
  store_->ratio = ratio;
}

TSize TBitmap::SharpSize() const { return {sharpSide(Width(), store_->ratio), sharpSide(Height(), store_->ratio)}; }

void TBitmap::SetSharpCopy(const TBitmap& picture) {
  const TSize size = SharpSize();
  // Ignored unless the picture has exactly the sharp sides. For example, a 10 x 4 bitmap at ratio
  // 2 takes only a 20 x 8 picture.
  if (store_->ratio <= 1 || Empty() || picture.Width() != size.cx || picture.Height() != size.cy) return;
  // Taken before the conversion, so a full budget throws before anything changes.
  auto lease = leaseFor(std::int64_t{size.cx} * size.cy);
  QImage sharp = picture.store_->image.convertToFormat(QtFormat(store_->format));
  if (sharp.isNull()) throw EOutOfResources("out of memory for a bitmap");
  sharp.setDevicePixelRatio(store_->ratio);
  // Ended before the image it paints on is replaced.
  canvas_->ReleaseSharpPainter();
  store_->sharp = std::move(sharp);
  store_->sharpLease = std::move(lease);
}

void TBitmap::DropSharp() {
  if (store_->sharp.isNull()) return;
  canvas_->ReleaseSharpPainter();
  store_->sharp = QImage();
  store_->sharpLease.reset();
}

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

void TBitmap::SetSize(int width, int height) {
  // Negative sides become 0. The old pixels fill the top-left overlap and the rest stays zero.
  // Going from 4 x 3 to 2 x 5 copies 3 rows of 2 pixels each.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  auto store = blankStore(width, height, store_->format);
  const QImage& old = store_->image;
  // No rows are copied when the new image is null. An old null image reports a height of 0.
  int rows = store->image.isNull() ? 0 : std::min(height, old.height());
  std::size_t bytes =
      static_cast<std::size_t>(std::min(width, old.width())) * static_cast<std::size_t>(BytesPerPixel());
  for (int y = 0; y < rows; ++y) std::memcpy(store->image.scanLine(y), old.constScanLine(y), bytes);
  ReplaceStore(std::move(store));
}

TPixelFormat TBitmap::PixelFormat() const { return store_->format; }

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == store_->format) return;
  auto store = blankStore(Width(), Height(), format);
  // BytesPerPixel still reflects the old format here, because store_ has not been replaced yet.
  int from = BytesPerPixel(), to = format == pf24bit ? 3 : 4;
  for (int y = 0; y < store->image.height(); ++y) {
    const std::uint8_t* s = store_->image.constScanLine(y);
    std::uint8_t* d = store->image.scanLine(y);
    for (int x = 0; x < Width(); ++x, s += from, d += to) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      // Widening gives each pixel an opaque fourth byte; narrowing drops it.
      if (to == 4) d[3] = 0xFF;
    }
  }
  ReplaceStore(std::move(store));
}

// For writing raw pixels: the image is made private, and the sharp copy is dropped because it
// would no longer match them.
TBitmap::Store& TBitmap::PixelStore() {
  Unshare();
  DropSharp();
  return *store_;
}

// The canvas draws on both the pixels and the sharp copy, so the copy is kept here.
TBitmap::Store& TBitmap::DrawingStore() {
  Unshare();
  return *store_;
}

void TBitmap::Unshare() {
  // A use count above 1 means another bitmap shares this image and lease through Assign.
  if (store_->lease.use_count() <= 1) return;
  // The copy's lease is taken first, so a full budget throws before anything is copied. The move
  // below releases this bitmap's hold on the shared lease.
  auto lease = leaseFor(pixelsOf(store_->image));
  QImage own = store_->image.copy();
  if (own.isNull()) throw EOutOfResources("out of memory for a bitmap");
  store_->image = std::move(own);
  store_->lease = std::move(lease);
}

std::uint8_t* TBitmap::ScanLine(int y) {
  // Checked against the current image, before PixelStore may copy it.
  if (y < 0 || y >= store_->image.height()) throw std::out_of_range("scan line index out of range");
  return PixelStore().image.scanLine(y);
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= store_->image.height()) throw std::out_of_range("scan line index out of range");
  // The const overload reads the image in place, even when it is shared.
  return store_->image.constScanLine(y);
}

TColor TBitmap::Pixel(int x, int y) const {
  // Points outside the bitmap read as black. Pixels are stored blue, green, red, as the byte order
  // here shows.
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clBlack;
  const std::uint8_t* p = ScanLine(y) + static_cast<std::ptrdiff_t>(x) * BytesPerPixel();
  return RGB(p[2], p[1], p[0]);
}

TCanvas& TBitmap::Canvas() { return *canvas_; }
const TCanvas& TBitmap::Canvas() const { return *canvas_; }

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  transparentMode_ = mode;
  // Switching to automatic mode forgets any fixed colour.
  if (mode == tmAuto) transparentColor_ = clDefault;
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed) return transparentColor_;
  // In automatic mode the bottom-left pixel gives the colour.
  return Empty() ? clDefault : Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
  transparentColor_ = color;
  // Setting a colour switches to fixed mode.
  transparentMode_ = tmFixed;
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  // An image being painted on is not shared by Qt; ending the painting
  // lets the two share it until either is drawn on again.
  source.canvas_->ReleasePainter();
  auto store = std::make_unique<Store>(*source.store_);
  // The copy keeps its own ratio; its sharp copy is made from the pixels.
  store->sharp = QImage();
  store->sharpLease.reset();
  ReplaceStore(std::move(store));
  transparent_ = source.transparent_;
  transparentMode_ = source.transparentMode_;
  transparentColor_ = source.transparentColor_;
  // The transparency settings are copied; the canvas and its painters stay this bitmap's own.
  seeThrough_ = source.seeThrough_;
}

void TBitmap::LoadFromStream(TStream& stream, std::int64_t maxPixels) {
  std::int64_t left = stream.Size() - stream.Position();
  // A stream positioned past its end reads nothing. The buffer is trimmed to what Read returned,
  // which may be less than was asked for.
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(left, 0)), '\0');
  bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
  // Measured against what the budget has free before it is decoded.
  DecodedPicture picture = DecodePicture(bytes, std::min(maxPixels, Current<PixelBudget>().Free()));
  auto store = std::make_unique<Store>();
  store->format = picture.format;
  store->width = picture.image.width();
  store->height = picture.image.height();
  try {
    store->lease = leaseFor(pixelsOf(picture.image));
  } catch (const EOutOfResources& e) {
    // A budget that cannot hold the decoded image is reported as a picture that cannot be loaded.
    throw EInvalidGraphic(e.what());
  }
  store->image = std::move(picture.image);
  ReplaceStore(std::move(store));
}

void TBitmap::LoadFromFile(const std::filesystem::path& file) {
  TMemoryStream stream;
  try {
    stream.LoadFromFile(file);
  } catch (const EStreamError& e) {
    // Failing to read the file surfaces as the same exception as an undecodable picture.
    throw EInvalidGraphic(e.what());
  }
  LoadFromStream(stream);
}

void TBitmap::SaveToStream(TStream& stream, TPictureFormat format) const {
  // Only the pixels are encoded; the sharp copy is not saved.
  std::string bytes = EncodePicture(store_->image, format);
  stream.WriteString(bytes);
}

void TBitmap::SaveToFile(const std::filesystem::path& file) const {
  std::string ext = file.extension().string();
  // The extension is compared in lower case: ".PNG" gives PNG, ".jpg" or ".jpeg" gives JPEG, and
  // anything else, including no extension, gives BMP.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  TPictureFormat format = ext == ".png"                     ? TPictureFormat::Png
                          : ext == ".jpg" || ext == ".jpeg" ? TPictureFormat::Jpeg
                                                            : TPictureFormat::Bmp;
  WriteFileBytes(file, EncodePicture(store_->image, format));
}
