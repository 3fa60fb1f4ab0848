#include "platform/qt/pixelops.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

int bytesPerPixel(const QImage& image) { return image.depth() / 8; }

// One pixel of a 24-bit (3 bytes) or 32-bit (4 bytes) image: blue, green,
// red, and for 32 bits a fourth byte that a copy sets to 255.
template <int Bytes>
struct Pixel {
  static void Put(std::uint8_t* d, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    d[0] = b;
    d[1] = g;
    d[2] = r;
    if constexpr (Bytes == 4) d[3] = 0xFF;
  }
  static void Xor(std::uint8_t* d, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    d[0] ^= b;
    d[1] ^= g;
    d[2] ^= r;
  }
};

// 24-bit pixels of one colour, written 16 at a time from a pattern of 48
// bytes, as wide moves that need no call and no byte stores.
void fill24(std::uint8_t* d, std::size_t n, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  constexpr std::size_t kRun = 16;
  std::uint8_t pattern[kRun * 3];
  for (std::size_t x = 0; x < kRun; ++x) Pixel<3>::Put(pattern + 3 * x, b, g, r);
  std::size_t x = 0;
  for (; x + kRun <= n; x += kRun) std::memcpy(d + 3 * x, pattern, sizeof pattern);
  std::memcpy(d + 3 * x, pattern, 3 * (n - x));
}

#if defined(__x86_64__)
// The same 32 at a time, in three 32-byte moves, on processors that have
// them: a 24-bit row then fills at the speed of a 32-bit one.
__attribute__((target("avx2"))) void fill24Wide(std::uint8_t* d, std::size_t n, std::uint8_t b, std::uint8_t g,
                                                std::uint8_t r) {
  constexpr std::size_t kRun = 32;
  std::uint8_t pattern[kRun * 3];
  for (std::size_t x = 0; x < kRun; ++x) Pixel<3>::Put(pattern + 3 * x, b, g, r);
  const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern));
  const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern + 32));
  const __m256i p2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern + 64));
  std::size_t x = 0;
  for (; x + kRun <= n; x += kRun, d += sizeof pattern) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), p0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), p1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 64), p2);
  }
  std::memcpy(d, pattern, 3 * (n - x));
}
#endif

// Fills n pixels of one colour; 32-bit pixels are whole words.
template <int Bytes>
void fillRow(std::uint8_t* d, std::size_t n, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  if constexpr (Bytes == 4) {
    const std::uint32_t pixel = 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    for (std::size_t x = 0; x < n; ++x) std::memcpy(d + 4 * x, &pixel, 4);
  } else {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) return fill24Wide(d, n, b, g, r);
#endif
    fill24(d, n, b, g, r);
  }
}

template <int Bytes>
void xorRow(std::uint8_t* d, std::size_t n, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  for (std::size_t x = 0; x < n; ++x, d += Bytes) Pixel<Bytes>::Xor(d, b, g, r);
}

template <int Bytes>
void putRow(std::uint8_t* d, std::size_t n, TColor rgb, bool xorMode) {
  const auto b = static_cast<std::uint8_t>(GetBValue(rgb)), g = static_cast<std::uint8_t>(GetGValue(rgb)),
             r = static_cast<std::uint8_t>(GetRValue(rgb));
  if (xorMode) xorRow<Bytes>(d, n, b, g, r);
  else fillRow<Bytes>(d, n, b, g, r);
}

// The colour key as the source's first three bytes compare with it.
struct Key {
  std::uint8_t b, g, r;
  bool Matches(const std::uint8_t* s) const { return s[0] == b && s[1] == g && s[2] == r; }
};

// Copies n source pixels laid side by side; a 32-bit target's fourth byte
// becomes 255.
template <int D, int S>
void copySpan(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
  if constexpr (D == S && D == 3) {
    std::memcpy(d, s, n * 3);
  } else if constexpr (D == S) {
    for (std::size_t x = 0; x < n; ++x) {
      std::uint32_t v;
      std::memcpy(&v, s + 4 * x, 4);
      v |= 0xFF000000u;
      std::memcpy(d + 4 * x, &v, 4);
    }
  } else {
    std::size_t x = 0;
    if constexpr (D == 3 && std::endian::native == std::endian::little) {
      // Four 32-bit pixels make three words of 24-bit ones: each word takes
      // what is left of one pixel and the start of the next.
      for (; x + 4 <= n; x += 4, d += 12, s += 16) {
        std::uint32_t p[4];
        std::memcpy(p, s, 16);
        const std::uint32_t w[3] = {(p[0] & 0xFFFFFF) | p[1] << 24, (p[1] >> 8 & 0xFFFF) | p[2] << 16,
                                    (p[2] >> 16 & 0xFF) | p[3] << 8};
        std::memcpy(d, w, 12);
      }
    }
    for (; x < n; ++x, d += D, s += S) Pixel<D>::Put(d, s[0], s[1], s[2]);
  }
}

