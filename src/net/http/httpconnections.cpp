/*
 * Runs a pool of single-connection jobs for downloads and uploads. Download refuses bad addresses,
 * takes a free job or makes a new one up to five, and otherwise queues the download and raises a
 * waiting notice. Each job's end turns on a 100 ms timer, and each tick of that timer starts one
 * queued download. Job notices pass through JobStatus to OnStatus and, for a failed upload, to
 * OnUploadFailed. Every owner callback is guarded by a weak reference, since the owner may free
 * the pool inside it.
 */
#include "net/http/httpconnections.h"

#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "net/http/httptexts.h"

namespace {

// This cap holds only for downloads; Upload makes jobs past it.
constexpr std::size_t kMaxDownloads = 5;
constexpr int kHttpPort = 80;
// A job's error notice: this, the code and the explanation.
const std::string kErrorNotice = std::string(messagenames::NetMessageWord) + "ERR ";
// 项等待处理
const std::string kWaiting = "\xCF\xEE\xB5\xC8\xB4\xFD\xB4\xA6\xC0\xED";

// Bytes from 0x80 up pass, so GBK text in a URL is kept.
bool HasControlByte(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

// The timer starts off and is turned on only by a job's end or by a tick that sees more work.
THTTPConnections::THTTPConnections() {
  queueTimer_.SetEnabled(false);
  queueTimer_.SetInterval(100);
  queueTimer_.SetOnTimer([this] { QueueTimerTick(); });
}

// The callbacks are cleared first, so any notice a job raises while Clear stops it finds no
// handler in the owner.
THTTPConnections::~THTTPConnections() {
  OnStatus = nullptr;
  OnData = nullptr;
  OnUploadFailed = nullptr;
  queueTimer_.SetEnabled(false);
  Clear();
}

bool THTTPConnections::SplitURL(std::string_view url, std::string& host, std::string& path, std::string& address) {
  host.clear();
  path.clear();
  address.clear();
  // A line end in the request line would let a page write headers of its own.
  if (HasControlByte(url)) return false;
  if (gbk::upper(url.substr(0, 7)) == "HTTP://") url.remove_prefix(7);
  const std::size_t slash = url.find('/');
  if (slash == std::string_view::npos) return false;
  std::string server(url.substr(0, slash));
  std::string label = server.substr(server.rfind('.') == std::string::npos ? 0 : server.rfind('.') + 1);
  std::erase(label, ' ');
  if (label.empty()) return false;
  path = url.substr(slash);
  // Exactly one of host and address is set on success.
  if (label.find_first_not_of("0123456789") == std::string::npos) address = std::move(server);
  else host = std::move(server);
  return true;
}

TSingleHTTPConnection* THTTPConnections::FindFreeJob() {
  for (auto& job : jobs_)
    if (!job->Active()) return job.get();
  return nullptr;
}

// A free job is reused before the cap is checked, so `limited` only stops new jobs.
TSingleHTTPConnection* THTTPConnections::TakeJob(bool limited) {
  if (TSingleHTTPConnection* job = FindFreeJob()) return job;
  if (limited && jobs_.size() >= kMaxDownloads) return nullptr;
  auto job = std::make_unique<TSingleHTTPConnection>();
  // The raw job pointer stays valid while the job is in jobs_, which only Clear empties.
  job->OnStatus = [this, served = job.get()](std::string& notice) { JobStatus(*served, notice); };
  job->OnData = [this, served = job.get()](const std::string& notice, TMemoryStream& reply) {
    if (auto onData = OnData) onData(served->UploadTag(), notice, reply);
  };
  // Every end of a job, an error included, lets the wait queue move on.
  job->OnEnd = [this] { queueTimer_.SetEnabled(true); };
  jobs_.push_back(std::move(job));
  return jobs_.back().get();
}

void THTTPConnections::Start(TSingleHTTPConnection& job, const std::string& host, const std::string& address) {
  job.SetPort(kHttpPort);
  job.SetHost(host);
  // A host name takes precedence; the address is passed only when there is no host.
  job.SetAddress(host.empty() ? address : std::string());
  job.SetActive(true);
}

// A refused URL is dropped with no notice.
void THTTPConnections::Download(std::string_view url, std::string_view targetFile) {
  std::string host, path, address;
  if (!SplitURL(url, host, path, address)) return;
  TSingleHTTPConnection* job = TakeJob(true);
  if (!job) {
    waitQueue_.push_back({std::string(url), std::string(targetFile)});
    Notice("MSG " + IntToStr(waitQueue_.size()) + kWaiting);
    return;
  }
  job->SetTargetFile(targetFile);
  job->SetUrl(url);
  job->SetPath(path);
  job->SetUpload(false);
  job->SetUploadTag(0);
  Start(*job, host, address);
}

// TakeJob(false) always yields a job. The request is copied whole and rewound, so the job sends it
// from its first byte.
bool THTTPConnections::Upload(std::string_view url, TStream& request, std::uint64_t tag) {
  std::string host, path, address;
  if (!SplitURL(url, host, path, address)) return false;
  TSingleHTTPConnection* job = TakeJob(false);
  job->SetTargetFile("");
  job->SetUrl(url);
  job->SetPath("");
  job->SetUpload(true);
  job->SetUploadTag(tag);
  job->RequestStream().Clear();
  job->RequestStream().CopyFrom(request, 0);
  job->RequestStream().SetPosition(0);
  Start(*job, host, address);
  return true;
}

// Counts every job, active or not.
std::int64_t THTTPConnections::HeldBytes() {
  std::int64_t held = 0;
  for (auto& job : jobs_) held += job->RequestStream().Size();
  return held;
}

// The queue is emptied before jobs stop, so a tick caused by their ends has nothing to start.
void THTTPConnections::Clear() {
  waitQueue_.clear();
  for (auto& job : jobs_) job->SetActive(false);
  jobs_.clear();
}

// The url is copied before Notice because the owner may free the pool, and with it this job,
// during that call. The failure code is the first item after "ERR ", or 0 when that item is not a
// number. Other notices are dropped.
void THTTPConnections::JobStatus(const TSingleHTTPConnection& job, std::string& notice) {
  if (!OnStatus) return;
  if (notice.starts_with("FILE ")) {
    Notice(notice.substr(notice.find(' ') + 1));
  } else if (notice.starts_with(messagenames::NetMessageWord)) {
    const bool uploadFailed = job.Upload() && notice.starts_with(kErrorNotice);
    const std::string url = job.Url();
    const std::uint64_t upload = uploadFailed ? job.UploadTag() : 0;
    if (!Notice("MSG " + notice, upload) || !uploadFailed) return;
    std::string_view rest = std::string_view(notice).substr(kErrorNotice.size());
    if (auto failed = OnUploadFailed) failed(upload, url, StrToIntDef(CutItem(rest, ' '), 0));
  }
}

// The download is copied before Download runs. If Download queues it again at the back, the pop
// then removes the old front entry, so the entry moves to the end of the queue.
void THTTPConnections::QueueTimerTick() {
  queueTimer_.SetEnabled(false);
  if (!waitQueue_.empty()) {
    const WaitingDownload next = waitQueue_.front();
    const TWeakRef<THTTPConnections> alive(this);
    Download(next.Url, next.TargetFile);
    if (!alive) return;
    if (!waitQueue_.empty()) waitQueue_.pop_front();
    // Jobs that ended together each start one waiting download, a tick
    // apart, so that five run while downloads wait.
    if (!waitQueue_.empty() && (FindFreeJob() || jobs_.size() < kMaxDownloads)) queueTimer_.SetEnabled(true);
  }
  // After each tick the owner sees the remaining count, or the normal status when nothing waits.
  Notice(waitQueue_.empty() ? "MSG NETMSG " + std::string(kStatusNormal)
                            : "MSG NETMSG " + IntToStr(waitQueue_.size()) + kWaiting);
}

// The notice is passed by value because the handler gets a mutable reference. OnStatus is copied,
// so a handler that replaces it still runs to its end.
bool THTTPConnections::Notice(std::string notice, std::uint64_t upload) {
  auto onStatus = OnStatus;
  if (!onStatus) return true;
  const TWeakRef<THTTPConnections> alive(this);
  onStatus(notice, upload);
  return static_cast<bool>(alive);
}
