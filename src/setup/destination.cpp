#include "setup/destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>

#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "setup/keptentries.h"
#include "setup/protectedfolders.h"
#include "setup/scratchfolder.h"
#include "setup/setuptexts.h"

namespace fs = std::filesystem;

namespace {

// The folder that the root gains, as a drive root does.
constexpr std::string_view kDefaultSubfolder = "Lumeka/";
// The stem of the scratch folders in which missing levels are made.
constexpr std::string_view kMakingStem = ".goreader-folder-";
// How often the levels are looked for again when another program made the
// outermost one while they were being made.
constexpr int kMakingRounds = 3;

bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The missing levels of the folder, outermost first.
std::vector<fs::path> MissingLevels(const fs::path& folder) {
  std::vector<fs::path> missing;
  for (fs::path level = folder; level != level.parent_path() && !Present(level); level = level.parent_path())
    missing.insert(missing.begin(), level);
  return missing;
}

// Makes the folder and every missing level above it. With `made`, the
// scratch folder becomes the outermost level, the folder gets its list and
// the levels are moved into place and listed; without, every level is made
// inside the scratch folder, so that each name is tried, and goes again.
// False when the folder is not there (or could not be made) at the end.
bool MakeFolders(const fs::path& given, TMadeFolders* made) {
  const fs::path folder = given.has_filename() ? given : given.parent_path();
  for (int round = 0; round < kMakingRounds; ++round) {
    const std::vector<fs::path> missing = MissingLevels(folder);
    std::error_code ec;
    if (missing.empty()) return fs::is_directory(folder, ec);
    const fs::path parent = missing.front().parent_path();
    TScratchFolder::SweepEnded(parent, kMakingStem);
    TScratchFolder scratch(parent, kMakingStem, 0777);
    if (!scratch.Made()) return false;
    fs::path built = scratch.Path();
    for (auto level = missing.begin() + (made ? 1 : 0); level != missing.end(); ++level)
      if (::mkdir((built /= level->filename()).c_str(), 0777) != 0) return false;
    if (!made) return true;
    // The levels above the folder by the paths that the uninstaller, which
    // finds the folder through its own program file, sees.
    const fs::path realParent = fs::canonical(parent, ec);
    if (ec) return false;
    std::vector<fs::path> above;
    for (auto level = missing.begin(); level + 1 != missing.end(); ++level)
      above.push_back((above.empty() ? realParent : above.back()) / level->filename());
    try {
      TKeptEntries::MadeFolder(std::move(above)).Save(built);
    } catch (const EStreamError&) {
      return false;
    }
    const int moved = scratch.MoveTo(missing.front());
    if (moved == 0) {
      for (const fs::path& level : missing) made->Add(level);
      return true;
    }
    // Another program made the outermost level meanwhile: the levels are
    // looked for again.
    if (moved != EEXIST && moved != ENOTEMPTY) return false;
  }
  return false;
}

std::string WithTrailingSeparator(std::string text) {
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

}  // namespace

TMadeFolders::~TMadeFolders() {
  if (kept_ || made_.empty() || !HoldOnlyWhatWasMade()) return;
  const fs::path& outermost = made_.front();
  const TScratchFolder scratch(outermost.parent_path(), kMakingStem);
  if (scratch.Made()) ::rename(outermost.c_str(), (scratch.Path() / outermost.filename()).c_str());
}

// Whether the levels made hold each other and the destination's list, and
// nothing else: something another program put there keeps them.
bool TMadeFolders::HoldOnlyWhatWasMade() const {
  std::set<fs::path> ours(made_.begin() + 1, made_.end());
  ours.insert(KeptListFile(made_.back()));
  std::size_t found = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(made_.front(), ec), end; !ec && it != end; it.increment(ec), ++found)
    if (!ours.contains(it->path())) return false;
  return !ec && found == ours.size();
}

std::string NormalDestination(std::string_view destination) {
  std::string text = Trim(destination);
  if (text.empty() || text[0] != '/') return "";
  // A run of separators is one, also at the start, where "//" would
  // otherwise stay.
  text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == '/' && b == '/'; }), text.end());
  fs::path folder = fs::path(text).lexically_normal();
  if (folder == folder.root_path()) folder /= kDefaultSubfolder;
  std::string normal = folder.string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

TDestinationCheck CompleteDestination(std::string& destination, TMadeFolders& made) {
  const std::string folder = NormalDestination(destination);
  if (folder.empty()) return TDestinationCheck::NoRoot;
  if (!paths::IsSystemNamable(folder)) return TDestinationCheck::Unnamable;
  if (IsProtectedFolder(folder)) return TDestinationCheck::Protected;
  if (!MakeFolders(folder, &made)) return TDestinationCheck::NotMade;
  destination = WithTrailingSeparator(folder);
  return TDestinationCheck::Ready;
}

std::string ConfirmChosenFolder(std::string& folder) {
  std::string text = Trim(folder);
  if (text.empty() || text[0] != '/') return std::string(setuptexts::NoSuchRoot);
  fs::path normal = fs::path(text).lexically_normal();
  if (!paths::IsSystemNamable(normal)) return std::string(setuptexts::FolderNameUnusable);
  if (!MakeFolders(normal, nullptr)) return std::string(setuptexts::InvalidPath);
  folder = WithTrailingSeparator(normal.string());
  return "";
}
