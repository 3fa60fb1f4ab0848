#pragma once
// The pictures a page has shown, each decoded once: a later request of the
// same name (layout, every paint, every object that shows it) shares the
// first decoding's pixels. A page holds no more decoded pixels in all than
// one largest bitmap, and every page of every view no more together than
// the reader's pixel budget, so that pages of many large pictures cannot
// claim gigabytes or hold the reader for seconds; a picture beyond that
// stays empty, as a picture that cannot be read does. Pictures the page
// has decoded for other uses (handed out in another form) count against
// the same share.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/limits/pagelimits.h"
#include "base/streams.h"
#include "platform/bitmap.h"

class PagePictures {
public:
  // Fills `bitmap` with the picture known by `name` (without regard to
  // ASCII case), keeping its transparency settings. A picture not seen
  // before is read by `decode` into an empty bitmap, with the pixels the
  // page may still decode: it answers false when the picture is not there
  // (yet), so that it is asked for again, and throws when it cannot be
  // read or would go beyond the pixels allowed; such a picture stays empty
  // for the rest of the page.
  using Decode = std::function<bool(TBitmap& picture, std::int64_t maxPixels)>;
  void Provide(TBitmap& bitmap, const std::string& name, const Decode& decode);
  // A new page: every picture goes.
  void Clear();
  // Pixels of the pictures held and of those charged.
  std::int64_t Pixels() const { return pixels_; }
  // What the page may still decode.
  std::int64_t Free() const { return limits::kBitmapPixels - pixels_; }
  // Pixels the page decoded without keeping them.
  void Charge(std::int64_t pixels) { pixels_ += pixels; }

private:
  // No bitmap: the picture could not be read.
  std::map<std::string, std::unique_ptr<TBitmap>> pictures_;
  std::int64_t pixels_ = 0;
};

// The upper-cased extension of a name: from its last "." after the last
// folder separator; empty when it has none.
std::string UpperExtension(std::string_view Name);

// Reads the picture `Name` of a page from its bytes into `Picture`, within
// `MaxPixels`; a GIF (by its extension) is its first frame, and a name
// ending ".gif" must hold a GIF. Throws EInvalidGraphic when the picture
// cannot be read or does not fit.
void ReadPagePicture(const std::string& Name, TMemoryStream& Bytes, TBitmap& Picture, std::int64_t MaxPixels);

// Picture names that no book member answers: the cover of a shelved book
// ("BLIST%%" and its package path), and those the host window answers.
bool IsCoverPicture(std::string_view Name);
bool IsHostPicture(std::string_view Name);
