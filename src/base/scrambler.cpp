/*
 * Turns each byte of a text into four hex digits, the byte times a settable multiplier, and
 * reverses that. A product below 0x100 takes two random filler digits in front, whose first digit
 * is always C to F, which no full product begins with, so the reverse can tell filler from value.
 */
#include "base/scrambler.h"

#include <algorithm>

#include "base/random.h"
#include "base/settings.h"
#include "base/sysutils.h"

namespace {

constexpr int kDefaultMultiplier = 37;
constexpr int kFillerFirst = 0xC0;
constexpr int kFillerCount = 0x40;

bool isFillerDigit(char c) { return (c >= 'C' && c <= 'F') || (c >= 'c' && c <= 'f'); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int ScrambleMultiplier() {
  // Two decimal digits keep 255 times the multiplier below $C000, so a
  // four-digit product never begins with a filler digit.
  int m = settings::GetInt("scrambler.multiplier", kDefaultMultiplier);
  return m >= 10 && m <= 99 ? m : kDefaultMultiplier;
}

std::string ScrambleText(std::string_view text) {
  // One generator for all calls, so the same text scrambles differently each time; only the filler
  // digits differ.
  static TRandom random;
  const int multiplier = ScrambleMultiplier();
  std::string out;
  out.reserve(text.size() * 4);
  for (char c : text) {
    const int product = static_cast<unsigned char>(c) * multiplier;
    // With a multiplier of at least 10, only bytes below 26 land here: 6 times 37 is 222, written
    // as two filler digits and "DE".
    if (product < 0x100) {
      // Short products are written with two digits (the zero byte as "00"),
      // so that every group has four characters.
      out += IntToHex(static_cast<std::uint64_t>(kFillerFirst + random.Next(kFillerCount)), 2);
      out += IntToHex(static_cast<std::uint64_t>(product), 2);
    } else if (product < 0x1000) {
      // Example: 'A' times 37 is 2405, 0x965, written "0965".
      out += '0';
      out += IntToHex(static_cast<std::uint64_t>(product), 3);
    } else {
      out += IntToHex(static_cast<std::uint64_t>(product), 4);
    }
  }
  return out;
}

std::optional<std::string> UnscrambleText(std::string_view scrambled) {
  const int multiplier = ScrambleMultiplier();
  std::string out;
  out.reserve(scrambled.size() / 4 + 1);
  while (!scrambled.empty()) {
    std::string_view group = scrambled.substr(0, 4);
    scrambled.remove_prefix(group.size());
    // A leading filler digit marks a short group: its two filler characters are dropped and the
    // rest is the product.
    if (isFillerDigit(group[0])) group.remove_prefix(std::min<std::size_t>(2, group.size()));
    if (group.empty()) return std::nullopt;
    int value = 0;
    for (char c : group) {
      int d = hexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    // Every product is an exact multiple of the multiplier, so the division gives back the byte.
    out.push_back(static_cast<char>((value / multiplier) & 0xFF));
  }
  return out;
}
