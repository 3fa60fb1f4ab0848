/*
 * Splits code text into words with a byte-level state machine: ScanChar reads one character and
 * moves state_, collecting name and number characters into token_; ScanWord repeats it until a
 * separator, a name's parenthesis, a bracket, a colon or the like ends a word; GetWord loops over
 * ScanWord, skipping comments and blanks, prefixing "@" and reading a bracket or parenthesis tail
 * to its match. ReadToSemicolon and ReadToWord take raw text from pos_ instead, and every reading
 * call goes on from the pos_ the last one left.
 */
#include "script/scanner.h"

#include "script/values/scripttext.h"
#include "script/wordsearch.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\x7F'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Line breaks and DEL inside collected texts read as blanks.
void AppendAsBlank(std::string& out, std::string_view chars) {
  for (char c : chars) out += IsLineEnd(c) ? ' ' : c;
}

}  // namespace

void TScanner::ScanChar() {
  const char c = text_[pos_];
  // WordStart is set only by a token's first character, so it points at the word's first byte.
  auto take = [&] {
    if (token_.empty()) tokenStart_ = pos_;
    token_ += c;
  };
  auto fail = [&](ScanError code) {
    error_ = code;
    failed_ = true;
  };
  auto advance = [&] { pos_ = gbk::nextChar(text_, pos_); };
  auto go = [&](ScanState state) {
    state_ = state;
    advance();
  };
  switch (c) {
    case '\n': go(ScanState::LineFeed); return;
    case '\r': go(ScanState::CarriageReturn); return;
    case ' ': go(ScanState::Blank); return;
    case '\x7F': go(ScanState::Delete); return;
    case '(':
      take();
      go(ScanState::OpenParen);
      return;
    case ')':
      take();
      go(ScanState::CloseParen);
      return;
    case '*': go(ScanState::Star); return;
    case '+': go(ScanState::Plus); return;
    case ',': go(ScanState::Comma); return;
    case '-': go(ScanState::Minus); return;
    case '/': go(ScanState::Slash); return;
    case ':': go(ScanState::Colon); return;
    case ';': go(ScanState::Semicolon); return;
    case '=': go(ScanState::Equals); return;
    case '@': go(ScanState::At); return;
    case '{': go(ScanState::OpenBrace); return;
    case '}': go(ScanState::CloseBrace); return;
    case '[':
      // A bracket may only open a word or follow a name, as in a[1]; elsewhere it is an error.
      if (state_ == ScanState::Start || state_ == ScanState::Name) {
        take();
        go(ScanState::OpenBracket);
      } else {
        fail(ScanError::MisplacedBracket);
      }
      return;
    case ']':
      take();
      go(ScanState::CloseBracket);
      return;
    case '.':
      switch (state_) {
        case ScanState::Number:
          take();
          go(ScanState::Fraction);
          return;
        case ScanState::Name:
          take();
          go(ScanState::NameAfterPoint);
          return;
        case ScanState::Start: fail(ScanError::PointAtStart); return;
        case ScanState::Exponent: fail(ScanError::PointInExponent); return;
        case ScanState::Fraction: fail(ScanError::PointInFraction); return;
        case ScanState::FractionExponent: fail(ScanError::PointInFractionExponent); return;
        case ScanState::NameAfterPoint: fail(ScanError::SecondNamePoint); return;
        default: advance(); return;
      }
    default: break;
  }
  if (IsDigit(c)) {
    if (state_ == ScanState::Start) {
      take();
      go(ScanState::Number);
    } else if (state_ >= ScanState::Number && state_ <= ScanState::Name) {
      take();
      advance();
    } else if (state_ == ScanState::NameAfterPoint) {
      fail(ScanError::DigitAfterNamePoint);
    } else {
      advance();
    }
    return;
  }
  if (IsLetter(c)) {
    // Only E or e may follow digits or a fraction: 2e5 goes on to Exponent, while 2x fails with
    // NumberLetter.
    bool e = c == 'E' || c == 'e';
    switch (state_) {
      case ScanState::Start:
        take();
        go(ScanState::Name);
        return;
      case ScanState::Number:
        if (e) {
          take();
          go(ScanState::Exponent);
        } else {
          fail(ScanError::NumberLetter);
        }
        return;
      case ScanState::Exponent: fail(ScanError::ExponentLetter); return;
      case ScanState::Fraction:
        if (e) {
          take();
          go(ScanState::FractionExponent);
        } else {
          fail(ScanError::FractionLetter);
        }
        return;
      case ScanState::FractionExponent: fail(ScanError::FractionExponentLetter); return;
      case ScanState::Name:
      case ScanState::NameAfterPoint:
      case ScanState::At:
        take();
        go(ScanState::Name);
        return;
      default: advance(); return;
    }
  }
  // Other punctuation, control characters and double-byte characters are
  // dropped.
  advance();
}

