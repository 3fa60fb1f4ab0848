#pragma once
// A server's reply to one HTTP request, read as it arrives: the status line
// and headers up to the first empty line (names matched without regard to
// case), then a chunked, Content-Length or close-delimited body, inflated
// when the Content-Encoding is gzip or deflate. A reply without headers is
// all body and has no status. The body is kept for TakeBody(), or handed to a
// sink piece by piece as it arrives (then nothing but the headers, and a
// compressed body until it can be inflated, is held in memory).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class HttpReply {
public:
  // The usual limit: the setting http.max_reply_bytes, 64 MB when unset.
  static std::size_t Limit();

  using Sink = std::function<void(std::string_view piece)>;

  // `limit`: the most bytes the reply may hold in memory (headers, a kept
  // or compressed body, an inflated body).
  explicit HttpReply(std::size_t limit, Sink sink = {}) : limit_(limit), sink_(std::move(sink)) {}
  // The reply to a HEAD request: it ends at its headers, since it has no
  // body whatever its Content-Length says (RFC 9110); one without headers
  // ends when the server closes.
  static HttpReply ToHead(std::size_t limit);

  void Append(std::string_view bytes);
  // Every byte received.
  std::uint64_t Size() const { return size_; }
  bool TooLarge() const { return head_.size() + body_.size() > limit_; }

  // The status from the status line; 0 without one (no headers, or headers
  // only), -1 when it cannot be read.
  int Status() const { return status_; }
  // A 2xx status, or no status at all.
  bool Succeeded() const { return status_ == 0 || (status_ >= 200 && status_ <= 299); }
  // Body bytes received so far (before any inflating).
  std::uint64_t BodyReceived() const { return bodyReceived_; }

  // The headers and a chunked or Content-Length body have arrived whole;
  // a close-delimited body is whole only when the server closes. A reply
  // that cannot be read counts as complete too: nothing that follows can
  // mend it.
  bool Complete() const { return phase_ == Phase::Done || phase_ == Phase::Bad; }
  // The end of the reply (the server closed, or it is complete): true when
  // the body is whole and readable; a compressed body is inflated and, with
  // a sink, handed to it now. False when it is cut short, has a bad chunk,
  // damaged compressed data, or is larger than the limit.
  bool Finish();
  // Why Finish failed: the body ended before it was whole, it cannot be
  // read (a status line or a chunk that is no HTTP, damaged compressed
  // data), or it is larger than the limit.
  enum class Fault { None, CutShort, Unreadable, TooLarge };
  Fault Failure() const { return fault_; }
  // Finishes and gives the kept body (without a sink), moved out: a second
  // call gives an empty one. Nothing when Finish fails.
  std::optional<std::string> TakeBody();

private:
  enum class Phase { Start, Head, Body, Done, Bad };
  enum class Framing { Chunked, Length, Close };
  enum class Chunk { SizeLine, Data, DataEnd, Trailer };

  // Whether the bytes so far begin a status or header line.
  enum class Form { Undecided, Headers, Bare };
  Form Decide() const;
  void ReadHead();
  void ParseHeaders(std::size_t end);
  void FeedBody(std::string_view bytes);
  void FeedChunks(std::string_view bytes);
  void Deliver(std::string_view piece);
  bool Encoded() const { return !encoding_.empty() && encoding_ != "identity"; }
  // The body stays in memory: no sink, or it must be inflated first.
  bool Holds() const { return !sink_ || Encoded(); }
  // Nothing when the body cannot be inflated; `overLimit` then says whether
  // it was too large.
  std::optional<std::string> Decode(std::string body, bool& overLimit) const;

  std::size_t limit_;
  Sink sink_;
  Phase phase_ = Phase::Start;
  std::uint64_t size_ = 0;
  std::string head_;
  std::size_t searchedTo_ = 0;
  int status_ = 0;
  Framing framing_ = Framing::Close;
  std::uint64_t contentLength_ = 0;
  std::string encoding_;
  Chunk chunk_ = Chunk::SizeLine;
  std::uint64_t chunkLeft_ = 0;
  std::string line_;
  bool lastChunk_ = false;
  std::uint64_t bodyReceived_ = 0;
  std::string body_;
  std::optional<bool> finished_;
  Fault fault_ = Fault::None;
  bool headOnly_ = false;
};
