/*
 * Gathers the bytes of an upload's reply and, when asked, finds where its headers end, reads the
 * framing and encoding from them, and cuts out and inflates the body. Append only grows text_.
 * Complete and Body both go through HasHeaders and ReadHeaders, which parse the headers once;
 * after that bodyStart_, framing_, contentLength_ and encoding_ stay fixed. ScanChunks walks a
 * chunked body twice over: without copying to test completeness, and collecting data for Body.
 * Decode then applies the Content-Encoding within the same limit.
 */
#include "net/http/uploadreply.h"

#include "base/gbk.h"
#include "base/inflate.h"
#include "base/sysutils.h"

namespace {

constexpr auto npos = std::string::npos;

// The only characters allowed before the first colon for HasHeaders to take the first line as a
// header line: letters, digits, "-" and "_".
bool IsTokenChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

// A result of -1 tells ChunkSize that the size line holds something that is not a hex digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The size on a chunk's size line (extensions after ";" ignored), or -1.
long long ChunkSize(std::string_view line) {
  // Chunk extensions are cut off, so "1a;name=x" is read as "1a", which is 26.
  if (std::size_t semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
  line = TrimView(line);
  // At most 15 hex digits is at most 60 bits, so size * 16 + v below never overflows a long long;
  // an empty size line counts as bad.
  if (line.empty() || line.size() > 15) return -1;
  long long size = 0;
  for (char c : line) {
    int v = HexValue(c);
    if (v < 0) return -1;
    size = size * 16 + v;
  }
  return size;
}

// One line from `pos` up to its line feed, without the carriage return;
// `pos` moves past the line feed. False when the line feed has not come.
bool NextLine(const std::string& text, std::size_t& pos, std::string_view& line) {
  // When the line feed has not come yet, pos is left where it was, so the same call can be
  // repeated after more bytes arrive.
  std::size_t lf = text.find('\n', pos);
  if (lf == npos) return false;
  line = std::string_view(text).substr(pos, lf - pos);
  // Lines that end with a bare line feed are accepted as well.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = lf + 1;
  return true;
}

}  // namespace

// Parsing waits until Complete or Body is called, and nothing parsed earlier is reset.
void TUploadReply::Append(std::string_view bytes) { text_.append(bytes); }

// A reply of the HTTP/1.x family begins with its status line; one that
// begins with a header line has headers too. Anything else is all body.
bool TUploadReply::HasHeaders() const {
  // A text shorter than five bytes yields a shorter piece here, so it never matches "HTTP/".
  if (gbk::upper(text_.substr(0, 5)) == "HTTP/") return true;
  std::size_t colon = text_.find(':');
  // A missing colon, a colon at the start, or a line feed before the colon means the first line is
  // not a header line. A first line that has not ended yet but has a colon still counts.
  if (colon == npos || colon == 0 || text_.find('\n') < colon) return false;
  // For example, "Content-Type: x" passes, while a body such as {"a":1} fails on its "{".
  for (std::size_t i = 0; i < colon; ++i)
    if (!IsTokenChar(text_[i])) return false;
  return true;
}

void TUploadReply::ReadHeaders() {
  // Once the end of the headers has been found, they are never read again.
  if (bodyStart_ != npos) return;
  std::size_t end = npos;
  // The search resumes where the last call stopped, two bytes earlier, so an empty line split
  // across Appends ("\n\r" then "\n") is still found.
  for (std::size_t i = searchedTo_ > 2 ? searchedTo_ - 2 : 0; i < text_.size(); ++i) {
    if (text_[i] != '\n') continue;
    // Both "\n\n" and "\n\r\n" end the headers; end marks the first of those line feeds, the last
    // byte of the last header line.
    if (i + 1 < text_.size() && text_[i + 1] == '\n') {
      end = i;
      bodyStart_ = i + 2;
      break;
    }
    if (i + 2 < text_.size() && text_[i + 1] == '\r' && text_[i + 2] == '\n') {
      end = i;
      bodyStart_ = i + 3;
      break;
    }
  }
  searchedTo_ = text_.size();
  // The headers have not ended yet, so framing_ stays Unknown and the next call searches again.
  if (end == npos) return;

  bool chunked = false;
  bool sized = false;
  std::size_t pos = 0;
  std::string_view line;
  // Reading stops once pos passes end, that is, after the last header line. Lines without a colon,
  // such as the status line, are skipped.
  while (pos <= end && NextLine(text_, pos, line)) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = TrimView(line.substr(0, colon));
    std::string_view value = TrimView(line.substr(colon + 1));
    if (gbk::equalsNoCase(name, "Transfer-Encoding")) {
      // A later Transfer-Encoding line overrides an earlier one; because "chunked" is searched for
      // as a substring, "gzip, chunked" counts as chunked.
      chunked = gbk::findNoCase(value, "chunked") != npos;
    } else if (gbk::equalsNoCase(name, "Content-Length")) {
      // Up to 18 decimal digits fit an unsigned long long, so stoull cannot throw here. A value
      // such as "-1" or "12, 12" leaves sized false, and the body then runs to the server's close.
      sized = !value.empty() && value.size() <= 18 && value.find_first_not_of("0123456789") == std::string_view::npos;
      contentLength_ = sized ? static_cast<std::size_t>(std::stoull(std::string(value))) : 0;
    } else if (gbk::equalsNoCase(name, "Content-Encoding")) {
      // Lower-cased so that Decode can compare it exactly.
      encoding_ = gbk::lower(value);
    }
  }
  // Chunked framing wins when a Content-Length header is present too; with neither header the body
  // is close-delimited.
  framing_ = chunked ? Framing::Chunked : sized ? Framing::Length : Framing::Close;
}

