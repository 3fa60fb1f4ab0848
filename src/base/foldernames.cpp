#include "base/foldernames.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/paths.h"
#include "base/workcount.h"

namespace fs = std::filesystem;

namespace foldernames {
namespace {

// What changes a folder's names, and the folder itself going.
constexpr std::uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Filesystems whose changes made on other machines give no notice here:
// their folders are read at each look-up.
constexpr std::array<long, 9> kRemoteFilesystems{
    0x6969,                         // NFS
    0x517B,                         // SMB
    static_cast<long>(0xFF534D42),  // CIFS
    static_cast<long>(0xFE534D42),  // SMB2
    0x65735546,                     // FUSE
    0x73757245,                     // Coda
    0x5346414F,                     // AFS
    0x01021997,                     // 9P
    0x00C36400,                     // Ceph
};

bool isRemote(const fs::path& folder) {
  struct statfs info {};
  if (statfs(folder.c_str(), &info) != 0) return true;
  return std::find(kRemoteFilesystems.begin(), kRemoteFilesystems.end(), static_cast<long>(info.f_type)) !=
         kRemoteFilesystems.end();
}

// The least of the names in `names` of the key, or nothing.
using Names = std::unordered_map<std::string, std::set<std::string>>;
std::optional<std::string> least(const Names& names, const std::string& key) {
  auto found = names.find(key);
  if (found == names.end() || found->second.empty()) return std::nullopt;
  return *found->second.begin();
}

// A pass over the folder, as without a kept copy.
std::optional<std::string> scan(const fs::path& folder, const std::string& key) {
  std::optional<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    ++ThreadWorkCount().FolderEntriesRead;
    std::string name = it->path().filename().string();
    if (paths::HostNameKey(name) == key && (!found || name < *found)) found = std::move(name);
  }
  return found;
}

struct Folder {
  dev_t device = 0;
  ino_t inode = 0;
  int watch = -1;
  Names names;
  std::size_t count = 0;
  std::uint64_t lastUse = 0;
};

class Kept {
public:
  ~Kept() {
    if (notices_ >= 0) close(notices_);
  }

  std::optional<std::string> Find(const fs::path& folder, const std::string& name) {
    const std::string key = paths::HostNameKey(name);
    std::lock_guard lock(mutex_);
    if (!Open()) return scan(folder, key);
    Drain();
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    Folder* kept = Of(info);
    if (!kept) kept = Read(folder, info);
    if (!kept) return scan(folder, key);
    kept->lastUse = ++uses_;
    return least(kept->names, key);
  }

private:
  bool Open() {
    if (notices_ == -2) notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return notices_ >= 0;
  }

  Folder* Of(const struct stat& info) {
    auto kept = std::find_if(folders_.begin(), folders_.end(),
                             [&](const Folder& f) { return f.device == info.st_dev && f.inode == info.st_ino; });
    return kept == folders_.end() ? nullptr : &*kept;
  }

  // Watches the folder first, so that what changes while it is read comes
  // as notices too: applied in order after the reading, they leave the
  // names as they are.
  Folder* Read(const fs::path& folder, const struct stat& info) {
    if (isRemote(folder)) return nullptr;
    if (folders_.size() == kMaxFolders)
      Forget(std::min_element(folders_.begin(), folders_.end(),
                              [](const Folder& a, const Folder& b) { return a.lastUse < b.lastUse; }),
             true);
    const int watch = inotify_add_watch(notices_, folder.c_str(), kWatched);
    if (watch < 0) return nullptr;
    Folder read;
    read.device = info.st_dev;
    read.inode = info.st_ino;
    read.watch = watch;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      ++ThreadWorkCount().FolderEntriesRead;
      if (names_ + read.count == kMaxNames) {
        ec = std::make_error_code(std::errc::file_too_large);
        break;
      }
      Add(read, it->path().filename().string());
    }
    // A folder put in the place of the one asked about while it was
    // watched and read is read at each look-up until it stays: its watch
    // may be a kept folder's.
    struct stat after {};
    const bool moved = stat(folder.c_str(), &after) != 0 || after.st_dev != info.st_dev || after.st_ino != info.st_ino;
    const bool shared =
        std::any_of(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.watch == watch; });
    if (ec || moved || shared) {
      if (!shared) inotify_rm_watch(notices_, watch);
      return nullptr;
    }
    names_ += read.count;
    folders_.push_back(std::move(read));
    return &folders_.back();
  }

  void Add(Folder& folder, const std::string& name) {
    if (folder.names[paths::HostNameKey(name)].insert(name).second) ++folder.count;
  }

  void Forget(std::vector<Folder>::iterator folder, bool unwatch) {
    if (unwatch) inotify_rm_watch(notices_, folder->watch);
    names_ -= folder->count;
    folders_.erase(folder);
  }

  // Applies every notice that came since the last look-up.
  void Drain() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      const ssize_t got = read(notices_, buffer, sizeof buffer);
      if (got <= 0) return;
      for (ssize_t at = 0; at < got;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        const char* name = buffer + at + sizeof event;
        at += static_cast<ssize_t>(sizeof event + event.len);
        Apply(event, event.len > 0 ? std::string(name, strnlen(name, event.len)) : std::string());
      }
    }
  }

  void Apply(const inotify_event& event, const std::string& name) {
    if (event.mask & IN_Q_OVERFLOW) {
      // Notices were lost: nothing kept can be trusted.
      while (!folders_.empty()) Forget(folders_.begin(), true);
      return;
    }
    auto folder = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.watch == event.wd; });
    if (folder == folders_.end()) return;
    if (event.mask & IN_IGNORED) return Forget(folder, false);
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) return Forget(folder, true);
    if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
      const std::size_t before = folder->count;
      Add(*folder, name);
      names_ += folder->count - before;
      if (names_ > kMaxNames) Forget(folder, true);
    } else if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
      auto named = folder->names.find(paths::HostNameKey(name));
      if (named == folder->names.end() || named->second.erase(name) == 0) return;
      if (named->second.empty()) folder->names.erase(named);
      --folder->count;
      --names_;
    }
  }

  std::mutex mutex_;
  int notices_ = -2;  // not opened yet; -1: the host gives no notices
  std::vector<Folder> folders_;
  std::size_t names_ = 0;
  std::uint64_t uses_ = 0;
};

}  // namespace

std::optional<std::string> FindNoCase(const fs::path& folder, const std::string& name) {
  static Kept kept;
  return kept.Find(folder, name);
}

}  // namespace foldernames
