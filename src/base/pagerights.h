#pragma once
// What a page may do to the user's bookshelf, by where its source was read.
//
// A page whose source was read from a member of one of the reader's own
// packages in system\ (which no page can write) may write the shelf file;
// a page read from the bookshelf book, one of them, may also delete the
// books the shelf lists. A page read from a file on disk, a download or a
// text that something posted has neither, in whatever book, frame or
// window it shows. The rights are decided where the source is read and go
// with the page: never from the book, frame or window that shows it. Work
// that reaches a page from elsewhere, and a program that holds code of
// several sources, keep no more than the lesser of the rights involved.
#include <cstdint>
#include <optional>
#include <string_view>

class PageRights {
public:
  // A page read from a file, a download or a posted text.
  static PageRights None() { return PageRights(Level::None); }
  // A page read from a member of the package `package` (a system path).
  static PageRights OfMember(std::string_view package);

  bool WritesShelf() const { return level_ >= Level::SystemBook; }
  bool DeletesBooks() const { return level_ == Level::ShelfBook; }
  // The rights that both hold.
  PageRights Lesser(PageRights other) const { return level_ < other.level_ ? *this : other; }

  friend bool operator==(PageRights, PageRights) = default;

private:
  // Each level holds the rights of those below it: the bookshelf book is one
  // of the reader's own packages.
  enum class Level : std::uint8_t { None, SystemBook, ShelfBook };
  explicit PageRights(Level level) : level_(level) {}

  Level level_;
};

// While a call that another page or window sent runs on this thread: its
// sender's rights, the most that the call may do and that the work it posts
// (requests, timers) may do when it runs later. A scope lowers them to the
// lesser of its sender's and those in force; the ones before come back when
// it ends. Nothing when no such call runs.
class SentRights {
public:
  static std::optional<PageRights> Current();
  // `rights` lowered to those in force: the lesser of both, or whichever
  // there is.
  static std::optional<PageRights> Bound(std::optional<PageRights> rights);

  // A null sender lowers nothing.
  explicit SentRights(std::optional<PageRights> sender);
  ~SentRights();
  SentRights(const SentRights&) = delete;
  SentRights& operator=(const SentRights&) = delete;

private:
  std::optional<PageRights> previous_;
};

// The rights that work which something runs again and again once started
// (a timer's ticks, an autoplay's steps, a drawing's frames) runs with: no
// more than those in force where the thing was made, lowered to those in
// force each time it is started. The work runs with SentRights over Held.
class StartedRights {
public:
  // Started anew: what ran before has stopped.
  void Start() { started_ = SentRights::Bound(made_); }
  // More work set going while the rest runs, which all runs together: no
  // more than the rights before and those in force.
  void Join() { started_ = SentRights::Bound(started_); }
  const std::optional<PageRights>& Held() const { return started_; }

private:
  const std::optional<PageRights> made_ = SentRights::Current();
  std::optional<PageRights> started_ = made_;
};

// The rights of the texts that an object has read whose messages name what
// runs (a routine that a click calls): each text lowers them to the lesser
// of those before and its own. What the object sends goes out with no more
// (SentRights over Held).
class TextRights {
public:
  // A text of `source` is read, within the rights in force; nothing: a text
  // given as such, which has the giver's, those in force.
  void Take(std::optional<PageRights> source);
  // Nothing while no text read had rights to lower them.
  const std::optional<PageRights>& Held() const { return held_; }

private:
  std::optional<PageRights> held_;
};
