// The request queue of page hosts: where a posted request goes, how a held
// run keeps what it posts behind it, and the order ticks take them in.
#include "viewer/requests/requestqueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/service.h"
#include "platform/fakes/fakeclock.h"

namespace {

constexpr int kInterval = 5;

class RequestQueueTest : public ::testing::Test {
protected:
  // Each tick runs the pending request: it is noted and taken out, and the
  // next one follows.
  void Tick() {
    queue.Stop();
    ran.push_back(queue.TakePending().Text);
    queue.TakeNext();
  }
  std::vector<std::string> Waiting() const { return queue.WaitingTexts(); }

  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  std::vector<std::string> ran;
  RequestQueue queue{kInterval, [this] { Tick(); }};
};

TEST_F(RequestQueueTest, PostedRequestsRunOneATickInTheOrderPosted) {
  queue.Post("a");
  EXPECT_EQ(queue.Pending(), "a") << "nothing waits: it is pending at once";
  EXPECT_TRUE(queue.Ticking());
  queue.Post("b");
  queue.Append("c");
  EXPECT_EQ(Waiting(), (std::vector<std::string>{"b", "c"}));
  clock.Advance(3 * kInterval);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(queue.Ticking());
}

TEST_F(RequestQueueTest, WhatARunPostsReplacesThePendingRequestUnlessTheRunHoldsTheQueue) {
  // The page view's run does not hold the queue: a request posted while the
  // timer stands becomes the next one at once.
  queue.Set("running");
  queue.Stop();
  queue.Post("next");
  EXPECT_EQ(queue.Pending(), "next");
  EXPECT_TRUE(queue.Ticking());

  // A nested document's run holds it: what the run posts waits behind it,
  // and the timer stays stopped until the run is over.
  queue.Stop();
  queue.ClearPending();
  queue.SetHeld(true);
  queue.Post("after");
  EXPECT_EQ(queue.Pending(), "");
  EXPECT_EQ(Waiting(), std::vector<std::string>{"after"});
  EXPECT_FALSE(queue.Ticking());
  queue.SetHeld(false);
  EXPECT_TRUE(queue.TakeNext());
  EXPECT_EQ(queue.Pending(), "after");
  EXPECT_FALSE(queue.TakeNext()) << "nothing waits any more";
}

TEST_F(RequestQueueTest, APriorityRequestTakesThePendingOnesPlace) {
  queue.Set("pending");
  queue.PromotePriority();
  EXPECT_EQ(queue.Pending(), "pending") << "no priority request: nothing changes";
  queue.SetPriority("UPDATE x");
  queue.PromotePriority();
  EXPECT_EQ(queue.Pending(), "UPDATE x");
  EXPECT_EQ(queue.Priority(), "");
  queue.SetFollowUp("paint");
  queue.SetFollowUpPending();
  EXPECT_EQ(queue.Pending(), "paint");
  EXPECT_EQ(queue.FollowUp(), "");
}

}  // namespace
