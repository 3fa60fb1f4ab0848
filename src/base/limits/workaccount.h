#pragma once
// The account of one piece of page work, and the one rule by which a limit
// refuses it (the limits themselves: pagelimits.h).
//
// A piece of page work is what one cause sets going: a page load with all its
// script blocks, a person's click or key, an outside event (a line of a
// server), one tick of a page's timer. It holds one account, open on the
// thread while it runs (AccountScope). What it posts to run later - a
// request, an event, a page to open, a frame to build, a call after a sound,
// the reports and the end of a sound it played, the pointer events of a move
// of the pointer it made - takes the account along (Posting) and runs on it,
// so that a chain of posts draws on the work that began it however it is
// split. A tick's account is recurring work: it also takes its steps from the
// reader's share for recurring work each second, and an outside event's from
// the share for outside events (ReaderShares), for these come as often as a
// page or a server makes them.
//
// The primitives charge the open account where the cost arises: the
// interpreter its steps (a counter add), the file look-ups and the writes
// their steps and bytes, the text and the pictures their bytes and pixels.
//
// The one rule of refusal: an operation that would pass a limit does
// nothing, keeps what was held and answers as it does when it fails (false,
// an empty result, a command's "0"); it reports the refusal (Refuse), which
// spends the account of the work it belongs to. A script of that work then
// ends at its next step with an error that names the limit (an operation
// that must not go on ends it at once with that error), and nothing the
// work posted runs any more; a timer whose tick it was stops. What a paint
// cannot draw in its pixels (platform/drawbudget.h) is drawn empty and the
// work goes on: a paint is the screen's, not the work's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace limits {

// What the reader's work of one kind may take together in each window of
// time, over every view, frame and window.
class RateWindow {
public:
  // `amount` a window of `windowMs`; an amount of 0 gives no bound.
  RateWindow(std::int64_t amount, std::int64_t windowMs) : amount_(amount), windowMs_(windowMs) {}

  // What may still be taken in the window of `nowMs`, at most `wanted`. A
  // window begins when one is asked for after the last has passed.
  std::int64_t Room(std::int64_t nowMs, std::int64_t wanted);
  void Spend(std::int64_t amount) { spent_ += amount; }
  bool Bounded() const { return amount_ != 0; }

private:
  std::int64_t amount_;
  std::int64_t windowMs_;
  std::int64_t start_ = 0;
  std::int64_t spent_ = 0;
  bool started_ = false;
};

// The shares that the page work of the whole reader takes together.
struct ReaderShares {
  // The reader's own shares (pagelimits.h).
  ReaderShares();
  ReaderShares(RateWindow recurringSteps, RateWindow written, std::int64_t writtenOfWork = 0,
               RateWindow outsideSteps = RateWindow(0, 1))
      : RecurringSteps(recurringSteps), OutsideSteps(outsideSteps), Written(written), WrittenOfWork(writtenOfWork) {}
  ReaderShares(const ReaderShares&) = delete;
  ReaderShares& operator=(const ReaderShares&) = delete;

  RateWindow RecurringSteps;   // steps of the ticks and redraws
  RateWindow OutsideSteps;     // steps of the events from outside page work
  RateWindow Written;          // bytes page work writes to disk
  std::int64_t WrittenOfWork;  // bytes one piece of work may write (0: no bound)

  // What serves while the reader program has not installed its own
  // (ReaderServices): no shares, so that tools and tests see each piece of
  // work's own account only.
  static ReaderShares& Fallback();
};

// The steps of an account: the interpreter adds to `spent` at every step
// and stops a script of the work once it passes `limit`.
struct StepBudget {
  std::int64_t spent = 0;
  std::int64_t limit = 0;
  bool exhausted = false;  // a script ran past the limit
  bool cut = false;        // the limit is the reader's share, below the work's own
};

class WorkAccount : public std::enable_shared_from_this<WorkAccount> {
public:
  // Once: work a page load, a click or a request began. Recurring: a tick
  // or a redraw; without room in the reader's share it is skipped. Outside:
  // an event from outside page work (a line of a server);
  // without room in the reader's share it waits, for every such event
  // reaches the page.
  enum class Kind { Once, Recurring, Outside };

  // `steps` (0: no bound) and `written` bytes (0: no bound) for the work;
  // the reader's `shares` it takes from.
  WorkAccount(Kind kind, std::int64_t steps, std::int64_t written, ReaderShares& shares);
  WorkAccount(const WorkAccount&) = delete;
  WorkAccount& operator=(const WorkAccount&) = delete;

  Kind Type() const { return kind_; }
  ReaderShares& Shares() const { return shares_; }
  StepBudget Steps;

