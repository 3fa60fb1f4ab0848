// The JPEG module: JPEG through libjpeg. Its errors leave through longjmp,
// so every function that may see one keeps only trivial locals; what must
// be freed lives in the objects that their callers own.
#include "platform/qt/jpegmodule.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "base/limits/pagelimits.h"

namespace {

// manager comes first, so the pointer libjpeg keeps in info->err can be cast back to the whole
// trap in leaveOnError.
struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error_exit, which would end the process. It formats the error into
// the trap, then jumps back to the setjmp in runDecoder or runEncoder.
extern "C" void leaveOnError(j_common_ptr info) {
  auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
  (*info->err->format_message)(info, trap->message);
  std::longjmp(trap->jump, 1);
}

// Warnings and trace messages are dropped.
extern "C" void ignoreMessage(j_common_ptr, int) {}

// This must run before runDecoder or runEncoder, which point info.err at this manager. The message
// starts empty, so a success or a too-large picture reports "".
void installTrap(ErrorTrap& trap) {
  jpeg_std_error(&trap.manager);
  trap.manager.error_exit = leaveOnError;
  trap.manager.emit_message = ignoreMessage;
  trap.message[0] = '\0';
}

// This holds everything that must outlive a longjmp out of runDecoder. The destructor frees the
// decompressor only once jpeg_create_decompress has run.
struct Decoder {
  jpeg_decompress_struct info{};
  ErrorTrap trap;
  jpeg_progress_mgr progress{};
  // This limit applies until runDecoder narrows it from the picture's size.
  int maxScans = limits::kJpegScans;
  bool created = false;
  QImage image;
  std::vector<JSAMPLE> cmykRow;
  const JpegModule::Fits* fits = nullptr;
  bool tooLarge = false;
  ~Decoder() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

// libjpeg reports its progress as it reads: a picture that goes on past
// the scans it may have leaves as a damaged one would.
extern "C" void countScans(j_common_ptr info) {
  // client_data is set to the Decoder before this monitor is installed.
  auto* d = static_cast<Decoder*>(info->client_data);
  // The picture fails as damaged only once a scan past maxScans begins.
  if (d->info.input_scan_number <= d->maxScans) return;
  std::snprintf(d->trap.message, sizeof d->trap.message, "more than %d scans", d->maxScans);
  std::longjmp(d->trap.jump, 1);
}

// Adobe's CMYK pictures store their inks inverted.
void cmykToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, int width, bool inverted) {
  // Plain CMYK is inverted here, so that both kinds become ink amounts and each colour channel is
  // scaled by k. For example, inverted data c=255, m=0, y=255, k=255 gives blue 255, green 0 and
  // red 255.
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgr[0] = static_cast<std::uint8_t>(y * k / 255);
    bgr[1] = static_cast<std::uint8_t>(m * k / 255);
    bgr[2] = static_cast<std::uint8_t>(c * k / 255);
  }
}