// Finds the key in blocks of kBlock source pixels: Keyed gives bit k for
// each pixel k of the block that is the key.
constexpr std::size_t kBlock = 16;

template <int S>
class BlockKey {
public:
  explicit BlockKey(const Key& key) : key_(key) {}
  std::uint32_t Keyed(const std::uint8_t* s) const {
    std::uint32_t keyed = 0;
    for (std::size_t k = 0; k < kBlock; ++k) keyed |= std::uint32_t{key_.Matches(s + k * S)} << k;
    return keyed;
  }

private:
  Key key_;
};

#if defined(__SSE2__)
// 24-bit pixels: three 16-byte compares with the key repeated over 48
// bytes; a pixel is the key when its three bytes are.
template <>
class BlockKey<3> {
public:
  explicit BlockKey(const Key& key) {
    alignas(16) std::uint8_t repeated[kBlock * 3];
    for (std::size_t k = 0; k < kBlock; ++k) {
      repeated[3 * k] = key.b;
      repeated[3 * k + 1] = key.g;
      repeated[3 * k + 2] = key.r;
    }
    for (int v = 0; v < 3; ++v) pattern_[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(repeated + 16 * v));
  }
  std::uint32_t Keyed(const std::uint8_t* s) const {
    std::uint64_t equal = 0;
    for (int v = 0; v < 3; ++v) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * v));
      equal |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern_[v])))}
               << (16 * v);
    }
    // Bit 3k: all three bytes of pixel k are equal.
    const std::uint64_t whole = equal & (equal >> 1) & (equal >> 2) & kPixelStarts;
    if (whole == 0) return 0;
    std::uint32_t keyed = 0;
    for (std::size_t k = 0; k < kBlock; ++k) keyed |= static_cast<std::uint32_t>(whole >> (3 * k) & 1) << k;
    return keyed;
  }

private:
  static constexpr std::uint64_t kPixelStarts = 0x249249249249;
  __m128i pattern_[3];
};
#endif

// One target row from a source row whose pixels lie side by side (no
// stretching), a block of pixels at a time: a block without the key is
// copied whole, one of only the key is passed over.
template <int D, int S>
void copyRowKeyed(std::uint8_t* d, const std::uint8_t* s, std::size_t n, const Key& key) {
  constexpr std::uint32_t kAll = (1u << kBlock) - 1;
  const BlockKey<S> blocks(key);
  std::size_t x = 0;
  for (; x + kBlock <= n; x += kBlock) {
    const std::uint32_t keyed = blocks.Keyed(s + x * S);
    if (keyed == 0) {
      copySpan<D, S>(d + x * D, s + x * S, kBlock);
    } else if (keyed != kAll) {
      for (std::size_t k = 0; k < kBlock; ++k)
        if (!(keyed >> k & 1)) copySpan<D, S>(d + (x + k) * D, s + (x + k) * S, 1);
    }
  }
  for (; x < n; ++x)
    if (!key.Matches(s + x * S)) copySpan<D, S>(d + x * D, s + x * S, 1);
}

// The general row: each target pixel takes the source pixel at its offset
// (negative: none), left out when it is the key, combined by exclusive or
// in xor mode.
template <int D, int S>
void copyRowStretched(std::uint8_t* d, const std::uint8_t* srow, const std::ptrdiff_t* offsets, std::size_t n,
                      const Key* key, bool xorMode) {
  for (std::size_t x = 0; x < n; ++x, d += D) {
    if (offsets[x] < 0) continue;
    const std::uint8_t* s = srow + offsets[x];
    if (key && key->Matches(s)) continue;
    if (xorMode) Pixel<D>::Xor(d, s[0], s[1], s[2]);
    else Pixel<D>::Put(d, s[0], s[1], s[2]);
  }
}

// The see-through row: each source pixel's colours were mixed with white
// by its alpha (its fourth byte); the target's colour takes the place of
// that white. Key pixels are left out.
template <int D>
void copyRowSeeThrough(std::uint8_t* d, const std::uint8_t* srow, const std::ptrdiff_t* offsets, std::size_t n,
                       const Key* key) {
  for (std::size_t x = 0; x < n; ++x, d += D) {
    if (offsets[x] < 0) continue;
    const std::uint8_t* s = srow + offsets[x];
    if (key && key->Matches(s)) continue;
    const int clear = 255 - s[3];
    const auto part = [&](int i) {
      return static_cast<std::uint8_t>(std::clamp(s[i] - ((255 - d[i]) * clear + 127) / 255, 0, 255));
    };
    Pixel<D>::Put(d, part(0), part(1), part(2));
  }
}

struct Copy {
  QImage& dest;
  const QImage& from;
  int x0, x1, y0, y1;
  std::int64_t destTop, dh, sourceTop, sh;
  // The source column of every target column as a byte offset, -1 where
  // it falls outside; `inside` when none does, `contiguous` when besides
  // they are the columns of one run.
  std::vector<std::ptrdiff_t> offsets;
  bool inside;
  bool contiguous;
  const Key* key;
  bool xorMode;
  bool seeThrough;

