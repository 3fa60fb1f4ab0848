#include "script/string_scrambler.h"

#include "platform/random.h"
#include "platform/settings.h"
#include "platform/sysutils.h"

namespace script {
namespace {

// The multiplier is shared with the reader's other scrambled texts. Any
// two-digit value from 16 up keeps every product of a byte within two to
// four digits, below hexadecimal C000.
int Multiplier() {
  int m = settings::GetInt("scrambler.multiplier", 37);
  return (m >= 16 && m <= 99) ? m : 37;
}

TRandom& Filler() {
  static TRandom generator;
  return generator;
}

bool IsFillerDigit(char c) { return (c >= 'C' && c <= 'F') || (c >= 'c' && c <= 'f'); }

}  // namespace

std::string ScrambleStringLine(std::string_view text) {
  int multiplier = Multiplier();
  std::string line;
  line.reserve(text.size() * 4);
  for (char c : text) {
    unsigned product = static_cast<unsigned char>(c) * static_cast<unsigned>(multiplier);
    if (product < 0x100) {
      // A filler byte C0..FF, then the product in two digits.
      line += IntToHex(0xC0u + static_cast<unsigned>(Filler().Next(64)), 2) + IntToHex(product, 2);
    } else if (product < 0x1000) {
      line += "0" + IntToHex(product, 3);
    } else {
      line += IntToHex(product, 4);
    }
  }
  return line;
}

std::optional<std::string> UnscrambleStringLine(std::string_view line) {
  int multiplier = Multiplier();
  std::string text;
  for (std::size_t i = 0; i < line.size(); i += 4) {
    std::string_view group = line.substr(i, 4);
    if (IsFillerDigit(group[0])) group.remove_prefix(std::min<std::size_t>(2, group.size()));
    int value = 0;
    if (group.empty() || !TryStrToInt("$" + std::string(group), value)) return std::nullopt;
    text += static_cast<char>((value / multiplier) & 0xFF);
  }
  return text;
}

}  // namespace script
