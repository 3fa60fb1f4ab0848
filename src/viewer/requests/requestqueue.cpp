#include "viewer/requests/requestqueue.h"

#include <utility>

RequestQueue::RequestQueue(int Interval, std::function<void()> OnTick) {
  timer_.SetEnabled(false);
  timer_.SetInterval(Interval);
  timer_.SetOnTimer(std::move(OnTick));
}

void RequestQueue::Post(const std::string& Request) {
  if (Ticking() || held_ || !waiting_.empty()) {
    waiting_.push_back(Request);
    if (!held_) Start();
    return;
  }
  Set(Request);
}

void RequestQueue::Append(const std::string& Request) {
  waiting_.push_back(Request);
  Start();
}

void RequestQueue::Set(const std::string& Request) {
  pending_ = Request;
  Start();
}

std::string RequestQueue::TakePending() { return std::exchange(pending_, std::string()); }

bool RequestQueue::TakeNext() {
  if (waiting_.empty()) return false;
  pending_ = std::move(waiting_.front());
  waiting_.pop_front();
  Start();
  return true;
}

void RequestQueue::SetPriority(const std::string& Request) {
  priority_ = Request;
  Start();
}

void RequestQueue::PromotePriority() {
  if (!priority_.empty()) pending_ = std::exchange(priority_, std::string());
}

std::string RequestQueue::TakeFollowUp() { return std::exchange(followUp_, std::string()); }
