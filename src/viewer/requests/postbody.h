#pragma once
// TPostBody, the multipart POST request that page scripts build part by
// part, and the pieces of such requests, which forms put together at once.
// A request is what the service's web server reads: parts between fixed
// delimiter lines, then a request header in front with the body's length.
//
// Part names and file names lose every double quote, CR and LF, so that a
// name cannot end its header line early; a host or path holding CR or LF
// gives no request.
#include <string>
#include <string_view>

#include "base/streams.h"
#include "script/values/textbudget.h"

// The delimiter line of every part; the header's boundary is the same text
// without its first two hyphens.
inline constexpr std::string_view kPostDelimiter = "-----------------------------7d328ac540";

// "Content-Disposition: form-data; name=" and the cleaned name in quotes.
std::string PostDisposition(std::string_view name);
// A text part: delimiter, disposition, empty line, value, each line ended
// by CR LF.
std::string PostTextPart(std::string_view name, std::string_view value);
// The head of a file part, before its bytes: CR LF, delimiter, disposition
// with the file name, "Content-Type: */*", empty line.
std::string PostFilePartHead(std::string_view name, std::string_view fileName);
// CR LF, the closing delimiter, CR LF.
std::string PostClosing();
// The request header for a body of `length` bytes, ended by its empty line.
std::string PostHeader(std::string_view host, std::string_view path, std::int64_t length, bool keepAlive);
// Whether a host or path can go into a request line as it is.
bool PostTargetIsClean(std::string_view text);
// "WVN" and three random numbers below 1000, 800 and 17000.
std::string RandomRecordName();

// The request that page scripts build: the stream, and whether its last part
// was a file, after which the next delimiter needs a line break of its own.
// Its bytes come out of the scripts' text budget: a part that would pass it
// is a script error, and the body stays as it was.
class TPostBody {
public:
  TMemoryStream& Stream() { return stream_; }
  void Clear();

private:
  friend void AddPostTextPart(std::string_view, std::string_view, TPostBody&);
  friend void AddPostFilePart(std::string_view, TPostBody&, TStream&);
  friend bool FinishPostRequest(TPostBody&, std::string_view, std::string_view);
  // Takes room for `bytes` more before they are written.
  void Grow(std::int64_t bytes);
  TMemoryStream stream_;
  TextLease held_;
  bool afterFile_ = false;
};

// Appends a text part at the end of the body.
void AddPostTextPart(std::string_view Name, std::string_view Value, TPostBody& Body);
// Appends a file part ("WVN...WVN.tmp") whose content is all of Source.
void AddPostFilePart(std::string_view Name, TPostBody& Body, TStream& Source);
// Appends the closing delimiter and puts the header in front ("Connection:
// close"); the stream then holds the whole request at position 0. False,
// and nothing changed, when host or path hold CR or LF.
bool FinishPostRequest(TPostBody& Body, std::string_view Host, std::string_view Path);
