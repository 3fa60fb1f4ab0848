/*
 * Maps resource names, upper-cased so that case does not matter, to files in the cache folder,
 * with a pending flag and source rights for each. A download is added pending under a name from
 * NewFileName. Complete clears the flag when the named file arrives, PendingNameOf finds the
 * resource that waits on a file, and Clear deletes every file and entry.
 */
#include "viewer/media/resourcecache.h"

#include <ctime>
#include <system_error>

#include "base/gbk.h"
#include "base/paths.h"

namespace {

constexpr std::string_view kCacheFolder = "cache";
constexpr std::string_view kCacheExtension = ".cha";

// The local date and time in one fixed form, so that no locale can put a
// separator into a file name.
std::string timeText() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &t);
  return text;
}

}  // namespace

std::string ResourceCache::FileOf(std::string_view Name) const {
  auto it = entries_.find(gbk::upper(Name));
  if (it == entries_.end()) return {};
  // A pending entry answers kPending rather than its file name, and an unknown name answers an
  // empty string.
  return it->second.pending ? std::string(kPending) : it->second.file;
}

bool ResourceCache::Has(std::string_view Name) const { return entries_.contains(gbk::upper(Name)); }

std::filesystem::path ResourceCache::PathOf(std::string_view File) {
  return paths::EnsureFolder(kCacheFolder) / gbk::toUtf8(File);
}

std::string ResourceCache::NewFileName() {
  std::error_code ec;
  std::string name;
  do {
    name = timeText() + "-" + std::to_string(random_.Next(100)) + std::to_string(random_.Next(1000)) +
           std::to_string(random_.Next(10000)) + std::string(kCacheExtension);
  } while (std::filesystem::exists(PathOf(name), ec));
  return name;
}

void ResourceCache::Add(std::string_view Name, const std::string& File, bool Pending) {
  entries_[gbk::upper(Name)] = {File, Pending};
}

void ResourceCache::SetSource(std::string_view Name, PageRights Source) {
  if (auto it = entries_.find(gbk::upper(Name)); it != entries_.end()) it->second.source = Source;
}

PageRights ResourceCache::SourceOf(std::string_view Name) const {
  auto it = entries_.find(gbk::upper(Name));
  return it == entries_.end() ? PageRights::None() : it->second.source;
}

namespace {

std::string_view plainName(std::string_view file) {
  std::size_t cut = gbk::findLastOf(file, "\\/");
  return cut == std::string_view::npos ? file : file.substr(cut + 1);
}

}  // namespace

std::string ResourceCache::PendingNameOf(std::string_view File) const {
  std::string_view plain = plainName(File);
  for (const auto& [name, entry] : entries_)
    if (entry.pending && entry.file == plain) return name;
  return {};
}

bool ResourceCache::Complete(std::string_view Name, std::string_view File) {
  auto it = entries_.find(gbk::upper(Name));
  if (it == entries_.end()) return false;
  // A file of another name leaves the entry pending and answers false.
  if (plainName(File) != it->second.file) return false;
  it->second.pending = false;
  return true;
}

void ResourceCache::Clear() {
  std::error_code ec;
  // Removal errors are swallowed through ec, and the entries go even when a file could not be
  // removed.
  for (const auto& [name, entry] : entries_) std::filesystem::remove(PathOf(entry.file), ec);
  entries_.clear();
}

bool ResourceCache::IsDownload(std::string_view Name) { return gbk::startsWithNoCase(Name, "HTTP://"); }

bool ResourceCache::IsBookText(std::string_view Name) {
  const std::string upper = gbk::upper(Name);
  // The extensions may stand anywhere in the name, so "A.TXT.BAK" counts as book text.
  return gbk::contains(upper, ".TXT") || gbk::contains(upper, ".WVN");
}
