#pragma once
// The viewer's pool of small HTTP jobs on port 80: downloads of page
// resources into files, at most five at a time with a wait queue for more,
// and uploads of prepared requests whose replies become the next page.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "base/weakref.h"
#include "net/http/singlehttpconnection.h"
#include "platform/timer.h"

class TStream;
class TMemoryStream;

class THTTPConnections : public TWeakTarget {
public:
  // A download that waits for a job: its address and its file kept apart,
  // so that neither is cut at text that the other could hold.
  struct WaitingDownload {
    std::string Url;
    std::string TargetFile;
  };

  THTTPConnections();
  ~THTTPConnections();
  THTTPConnections(const THTTPConnections&) = delete;
  THTTPConnections& operator=(const THTTPConnections&) = delete;

  // Pool notices: "MSG ...", and "HTTP://<server><path>;<file>" for a
  // finished download; with the tag of the upload whose notice it is (an
  // upload's error), 0 for any other.
  std::function<void(std::string& notice, std::uint64_t upload)> OnStatus;
  // Upload replies, with the tag of the upload they answer.
  std::function<void(std::uint64_t upload, const std::string& notice, TMemoryStream& reply)> OnData;
  // An upload failed: its tag, its address and the failure code (after the
  // error notice of OnStatus).
  std::function<void(std::uint64_t upload, const std::string& url, int code)> OnUploadFailed;

  // Fetches `url` into the file `targetFile`.
  void Download(std::string_view url, std::string_view targetFile);
  // Sends the prepared request to the server of `url`; the reply body
  // comes through OnData, or the failure through OnUploadFailed, each with
  // `tag` (not 0), by which the owner tells its uploads apart while several
  // run. False, sending nothing, when `url` is refused (SplitURL).
  bool Upload(std::string_view url, TStream& request, std::uint64_t tag);
  // Splits "[http://]server/path"; a server whose last label is all digits
  // is an address. False (all empty) without a "/", with an empty last
  // label, or with a control character anywhere.
  static bool SplitURL(std::string_view url, std::string& host, std::string& path, std::string& address);
  // The first job that is not active, or none.
  TSingleHTTPConnection* FindFreeJob();
  // Empties the wait queue, stops and frees every job.
  void Clear();
  // The bytes of the requests the jobs hold, and of the replies they hold
  // for their owner.
  std::int64_t HeldBytes();

  int Count() const { return static_cast<int>(jobs_.size()); }
  TSingleHTTPConnection& Job(int index) { return *jobs_.at(static_cast<std::size_t>(index)); }
  const TSingleHTTPConnection& Job(int index) const { return *jobs_.at(static_cast<std::size_t>(index)); }
  const std::deque<WaitingDownload>& WaitQueue() const { return waitQueue_; }

private:
  // A job, free or new; none when five jobs are busy and `limited`.
  TSingleHTTPConnection* TakeJob(bool limited);
  void Start(TSingleHTTPConnection& job, const std::string& host, const std::string& address);
  void JobStatus(const TSingleHTTPConnection& job, std::string& notice);
  void QueueTimerTick();
  // Raises OnStatus; false when the owner freed the pool meanwhile.
  bool Notice(std::string notice, std::uint64_t upload = 0);

  std::vector<std::unique_ptr<TSingleHTTPConnection>> jobs_;
  TTimer queueTimer_;
  std::deque<WaitingDownload> waitQueue_;
};
