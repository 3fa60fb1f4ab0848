#pragma once
// Which of a page's FIXWINDOW texts go on to the window: the first of the
// page, and the first after each window look (no border, maximised, sizable),
// since every layout pass sends the page's texts again. The page's texts
// pass through it in the order the page sends them; a new page starts it
// afresh.
#include <string_view>

class FixWindowGate {
public:
  // Whether `upper` (a text in capitals) is one of the window looks.
  static bool IsWindowLook(std::string_view upper);

  // Whether the text goes on: false for a FIXWINDOW held back.
  bool Pass(std::string_view upper);
  void Reset() { sent_ = false; }

private:
  bool sent_ = false;
};
