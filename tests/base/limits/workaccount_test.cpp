// The account of a piece of page work: the steps and bytes it is charged,
// the reader's windows it shares, the one rule by which a limit refuses it,
// and the requests it leaves waiting.
#include "base/limits/workaccount.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/limits/pagelimits.h"
#include "base/pagefiles.h"
#include "support/temp_folder.h"

namespace {

using limits::AccountRef;
using limits::AccountScope;
using limits::RateWindow;
using limits::ReaderShares;
using limits::WorkAccount;

AccountRef account(ReaderShares& shares, std::int64_t steps, std::int64_t written = 0) {
  return std::make_shared<WorkAccount>(WorkAccount::Kind::Once, steps, written, shares);
}

}  // namespace

// Writes are charged to the work and to the reader's window of writes;
// either refuses what would pass it, and a refusal spends the work.
TEST(WorkAccount, WritesAreBoundedByTheWorkAndByTheReadersWindow) {
  struct Case {
    const char* what;
    std::int64_t ownLimit;
    std::int64_t window;
    std::int64_t written;  // of ten writes of 100 bytes
  };
  const Case cases[] = {
      {"the work's own bound", 450, 0, 400},
      {"the reader's window", 0, 250, 200},
      {"no bound", 0, 0, 1000},
  };
  for (const Case& c : cases) {
    ReaderShares shares(RateWindow(0, 1000), RateWindow(c.window, 60'000));
    AccountRef work = account(shares, 0, c.ownLimit);
    AccountScope open(work);
    std::int64_t written = 0;
    for (int i = 0; i < 10; ++i)
      if (limits::ChargeWrite(100)) written += 100;
    EXPECT_EQ(written, c.written) << c.what;
    EXPECT_EQ(work->Refused(), c.written < 1000) << c.what;
    EXPECT_EQ(work->Spent(), work->Refused()) << c.what;
  }
}

// The window is the reader's: new work finds what other work wrote in the
// same minute, and the next minute brings a new one.
TEST(WorkAccount, TheWindowOfWritesIsSharedAndRefills) {
  ReaderShares shares(RateWindow(0, 1000), RateWindow(300, 60'000));
  AccountRef first = account(shares, 0);
  {
    AccountScope open(first);
    EXPECT_TRUE(limits::ChargeWrite(200));
  }
  AccountRef second = account(shares, 0);
  AccountScope open(second);
  EXPECT_FALSE(limits::ChargeWrite(200));
  AccountRef later = account(shares, 0);
  later->SetNowMs(60'000);
  AccountScope reopen(later);
  EXPECT_TRUE(limits::ChargeWrite(200));
}

// Outside page work nothing is charged: the reader's own writes and work.
TEST(WorkAccount, OutsideWorkNothingIsChargedOrRefused) {
  ReaderShares shares(RateWindow(0, 1000), RateWindow(1, 60'000));
  AccountRef work = account(shares, 10, 1);
  {
    AccountScope open(work);
    limits::OutsideWork outside;
    EXPECT_EQ(limits::Current(), nullptr);
    EXPECT_TRUE(limits::ChargeWrite(1000));
    EXPECT_TRUE(limits::Charge(1000));
    limits::Refuse("nothing");
  }
  EXPECT_FALSE(work->Spent());
  EXPECT_EQ(work->Steps.spent, 0);
}

// Steps charged outside a running script stop at the work's bound; a
// refusal spends the work for every script of it, naming what refused it,
// and tells its owner once.
TEST(WorkAccount, StepsAndRefusalsSpendTheWork) {
  ReaderShares& shares = ReaderShares::Fallback();
  AccountRef work = account(shares, 100);
  int told = 0;
  work->OnSpent = [&told] { ++told; };
  AccountScope open(work);
  EXPECT_TRUE(limits::Charge(60));
  EXPECT_FALSE(limits::Charge(60)) << "past the bound: not charged";
  EXPECT_EQ(work->Steps.spent, 60);
  EXPECT_TRUE(work->Spent());

  AccountRef refused = account(shares, 100);
  AccountScope reopen(refused);
  limits::Refuse("the test's limit");
  EXPECT_TRUE(refused->Spent());
  EXPECT_NE(refused->Refusal().find("the test's limit"), std::string::npos);
  EXPECT_LT(refused->Steps.limit, refused->Steps.spent) << "a script of it stops at its next step";
  EXPECT_FALSE(limits::Charge(1));
  work->NoteSpent();
  work->NoteSpent();
  EXPECT_EQ(told, 1);
}

// A waiting request counts against the work that posted it while it waits.
TEST(WorkAccount, WaitingRequestsAreCountedWithTheirWork) {
  AccountRef work = account(ReaderShares::Fallback(), 0);
  {
    limits::QueuedRequest a("a", work);
    limits::QueuedRequest b("b", work);
    EXPECT_EQ(work->Queued(), 2);
    limits::QueuedRequest moved = std::move(a);
    EXPECT_EQ(work->Queued(), 2);
    b = std::move(moved);
    EXPECT_EQ(work->Queued(), 1);
  }
  EXPECT_EQ(work->Queued(), 0);
}

// The look-ups of the files a page names are charged where they happen,
// whatever verb asks: a loop of look-ups ends with the work's steps, and a
// name to write costs two.
TEST(WorkAccount, APagesFileLookUpsAreChargedToItsWork) {
  TempInstall install;
  install.write("data/m.txt", "x");
  AccountRef work = account(ReaderShares::Fallback(), 10 * limits::kFileLookupSteps);
  AccountScope open(work);
  int found = 0;
  for (int i = 0; i < 20; ++i)
    if (pagefiles::InFolder(pagefiles::kData, "m.txt", pagefiles::Use::Read)) ++found;
  EXPECT_EQ(found, 10);
  EXPECT_FALSE(pagefiles::InFolder(pagefiles::kData, "m.txt", pagefiles::Use::Read)) << "the work is spent";

  AccountRef writer = account(ReaderShares::Fallback(), 3 * limits::kFileLookupSteps);
  AccountScope reopen(writer);
  EXPECT_TRUE(pagefiles::InFolder(pagefiles::kData, "n.txt", pagefiles::Use::Write));
  EXPECT_FALSE(pagefiles::InFolder(pagefiles::kData, "n.txt", pagefiles::Use::Write));
}
