/*
 * Keeps the queue's slots. Each new text, whether from Post, Append, Set, SetPriority or
 * SetFollowUp, passes through Queued, which attaches the posting work's account and the current
 * SentRights, and refuses spent work or a full queue. Set and TakeNext fill pending_ and start the
 * timer, whose ticks call the host's OnTick. Post chooses between waiting and Set by whether
 * anything is already running, held or waiting.
 */
#include "viewer/requests/requestqueue.h"

#include <utility>

#include "base/limits/pagelimits.h"

RequestQueue::RequestQueue(int Interval, std::function<void()> OnTick) {
  // The timer starts disabled so that no tick fires before something is pending.
  timer_.SetEnabled(false);
  timer_.SetInterval(Interval);
  timer_.SetOnTimer(std::move(OnTick));
}

std::vector<std::string> RequestQueue::WaitingTexts() const {
  std::vector<std::string> texts;
  for (const PostedRequest& request : waiting_) texts.push_back(request.Text);
  return texts;
}

std::optional<PostedRequest> RequestQueue::Queued(const std::string& Request) const {
  limits::AccountRef account = limits::Posting();
  // Spent work posts nothing: its scripts are ending.
  if (account && account->Spent()) return std::nullopt;
  // Two bounds apply: the length of waiting_ alone, and, when there is an account, how many
  // requests that work already has queued.
  if (waiting_.size() >= limits::kQueuedRequests || (account && account->Queued() >= limits::kQueuedRequestsOfWork)) {
    limits::Refuse("the requests that may wait in a page's queue");
    return std::nullopt;
  }
  return PostedRequest(Request, std::move(account), SentRights::Current());
}

void RequestQueue::Post(const std::string& Request) {
  // Ticking, holding or an earlier waiting request means others come first, so this one waits to
  // keep their order. Only an idle, empty queue makes it pending at once.
  if (Ticking() || held_ || !waiting_.empty()) {
    std::optional<PostedRequest> queued = Queued(Request);
    if (!queued) return;
    waiting_.push_back(std::move(*queued));
    if (!held_) Start();
    return;
  }
  Set(Request);
}

void RequestQueue::Append(const std::string& Request) {
  std::optional<PostedRequest> queued = Queued(Request);
  if (!queued) return;
  waiting_.push_back(std::move(*queued));
  Start();
}

void RequestQueue::Set(const std::string& Request) {
  std::optional<PostedRequest> queued = Queued(Request);
  if (!queued) return;
  pending_ = std::move(*queued);
  Start();
}

// Leaves pending_ empty, so a Set or Post made during the taken request's run does not overwrite
// it.
PostedRequest RequestQueue::TakePending() { return std::exchange(pending_, PostedRequest()); }

bool RequestQueue::TakeNext() {
  if (waiting_.empty()) return false;
  pending_ = std::move(waiting_.front());
  waiting_.pop_front();
  Start();
  return true;
}

void RequestQueue::SetPriority(const std::string& Request) {
  std::optional<PostedRequest> queued = Queued(Request);
  if (!queued) return;
  priority_ = std::move(*queued);
  Start();
}

void RequestQueue::PromotePriority() {
  // An empty priority text means there is none, and the pending request stays.
  if (!priority_.Text.empty()) pending_ = std::exchange(priority_, PostedRequest());
}

void RequestQueue::SetFollowUp(const std::string& Request) {
  // The timer is not started here; the follow-up waits for SetFollowUpPending.
  if (std::optional<PostedRequest> queued = Queued(Request)) followUp_ = std::move(*queued);
}

void RequestQueue::SetFollowUpPending() {
  pending_ = std::exchange(followUp_, PostedRequest());
  Start();
}
