#pragma once
// The one budget of bytes that the texts pages make hold together, over
// every view, frame and window: the values of variables and elements of
// arrays, and every store a page can grow (named lists, timers, memos and
// bitmaps, page text and its layout, nested documents, scenes, shapes, grid
// records, memos and edits, rich text, captions, form fields, ECHO output,
// POST bodies and uploads, the global data and options, the debug window).
// Each holder takes the bytes of its texts from it before it keeps them and
// gives them back when it lets them go, so that no number of stores,
// programs or windows can hold more than the budget allows
// (limits::kScriptTextBytes): what would is refused (limits::Refuse), the
// script that asked is stopped with an error, and what it held stays as it
// was.
#include <cstdint>

#include "base/limits/pagelimits.h"
#include "base/textbytes.h"

class TextBudget {
public:
  explicit TextBudget(std::int64_t limit = limits::kScriptTextBytes) : limit_(limit) {}
  TextBudget(const TextBudget&) = delete;
  TextBudget& operator=(const TextBudget&) = delete;

  // Takes `bytes` when they fit; false, taking nothing, when they do not.
  bool Take(std::int64_t bytes);
  void Give(std::int64_t bytes) { held_ -= bytes; }
  std::int64_t Held() const { return held_; }
  std::int64_t Limit() const { return limit_; }
  // What may still be taken.
  std::int64_t Free() const { return held_ < limit_ ? limit_ - held_ : 0; }

  // The program's budget.
  static TextBudget& Fallback();

private:
  const std::int64_t limit_;
  std::int64_t held_ = 0;
};

// Bytes taken from the budget in use, given back when the lease ends or
// shrinks. A copy takes its own bytes.
class TextLease {
public:
  TextLease() = default;
  ~TextLease() { Resize(0); }
  TextLease(const TextLease& other);
  TextLease& operator=(const TextLease& other);
  TextLease(TextLease&& other) noexcept;
  TextLease& operator=(TextLease&& other) noexcept;

  std::int64_t Bytes() const { return bytes_; }
  // Holds `bytes` from now on: refused with a script error, changing
  // nothing, when more do not fit the budget in use. Giving back never
  // fails.
  void Resize(std::int64_t bytes);
  // Whether the lease could hold `bytes`, without taking them.
  bool Fits(std::int64_t bytes) const;

private:
  TextBudget* budget_ = nullptr;
  std::int64_t bytes_ = 0;
};
