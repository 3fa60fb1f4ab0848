/*
 * Keeps the sent rights of the running thread in one thread-local value that SentRights scopes
 * lower and restore as they nest, and decides a member's rights from where its package lies.
 */
#include "base/pagerights.h"

#include <filesystem>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/pagefiles.h"
#include "base/paths.h"

namespace {

// Empty while no SentRights scope with a sender is open on this thread; each scope puts back what
// it found, so nested scopes must end in reverse order, as their lifetimes do.
thread_local std::optional<PageRights> sentRights;

}  // namespace

PageRights PageRights::OfMember(std::string_view package) {
  if (package.empty()) return None();
  const std::filesystem::path file = paths::HostPath(package);
  // A package outside system\, or not one of the reader's own (for example an EXT_*.dat there),
  // gives no rights.
  if (!paths::LiesInside(file, paths::HostPath(pagefiles::kSystem)) || !paths::IsReadersOwn(file)) return None();
  return PageRights(gbk::equalsNoCase(paths::SystemPath(file.filename()), installnames::ShelfBook) ? Level::ShelfBook
                                                                                                   : Level::SystemBook);
}

std::optional<PageRights> SentRights::Current() { return sentRights; }

std::optional<PageRights> SentRights::Bound(std::optional<PageRights> rights) {
  if (!rights || !sentRights) return rights ? rights : sentRights;
  return rights->Lesser(*sentRights);
}

SentRights::SentRights(std::optional<PageRights> sender) : previous_(sentRights) {
  // With a null sender the value stays as it was, and the destructor restores that same value.
  if (sender) sentRights = Bound(sender);
}

SentRights::~SentRights() { sentRights = previous_; }

void TextRights::Take(std::optional<PageRights> source) {
  source = SentRights::Bound(source);
  // held_ only ever goes down: once lowered, no later text raises it.
  if (source) held_ = held_ ? held_->Lesser(*source) : *source;
}
