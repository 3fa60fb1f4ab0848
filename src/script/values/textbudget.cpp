/*
 * Counts text bytes against a fixed limit in TextBudget, while each TextLease remembers how many
 * bytes it took and from which budget, so shrinking or destroying it gives them back to that same
 * budget. A lease picks its budget on its first growth, the one Current<TextBudget>() gives, and
 * keeps it from then on.
 */
#include "script/values/textbudget.h"

#include <utility>

#include "base/limits/workaccount.h"
#include "base/service.h"
#include "base/sysutils.h"

bool TextBudget::Take(std::int64_t bytes) {
  // Compares with the room left instead of adding to held_ first; e.g. with limit 100 and held 90,
  // 10 bytes fit and 11 are refused.
  if (bytes > limit_ - held_) return false;
  held_ += bytes;
  return true;
}

TextBudget& TextBudget::Fallback() {
  static TextBudget budget;
  return budget;
}

TextLease::TextLease(const TextLease& other) { Resize(other.bytes_); }

TextLease& TextLease::operator=(const TextLease& other) {
  if (this != &other) Resize(other.bytes_);
  return *this;
}

TextLease::TextLease(TextLease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

TextLease& TextLease::operator=(TextLease&& other) noexcept {
  if (this != &other) {
    Resize(0);
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

bool TextLease::Fits(std::int64_t bytes) const {
  if (bytes <= bytes_) return true;
  const TextBudget& budget = budget_ ? *budget_ : Current<TextBudget>();
  return bytes - bytes_ <= budget.Free();
}

void TextLease::Resize(std::int64_t bytes) {
  if (bytes == bytes_) return;
  if (bytes < bytes_) {
    budget_->Give(bytes_ - bytes);
    bytes_ = bytes;
    return;
  }
  TextBudget& budget = budget_ ? *budget_ : Current<TextBudget>();
  if (!budget.Take(bytes - bytes_))
    throw EConvertError(
        limits::Refuse("the " + std::to_string(budget.Limit()) + " bytes of text that the scripts may hold together"));
  budget_ = &budget;
  bytes_ = bytes;
}
