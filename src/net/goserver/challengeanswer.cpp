/*
 * Reads the values shared with the server from settings into a TChallengeKey, then answers a
 * challenge with it. ChallengeKeyCodes makes key codes from digits of the challenge's middle part,
 * AnswerChallenge places them among random filler codes, and EncodeLetters turns each code into
 * two letters. The range checks in FromSettings and Positions keep the divisions and the filler
 * indexing in the other functions valid, so a key should come from FromSettings.
 */
#include "net/goserver/challengeanswer.h"

#include "base/random.h"
#include "base/settings.h"
#include "base/sysutils.h"

namespace {

constexpr int kFillerLength = 10;

std::optional<int> Setting(std::string_view name) {
  int value = 0;
  std::string text = settings::Get(std::string("goserver.challenge.") + std::string(name), "");
  // A setting that does not read as a whole number gives nothing.
  if (!TryStrToInt(text, value)) return std::nullopt;
  return value;
}

// "a,b,c" as `count` numbers from 1 to `most`.
std::optional<std::vector<int>> Positions(std::string_view name, std::size_t count, int most) {
  std::string text = settings::Get(std::string("goserver.challenge.") + std::string(name), "");
  std::vector<int> positions;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    int p = 0;
    // Each comma-separated part must be a number from 1 to `most`; "3,1,4" with count 3 gives {3,
    // 1, 4}.
    if (!TryStrToInt(rest.substr(0, comma), p) || p < 1 || p > most) return std::nullopt;
    positions.push_back(p);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (positions.size() != count) return std::nullopt;
  return positions;
}

}  // namespace

std::optional<TChallengeKey> TChallengeKey::FromSettings() {
  auto fillerBound = Setting("filler_bound");
  auto fillerOffset = Setting("filler_offset");
  auto read = Positions("read_positions", 3, 1 << 20);
  auto defaultNumber = Setting("default_number");
  auto multiplier = Setting("multiplier");
  auto threshold = Setting("key_threshold");
  auto keyOffset = Setting("key_offset");
  // Bounded by kFillerLength, so each write position names one of the filler characters.
  auto write = Positions("write_positions", 4, kFillerLength);
  auto base = Setting("letter_base");
  auto letterOffset = Setting("letter_offset");
  if (!fillerBound || !fillerOffset || !read || !defaultNumber || !multiplier || !threshold || !keyOffset || !write ||
      !base || !letterOffset)
    return std::nullopt;
  // fillerBound and letterBase of at least 1 keep the random bound and the / and % from being
  // zero.
  if (*fillerBound < 1 || *base < 1 || *multiplier < 0 || *defaultNumber < 0) return std::nullopt;
  return TChallengeKey{*fillerBound, *fillerOffset, *read,  *defaultNumber, *multiplier,
                       *threshold,   *keyOffset,    *write, *base,          *letterOffset};
}

std::optional<std::vector<int>> ChallengeKeyCodes(std::string_view challenge, const TChallengeKey& key) {
  const std::size_t first = challenge.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = challenge.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view middle = challenge.substr(first + 1, second - first - 1);
  long long number = 0;
  for (int p : key.readPositions) {
    if (static_cast<std::size_t>(p) > middle.size()) return std::nullopt;
    const char c = middle[static_cast<std::size_t>(p - 1)];
    if (c < '0' || c > '9') return std::nullopt;
    // Digits are read in the key's order: middle "58213" with positions 2, 4, 1 gives 815.
    number = number * 10 + (c - '0');
  }
  if (number == 0) number = key.defaultNumber;
  const std::string digits = IntToStr(number * key.multiplier);
  std::vector<int> codes;
  // Two-digit pieces from the left; 12345 gives 12, 34 and 5, an odd length leaving one digit
  // last.
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int piece = StrToInt(digits.substr(i, 2));
    codes.push_back(piece >= key.keyThreshold ? piece : piece + key.keyOffset);
  }
  return codes;
}

std::string EncodeLetters(const std::vector<int>& codes, const TChallengeKey& key) {
  std::string letters;
  for (int code : codes) {
    for (int part : {code / key.letterBase, code % key.letterBase}) {
      const int letter = part + key.letterOffset;
      // A part that does not fit a char becomes '?', which AnswerChallenge rejects.
      letters += letter >= 0 && letter < 256 ? static_cast<char>(letter) : '?';
    }
  }
  return letters;
}

std::optional<std::string> AnswerChallenge(std::string_view challenge, const TChallengeKey& key, TRandom& random) {
  std::optional<std::vector<int>> keyCodes = ChallengeKeyCodes(challenge, key);
  if (!keyCodes) return std::nullopt;
  std::vector<int> chars(kFillerLength);
  for (int& c : chars) {
    c = random.Next(key.fillerBound);
    // Codes below 32 are raised by the offset.
    if (c < 32) c += key.fillerOffset;
  }
  // Codes beyond the write positions are dropped; places without a code keep their filler.
  const std::size_t placed = std::min<std::size_t>(keyCodes->size(), key.writePositions.size());
  for (std::size_t i = 0; i < placed; ++i) chars[static_cast<std::size_t>(key.writePositions[i] - 1)] = (*keyCodes)[i];
  const std::string letters = EncodeLetters(chars, key);
  // Values that do not fit the letters cannot match the server's.
  for (char c : letters)
    if (c < 'A' || c > 'Z') return std::nullopt;
  return "300001 " + letters;
}
