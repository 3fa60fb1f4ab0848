#pragma once
// One job of the HTTP pool: a download into a file, or the upload of a
// prepared request whose reply body is handed on. A download saves only the
// whole body of a successful reply; anything else ends as an error notice.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/events.h"
#include "base/streams.h"
#include "base/weakref.h"
#include "net/http/httpreply.h"
#include "platform/clientsocket.h"

class TSingleHTTPConnection : public TWeakTarget {
public:
  TSingleHTTPConnection();
  ~TSingleHTTPConnection();
  TSingleHTTPConnection(const TSingleHTTPConnection&) = delete;
  TSingleHTTPConnection& operator=(const TSingleHTTPConnection&) = delete;

  // The job's notices ("NETMSG ...", "FILE ...", "SEND ...").
  TSendMessage OnStatus;
  // An upload's reply body.
  std::function<void(const std::string& notice, TMemoryStream& reply)> OnData;
  // The transfer ended, however it ended.
  std::function<void()> OnEnd;

  bool Active() const { return active_; }
  // Switching on needs (an upload or a path), a host or an address, and a
  // port; otherwise nothing happens.
  void SetActive(bool on);

  // Each closes the socket first when the value changes.
  void SetPort(int port);
  void SetHost(std::string_view host);
  void SetAddress(std::string_view address);
  void SetPath(std::string_view path) { path_ = path; }
  void SetUpload(bool upload) { upload_ = upload; }
  void SetTargetFile(std::string_view file) { targetFile_ = file; }
  // The number its owner gave the upload the job serves (0: a download).
  void SetUploadTag(std::uint64_t tag) { uploadTag_ = tag; }
  std::uint64_t UploadTag() const { return uploadTag_; }
  int Port() const { return port_; }
  const std::string& Host() const { return host_; }
  const std::string& Address() const { return address_; }
  const std::string& Path() const { return path_; }
  bool Upload() const { return upload_; }
  const std::string& TargetFile() const { return targetFile_; }
  // The address the job serves, as its owner gave it, for messages.
  void SetUrl(std::string_view url) { url_ = url; }
  const std::string& Url() const { return url_; }

  // The body of a download's reply, or of an upload's reply.
  TMemoryStream& Reply() { return reply_; }
  // Bytes received from the server so far.
  int Received() const { return received_; }
  // The prepared request of an upload (after the reply: its body).
  TMemoryStream& RequestStream() { return request_; }
  // Copies the whole reply into `target`.
  void CopyReply(TStream& target);

private:
  void Connected();
  void Read();
  void Take(const std::string& bytes);
  void Disconnected();
  void Failed(int code);
  // The body of a whole, successful reply; otherwise the job fails (its
  // owner may be gone afterwards) and there is none.
  std::optional<std::string> TakeWholeBody();
  void FinishDownload();
  void FinishUpload();
  // Ends the transfer and tells the owner (the last thing a handler does).
  void End();
  // Raises OnStatus; false when the owner freed the job meanwhile.
  bool Notice(std::string notice);

  std::unique_ptr<TClientSocket> socket_;
  bool active_ = false;
  int port_ = 0;
  std::string host_;
  std::string address_;
  std::string path_;
  bool upload_ = false;
  std::string targetFile_;
  std::uint64_t uploadTag_ = 0;
  std::string url_;
  TMemoryStream reply_;
  int received_ = 0;
  TMemoryStream request_;
  std::optional<HttpReply> parser_;
};
