#include "net/http/httpreply.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/inflate.h"
#include "base/settings.h"
#include "base/sysutils.h"

namespace {

constexpr auto npos = std::string::npos;
// Longest header block and longest chunk-size or trailer line; a server
// that sends more is not speaking HTTP.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxLine = 4096;

bool IsTokenChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The size on a chunk's size line (extensions after ";" ignored), or -1.
long long ChunkSize(std::string_view line) {
  if (std::size_t semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
  line = TrimView(line);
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
  std::size_t lf = text.find('\n', pos);
  if (lf == npos) return false;
  line = std::string_view(text).substr(pos, lf - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = lf + 1;
  return true;
}

// Moves the bytes of `data` up to its first line feed into `line`; true
// when the line feed came (it and a carriage return before it are dropped).
bool TakeLine(std::string_view& data, std::string& line) {
  const std::size_t lf = data.find('\n');
  line.append(data.substr(0, lf));
  if (lf == std::string_view::npos) {
    data = {};
    return false;
  }
  data.remove_prefix(lf + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The three digits after "HTTP/x.y" and its blanks, or -1.
int ReadStatus(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return -1;
  std::string_view code = TrimView(line.substr(blank + 1)).substr(0, 3);
  if (code.size() != 3 || code.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

}  // namespace

std::size_t HttpReply::Limit() {
  return static_cast<std::size_t>(std::max(1, settings::GetInt("http.max_reply_bytes", 64 << 20)));
}

HttpReply HttpReply::ToHead(std::size_t limit) {
  // Nothing that a server sends after the headers is held.
  HttpReply reply(limit, [](std::string_view) {});
  reply.headOnly_ = true;
  return reply;
}

// A reply of the HTTP/1.x family begins with its status line; one that
// begins with a header line has headers too. Anything else is all body.
HttpReply::Form HttpReply::Decide() const {
  constexpr std::string_view kStatus = "HTTP/";
  const std::size_t n = std::min(head_.size(), kStatus.size());
  if (gbk::equalsNoCase(std::string_view(head_).substr(0, n), kStatus.substr(0, n)))
    return n == kStatus.size() ? Form::Headers : Form::Undecided;
  std::size_t i = 0;
  while (i < head_.size() && IsTokenChar(head_[i])) ++i;
  if (i == head_.size()) return head_.size() > kMaxLine ? Form::Bare : Form::Undecided;
  return head_[i] == ':' && i > 0 ? Form::Headers : Form::Bare;
}

void HttpReply::Append(std::string_view bytes) {
  size_ += bytes.size();
  if (phase_ == Phase::Body) return FeedBody(bytes);
  if (phase_ != Phase::Start && phase_ != Phase::Head) return;  // done or bad: the rest is ignored
  head_.append(bytes);
  if (phase_ == Phase::Start) {
    const Form form = Decide();
    if (form == Form::Undecided) return;
    if (form == Form::Bare) {
      phase_ = Phase::Body;
      std::string all = std::move(head_);
      head_.clear();
      return FeedBody(all);
    }
    phase_ = Phase::Head;
  }
  ReadHead();
}

void HttpReply::ReadHead() {
  std::size_t end = npos, bodyStart = npos;
  for (std::size_t i = searchedTo_ > 2 ? searchedTo_ - 2 : 0; i < head_.size(); ++i) {
    if (head_[i] != '\n') continue;
    if (i + 1 < head_.size() && head_[i + 1] == '\n') {
      end = i;
      bodyStart = i + 2;
      break;
    }
    if (i + 2 < head_.size() && head_[i + 1] == '\r' && head_[i + 2] == '\n') {
      end = i;
      bodyStart = i + 3;
      break;
    }
  }
  searchedTo_ = head_.size();
  if (end == npos) {
    if (head_.size() > kMaxHead) phase_ = Phase::Bad;
    return;
  }
  ParseHeaders(end);
  std::string rest = head_.substr(bodyStart);
  head_.clear();
  head_.shrink_to_fit();
  phase_ = Phase::Body;
  if (headOnly_ || (framing_ == Framing::Length && contentLength_ == 0)) {
    phase_ = Phase::Done;
    return;
  }
  // A kept body of known size grows in one piece.
  if (framing_ == Framing::Length && Holds() && contentLength_ <= limit_)
    body_.reserve(static_cast<std::size_t>(contentLength_));
  FeedBody(rest);
}

void HttpReply::ParseHeaders(std::size_t end) {
  bool chunked = false;
  bool sized = false;
  std::size_t pos = 0;
  std::string_view line;
  if (gbk::upper(std::string_view(head_).substr(0, 5)) == "HTTP/" && NextLine(head_, pos, line))
    status_ = ReadStatus(line);
  while (pos <= end && NextLine(head_, pos, line)) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = TrimView(line.substr(0, colon));
    std::string_view value = TrimView(line.substr(colon + 1));
    if (gbk::equalsNoCase(name, "Transfer-Encoding")) {
      chunked = gbk::findNoCase(value, "chunked") != npos;
    } else if (gbk::equalsNoCase(name, "Content-Length")) {
      sized = !value.empty() && value.size() <= 18 && value.find_first_not_of("0123456789") == std::string_view::npos;
      contentLength_ = sized ? std::stoull(std::string(value)) : 0;
    } else if (gbk::equalsNoCase(name, "Content-Encoding")) {
      encoding_ = gbk::lower(value);
    }
  }
  framing_ = chunked ? Framing::Chunked : sized ? Framing::Length : Framing::Close;
}

void HttpReply::FeedBody(std::string_view bytes) {
  if (phase_ != Phase::Body || bytes.empty()) return;
  switch (framing_) {
    case Framing::Close: Deliver(bytes); break;
    case Framing::Length: {
      const std::uint64_t wanted = contentLength_ - bodyReceived_;
      Deliver(bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(wanted, bytes.size()))));
      if (bodyReceived_ == contentLength_) phase_ = Phase::Done;
      break;
    }
    case Framing::Chunked: FeedChunks(bytes); break;
  }
}

void HttpReply::FeedChunks(std::string_view bytes) {
  while (!bytes.empty() && phase_ == Phase::Body) {
    if (chunk_ == Chunk::Data) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunkLeft_, bytes.size()));
      Deliver(bytes.substr(0, n));
      bytes.remove_prefix(n);
      chunkLeft_ -= n;
      if (chunkLeft_ == 0) chunk_ = Chunk::DataEnd;
      continue;
    }
    if (!TakeLine(bytes, line_)) {
      if (line_.size() > kMaxLine) phase_ = Phase::Bad;
      return;
    }
    const std::string line = std::move(line_);
    line_.clear();
    switch (chunk_) {
      case Chunk::SizeLine: {
        const long long size = ChunkSize(line);
        if (size < 0 || (Holds() && static_cast<unsigned long long>(size) > limit_)) {
          phase_ = Phase::Bad;
        } else if (size == 0) {
          lastChunk_ = true;
          chunk_ = Chunk::Trailer;
        } else {
          chunkLeft_ = static_cast<std::uint64_t>(size);
          chunk_ = Chunk::Data;
        }
        break;
      }
      case Chunk::DataEnd:  // the chunk must end with its line end
        if (line.empty()) chunk_ = Chunk::SizeLine;
        else phase_ = Phase::Bad;
        break;
      case Chunk::Trailer:  // the trailer's header lines, up to an empty one
        if (line.empty()) phase_ = Phase::Done;
        break;
      case Chunk::Data: break;
    }
  }
}

