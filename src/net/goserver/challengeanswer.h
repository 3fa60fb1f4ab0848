#pragma once
// The answer to the Go server's login challenge: "300001 " and 20 capital
// letters that prove to the server that the client is its own. The fixed
// values are shared with the server and come from settings only, so that
// they are never written in the program:
//   goserver.challenge.filler_bound      filler characters are below it,
//   goserver.challenge.filler_offset     and raised by it when below 32
//   goserver.challenge.read_positions    "a,b,c": characters of the middle
//                                        part (1-based) read as one number
//   goserver.challenge.default_number    used when that number is 0
//   goserver.challenge.multiplier
//   goserver.challenge.key_threshold     pieces below it are raised by
//   goserver.challenge.key_offset
//   goserver.challenge.write_positions   "a,b,c,d": filler places (1-based)
//                                        that the key characters take
//   goserver.challenge.letter_base       each character becomes the letters
//   goserver.challenge.letter_offset     code / base and code % base, raised
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TRandom;

struct TChallengeKey {
  int fillerBound = 0;
  int fillerOffset = 0;
  std::vector<int> readPositions;  // three
  int defaultNumber = 0;
  long long multiplier = 0;
  int keyThreshold = 0;
  int keyOffset = 0;
  std::vector<int> writePositions;  // four
  int letterBase = 0;
  int letterOffset = 0;

  // Nothing when a value is missing or out of its range.
  static std::optional<TChallengeKey> FromSettings();
};

// The key characters that a challenge ("x:digits:y") yields; nothing when
// it has no second ":", too few characters, or no number where the key
// reads it.
std::optional<std::vector<int>> ChallengeKeyCodes(std::string_view challenge, const TChallengeKey& key);

// Each character code as two capital letters.
std::string EncodeLetters(const std::vector<int>& codes, const TChallengeKey& key);

// The whole answer line; nothing when the challenge cannot be answered.
std::optional<std::string> AnswerChallenge(std::string_view challenge, const TChallengeKey& key, TRandom& random);
