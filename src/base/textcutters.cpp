#include "base/textcutters.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/workcount.h"

namespace {

bool isWordChar(unsigned char c) { return gbk::isWordChar(static_cast<char>(c)); }
bool isWideWordChar(unsigned char c) { return isWordChar(c) || c == '\'' || c == '-'; }

template <typename WordChar>
std::string cutToken(std::string_view& text, WordChar wordChar) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (wordChar(c)) {
      ++i;
      continue;
    }
    if (i > 0) break;
    if (c >= 0x80) {
      i = std::min<std::size_t>(2, text.size());
      break;
    }
    if (c == '$') {
      ++i;
      continue;
    }
    i = 1;
    break;
  }
  std::string token(text.substr(0, i));
  text.remove_prefix(i);
  return token;
}

template <typename WordChar>
std::string cutToken(std::string& text, WordChar wordChar) {
  std::string_view rest = text;
  std::string token = cutToken(rest, wordChar);
  text.erase(0, token.size());
  return token;
}

bool isUncountedSign(std::string_view token) {
  static constexpr std::string_view kSigns = ",()\"?./<>~`@#$%^&*+";
  return token.size() == 1 && kSigns.find(token[0]) != std::string_view::npos;
}

}  // namespace

std::string CutItem(std::string_view& text, char separator) {
  text = TrimView(text);
  if (text.empty()) return {};
  std::size_t sep = gbk::find(text, separator);
  if (sep == std::string_view::npos) {
    std::string item(text);
    text = {};
    return item;
  }
  std::size_t taken = sep + 1;
  std::string item;
  if (text[0] == '"') {
    std::size_t close = gbk::find(text, '"', 1);
    if (close == std::string_view::npos) {
      item = "\"";
    } else {
      item = text.substr(0, close + 1);
      std::size_t next = gbk::find(text, separator, close + 1);
      taken = next == std::string_view::npos ? close + 1 : next + 1;
    }
  } else {
    item = text.substr(0, sep);
  }
  text.remove_prefix(taken);
  return item;
}

std::string TextAfter(std::string_view text, char separator) {
  const std::size_t at = gbk::find(text, separator);
  return at == std::string_view::npos ? std::string() : Trim(text.substr(at + 1));
}

std::string TextBefore(std::string_view text, char separator) {
  return std::string(text.substr(0, gbk::find(text, separator)));
}

std::string CutItem(std::string& text, char separator) {
  std::string_view rest = text;
  std::string item = CutItem(rest, separator);
  // What is left moves to the front: one copy of the rest for each item,
  // which is why long lists are cut from a view.
  ThreadWorkCount().BytesMoved += rest.size();
  if (rest.empty()) {
    text.clear();
  } else {
    const auto offset = static_cast<std::size_t>(rest.data() - text.data());
    text.resize(offset + rest.size());
    text.erase(0, offset);
  }
  return item;
}

std::string CutToken(std::string& text) { return cutToken(text, isWordChar); }

std::string CutTokenOfView(std::string_view& text) { return cutToken(text, isWordChar); }

std::string CutWordToken(std::string& text) { return cutToken(text, isWideWordChar); }

int CountWords(std::string_view text) {
  // Cut from a view: a long text is counted in time in proportion to its
  // length.
  std::string_view rest = TrimView(text);
  int count = 0;
  while (!rest.empty()) {
    std::string token = Trim(cutToken(rest, isWideWordChar));
    rest = TrimView(rest);
    if (!token.empty() && !isUncountedSign(token)) ++count;
  }
  return count;
}

bool IsNumberText(std::string_view text) {
  if (text.empty()) return false;
  if (text[0] == '$')
    return std::all_of(text.begin() + 1, text.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int MulDivInt(int a, int b, int c) {
  if (c == 0) return 0;
  std::int64_t q = static_cast<std::int64_t>(a) * b / c;
  return static_cast<int>(
      std::clamp<std::int64_t>(q, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::size_t PosFrom(std::string_view part, std::string_view text, std::ptrdiff_t start) {
  if (part.empty()) return 0;
  std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return 0;
  std::size_t found = gbk::find(text, part, from);
  return found == std::string_view::npos ? 0 : found + 1;
}
