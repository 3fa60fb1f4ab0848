#include "markup/parse/markupsource.h"

#include "base/gbk.h"
#include "markup/parse/tagcutters.h"

namespace {

constexpr auto npos = std::string_view::npos;

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The first occurrence of `needle` (upper case) at a character start at or
// after `from`, ignoring ASCII case. `from` must be a character start. The
// text is not copied, so repeated searches through a large page stay linear.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  for (std::size_t i = from; i + needle.size() <= text.size(); i = gbk::nextChar(text, i)) {
    std::size_t k = 0;
    while (k < needle.size() && upperAscii(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return npos;
}

}  // namespace

std::string_view TMarkupSource::CutText() {
  std::string_view text = Rest();
  std::size_t at = gbk::find(text, '<');
  if (at == npos) at = text.size();
  pos_ += at;
  return text.substr(0, at);
}

std::string_view TMarkupSource::CutTag() {
  ++pos_;
  tagCutShort_ = false;
  const std::size_t close = Find('>');
  if (close == std::string::npos) return {};
  // Neither byte is ever the second byte of a character. Each search looks
  // no further than the ">" and the tag takes what it looked at, so a page
  // of many tags stays linear.
  bool quoted = false;
  for (std::size_t i = pos_; i < close; ++i) {
    if (buffer_[i] == '"') {
      quoted = !quoted;
    } else if (buffer_[i] == '<' && !quoted) {
      std::string_view tag(buffer_.data() + pos_, i - pos_);
      pos_ = i;
      tagCutShort_ = true;
      return tag;
    }
  }
  std::string_view tag(buffer_.data() + pos_, close - pos_);
  pos_ = close + 1;
  return tag;
}

void TMarkupSource::TrimAndDropBracket() {
  while (pos_ < end_ && static_cast<unsigned char>(buffer_[pos_]) <= 0x20) ++pos_;
  while (end_ > pos_ && static_cast<unsigned char>(buffer_[end_ - 1]) <= 0x20) --end_;
  if (pos_ < end_ && buffer_[pos_] == '>') ++pos_;
}

std::string TMarkupSource::CutBeforeTag(std::string_view keyword) {
  keywordFound_ = false;
  if (keyword.empty()) return {};
  // A keyword that starts with a byte that is never the second byte of a
  // character is found at the same places whatever the search starts from.
  const bool remembered = !gbk::isTrailByte(static_cast<unsigned char>(keyword[0]));
  if (remembered && missedFrom_ <= pos_ && gbk::equalsNoCase(keyword, missedKeyword_)) return {};
  std::string_view text = Rest();
  std::size_t at = findNoCase(text, gbk::upper(keyword), 0);
  if (at == npos) {
    if (remembered) {
      missedKeyword_ = keyword;
      missedFrom_ = pos_;
    }
    return {};
  }
  keywordFound_ = true;
  std::string head(text.substr(0, at + keyword.size()));
  std::string content = CutTextBeforeTag(head, keyword);
  pos_ += at + keyword.size();
  TrimAndDropBracket();
  return content;
}

std::string TMarkupSource::CutNested(std::string_view elementName) {
  if (elementName.empty()) return {};
  const std::string name = gbk::upper(elementName);
  std::string_view text = Rest();
  // Find the closing tag that brings the depth to 0; names that are no tag
  // names are passed over. Each tag test looks back only as far as the end
  // of the name passed before, as the helper does.
  std::size_t cut = 0;
  int depth = 1;
  for (;;) {
    std::size_t at = findNoCase(text, name, cut);
    if (at == npos) {
      pos_ += cut;
      TrimAndDropBracket();
      nestedClosed_ = false;
      return {};
    }
    std::size_t end = at + name.size();
    if (IsTagNameAt(text.substr(cut), at - cut + 1, end - cut)) {
      depth += text[at - 1] == '/' ? -1 : 1;
      if (depth == 0) {
        // The helper decides the content from the text through the name and
        // the one character after it, which a tag name always has.
        std::string head(text.substr(0, end + 1));
        std::string content = CutNestedTagContent(head, elementName);
        pos_ += end;
        TrimAndDropBracket();
        nestedClosed_ = true;
        return content;
      }
    }
    cut = end;
  }
}

bool TMarkupSource::SkipPast(std::string_view needle) {
  std::size_t at = findNoCase(Rest(), gbk::upper(needle), 0);
  if (at == npos) return false;
  pos_ += at + needle.size();
  return true;
}

std::size_t TMarkupSource::Find(char c) {
  // A character that is never the second byte of a double-byte one stands
  // at the same place whatever the search starts from, so a search from an
  // earlier position still tells.
  const bool reusable = !gbk::isTrailByte(static_cast<unsigned char>(c)) && c == soughtChar_ && soughtFrom_ <= pos_ &&
                        (soughtAt_ == npos || soughtAt_ >= pos_);
  if (reusable) return soughtAt_ == npos || soughtAt_ >= end_ ? npos : soughtAt_;
  std::size_t at = gbk::find(Rest(), c);
  soughtChar_ = c;
  soughtFrom_ = pos_;
  soughtAt_ = at == npos ? npos : pos_ + at;
  return soughtAt_;
}

std::optional<std::string_view> TMarkupSource::CutBefore(char c) {
  const std::size_t at = Find(c);
  if (at == npos) return std::nullopt;
  std::string_view text(buffer_.data() + pos_, at - pos_);
  pos_ = at + 1;
  return text;
}

void TMarkupSource::Prepend(std::string_view text) {
  std::string joined;
  joined.reserve(text.size() + Remaining());
  joined.append(text);
  joined.append(Rest());
  buffer_ = std::move(joined);
  pos_ = 0;
  end_ = buffer_.size();
  soughtFrom_ = npos;
  missedFrom_ = npos;
}
