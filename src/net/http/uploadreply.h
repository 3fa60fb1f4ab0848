#pragma once
// The reply to an uploaded request, gathered as it arrives. Its headers end
// at the first empty line; their names are matched without regard to case.
// The body is chunked, Content-Length or delimited by the server's close,
// and is inflated when the Content-Encoding is gzip or deflate. A reply
// without headers is all body.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TUploadReply {
public:
  // `limit`: the most bytes a reply, and its inflated body, may have.
  explicit TUploadReply(std::size_t limit) : limit_(limit) {}

  void Append(std::string_view bytes);
  const std::string& Text() const { return text_; }
  bool TooLarge() const { return text_.size() > limit_; }

  // The headers and a chunked or Content-Length body have arrived whole;
  // a close-delimited body is whole only when the server closes.
  // A reply whose chunks cannot be read counts as complete too: nothing
  // that follows can mend it.
  bool Complete();
  // The body, read once the reply is complete or the server has closed;
  // nothing when it cannot be read (cut short, a bad chunk size, damaged
  // compressed data, or larger than the limit).
  std::optional<std::string> Body();

private:
  enum class Framing { Unknown, Chunked, Length, Close };
  struct Chunks {
    bool last = false;   // the last chunk came
    bool ended = false;  // and the empty line after its trailer
    bool bad = false;
    std::string data;
  };

  bool HasHeaders() const;
  void ReadHeaders();
  // Walks the chunks from `from`; `keep` collects their data.
  Chunks ScanChunks(std::size_t from, bool keep) const;
  std::optional<std::string> Decode(std::string body) const;

  std::size_t limit_;
  std::string text_;
  std::size_t searchedTo_ = 0;
  std::size_t bodyStart_ = std::string::npos;
  Framing framing_ = Framing::Unknown;
  std::size_t contentLength_ = 0;
  std::string encoding_;
};