bool runDecoder(Decoder& d, const unsigned char* data, unsigned long size) {
  d.info.err = &d.trap.manager;
  // setjmp is nonzero after a longjmp: the decode fails, and the Decoder's destructor frees
  // whatever was already made.
  if (setjmp(d.trap.jump)) return false;
  jpeg_create_decompress(&d.info);
  d.created = true;
  jpeg_mem_src(&d.info, data, size);
  jpeg_read_header(&d.info, TRUE);
  // fits is asked about the header's sides before anything is allocated for the pixels.
  if (!(*d.fits)(d.info.image_width, d.info.image_height)) {
    d.tooLarge = true;
    return false;
  }
  // The floor of 1 keeps the division below off zero.
  const std::int64_t pixels = std::max<std::int64_t>(std::int64_t{d.info.image_width} * d.info.image_height, 1);
  // Larger pictures may have fewer scans. If kJpegScanPixels were ten times the pixel count, 10
  // scans would be allowed, capped at kJpegScans and never fewer than 1.
  d.maxScans = static_cast<int>(std::clamp<std::int64_t>(limits::kJpegScanPixels / pixels, 1, limits::kJpegScans));
  d.info.client_data = &d;
  d.progress.progress_monitor = countScans;
  d.info.progress = &d.progress;
  // libjpeg gives YCCK as CMYK, so both go through the row buffer and cmykToBgr; every other
  // colour space is decoded straight into the image's rows.
  bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
  d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&d.info);
  d.image =
      QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height), QImage::Format_BGR888);
  // If the image cannot be allocated, the decode fails with no image and no message.
  if (d.image.isNull()) return false;
  if (cmyk) d.cmykRow.resize(static_cast<std::size_t>(d.info.output_width) * 4);
  while (d.info.output_scanline < d.info.output_height) {
    int y = static_cast<int>(d.info.output_scanline);
    JSAMPROW row = cmyk ? d.cmykRow.data() : d.image.scanLine(y);
    jpeg_read_scanlines(&d.info, &row, 1);
    // saw_Adobe_marker tells cmykToBgr whether the inks are stored inverted.
    if (cmyk) cmykToBgr(d.cmykRow.data(), d.image.scanLine(y), d.image.width(), d.info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

// jpeg_mem_dest allocates buffer, which is freed with free in the destructor, whether or not the
// encode succeeded.
struct Encoder {
  jpeg_compress_struct info{};
  ErrorTrap trap;
  bool created = false;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  ~Encoder() {
    if (created) jpeg_destroy_compress(&info);
    std::free(buffer);
  }
};

bool runEncoder(Encoder& e, const QImage& image, int quality) {
  e.info.err = &e.trap.manager;
  if (setjmp(e.trap.jump)) return false;
  jpeg_create_compress(&e.info);
  e.created = true;
  jpeg_mem_dest(&e.info, &e.buffer, &e.size);
  e.info.image_width = static_cast<JDIMENSION>(image.width());
  e.info.image_height = static_cast<JDIMENSION>(image.height());
  // A 32-bit image is read as BGRX, the byte order of Qt's 32-bit pixels on little-endian
  // machines; any other image is read as 3-byte BGR.
  bool wide = image.depth() == 32;
  e.info.input_components = wide ? 4 : 3;
  e.info.in_color_space = wide ? JCS_EXT_BGRX : JCS_EXT_BGR;
  jpeg_set_defaults(&e.info);
  // TRUE keeps the quantisation tables within baseline JPEG's 8-bit range.
  jpeg_set_quality(&e.info, quality, TRUE);
  jpeg_start_compress(&e.info, TRUE);
  while (e.info.next_scanline < e.info.image_height) {
    // libjpeg takes non-const rows, but it only reads them when compressing.
    JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(e.info.next_scanline)));
    jpeg_write_scanlines(&e.info, &row, 1);
  }
  jpeg_finish_compress(&e.info);
  return true;
}

class LibJpeg : public JpegModule {
public:
  Decoded Decode(std::string_view bytes, const Fits& fits) const override {
    Decoder d;
    d.fits = &fits;
    installTrap(d.trap);
    Decoded decoded;
    // The image is moved out only on success; tooLarge and the message are copied in every case.
    if (runDecoder(d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size())))
      decoded.image = std::move(d.image);
    decoded.tooLarge = d.tooLarge;
    decoded.message = d.trap.message;
    return decoded;
  }

  std::string Encode(const QImage& image, int quality, std::string& message) const override {
    Encoder e;
    installTrap(e.trap);
    // The bytes are copied into the string before the Encoder's destructor frees the buffer.
    if (runEncoder(e, image, quality)) return std::string(reinterpret_cast<const char*>(e.buffer), e.size);
    message = e.trap.message;
    return {};
  }
};

}  // namespace

// The exported entry point gives the module only to a caller asking for the same Version; any
// other version gets null.
extern "C" __attribute__((visibility("default"))) const void* goreader_jpeg_module(int version) {
  static const LibJpeg module;
  return version == JpegModule::Version ? &module : nullptr;
}