void TScanner::ScanWord() {
  error_ = ScanError::None;
  // The last character of the text is never scanned; with one character or none left, nothing is
  // read.
  if (pos_ + 1 >= text_.size()) return;
  token_.clear();
  last_ = ScanState::Start;
  while (pos_ < text_.size()) {
    ScanChar();
    if (failed_) return;
    switch (state_) {
      case ScanState::Name:
      // Numbers never set last_, so a bare number before a separator is cleared as if nothing came
      // before it.
      case ScanState::NameAfterPoint: last_ = state_; break;
      case ScanState::OpenParen:
        // A name and "(" end as a call word whose argument text GetWord reads next; a lone "(" is
        // remembered because it may start "(*".
        if (last_ == ScanState::Name) {
          word_ = token_;
          return;
        }
        last_ = ScanState::OpenParen;
        break;
      case ScanState::OpenBracket: word_ = token_; return;
      case ScanState::Slash:
        // A first "/" with nothing collected is remembered and the next "/" opens a line comment;
        // any other "/" ends the word.
        if (last_ == ScanState::Start) {
          last_ = ScanState::Slash;
          break;
        }
        if (last_ == ScanState::Slash) {
          lineComment_ = true;
          return;
        }
        word_ = token_;
        return;
      case ScanState::CarriageReturn:
      case ScanState::LineFeed:
      case ScanState::Delete:
      case ScanState::Blank:
      case ScanState::Semicolon:
      case ScanState::Comma:
        // "x " gives the word x and AfterSeparator; after "a." a comma still gives the word but
        // leaves state_ at Comma for the caller.
        if (last_ == ScanState::Start) {
          word_.clear();
          token_.clear();
          state_ = ScanState::AfterSeparator;
        } else if (last_ == ScanState::Name || (last_ == ScanState::NameAfterPoint && state_ != ScanState::Comma)) {
          word_ = token_;
          state_ = ScanState::AfterSeparator;
        } else {
          word_ = token_;
        }
        return;
      case ScanState::Colon: word_ = token_; return;
      case ScanState::At:
      case ScanState::Equals: return;
      case ScanState::Star:
        // "(*" opens a comment; a star after anything else ends the word.
        if (last_ == ScanState::OpenParen) parenComment_ = true;
        else word_ = token_;
        return;
      case ScanState::OpenBrace: braceComment_ = true; return;
      default: break;
    }
  }
}

void TScanner::SkipLineComment() {
  // Runs to the first line end after pos_, then past all line-end characters that follow, so blank
  // lines after the comment go too.
  std::size_t i = pos_ + 1;
  while (i < text_.size() && !IsLineEnd(text_[i])) i = gbk::nextChar(text_, i);
  while (i < text_.size() && IsLineEnd(text_[i])) ++i;
  pos_ = std::min(i, text_.size());
}

void TScanner::SkipBraceComment() {
  std::size_t close = gbk::find(text_, '}', pos_ + 1);
  pos_ = close == script::npos ? text_.size() : close + 1;
}

