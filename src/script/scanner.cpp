#include "script/scanner.h"

#include "script/script_text.h"
#include "script/word_search.h"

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
  auto take = [&] { token_ += c; };
  auto fail = [&](int code) {
    error_ = code;
    failed_ = true;
  };
  auto advance = [&] { pos_ = gbk::nextChar(text_, pos_); };
  auto go = [&](int state) {
    state_ = state;
    advance();
  };
  switch (c) {
    case '\n': go(1013); return;
    case '\r': go(1012); return;
    case ' ': go(1015); return;
    case '\x7F': go(1014); return;
    case '(':
      take();
      go(1007);
      return;
    case ')':
      take();
      go(1008);
      return;
    case '*': go(1023); return;
    case '+': go(1021); return;
    case ',': go(1028); return;
    case '-': go(1022); return;
    case '/': go(1011); return;
    case ':': go(1018); return;
    case ';': go(1020); return;
    case '=': go(1019); return;
    case '@': go(1017); return;
    case '{': go(1026); return;
    case '}': go(1027); return;
    case '[':
      if (state_ == 1000 || state_ == 1005) {
        take();
        go(1009);
      } else {
        fail(12);
      }
      return;
    case ']':
      take();
      go(1010);
      return;
    case '.':
      switch (state_) {
        case 1001:
          take();
          go(1003);
          return;
        case 1005:
          take();
          go(1006);
          return;
        case 1000: fail(5); return;
        case 1002: fail(6); return;
        case 1003: fail(7); return;
        case 1004: fail(8); return;
        case 1006: fail(9); return;
        default: advance(); return;
      }
    default: break;
  }
  if (IsDigit(c)) {
    if (state_ == 1000) {
      take();
      go(1001);
    } else if (state_ >= 1001 && state_ <= 1005) {
      take();
      advance();
    } else if (state_ == 1006) {
      fail(10);
    } else {
      advance();
    }
    return;
  }
  if (IsLetter(c)) {
    bool e = c == 'E' || c == 'e';
    switch (state_) {
      case 1000:
        take();
        go(1005);
        return;
      case 1001:
        if (e) {
          take();
          go(1002);
        } else {
          fail(1);
        }
        return;
      case 1002: fail(4); return;
      case 1003:
        if (e) {
          take();
          go(1004);
        } else {
          fail(2);
        }
        return;
      case 1004: fail(3); return;
      case 1005:
      case 1006:
      case 1017:
        take();
        go(1005);
        return;
      default: advance(); return;
    }
  }
  // Other punctuation, control characters and double-byte characters are
  // dropped.
  advance();
}

void TScanner::ScanWord() {
  error_ = 0;
  if (pos_ + 1 >= text_.size()) return;
  token_.clear();
  last_ = 1000;
  while (pos_ < text_.size()) {
    ScanChar();
    if (failed_) return;
    switch (state_) {
      case 1005:
      case 1006: last_ = state_; break;
      case 1007:
        if (last_ == 1005) {
          word_ = token_;
          return;
        }
        last_ = 1007;
        break;
      case 1009: word_ = token_; return;
      case 1011:
        if (last_ == 1000) {
          last_ = 1011;
          break;
        }
        if (last_ == 1011) {
          lineComment_ = true;
          return;
        }
        word_ = token_;
        return;
      case 1012:
      case 1013:
      case 1014:
      case 1015:
      case 1020:
      case 1028:
        if (last_ == 1000) {
          word_.clear();
          token_.clear();
          state_ = 1100;
        } else if (last_ == 1005 || (last_ == 1006 && state_ != 1028)) {
          word_ = token_;
          state_ = 1100;
        } else {
          word_ = token_;
        }
        return;
      case 1018: word_ = token_; return;
      case 1017:
      case 1019: return;
      case 1023:
        if (last_ == 1007) parenComment_ = true;
        else word_ = token_;
        return;
      case 1026: braceComment_ = true; return;
      default: break;
    }
  }
}

void TScanner::SkipLineComment() {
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
  pos_ = close == script::npos ? pos_ + 1 : close + 2;
}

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
  return false;
}

std::string TScanner::GetWord() {
  state_ = 1000;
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
      state_ = 1000;
      at = false;
    } else if (state_ == 1009) {
      ReadTail('[', ']');
      at = false;
      finished = true;
    } else if (state_ == 1007) {
      ReadTail('(', ')');
      finished = true;
    } else if (!word_.empty() || state_ == 1018) {
      finished = true;
    } else if (state_ == 1017) {
      at = true;
    } else if (state_ == 1100) {
      state_ = 1000;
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
  std::size_t p = FindWholeWord(rest, word);
  if (p == 0) return "";
  std::string collected;
  AppendAsBlank(collected, rest.substr(0, p - 1));
  pos_ += p - 1 + word.size();
  return collected;
}
