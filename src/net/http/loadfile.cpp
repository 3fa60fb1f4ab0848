#include "net/http/loadfile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/exclusivefile.h"
#include "base/gbk.h"
#include "base/paths.h"
#include "base/random.h"
#include "base/setifchanged.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "net/http/downloadrequest.h"
#include "net/http/fetchfailure.h"
#include "net/http/httptexts.h"
#include "platform/progressbar.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReceiveBuffer = 10240;
constexpr int kNameTries = 100;
// 查找服务器......
const std::string kLooking = "\xB2\xE9\xD5\xD2\xB7\xFE\xCE\xF1\xC6\xF7......";
// 连接服务器......
const std::string kConnecting = "\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7......";
// 数据获取中(n％)
const std::string kFetching = "\xCA\xFD\xBE\xDD\xBB\xF1\xC8\xA1\xD6\xD0(";
const std::string kPercentClose = "\xA3\xA5)";

// The install folder's "cache\" and six random numbers below 1000, 5000,
// 1000, 1000, 1000 and 1000, with the extension ".xvc".
std::string DrawCacheName() {
  TRandom& random = ProcessRandom();
  std::string name = paths::AppDir() + "cache\\";
  for (int range : {1000, 5000, 1000, 1000, 1000, 1000}) name += IntToStr(random.Next(range));
  return name + ".xvc";
}

bool Exists(const std::string& systemPath) {
  std::error_code ec;
  return fs::exists(paths::HostPath(systemPath), ec);
}

}  // namespace

TLoadFile::TLoadFile() {
  cacheFile_ = DrawCacheName();
  for (int i = 0; i < kNameTries && Exists(cacheFile_); ++i) cacheFile_ = DrawCacheName();
  MakeSocket();
  stepTimer_.SetEnabled(false);
  stepTimer_.SetInterval(100);
  stepTimer_.SetOnTimer([this] { Step(); });
}

TLoadFile::~TLoadFile() {
  OnStatus = nullptr;
  stepTimer_.SetEnabled(false);
  socket_.reset();
  stream_.reset();
  if (cacheFileMade_) {
    std::error_code ec;
    fs::remove(paths::HostPath(cacheFile_), ec);
  }
}

void TLoadFile::MakeSocket() {
  socket_ = std::make_unique<TClientSocket>();
  socket_->SetHost(host_);
  socket_->SetAddress(address_);
  socket_->SetPort(port_);
  socket_->OnLookup = [this] { Looking(); };
  socket_->OnConnecting = [this] { Connecting(); };
  socket_->OnConnect = [this] { Connected(); };
  socket_->OnRead = [this] { Read(); };
  socket_->OnDisconnect = [this] { Disconnected(); };
  socket_->OnError = [this](int code) { Failed(code); };
}

void TLoadFile::SetActive(bool on) {
  if (on == active_) return;
  if (on && (path_.empty() || (host_.empty() && address_.empty()) || port_ == 0)) return;
  active_ = on;
  if (!on) {
    // The received file stays for SaveToFile; the transfer's state ends.
    socket_->Close();
    stepTimer_.SetEnabled(false);
    state_ = StateIdle;
    return;
  }
  CloseCacheFile();
  reply_.reset();
  received_ = 0;
  contentLength_ = 0;
  failure_ = 0;
  headers_.Clear();
  if (state_ != StateTextReply) state_ = StateIdle;
  socket_->Open();
}

void TLoadFile::SetPort(int port) {
  if (!SetIfChanged(port_, port)) return;
  socket_->Close();
  socket_->SetPort(port);
}

void TLoadFile::SetHost(std::string_view host) {
  if (!SetIfChanged(host_, host)) return;
  socket_->Close();
  socket_->SetHost(host);
}

void TLoadFile::SetAddress(std::string_view address) {
  if (!SetIfChanged(address_, address)) return;
  socket_->Close();
  socket_->SetAddress(address);
}

void TLoadFile::SetServer(std::string_view text) {
  const std::size_t dot = text.rfind('.');
  const std::string_view label = dot == std::string_view::npos ? text : text.substr(dot + 1);
  if (label.empty()) {
    SetAddress("");
    SetHost("");
    serverText_.clear();
    return;
  }
  int n = 256;
  if (!TryStrToInt(label, n)) n = 256;
  if (n >= 0 && n < 256) {
    SetAddress(text);
    SetHost("");
  } else {
    SetAddress("");
    SetHost(text);
  }
  serverText_ = text;
}

void TLoadFile::Looking() {
  if (progressBar_) Notice(kLooking);
}

void TLoadFile::Connecting() {
  if (progressBar_) Notice(kConnecting);
}