  template <int D, int S>
  void Run() {
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    std::int64_t lastSource = -1;
    const std::uint8_t* lastRow = nullptr;
    for (int y = y0; y < y1; ++y) {
      const std::int64_t j = y - destTop;
      const std::int64_t sy = sourceTop + (2 * j + 1) * sh / (2 * dh);
      if (sy < 0 || sy >= from.height()) continue;
      std::uint8_t* d = dest.scanLine(y) + static_cast<std::ptrdiff_t>(x0) * D;
      const std::uint8_t* srow = from.constScanLine(static_cast<int>(sy));
      if constexpr (S == 4) {
        if (seeThrough && !xorMode) {
          copyRowSeeThrough<D>(d, srow, offsets.data(), n, key);
          continue;
        }
      }
      if (!key && !xorMode) {
        // A plain copy's row that sets every pixel depends only on its
        // source row: a row that repeats the one above (a picture
        // stretched taller) is copied from it.
        if (sy == lastSource && inside) std::memcpy(d, lastRow, n * D);
        else if (contiguous) copySpan<D, S>(d, srow + offsets[0], n);
        else copyRowStretched<D, S>(d, srow, offsets.data(), n, nullptr, false);
        lastSource = sy;
        lastRow = d;
      } else if (contiguous && !xorMode) {
        copyRowKeyed<D, S>(d, srow + offsets[0], n, *key);
      } else {
        copyRowStretched<D, S>(d, srow, offsets.data(), n, key, xorMode);
      }
    }
  }
};

}  // namespace

void PutPixel(QImage& image, int x, int y, TColor rgb, bool xorMode) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  PutRow(image, y, x, x + 1, rgb, xorMode);
}

void PutRow(QImage& image, int y, int x0, int x1, TColor rgb, bool xorMode) {
  if (y < 0 || y >= image.height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, image.width());
  if (x0 >= x1) return;
  const int bpp = bytesPerPixel(image);
  std::uint8_t* d = image.scanLine(y) + static_cast<std::ptrdiff_t>(x0) * bpp;
  const auto n = static_cast<std::size_t>(x1 - x0);
  if (bpp == 4) putRow<4>(d, n, rgb, xorMode);
  else putRow<3>(d, n, rgb, xorMode);
}

void CopyPixels(QImage& dest, const TRect& destRect, const QImage& source, const TRect& sourceRect,
                std::optional<TColor> key, bool xorMode, bool seeThrough) {
  const std::int64_t dw = destRect.Width(), dh = destRect.Height();
  const std::int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || source.isNull() || dest.isNull()) return;

  // Copying within one image: read from a snapshot so that overlapping
  // areas are not read after they were written.
  QImage snapshot;
  const QImage* from = &source;
  if (source.constBits() == dest.constBits()) {
    snapshot = source.copy();
    from = &snapshot;
  }

  const int dbpp = bytesPerPixel(dest), sbpp = bytesPerPixel(*from);
  const int x0 = std::max<std::int64_t>(destRect.Left, 0), x1 = std::min<std::int64_t>(destRect.Right, dest.width());
  const int y0 = std::max<std::int64_t>(destRect.Top, 0), y1 = std::min<std::int64_t>(destRect.Bottom, dest.height());
  if (x0 >= x1 || y0 >= y1) return;

  std::optional<Key> colourKey;
  if (key)
    colourKey = Key{static_cast<std::uint8_t>(GetBValue(*key)), static_cast<std::uint8_t>(GetGValue(*key)),
                    static_cast<std::uint8_t>(GetRValue(*key))};
  Copy copy{.dest = dest,
            .from = *from,
            .x0 = x0,
            .x1 = x1,
            .y0 = y0,
            .y1 = y1,
            .destTop = destRect.Top,
            .dh = dh,
            .sourceTop = sourceRect.Top,
            .sh = sh,
            .offsets = {},
            .inside = true,
            .contiguous = sw == dw,
            .key = colourKey ? &*colourKey : nullptr,
            .xorMode = xorMode,
            .seeThrough = seeThrough};
  // Each target pixel takes the source pixel under its centre.
  copy.offsets.resize(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    const std::int64_t i = x - destRect.Left;
    const std::int64_t sx = sourceRect.Left + (2 * i + 1) * sw / (2 * dw);
    const bool inside = sx >= 0 && sx < from->width();
    copy.offsets[static_cast<std::size_t>(x - x0)] = inside ? static_cast<std::ptrdiff_t>(sx) * sbpp : -1;
    copy.inside = copy.inside && inside;
  }

  copy.contiguous = copy.contiguous && copy.inside;
  if (dbpp == 4 && sbpp == 4) copy.Run<4, 4>();
  else if (dbpp == 4) copy.Run<4, 3>();
  else if (sbpp == 4) copy.Run<3, 4>();
  else copy.Run<3, 3>();
}
