#pragma once
// The sides that a picture file declares in its header, read without
// decoding anything (BMP, PNG, JPEG and GIF), and whether sides fit a
// bitmap. Pictures are measured by them before they are decoded, so that
// no format's reader gets to decode a picture that a small file declares
// to be huge.
#include <cstdint>
#include <optional>
#include <string_view>

struct PictureSides {
  std::int64_t Width = 0;
  std::int64_t Height = 0;
};

// None for bytes of no known format or a header that is cut short or
// declares no size (a side of 0).
std::optional<PictureSides> DeclaredSides(std::string_view bytes);

// Whether a picture of these sides fits a bitmap and `maxPixels`. Pictures
// are measured before they are decoded, so that a small file cannot claim
// gigabytes or sides that no bitmap holds.
bool PictureFits(std::int64_t width, std::int64_t height, std::int64_t maxPixels);