void TLoadFile::Connected() {
  // Each connection writes a file of its own.
  written_ = 0;
  writeFailed_ = false;
  switch (state_) {
    case StateIdle:
      // Its lines go to the file as they come; the reply tells where it ends.
      reply_.emplace(HttpReply::ToHead(HttpReply::Limit()));
      socket_->Send(SizeRequest(path_, host_.empty() ? address_ : host_, port_));
      state_ = StateHeadSent;
      break;
    case StateBody:
    case StateTextReply:
      if (state_ == StateTextReply) CloseCacheFile();  // the reply goes into a file of its own
      // Only the body of a successful reply reaches the file.
      reply_.emplace(HttpReply::Limit(), [this](std::string_view piece) {
        if (!reply_->Succeeded()) return;
        if (!stream_) OpenCacheFile();
        Write(piece);
      });
      socket_->Send(DownloadRequest(path_, host_.empty() ? address_ : host_, port_));
      break;
    default: break;
  }
}

void TLoadFile::Read() {
  std::string bytes = socket_->Receive(kReceiveBuffer);
  if (bytes.empty()) return;
  if ((state_ == StateBody || state_ == StateTextReply) && reply_) {
    reply_->Append(bytes);
  } else {
    if (!stream_) OpenCacheFile();
    Write(bytes);
    if (state_ == StateHeadSent && reply_) reply_->Append(bytes);
  }
  const TWeakRef<TLoadFile> alive(this);
  ReportProgress();
  if (!alive || !active_ || !reply_) return;
  if (state_ == StateHeadSent) {
    // The reply to HEAD has no body: a server that keeps the connection
    // open after the headers is not waited for.
    if (reply_->Complete()) HeadEnded();
    return;
  }
  if (state_ != StateBody && state_ != StateTextReply) return;
  if (reply_->TooLarge()) {
    socket_->Close();
    Failed(fetchfailure::TooLarge);
  } else if (reply_->Complete()) {
    ReplyEnded();
  }
}

void TLoadFile::ReportProgress() {
  const int size = expectedSize_ != 0 ? expectedSize_ : contentLength_;
  double ratio = size <= 0 ? 1.0 : static_cast<double>(received_) / size;
  ratio = std::clamp(ratio, 0.01, 1.0);
  const auto percent = static_cast<int>(Round(ratio * 100));
  if (progressBar_) progressBar_->SetPosition(percent);
  Notice(kFetching + IntToStr(percent) + kPercentClose);
}

void TLoadFile::Disconnected() {
  if ((state_ == StateBody || state_ == StateTextReply) && reply_) return ReplyEnded();
  if (!stream_) {
    received_ = 0;
    // The server closed without sending anything: the transfer failed.
    Failed(fetchfailure::EmptyReply);
    return;
  }
  if (state_ == StateHeadSent)
    while (socket_->ReceiveLength() > 0) Write(socket_->Receive(kReceiveBuffer));
  HeadEnded();
}

void TLoadFile::HeadEnded() {
  socket_->Close();
  received_ = 0;
  if (const int failure = ReopenForReading()) return Failed(failure);
  stepTimer_.SetEnabled(true);
}

void TLoadFile::ReplyEnded() {
  while (socket_->ReceiveLength() > 0) reply_->Append(socket_->Receive(kReceiveBuffer));
  socket_->Close();
  HttpReply& reply = *reply_;
  // Finishing hands a held body (close-delimited or compressed) to the
  // file: the count of the connection ends only after it.
  const int failure = fetchfailure::OfReply(reply);
  received_ = 0;
  // No reply, a refusal, or a reply cut short: nothing is kept.
  if (failure != 0) return Failed(failure);
  if (!stream_) OpenCacheFile();  // an empty body
  if (const int failure = ReopenForReading()) return Failed(failure);
  if (state_ == StateBody && !Notice(kStatusNormal)) return;
  stepTimer_.SetEnabled(true);
}

// The received file, whole on disk from here on for whoever reads it by its
// name, is opened again for reading. A file that did not take every byte
// written to it (a full disk) is no received file.
int TLoadFile::ReopenForReading() {
  if (!stream_) return fetchfailure::CutShort;
  stream_.reset();
  try {
    stream_ = std::make_unique<TFileStream>(paths::HostPath(cacheFile_), FileMode::OpenRead);
  } catch (const EStreamError&) {
    return fetchfailure::CutShort;
  }
  if (writeFailed_ || stream_->Size() != written_) {
    CloseCacheFile();
    return fetchfailure::NotSaved;
  }
  return 0;
}

void TLoadFile::Failed(int code) {
  failure_ = code;
  CloseCacheFile();
  state_ = StateSocketError;
  stepTimer_.SetEnabled(true);
}

