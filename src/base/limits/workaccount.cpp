/*
 * Meters the work running on each thread through a thread-local current account and meter, which
 * the scope classes swap in and later restore. Charge goes to the meter when one is installed, and
 * otherwise to the account's step budget. ChargeWrite takes bytes from the account and from the
 * reader's write window. A failed charge refuses the work, which spends its account and tells the
 * meter.
 */
#include "base/limits/workaccount.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/limits/pagelimits.h"

namespace limits {

namespace {

thread_local WorkAccount* currentAccount = nullptr;
thread_local Meter* currentMeter = nullptr;

}  // namespace

// Room only reports; the caller takes the amount with Spend. Example: amount 100, spent 70, wanted
// 50 gives 30, and spent 120 clamps to 0.
std::int64_t RateWindow::Room(std::int64_t nowMs, std::int64_t wanted) {
  if (amount_ == 0) return wanted;
  // A new window once the last has passed (or the clock went back).
  if (!started_ || nowMs < start_ || nowMs - start_ >= windowMs_) {
    started_ = true;
    start_ = nowMs;
    spent_ = 0;
  }
  return std::clamp<std::int64_t>(amount_ - spent_, 0, wanted);
}

ReaderShares::ReaderShares()
    : RecurringSteps(kRecurringStepsPerSecond, kRecurringWindowMs),
      OutsideSteps(kOutsideStepsPerSecond, kOutsideWindowMs),
      Written(kWrittenBytesPerWindow, kWriteWindowMs),
      WrittenOfWork(kWrittenBytesOfWork) {}

ReaderShares& ReaderShares::Fallback() {
  // Every window has amount 0, so Room always returns what is wanted.
  static ReaderShares none(RateWindow(0, 1), RateWindow(0, 1), 0, RateWindow(0, 1));
  return none;
}

WorkAccount::WorkAccount(Kind kind, std::int64_t steps, std::int64_t written, ReaderShares& shares)
    : kind_(kind), shares_(shares), writeLimit_(written) {
  // 0 becomes the largest value, so the limit - spent test in Charge never refuses.
  Steps.limit = steps == 0 ? std::numeric_limits<std::int64_t>::max() : steps;
}

void WorkAccount::Refuse(std::string_view text) {
  if (refused_) return;
  refused_ = true;
  refusal_ = text;
  // The interpreter compares its count with the limit at every step: a
  // limit below any count ends the work's scripts at their next step.
  Steps.limit = -1;
}

void WorkAccount::NoteSpent() {
  if (!Spent() || told_) return;
  told_ = true;
  if (OnSpent) OnSpent();
}

bool WorkAccount::FitsWritten(std::int64_t bytes) {
  // The account's own limit is tested as a difference so that bytes + written_ cannot overflow.
  // Room runs only when the earlier tests pass, since it may open a new window.
  return !Spent() && (writeLimit_ == 0 || bytes <= writeLimit_ - written_) &&
         shares_.Written.Room(nowMs_, bytes) >= bytes;
}

bool WorkAccount::TakeWritten(std::int64_t bytes) {
  if (!FitsWritten(bytes)) return false;
  shares_.Written.Spend(bytes);
  written_ += bytes;
  return true;
}

WorkAccount* Current() { return currentAccount; }

// shared_from_this needs the open account to be owned by a shared_ptr.
AccountRef Posting() { return currentAccount ? currentAccount->shared_from_this() : nullptr; }

AccountScope::AccountScope(AccountRef account) : account_(std::move(account)), previous_(currentAccount) {
  // A null account leaves the current one in place, and the destructor then restores nothing.
  // Scopes must end in the reverse order of opening.
  if (account_) currentAccount = account_.get();
}

AccountScope::~AccountScope() {
  if (account_) currentAccount = previous_;
}

OutsideWork::OutsideWork()
    : account_(std::exchange(currentAccount, nullptr)), meter_(std::exchange(currentMeter, nullptr)) {}

OutsideWork::~OutsideWork() {
  currentAccount = account_;
  currentMeter = meter_;
}

MeterScope::MeterScope(Meter& meter) : previous_(std::exchange(currentMeter, &meter)) {}

MeterScope::~MeterScope() { currentMeter = previous_; }

bool Charge(std::int64_t steps) {
  if (currentMeter) {
    // A running script's meter takes the whole charge, and the account is not touched here.
    currentMeter->Spend(steps);
    return true;
  }
  WorkAccount* account = currentAccount;
  if (!account) return true;
  if (account->Spent()) return false;
  // Compared as a difference so that an unbounded limit cannot overflow. Example: limit 1000,
  // spent 990, steps 20: 20 > 10, so the account is exhausted and nothing is added.
  if (steps > account->Steps.limit - account->Steps.spent) {
    account->Steps.exhausted = true;
    return false;
  }
  account->Steps.spent += steps;
  return true;
}

bool ChargeWrite(std::int64_t bytes) {
  WorkAccount* account = currentAccount;
  if (!account) return true;
  if (account->TakeWritten(bytes)) return true;
  Refuse("the bytes that page work may write");
  return false;
}

bool WriteFits(std::int64_t bytes) { return !currentAccount || currentAccount->FitsWritten(bytes); }

std::string Refuse(std::string_view what) {
  // Spent work is refused again and again (each object of a paint past its
  // pixels): it keeps the text of its first refusal.
  if (currentAccount && currentAccount->Refused()) return currentAccount->Refusal();
  std::string text = "The page's work was stopped: it would pass " + std::string(what);
  if (currentAccount) currentAccount->Refuse(text);
  if (currentMeter) currentMeter->Refused(text);
  return text;
}

QueuedRequest::QueuedRequest(std::string text, AccountRef account)
    : Text(std::move(text)), account_(std::move(account)) {
  if (account_) ++account_->queued_;
}

QueuedRequest::~QueuedRequest() {
  if (account_) --account_->queued_;
}

// The moved-from request holds no account afterwards, so the count moves with it unchanged.
QueuedRequest::QueuedRequest(QueuedRequest&& other) noexcept
    : Text(std::move(other.Text)), account_(std::move(other.account_)) {}

QueuedRequest& QueuedRequest::operator=(QueuedRequest&& other) noexcept {
  if (this != &other) {
    // The account held before is released from its count; the one taken over was already counted.
    if (account_) --account_->queued_;
    Text = std::move(other.Text);
    account_ = std::move(other.account_);
  }
  return *this;
}

}  // namespace limits