void HttpReply::Deliver(std::string_view piece) {
  if (piece.empty()) return;
  bodyReceived_ += piece.size();
  if (Holds()) body_.append(piece);
  else sink_(piece);
}

bool HttpReply::Finish() {
  if (finished_) return *finished_;
  if (phase_ == Phase::Start) {  // a reply too short to tell is all body
    phase_ = Phase::Body;
    std::string all = std::move(head_);
    head_.clear();
    FeedBody(all);
  }
  bool whole = false;
  if (phase_ == Phase::Body || phase_ == Phase::Done) {
    switch (framing_) {
      case Framing::Chunked: whole = lastChunk_; break;
      case Framing::Length: whole = bodyReceived_ == contentLength_; break;
      case Framing::Close: whole = true; break;
    }
    if (headOnly_ && phase_ == Phase::Done) whole = true;
  }
  fault_ = phase_ == Phase::Bad ? Fault::Unreadable : whole ? Fault::None : Fault::CutShort;
  if (TooLarge()) {
    whole = false;
    fault_ = Fault::TooLarge;
  }
  if (whole && Encoded() && !headOnly_) {
    bool overLimit = false;
    std::optional<std::string> decoded = Decode(std::move(body_), overLimit);
    body_.clear();
    whole = decoded.has_value();
    if (!whole) fault_ = overLimit ? Fault::TooLarge : Fault::Unreadable;
    if (decoded && sink_) sink_(*decoded);
    else if (decoded) body_ = std::move(*decoded);
  }
  finished_ = whole;
  return whole;
}

std::optional<std::string> HttpReply::TakeBody() {
  if (!Finish()) return std::nullopt;
  return std::move(body_);
}

std::optional<std::string> HttpReply::Decode(std::string body, bool& overLimit) const {
  if (body.empty()) return body;
  if (encoding_ == "gzip" || encoding_ == "x-gzip") return InflateBytes(body, DeflateWrapper::Gzip, limit_, &overLimit);
  if (encoding_ == "deflate") {
    // Servers send either the zlib form that the standard names or raw
    // deflate data.
    if (auto wrapped = InflateBytes(body, DeflateWrapper::Zlib, limit_, &overLimit)) return wrapped;
    if (overLimit) return std::nullopt;
    return InflateBytes(body, DeflateWrapper::Raw, limit_, &overLimit);
  }
  return body;
}