  // Spent: past its steps or refused; nothing of it runs any more.
  bool Spent() const { return Steps.exhausted || refused_; }
  bool Refused() const { return refused_; }
  // What was refused, as the script error says it.
  const std::string& Refusal() const { return refusal_; }
  // Spends the account for a refusal (the one rule, above); `text` is the
  // script error that says so.
  void Refuse(std::string_view text);

  // The time the account's work runs at, as the clock that opened it
  // last said (the windows of the reader's shares go by it).
  std::int64_t NowMs() const { return nowMs_; }
  void SetNowMs(std::int64_t ms) { nowMs_ = ms; }

  // Takes `bytes` about to be written from the account and the reader's
  // window of writes; false, taking nothing, when either would pass.
  bool TakeWritten(std::int64_t bytes);
  // Whether they would fit, taking nothing.
  bool FitsWritten(std::int64_t bytes);
  std::int64_t Written() const { return written_; }

  // Requests of the account that wait in queues (QueuedRequest).
  int Queued() const { return queued_; }

  // Called once when the account is spent, by the scope it is spent in:
  // the owner of recurring work stops it (a timer that would run out at
  // every tick).
  std::function<void()> OnSpent;
  // Calls OnSpent once the account is spent.
  void NoteSpent();

private:
  friend class QueuedRequest;
  const Kind kind_;
  ReaderShares& shares_;
  const std::int64_t writeLimit_;
  std::int64_t written_ = 0;
  std::int64_t nowMs_ = 0;
  int queued_ = 0;
  bool refused_ = false;
  bool told_ = false;
  std::string refusal_;
};

using AccountRef = std::shared_ptr<WorkAccount>;

// The account of the work running on this thread; null when none.
WorkAccount* Current();
// The account that work posted now takes along: the current one, or null
// when the post comes from outside page work (a click, a server line).
AccountRef Posting();

// Opens `account` as the thread's current one until the scope ends; the
// one in place before comes back then. A null account opens none.
class AccountScope {
public:
  explicit AccountScope(AccountRef account);
  ~AccountScope();
  AccountScope(const AccountScope&) = delete;
  AccountScope& operator=(const AccountScope&) = delete;

private:
  AccountRef account_;
  WorkAccount* previous_;
};

// What runs inside a nested message loop (a modal box a script opened) is
// no part of the work that opened it: no account and no running script
// while it lasts.
class OutsideWork {
public:
  OutsideWork();
  ~OutsideWork();
  OutsideWork(const OutsideWork&) = delete;
  OutsideWork& operator=(const OutsideWork&) = delete;

private:
  WorkAccount* account_;
  class Meter* meter_;
};

// The running script's meter: charges reach it first, so that the script's
// own bound counts them too.
class Meter {
public:
  // Charges `steps`: a script error when a bound in force cannot pay them.
  virtual void Spend(std::int64_t steps) = 0;
  // The work was refused something: the script ends at its next step with
  // the error `text`.
  virtual void Refused(std::string_view text) = 0;

protected:
  ~Meter() = default;
};

// Installs a meter on the calling thread until the scope ends; the one in
// place before comes back then.
class MeterScope {
public:
  explicit MeterScope(Meter& meter);
  ~MeterScope();
  MeterScope(const MeterScope&) = delete;
  MeterScope& operator=(const MeterScope&) = delete;

private:
  Meter* previous_;
};

// Charges `steps` of work to the running script (a script error past its
// bound) or, when none runs, to the open account: false when it is spent.
// Outside any work the work is done.
bool Charge(std::int64_t steps);

// Charges `bytes` that page work is about to write to disk: false, by the
// one rule, when the work or the reader's window of writes has no room.
// Writes outside page work are the reader's own and are not charged.
bool ChargeWrite(std::int64_t bytes);
// Whether `bytes` would fit, without taking them.
bool WriteFits(std::int64_t bytes);

// The one rule: reports that `what` (a limit, as the script error names
// it) refused an operation of the work on this thread; gives the script
// error that says so, for an operation that must end its script at once.
std::string Refuse(std::string_view what);

// A request waiting in a queue, with the account it takes along; the
// account counts it while it waits.
class QueuedRequest {
public:
  QueuedRequest() = default;
  QueuedRequest(std::string text, AccountRef account);
  ~QueuedRequest();
  QueuedRequest(QueuedRequest&& other) noexcept;
  QueuedRequest& operator=(QueuedRequest&& other) noexcept;
  QueuedRequest(const QueuedRequest&) = delete;
  QueuedRequest& operator=(const QueuedRequest&) = delete;

  std::string Text;
  const AccountRef& Account() const { return account_; }

private:
  AccountRef account_;
};

}  // namespace limits
