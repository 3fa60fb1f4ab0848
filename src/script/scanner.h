#pragma once
// The byte-level scanner of the compiler: a state machine over the code
// text that delivers words (names, names with their bracket or parenthesis
// text, "@" names), skips comments, and reads the raw texts of
// expressions and conditions.
#include <cstddef>
#include <string>

// The scanner's states: where it stands after the last character it read.
// Their order matters: every state from Number to Name takes further
// digits.
enum class ScanState {
  Start = 1000,
  Number = 1001,            // digits
  Exponent = 1002,          // digits, "E"
  Fraction = 1003,          // digits, "."
  FractionExponent = 1004,  // digits, ".", digits, "E"
  Name = 1005,
  NameAfterPoint = 1006,  // a name and "."
  OpenParen = 1007,
  CloseParen = 1008,
  OpenBracket = 1009,
  CloseBracket = 1010,
  Slash = 1011,
  CarriageReturn = 1012,
  LineFeed = 1013,
  Delete = 1014,
  Blank = 1015,
  At = 1017,
  Colon = 1018,
  Equals = 1019,
  Semicolon = 1020,
  Plus = 1021,
  Minus = 1022,
  Star = 1023,
  OpenBrace = 1026,
  CloseBrace = 1027,
  Comma = 1028,
  AfterSeparator = 1100,  // a separator ended the word or stood alone
};

class TScanner {
public:
  explicit TScanner(const std::string& text) : text_(text) {}

  // The next word; "@" and the word when an "@" stood before it; empty
  // when nothing finished. A character the scanner cannot place (a number
  // followed by a letter, a misplaced "." or "[") is a scanner error:
  // Failed() is then true and the compilation ends.
  std::string GetWord();
  // The text up to a ";" outside quotes (dropped) or up to the whole word
  // else or end; empty, with the position kept, when it would reach the
  // last character of the text.
  std::string ReadToSemicolon();
  // The text up to the whole word "then" ("do"), which is passed over;
  // empty, with the position kept, when there is none.
  std::string ReadToThen() { return ReadToWord("then"); }
  std::string ReadWhileCondition() { return ReadToWord("do"); }

  ScanState State() const { return state_; }
  bool Failed() const { return failed_; }
  // The error of a number followed by a letter other than E: the text from
  // that letter on.
  bool NumberLetterError() const { return error_ == ScanError::NumberLetter; }
  std::size_t Position() const { return pos_; }
  // Where the last word GetWord gave begins in the text.
  std::size_t WordStart() const { return tokenStart_; }
  void Skip(std::size_t count) { pos_ += count; }
  // True when the position is at or past the last character.
  bool AtLastCharacter() const { return pos_ + 1 >= text_.size(); }
  char Current() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

private:
  void ScanChar();
  void ScanWord();
  void SkipLineComment();
  void SkipBraceComment();
  void SkipParenComment();
  bool ReadTail(char open, char close);
  std::string ReadToWord(std::string_view word);

  const std::string& text_;
  std::size_t pos_ = 0;
  // Why the scan failed: the character that the state could not take.
  enum class ScanError {
    None,
    NumberLetter,            // a letter other than E after digits
    FractionLetter,          // a letter other than E after a fraction
    FractionExponentLetter,  // a letter after a fraction's exponent
    ExponentLetter,          // a letter after an exponent
    PointAtStart,
    PointInExponent,
    PointInFraction,
    PointInFractionExponent,
    SecondNamePoint,
    DigitAfterNamePoint,
    MisplacedBracket,
  };

  ScanState state_ = ScanState::Start;
  ScanState last_ = ScanState::Start;
  ScanError error_ = ScanError::None;
  bool failed_ = false;
  std::string token_;
  std::size_t tokenStart_ = 0;
  std::string word_;
  bool lineComment_ = false;
  bool braceComment_ = false;
  bool parenComment_ = false;
};
