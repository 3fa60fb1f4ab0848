#pragma once
// Paints a checked page into a picture, as the reader's text layer paints
// it on a white page.
#include <filesystem>

class PageCheck;

struct PageShotResult {
  int width = 0;
  int height = 0;
  int pageHeight = 0;  // the height the page needs; more than `height` when it was cut
};

// Pictures taller than this are cut off at the bottom.
inline constexpr int kMaxPageShotHeight = 32000;

PageShotResult PageShot(PageCheck& page, const std::filesystem::path& output);
