#pragma once
// The file downloader: one transfer at a time, in two connections (a HEAD
// request for the size, then a GET for the bytes) into a file of its own in
// the cache folder, or a short text reply. Only the whole body of a
// successful reply lands in the file; anything else, a file that could not
// take it whole included, ends as a socket error. A connection's file goes
// when the next connection opens its own, or with the downloader. A 100 ms
// step timer moves it from one state to the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/events.h"
#include "base/stringlist.h"
#include "base/weakref.h"
#include "net/http/httpreply.h"
#include "platform/clientsocket.h"
#include "platform/timer.h"

class TFileStream;
class TProgressBar;

class TLoadFile : public TWeakTarget {
public:
  enum : std::uint8_t {
    StateIdle = 0,  // the next connection sends HEAD
    StateHeadSent = 1,
    StateBody = 2,       // the GET for the body
    StateTextReply = 3,  // the owner's text request
    StateSocketError = 4,
  };

  TLoadFile();
  ~TLoadFile();
  TLoadFile(const TLoadFile&) = delete;
  TLoadFile& operator=(const TLoadFile&) = delete;

  TSendMessage OnStatus;

  bool Active() const { return active_; }
  // Switching on needs a path, a host or an address, and a port. A new
  // transfer starts with nothing left of the last one but its State.
  void SetActive(bool on);

  void SetPort(int port);
  void SetHost(std::string_view host);
  void SetAddress(std::string_view address);
  void SetPath(std::string_view path) { path_ = path; }
  // An address when the last dot-separated part is a number from 0 to 255,
  // otherwise a host name; a text without that part clears both.
  void SetServer(std::string_view text);
  int Port() const { return port_; }
  const std::string& Host() const { return host_; }
  const std::string& Address() const { return address_; }
  const std::string& Path() const { return path_; }
  const std::string& ServerText() const { return serverText_; }

  std::uint8_t State() const { return state_; }
  // The owner sets StateTextReply before starting a text request.
  void SetState(std::uint8_t state) { state_ = state; }
  void SetExpectedSize(int size) { expectedSize_ = size; }
  void SetProgressBar(TProgressBar* bar) { progressBar_ = bar; }

  int ContentLength() const { return contentLength_; }
  // Bytes of the current connection: the HEAD reply, or the body.
  std::int64_t Received() const { return received_; }
  const TStringList& Headers() const { return headers_; }
  // The receiving file of the current connection (system path text).
  const std::string& CacheFile() const { return cacheFile_; }

  // Copies the received file to `dest` (a system path; replaced) and keeps
  // it open for reading. False without a received file or when the copy
  // failed.
  bool SaveToFile(std::string_view dest);
  // Writes the received bytes after the first five (the length of
  // "ERROR") to `dest`. False without a received file or on failure.
  bool SaveBodyToFile(std::string_view dest);
  // A received file of more than 4 bytes that does not begin with "ERROR".
  bool IsAccepted();
  // Deletes the received file: what arrived is kept nowhere.
  void DiscardReceived();
  // Why the last transfer ended as a socket error (net/http/fetchfailure.h);
  // 0 until one did.
  int FailureCode() const { return failure_; }

private:
  void MakeSocket();
  void Looking();
  void Connecting();
  void Connected();
  void Read();
  void Disconnected();
  // The reply to HEAD has ended (its headers are in, or the server
  // closed): the GET follows at the next step.
  void HeadEnded();
  // The body or the text reply has ended (the server closed, or the reply
  // is complete): only a whole, successful reply goes on.
  void ReplyEnded();
  // Why the received file cannot be read back whole (fetchfailure.h); 0
  // when it can.
  int ReopenForReading();
  void Failed(int code);
  void Step();
  // Reads the received file as lines and closes it; false without one.
  bool ReadReceivedLines(TStringList& lines);
  void ParseHead();
  // The notice that the text reply gives ("ERROR ...", "SBSB", "FTP ...").
  std::string ReadTextReply();
  // Opens a new receiving file, created exclusively.
  void OpenCacheFile();
  void CloseCacheFile();
  void Write(std::string_view bytes);
  void ReportProgress();
  void ResetProgressBar();
  // Raises OnStatus; false when the owner freed the downloader meanwhile.
  bool Notice(std::string notice);

  bool active_ = false;
  std::unique_ptr<TClientSocket> socket_;
  std::unique_ptr<TFileStream> stream_;
  // The reply of the current connection, to HEAD or to the GET.
  std::optional<HttpReply> reply_;
  std::int64_t received_ = 0;
  int port_ = 0;
  std::string host_;
  std::string address_;
  std::string path_;
  std::string serverText_;
  TStringList headers_;
  TTimer stepTimer_;
  int contentLength_ = 0;
  std::string cacheFile_;
  bool cacheFileMade_ = false;
  // Bytes the receiving file of this connection took; whether it refused
  // any.
  std::int64_t written_ = 0;
  bool writeFailed_ = false;
  TProgressBar* progressBar_ = nullptr;
  int expectedSize_ = 0;
  int failure_ = 0;
  std::uint8_t state_ = StateIdle;
};
