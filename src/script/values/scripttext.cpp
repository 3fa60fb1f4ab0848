#include "script/values/scripttext.h"

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/workcount.h"
#include "script/values/numbertext.h"

namespace script {

std::size_t FindOutsideQuotes(std::string_view text, char c, std::size_t from) {
  bool inQuote = false;
  std::size_t i = 0;
  for (; i < text.size(); i = gbk::nextChar(text, i)) {
    if (text[i] == '"') {
      inQuote = !inQuote;
      if (c != '"') continue;
    }
    if (!inQuote && i >= from && gbk::isSingle(text, i, c)) break;
  }
  ThreadWorkCount().BytesSearched += i;
  return i < text.size() ? i : npos;
}

std::size_t FindLastOutsideQuotes(std::string_view text, char c, std::size_t end) {
  bool inQuote = false;
  std::size_t found = npos;
  std::size_t i = 0;
  for (; i < text.size() && i < end; i = gbk::nextChar(text, i)) {
    if (text[i] == '"') {
      inQuote = !inQuote;
      continue;
    }
    if (!inQuote && gbk::isSingle(text, i, c)) found = i;
  }
  ThreadWorkCount().BytesSearched += i;
  return found;
}

void CheckTextLength(std::size_t length) {
  if (length > limits::kTextLength)
    ScriptError(
        limits::Refuse("the " + std::to_string(limits::kTextLength) + " bytes of the longest text a script may make"));
}

std::string Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::string DropQuotes(std::string_view text) { return std::string(DropQuotesView(text)); }

void DropQuotesInPlace(std::string& text) {
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
}

}  // namespace script

std::string QuoteCutter::Next() {
  std::string part;
  // Each round looks at the rest as the cut text would be: it starts at the
  // text's start or right after a quote or a `c`, where a character starts.
  while (!Done()) {
    const std::string_view rest = text_.substr(at_);
    const std::size_t p = gbk::find(rest, c_);
    if (p == script::npos) {
      part += rest;
      at_ = text_.size();
      return part;
    }
    const std::size_t q1 = rest.find('"');
    const std::size_t q2 = q1 == std::string_view::npos || p < q1 ? std::string_view::npos : rest.find('"', q1 + 1);
    if (q1 == std::string_view::npos || p < q1 || q2 == std::string_view::npos || p > q2) {
      part += rest.substr(0, p);
      at_ += p + 1;
      return part;
    }
    // The first `c` lies inside the first quoted stretch: keep the stretch
    // and cut again behind it.
    part += rest.substr(0, q2 + 1);
    at_ += q2 + 1;
  }
  return part;
}

std::string CutOutsideQuotes(std::string& source, char c) {
  QuoteCutter cutter(source, c);
  std::string part = cutter.Next();
  // What is left moves to the front.
  ThreadWorkCount().BytesMoved += cutter.Rest().size();
  source.erase(0, source.size() - cutter.Rest().size());
  return part;
}

std::size_t PosOutsideQuotes(std::string_view sought, std::string_view text) {
  if (sought.empty()) return 0;
  if (sought == "\"" || text.find('"') == std::string_view::npos) {
    std::size_t p = gbk::find(text, sought);
    return p == script::npos ? 0 : p + 1;
  }
  std::size_t base = 0;
  std::string_view rest = text;
  for (;;) {
    std::size_t p = gbk::find(rest, sought);
    std::size_t q1 = rest.find('"');
    if (q1 == std::string_view::npos || (p != script::npos && p < q1)) return p == script::npos ? 0 : base + p + 1;
    std::size_t q2 = rest.find('"', q1 + 1);
    if (q2 == std::string_view::npos) return p == script::npos ? 0 : base + p + 1;
    base += q2 + 1;
    rest.remove_prefix(q2 + 1);
  }
}

int ClassifyText(std::string_view text) {
  // A quote first, the usual string: no number character before it.
  if (!text.empty() && text[0] == '"') return 0;
  auto numeric = [](char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); };
  std::size_t k = 0;
  bool point = false;
  for (; k < text.size() && numeric(text[k]); ++k) point = point || text[k] == '.';
  // A text of number characters only holds no quote and is no truth value.
  if (k == text.size()) return point ? 2 : 1;
  // Quotes can stand only behind the number characters.
  if (text.find('"', k) != std::string_view::npos) return 0;
  if (script::IsTrueFalse(text)) return 4;
  char e = text[k];
  bool afterDigit = k > 0 && text[k - 1] >= '0' && text[k - 1] <= '9';
  bool beforeSignOrDigit =
      k + 1 < text.size() && (text[k + 1] == '+' || text[k + 1] == '-' || (text[k + 1] >= '0' && text[k + 1] <= '9'));
  return ((e == 'E' || e == 'e') && afterDigit && beforeSignOrDigit) ? 2 : 3;
}
