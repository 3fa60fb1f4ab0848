/*
 * Builds multipart POST text. PostTextPart, PostFilePartHead and PostClosing make the pieces,
 * PostHeader makes the request header, and TPostBody's friends append the pieces to one memory
 * stream. Each append first calls Grow, which takes the new bytes from the scripts' text budget
 * before anything is written, so an over-budget part leaves the body as it was. afterFile_ records
 * that the last part ended in raw file bytes, so the next text part adds its own CR LF.
 * FinishPostRequest then rebuilds the stream as header, body and closing.
 */
#include "viewer/requests/postbody.h"

#include "base/random.h"
#include "base/sysutils.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Drops the bytes rather than escaping them, so a name a"b becomes ab.
std::string cleanName(std::string_view name) {
  std::string clean;
  // None of these bytes can be the second half of a double-byte character.
  for (char c : name)
    if (c != '"' && c != '\r' && c != '\n') clean += c;
  return clean;
}

}  // namespace

std::string PostDisposition(std::string_view name) {
  return "Content-Disposition: form-data; name=\"" + cleanName(name) + "\"";
}

std::string PostTextPart(std::string_view name, std::string_view value) {
  std::string part(kPostDelimiter);
  part += kCrLf;
  part += PostDisposition(name);
  part += kCrLf;
  part += kCrLf;
  part += value;
  part += kCrLf;
  return part;
}

std::string PostFilePartHead(std::string_view name, std::string_view fileName) {
  std::string head(kCrLf);
  head += kPostDelimiter;
  head += kCrLf;
  head += PostDisposition(name) + "; filename=\"" + cleanName(fileName) + "\"";
  head += kCrLf;
  head += "Content-Type: */*";
  head += kCrLf;
  head += kCrLf;
  return head;
}

// The closing delimiter is the part delimiter with two hyphens after it.
std::string PostClosing() { return std::string(kCrLf) + std::string(kPostDelimiter) + "--" + std::string(kCrLf); }

std::string PostHeader(std::string_view host, std::string_view path, std::int64_t length, bool keepAlive) {
  // The boundary drops the delimiter's first two hyphens because each delimiter line puts two in
  // front of the boundary. The last, empty entry becomes the blank line that ends the header once
  // every entry gets its CR LF.
  std::string lines[] = {
      "POST " + std::string(path) + " HTTP/1.1",
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
      "application/vnd.ms-excel, application/msword, */*",
      "Accept-Language: zh-cn",
      "Content-Type: multipart/form-data; boundary=" + std::string(kPostDelimiter.substr(2)),
      "Accept-Encoding: gzip, deflate",
      "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0b; Windows 98)",
      "Host: " + std::string(host),
      "Content-Length: " + IntToStr(length),
      keepAlive ? "Connection: Keep-Alive" : "Connection: close",
      "Cache-Control: no-cache",
      "",
  };
  std::string header;
  for (const std::string& line : lines) header += line + std::string(kCrLf);
  return header;
}

// Only CR and LF are tested here; other control bytes pass.
bool PostTargetIsClean(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

std::string RandomRecordName() {
  TRandom& random = ProcessRandom();
  return "WVN" + IntToStr(random.Next(1000)) + IntToStr(random.Next(800)) + IntToStr(random.Next(17000));
}

void TPostBody::Clear() {
  stream_.Clear();
  // Resizing the lease to 0 gives the body's share of the budget back along with the stream's
  // bytes.
  held_.Resize(0);
  afterFile_ = false;
}

// Sized from the stream's current size plus the coming bytes. For example, a 100-byte stream and a
// 40-byte part resize the lease to 140.
void TPostBody::Grow(std::int64_t bytes) { held_.Resize(stream_.Size() + bytes); }

void AddPostTextPart(std::string_view Name, std::string_view Value, TPostBody& Body) {
  // A file's bytes end without a line break; the delimiter needs its own.
  std::string part = Body.afterFile_ ? std::string(kCrLf) : std::string();
  part += PostTextPart(Name, Value);
  Body.Grow(static_cast<std::int64_t>(part.size()));
  TMemoryStream& s = Body.stream_;
  // Seeks to the end so the part is appended wherever a reader of Stream() left the position.
  s.Seek(0, SeekOrigin::End);
  s.WriteString(part);
  Body.afterFile_ = false;
}

void AddPostFilePart(std::string_view Name, TPostBody& Body, TStream& Source) {
  const std::string head = PostFilePartHead(Name, RandomRecordName() + ".WVN.tmp");
  // Covers the head and all of Source in one Grow, so a file past the budget writes nothing at
  // all.
  Body.Grow(static_cast<std::int64_t>(head.size()) + Source.Size());
  TMemoryStream& s = Body.stream_;
  s.Seek(0, SeekOrigin::End);
  s.WriteString(head);
  s.CopyFrom(Source, 0);
  Body.afterFile_ = true;
}

bool FinishPostRequest(TPostBody& Body, std::string_view Host, std::string_view Path) {
  // Checked before anything is touched, so a refused target leaves the body and the lease
  // unchanged.
  if (!PostTargetIsClean(Host) || !PostTargetIsClean(Path)) return false;
  TMemoryStream& s = Body.stream_;
  const std::string closing = PostClosing();
  // Content-Length counts the body and the closing but not the header itself.
  const std::int64_t length = s.Size() + static_cast<std::int64_t>(closing.size());
  const std::string header = PostHeader(Host, Path, length, false);
  // The lease then covers the whole request. For example, a 500-byte body, a 40-byte closing and a
  // 300-byte header resize it to 840.
  Body.Grow(static_cast<std::int64_t>(header.size() + closing.size()));
  // The request is made once, the header in front of the body.
  std::string request = header;
  request.reserve(header.size() + static_cast<std::size_t>(length));
  request += s.Bytes();
  request += closing;
  // The stream is replaced whole, so the request starts at position 0.
  s = TMemoryStream(std::move(request));
  Body.afterFile_ = false;
  return true;
}
