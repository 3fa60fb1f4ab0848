#pragma once
// What work that runs later takes along from the work that set it going:
// that work's account (limits::Posting), on which it runs, and the rights
// of the call from another page or window that set it going (SentRights),
// no more than which it may do. A sound's end, a reply, a tick of what a
// call started each run with both as they were when they were set going.
#include <optional>

#include "base/limits/workaccount.h"
#include "base/pagerights.h"

struct PostedWork {
  limits::AccountRef Account;
  std::optional<PageRights> Sender;

  // What work set going now takes along.
  static PostedWork Now() { return {limits::Posting(), SentRights::Current()}; }
};

// Runs what `work` set going: its account open and its sender's rights in
// force until the scope ends.
class PostedWorkScope {
public:
  explicit PostedWorkScope(const PostedWork& work) : account_(work.Account), sent_(work.Sender) {}

private:
  limits::AccountScope account_;
  SentRights sent_;
};
