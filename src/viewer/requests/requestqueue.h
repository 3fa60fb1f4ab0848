#pragma once
// The request queue of a page host (the page view, a nested document): one
// pending request that the next tick of the queue's timer runs, and the
// requests waiting behind it, first in first out. The host's tick runs the
// pending request by its word and takes the next one (TakeNext) when it is
// done, so that no two requests overlap.
//
// Every request takes along the account of the page work that posted it
// (base/limits/workaccount.h), or none when it came from outside page work
// (a click, a server line); the host runs it on that account. A request
// that a call sent by another page or window posted also takes along that
// sender's rights (SentRights), which the page view runs it under. What one
// piece of work and all posters together may leave waiting is bounded
// (base/limits/pagelimits.h); a post past it, or one of spent work, is
// refused.
//
// The page view has two slots more: a priority request, which its next tick
// runs in place of the pending one, and a follow-up request, which a
// script's commands leave for after the script request that runs them.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/limits/workaccount.h"
#include "base/pagerights.h"
#include "platform/timer.h"

// A request with the account and the sender's rights it takes along.
struct PostedRequest : limits::QueuedRequest {
  PostedRequest() = default;
  PostedRequest(std::string Text, limits::AccountRef Account, std::optional<PageRights> Sender)
      : QueuedRequest(std::move(Text), std::move(Account)), Sender(Sender) {}

  std::optional<PageRights> Sender;
};

class RequestQueue {
public:
  // The timer ticks every `Interval` milliseconds while started, each tick
  // calling `OnTick`; it starts stopped.
  RequestQueue(int Interval, std::function<void()> OnTick);
  RequestQueue(const RequestQueue&) = delete;
  RequestQueue& operator=(const RequestQueue&) = delete;

  // The request that the next tick runs; empty when none.
  const std::string& Pending() const { return pending_.Text; }
  // The account it runs on; null for a new piece of work.
  const limits::AccountRef& PendingAccount() const { return pending_.Account(); }
  // The rights of the sender whose call posted it; nothing when no sent
  // call did.
  const std::optional<PageRights>& PendingSender() const { return pending_.Sender; }
  // The requests waiting behind it, first first.
  std::size_t WaitingCount() const { return waiting_.size(); }
  std::vector<std::string> WaitingTexts() const;
  bool Ticking() const { return timer_.Enabled(); }

  // Queues a request: behind those waiting while the timer ticks, something
  // waits or a held run goes on; otherwise it becomes the pending request.
  // Either way the timer starts unless a run holds the queue, so that
  // nothing is left waiting behind a stopped timer. A request of spent
  // work, or past the bounds, is refused.
  void Post(const std::string& Request);
  // Queues a request behind the pending one, whatever the state, and starts
  // the timer.
  void Append(const std::string& Request);
  // Replaces the pending request and starts the timer.
  void Set(const std::string& Request);
  // The pending request, taken out of its place: what its run sets or
  // posts comes after it instead of being overwritten when it ends.
  PostedRequest TakePending();
  void ClearPending() { pending_ = PostedRequest(); }
  // The first waiting request becomes the pending one and the timer starts;
  // false when nothing waits.
  bool TakeNext();
  // Drops the waiting requests; the pending one stays.
  void ClearWaiting() { waiting_.clear(); }
  void Start() { timer_.SetEnabled(true); }
  void Stop() { timer_.SetEnabled(false); }
  // While a queued run holds the queue, what it posts waits behind it.
  void SetHeld(bool Held) { held_ = Held; }
  bool Held() const { return held_; }

  // --- The page view's slots ---
  const std::string& Priority() const { return priority_.Text; }
  // Starts the timer; the next tick runs it in place of the pending
  // request (PromotePriority).
  void SetPriority(const std::string& Request);
  // A priority request replaces the pending one.
  void PromotePriority();
  const std::string& FollowUp() const { return followUp_.Text; }
  void SetFollowUp(const std::string& Request);
  void ClearFollowUp() { followUp_ = PostedRequest(); }
  // The follow-up request becomes the pending one and the timer starts.
  void SetFollowUpPending();

private:
  // The request with the account of the work posting it and the rights of
  // the sent call that posts it; nothing when that work is spent or would
  // pass the bounds of what waits.
  std::optional<PostedRequest> Queued(const std::string& Request) const;

  TTimer timer_;
  PostedRequest pending_;
  std::deque<PostedRequest> waiting_;
  PostedRequest priority_;
  PostedRequest followUp_;
  bool held_ = false;
};
