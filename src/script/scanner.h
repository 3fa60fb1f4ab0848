#pragma once
// The byte-level scanner of the compiler: a state machine over the code
// text that delivers words (names, names with their bracket or parenthesis
// text, "@" names), skips comments, and reads the raw texts of
// expressions and conditions.
#include <cstddef>
#include <string>

// Scanner states: 1000 start, 1001-1004 a number, 1005 a name, 1006 a name
// after a point, 1007 "(", 1008 ")", 1009 "[", 1010 "]", 1011 "/",
// 1012-1015 CR, LF, DEL, blank, 1017 "@", 1018 ":", 1019 "=", 1020 ";",
// 1021 "+", 1022 "-", 1023 "*", 1026 "{", 1027 "}", 1028 ",", 1100 after a
// separator.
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

  int State() const { return state_; }
  bool Failed() const { return failed_; }
  // The error of a number followed by a letter other than E: the text from
  // that letter on.
  bool NumberLetterError() const { return error_ == 1; }
  std::size_t Position() const { return pos_; }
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
  int state_ = 1000;
  int last_ = 1000;
  int error_ = 0;
  bool failed_ = false;
  std::string token_;
  std::string word_;
  bool lineComment_ = false;
  bool braceComment_ = false;
  bool parenComment_ = false;
};
