#include "net/http/singlehttpconnection.h"

#include "base/messagenames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "net/http/downloadrequest.h"
#include "net/http/fetchfailure.h"

namespace {

constexpr std::size_t kReceiveBuffer = 10240;
// A reply larger than the setting ends as fetchfailure::TooLarge. A reply
// that failed ends as fetchfailure::OfReply says, for a post as for a
// download: a reply whose status is not 2xx with that status in place of a
// socket error number, so that the page can tell a missing file from a
// network fault.
constexpr int kTooLarge = fetchfailure::TooLarge;

// 数据获取中(100％)
const std::string kFetching =
    std::string(messagenames::NetMessageWord) + "\xCA\xFD\xBE\xDD\xBB\xF1\xC8\xA1\xD6\xD0(100\xA3\xA5)";
// 已经获取 n 字节。
const std::string kGot = std::string(messagenames::NetMessageWord) + "\xD2\xD1\xBE\xAD\xBB\xF1\xC8\xA1";
const std::string kBytes = "\xD7\xD6\xBD\xDA\xA1\xA3";
// 请检查您的网络连接或服务器有故障，请确认后再使用！
const std::string kCheckNetwork =
    " \xC7\xEB\xBC\xEC\xB2\xE9\xC4\xFA\xB5\xC4\xCD\xF8\xC2\xE7\xC1\xAC\xBD\xD3\xBB\xF2\xB7\xFE\xCE\xF1\xC6\xF7\xD3\xD0"
    "\xB9\xCA\xD5\xCF\xA3\xAC\xC7\xEB\xC8\xB7\xC8\xCF\xBA\xF3\xD4\xD9\xCA\xB9\xD3\xC3\xA3\xA1";
// 上传完毕
const std::string kSent = "SEND \xC9\xCF\xB4\xAB\xCD\xEA\xB1\xCF";

}  // namespace

TSingleHTTPConnection::TSingleHTTPConnection() : socket_(std::make_unique<TClientSocket>()) {
  socket_->OnConnect = [this] { Connected(); };
  socket_->OnRead = [this] { Read(); };
  socket_->OnDisconnect = [this] { Disconnected(); };
  socket_->OnError = [this](int code) { Failed(code); };
}

TSingleHTTPConnection::~TSingleHTTPConnection() = default;

void TSingleHTTPConnection::SetActive(bool on) {
  if (on == active_) return;
  if (on && ((!upload_ && path_.empty()) || (host_.empty() && address_.empty()) || port_ == 0)) return;
  active_ = on;
  reply_.Clear();
  received_ = 0;
  parser_.reset();
  if (on) parser_.emplace(HttpReply::Limit());
  if (!on) {
    socket_->Close();
    return;
  }
  socket_->SetHost(host_);
  socket_->SetAddress(address_);
  socket_->SetPort(port_);
  socket_->Open();
}

void TSingleHTTPConnection::SetPort(int port) {
  if (port == port_) return;
  socket_->Close();
  port_ = port;
}

void TSingleHTTPConnection::SetHost(std::string_view host) {
  if (host == host_) return;
  socket_->Close();
  host_ = host;
}

void TSingleHTTPConnection::SetAddress(std::string_view address) {
  if (address == address_) return;
  socket_->Close();
  address_ = address;
}

void TSingleHTTPConnection::CopyReply(TStream& target) {
  reply_.SetPosition(0);
  target.CopyFrom(reply_, 0);
}

void TSingleHTTPConnection::Connected() {
  if (upload_) socket_->Send(request_.Bytes());
  else socket_->Send(DownloadRequest(path_, host_.empty() ? address_ : host_, port_));
}

void TSingleHTTPConnection::Read() {
  std::string bytes = socket_->Receive(kReceiveBuffer);
  if (bytes.empty()) return;
  Take(bytes);
  if (parser_->TooLarge()) return Failed(kTooLarge);
  const bool upload = upload_;
  const std::string notice = upload ? kGot + IntToStr(static_cast<std::int64_t>(parser_->Size())) + kBytes : kFetching;
  if (!Notice(notice)) return;
  // The reply is read once: here when its framing says it is whole, or
  // when the server closes.
  if (!active_ || upload_ != upload || !parser_ || !parser_->Complete()) return;
  if (upload) FinishUpload();
  else FinishDownload();
}

void TSingleHTTPConnection::Take(const std::string& bytes) {
  parser_->Append(bytes);
  received_ += static_cast<int>(bytes.size());
}

void TSingleHTTPConnection::Disconnected() {
  while (socket_->ReceiveLength() > 0) Take(socket_->Receive(kReceiveBuffer));
  if (parser_->TooLarge()) return Failed(kTooLarge);
  if (upload_) FinishUpload();
  else FinishDownload();
}

void TSingleHTTPConnection::Failed(int code) {
  socket_->Close();
  if (!Notice(std::string(messagenames::NetMessageWord) + "ERR " + IntToStr(code) + kCheckNetwork)) return;
  End();
}

std::optional<std::string> TSingleHTTPConnection::TakeWholeBody() {
  if (const int failure = fetchfailure::OfReply(*parser_); failure != 0) {
    Failed(failure);
    return std::nullopt;
  }
  return parser_->TakeBody();
}

void TSingleHTTPConnection::FinishDownload() {
  socket_->Close();
  std::optional<std::string> body = TakeWholeBody();
  if (!body) return;
  parser_.reset();
  reply_ = TMemoryStream(std::move(*body));
  bool saved = true;
  if (!targetFile_.empty()) {
    try {
      reply_.SaveToFile(paths::HostPath(targetFile_));
    } catch (const EStreamError&) {
      saved = false;  // like a failed transfer: no FILE notice
    }
  }
  if (saved && !Notice("FILE HTTP://" + host_ + address_ + path_ + ";" + targetFile_)) return;
  End();
}

void TSingleHTTPConnection::FinishUpload() {
  socket_->Close();
  // An upload whose reply is not whole and successful fails as a download
  // does; its reply never becomes a page.
  std::optional<std::string> body = TakeWholeBody();
  if (!body) return;
  parser_.reset();
  upload_ = false;
  reply_.Clear();
  reply_.WriteString(*body);
  reply_.SetPosition(0);
  request_.Clear();
  CopyReply(request_);
  request_.SetPosition(0);
  const TWeakRef<TSingleHTTPConnection> alive(this);
  if (auto onData = OnData) {
    onData(kSent, request_);
    if (!alive) return;
  }
  if (!Notice(kSent)) return;
  End();
}

void TSingleHTTPConnection::End() {
  active_ = false;
  upload_ = false;
  if (auto onEnd = OnEnd) onEnd();
}

bool TSingleHTTPConnection::Notice(std::string notice) {
  auto onStatus = OnStatus;
  if (!onStatus) return true;
  const TWeakRef<TSingleHTTPConnection> alive(this);
  onStatus(notice);
  return static_cast<bool>(alive);
}