// Missing bytes end the walk with every flag false, which Complete reads as "not yet". For
// example, "5\r\nhello\r\n0\r\n\r\n" yields "hello" with last and ended both set.
TUploadReply::Chunks TUploadReply::ScanChunks(std::size_t pos, bool keep) const {
  Chunks chunks;
  std::string_view line;
  while (NextLine(text_, pos, line)) {
    long long size = ChunkSize(line);
    // A chunk larger than limit_ is bad at once, so the reply does not wait for bytes that the
    // limit would refuse anyway.
    if (size < 0 || static_cast<unsigned long long>(size) > limit_) {
      chunks.bad = true;
      return chunks;
    }
    // last is set even when the trailer's empty line has not come, so Body accepts a reply whose
    // trailer is cut short.
    if (size == 0) {
      chunks.last = true;
      while (NextLine(text_, pos, line))  // the trailer's header lines
        if (line.empty()) {
          chunks.ended = true;
          break;
        }
      return chunks;
    }
    const auto length = static_cast<std::size_t>(size);
    // Only part of the chunk's data has arrived; this is not bad, and more bytes are needed.
    if (text_.size() - pos < length) return chunks;
    if (keep) chunks.data.append(text_, pos, length);
    pos += length;
    if (!NextLine(text_, pos, line)) return chunks;
    if (!line.empty()) {  // the chunk must end with its line end
      chunks.bad = true;
      return chunks;
    }
  }
  return chunks;
}

// A close-delimited body never counts as complete here; only the server's close ends it.
bool TUploadReply::Complete() {
  if (!HasHeaders()) return false;
  ReadHeaders();
  if (bodyStart_ == npos) return false;
  switch (framing_) {
    case Framing::Chunked: {
      Chunks chunks = ScanChunks(bodyStart_, false);
      return chunks.ended || chunks.bad;
    }
    // Bytes beyond contentLength_ do not delay completion.
    case Framing::Length: return text_.size() - bodyStart_ >= contentLength_;
    default: return false;
  }
}

std::optional<std::string> TUploadReply::Body() {
  // The limit is checked on the raw text before any parsing.
  if (TooLarge()) return std::nullopt;
  // A reply without headers is returned as it came, with no decoding.
  if (!HasHeaders()) return text_;
  ReadHeaders();
  if (bodyStart_ == npos) return std::nullopt;
  switch (framing_) {
    case Framing::Chunked: {
      Chunks chunks = ScanChunks(bodyStart_, true);
      // A body with no last chunk was cut short; a trailer without its final empty line is still
      // accepted.
      if (chunks.bad || !chunks.last) return std::nullopt;
      return Decode(std::move(chunks.data));
    }
    case Framing::Length:
      if (text_.size() - bodyStart_ < contentLength_) return std::nullopt;
      // Bytes after contentLength_ are dropped.
      return Decode(text_.substr(bodyStart_, contentLength_));
    // The close-delimited case: everything after the headers.
    default: return Decode(text_.substr(bodyStart_));
  }
}

std::optional<std::string> TUploadReply::Decode(std::string body) const {
  // An empty body is returned without inflating, whatever the encoding.
  if (body.empty()) return body;
  // Inflating is bounded by limit_, so the inflated body obeys the same size rule as the raw
  // reply.
  if (encoding_ == "gzip" || encoding_ == "x-gzip") return InflateBytes(body, DeflateWrapper::Gzip, limit_);
  if (encoding_ == "deflate") {
    // Servers send either the zlib form that the standard names or raw
    // deflate data.
    if (auto wrapped = InflateBytes(body, DeflateWrapper::Zlib, limit_)) return wrapped;
    // Raw deflate is tried only when the zlib form fails.
    return InflateBytes(body, DeflateWrapper::Raw, limit_);
  }
  // Any other encoding, or none, leaves the body as it is.
  return body;
}
