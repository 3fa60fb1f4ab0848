#pragma once
// Lays a page out as the reader's text layer does (the base font, margins
// of a thirtieth of the width, 5 pixels between lines) and paints it into a
// picture. Style sheets of the page style its links; pictures come from the
// page's source; embedded objects get nothing and stay empty room. What the
// flow sends (messages, page blocks, object places) is written to `log`.
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class PageSource;

struct PageShotResult {
  int width = 0;
  int height = 0;
  int pageHeight = 0;  // the height the page needs; more than `height` when it was cut
  // What the parser dropped or mended (a tag without its ">", a value that
  // cannot be read), each where its tag begins in the mark-up; and what the
  // page names that is not there: a member that a board, control or drawing
  // loads, a routine that a RUN:// link calls.
  std::vector<std::pair<std::size_t, std::string>> mistakes;
};

// Pictures taller than this are cut off at the bottom.
inline constexpr int kMaxPageShotHeight = 32000;

PageShotResult PageShot(const std::string& markup, PageSource& source, int width, const std::filesystem::path& output,
                        std::ostream& log);