void TLoadFile::Step() {
  stepTimer_.SetEnabled(false);
  switch (state_) {
    case StateSocketError:
      state_ = StateIdle;
      MakeSocket();
      CloseCacheFile();
      active_ = false;
      // A failed transfer leaves no part-filled bar behind.
      if (OnStatus) ResetProgressBar();
      Notice("SOCKETERROR ");
      break;
    case StateTextReply: {
      const std::string notice = ReadTextReply();
      state_ = StateIdle;
      SetActive(false);
      Notice(notice);
      break;
    }
    case StateHeadSent:
      ParseHead();
      state_ = StateBody;
      socket_->Open();
      break;
    case StateBody:
      state_ = StateIdle;
      SetActive(false);
      if (OnStatus) {
        ResetProgressBar();
        Notice("FINISHED!");
      }
      break;
    default: break;
  }
}

bool TLoadFile::ReadReceivedLines(TStringList& lines) {
  if (!stream_) return false;
  try {
    stream_->SetPosition(0);
    lines.LoadFromStream(*stream_);
  } catch (const EStreamError&) {
    lines.Clear();
  }
  CloseCacheFile();
  return true;
}

void TLoadFile::ParseHead() {
  if (!ReadReceivedLines(headers_)) return;
  for (const std::string& line : headers_.Lines()) {
    if (gbk::findNoCase(line, "Content-Length: ") == std::string::npos) continue;
    std::string value = line.substr(line.find(": ") + 2);
    std::erase(value, ' ');
    // A size that is no number counts as unknown.
    contentLength_ = StrToIntDef(value, 0);
    break;
  }
}

std::string TLoadFile::ReadTextReply() {
  TStringList lines;
  if (!ReadReceivedLines(lines)) return {};
  const std::string text = Trim(lines.Text());
  // The transfer has ended whatever the reply says.
  if (OnStatus) ResetProgressBar();
  if (text.size() > 5 && gbk::upper(text.substr(0, 5)) == "ERROR") return "ERROR " + text.substr(5);
  return text == "SBSB" ? text : "FTP " + text;
}

void TLoadFile::OpenCacheFile() {
  // The file of the connection before (a HEAD reply read, a body saved or
  // given up) is read by nobody any more: it goes, so that transfers after
  // transfers do not pile their replies up in the cache.
  const bool made = cacheFileMade_;
  DiscardReceived();
  if (made || Exists(cacheFile_)) cacheFile_ = DrawCacheName();
  paths::EnsureFolder("cache");
  for (int i = 0; i < kNameTries; ++i) {
    const fs::path host = paths::HostPath(cacheFile_);
    if (CreateFileExclusive(host)) {
      cacheFileMade_ = true;
      try {
        stream_ = std::make_unique<TFileStream>(host, FileMode::OpenReadWrite);
      } catch (const EStreamError&) {
        // Received bytes are dropped; the close then ends as a failure.
      }
      return;
    }
    cacheFile_ = DrawCacheName();
  }
  cacheFileMade_ = false;
}

void TLoadFile::CloseCacheFile() { stream_.reset(); }

void TLoadFile::Write(std::string_view bytes) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  const std::int64_t written = stream_ ? stream_->Write(bytes.data(), size) : 0;
  written_ += written;
  if (written != size) writeFailed_ = true;
  received_ += size;
}

void TLoadFile::ResetProgressBar() {
  if (progressBar_) progressBar_->SetPosition(0);
}

bool TLoadFile::SaveToFile(std::string_view dest) {
  if (!stream_) return false;
  stream_.reset();
  const fs::path cache = paths::HostPath(cacheFile_);
  std::error_code ec;
  fs::copy_file(cache, paths::HostPath(dest), fs::copy_options::overwrite_existing, ec);
  try {
    stream_ = std::make_unique<TFileStream>(cache, FileMode::OpenRead);
  } catch (const EStreamError&) {
    return false;
  }
  return !ec;
}

bool TLoadFile::SaveBodyToFile(std::string_view dest) {
  if (!stream_) return false;
  try {
    TFileStream out(paths::HostPath(dest), FileMode::Create);
    const std::int64_t size = stream_->Size();
    if (size > 5) {
      stream_->SetPosition(5);
      out.CopyFrom(*stream_, size - 5);
    }
    out.Close();
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

void TLoadFile::DiscardReceived() {
  stream_.reset();
  if (!cacheFileMade_) return;
  std::error_code ec;
  fs::remove(paths::HostPath(cacheFile_), ec);
  cacheFileMade_ = false;
}

bool TLoadFile::IsAccepted() {
  if (!stream_ || stream_->Size() <= 4) return false;
  char head[5] = {};
  stream_->SetPosition(0);
  const std::int64_t n = stream_->Read(head, 5);
  return gbk::upper(std::string_view(head, static_cast<std::size_t>(n))) != "ERROR";
}

bool TLoadFile::Notice(std::string notice) {
  auto onStatus = OnStatus;
  if (!onStatus || notice.empty()) return true;
  const TWeakRef<TLoadFile> alive(this);
  onStatus(notice);
  return static_cast<bool>(alive);
}