void TScanner::SkipParenComment() {
  std::size_t close = gbk::find(text_, "*)", pos_);
  // Without a "*)" the scan moves on by one byte, not to the end of the text.
  pos_ = close == script::npos ? pos_ + 1 : close + 2;
}

// Depth starts at 1 because the opening character is already in word_; quoted text and multi-byte
// characters never count. From "a[i[2]] x", with "a[" taken, "i[2]]" is appended and pos_ lands on
// the blank.
bool TScanner::ReadTail(char open, char close) {
  int depth = 1;
  bool inQuote = false;
  for (std::size_t i = pos_; i < text_.size(); i = gbk::nextChar(text_, i)) {
    char c = text_[i];
    if (c == '"') inQuote = !inQuote;
    if (inQuote || gbk::nextChar(text_, i) != i + 1) continue;
    if (c == open) ++depth;
    else if (c == close && --depth == 0) {
      // The closing character must not be the last of the text.
      if (i + 1 >= text_.size()) return false;
      AppendAsBlank(word_, std::string_view(text_).substr(pos_, i + 1 - pos_));
      pos_ = i + 1;
      return true;
    }
  }
  // pos_ and word_ stay unchanged; GetWord ignores this result, so the word then ends with its
  // opening character.
  return false;
}

std::string TScanner::GetWord() {
  state_ = ScanState::Start;
  lineComment_ = braceComment_ = parenComment_ = false;
  word_.clear();
  bool at = false;
  bool finished = false;
  do {
    ScanWord();
    if (failed_) return "";
    if (lineComment_ || braceComment_ || parenComment_) {
      if (lineComment_) SkipLineComment();
      else if (braceComment_) SkipBraceComment();
      else SkipParenComment();
      lineComment_ = braceComment_ = parenComment_ = false;
      state_ = ScanState::Start;
      at = false;
    } else if (state_ == ScanState::OpenBracket) {
      ReadTail('[', ']');
      at = false;
      finished = true;
    } else if (state_ == ScanState::OpenParen) {
      ReadTail('(', ')');
      finished = true;
    } else if (!word_.empty() || state_ == ScanState::Colon) {
      finished = true;
    } else if (state_ == ScanState::At) {
      at = true;
    } else if (state_ == ScanState::AfterSeparator) {
      state_ = ScanState::Start;
    }
  } while (!finished && pos_ + 1 < text_.size());
  if (!finished) return "";
  return at ? "@" + word_ : word_;
}

std::string TScanner::ReadToSemicolon() {
  // The text stops at the whole word else or end too; both are searched
  // only as far as the text is read, so that reading the statements of a
  // long block one after another stays linear.
  WholeWordSearch elseWord(text_, "else", pos_), endWord(text_, "end", pos_);
  std::string collected;
  bool inQuote = false;
  std::size_t i = pos_;
  while (i < text_.size() && elseWord.FindUpTo(i) == script::npos && endWord.FindUpTo(i) == script::npos) {
    std::size_t next = gbk::nextChar(text_, i);
    // Reaching the last character of the text gives nothing.
    if (next >= text_.size()) return "";
    AppendAsBlank(collected, std::string_view(text_).substr(i, next - i));
    char c = text_[i];
    i = next;
    // Quotes toggle as each character is taken, so a ";" inside a string stays in the text.
    if (c == '"') inQuote = !inQuote;
    if (c == ';' && !inQuote) {
      collected.pop_back();
      break;
    }
  }
  pos_ = i;
  return collected;
}

std::string TScanner::ReadToWord(std::string_view word) {
  std::string_view rest = std::string_view(text_).substr(std::min(pos_, text_.size()));
  // p is 1-based, 0 when absent: in " a > 1 then x" the word then starts at offset 7, so p is 8,
  // the text is " a > 1 " and pos_ moves 11 to the blank before x.
  std::size_t p = FindWholeWord(rest, word);
  if (p == 0) return "";
  std::string collected;
  AppendAsBlank(collected, rest.substr(0, p - 1));
  pos_ += p - 1 + word.size();
  return collected;
}
