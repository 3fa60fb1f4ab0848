/*
 * Maps GBK system paths to host paths part by part, matching each existing part without regard to
 * ASCII case, and decides from canonical paths whether a name stays inside a folder and whether a
 * file is one of the reader's own. ExeDir is the root of every relative path; it comes from a
 * ScopedExeDir override, then the environment variable, then the running program's own location,
 * in that order.
 */
#include "base/paths.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "base/foldernames.h"
#include "base/gbk.h"
#include "base/installnames.h"

namespace fs = std::filesystem;

namespace paths {
namespace {

// A function-local static, so it exists before any use; only ScopedExeDir sets or clears it.
std::optional<fs::path>& overrideDir() {
  static std::optional<fs::path> dir;
  return dir;
}

fs::path programFolder() {
  std::error_code ec;
  // When the link cannot be read, the current working folder stands in for the program's folder.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// Splits GBK text at "\" and "/" that are whole characters.
std::vector<std::string> splitParts(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = gbk::nextChar(text, i);
    // gbk::nextChar gives the index just past the character at i, so only a one-byte character is
    // a separator, and a second byte of a two-byte character that equals a slash byte does not
    // split. Example: "\\a\\" gives "", "a" and "".
    if (next == i + 1 && (text[i] == '\\' || text[i] == '/')) {
      parts.push_back(std::move(current));
      current.clear();
    } else {
      current.append(text.substr(i, next - i));
    }
    i = next;
  }
  parts.push_back(std::move(current));
  return parts;
}

// Appends one part to `base`, finding an existing entry of any ASCII case.
fs::path appendPart(const fs::path& base, const std::string& utf8Part) {
  fs::path exact = base / utf8Part;
  std::error_code ec;
  // symlink_status makes a dangling link count as existing, and an exact spelling wins over any
  // case-folded match.
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  if (std::optional<std::string> found = foldernames::FindNoCase(base, utf8Part)) return base / *found;
  // No entry of any case exists: the part is kept as written, so a file made there takes the
  // caller's spelling.
  return exact;
}

bool isProgram(const std::string& upperName) {
  // ".SO." also catches versioned libraries such as "LIBX.SO.1".
  return upperName.ends_with(".EXE") || upperName.ends_with(".DLL") || upperName.ends_with(".SO") ||
         upperName.find(".SO.") != std::string::npos;
}

// Whether the folder that holds `target` (links followed) and its name make
// it one of the reader's own files.
bool isOwnFileAt(const fs::path& target, const fs::path& systemFolder, const fs::path& installFolder) {
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(target.parent_path(), ec);
  if (ec) return false;
  const std::string name = SystemPath(target.filename());
  // Programs count in the install folder too; the other own names count only in system\.
  return (folder == systemFolder && IsReadersOwnName(name)) || (folder == installFolder && isProgram(gbk::upper(name)));
}

bool isInside(const fs::path& target, const fs::path& root) {
  auto t = target.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++t) {
    // Both paths come canonical from LiesInside; a root ending in a separator has a trailing empty
    // element, which is skipped.
    if (r->empty()) continue;  // trailing separator
    if (t == target.end() || *t != *r) return false;
  }
  return true;
}

}  // namespace

fs::path ExeDir() {
  if (overrideDir()) return *overrideDir();
  // The override and the variable are checked on every call; only the program's folder is found
  // once and cached.
  if (const char* env = std::getenv("GOREADER_EXEDIR"); env && *env) return fs::path(env);
  static const fs::path folder = programFolder();
  return folder;
}

std::string AppDir() {
  std::string dir = SystemPath(ExeDir());
  // Example: "/opt/r" becomes "/opt/r\\", so names can be appended directly.
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir.push_back('\\');
  return dir;
}

ScopedExeDir::ScopedExeDir(fs::path dir) : previous_(overrideDir()) { overrideDir() = std::move(dir); }
ScopedExeDir::~ScopedExeDir() { overrideDir() = previous_; }

fs::path HostPath(std::string_view systemPath) { return HostPathIn(ExeDir(), systemPath); }

fs::path HostPathIn(const fs::path& folder, std::string_view systemPath) {
  std::vector<std::string> parts = splitParts(systemPath);
  bool absolute = !systemPath.empty() && (systemPath[0] == '/' || systemPath[0] == '\\');
  // ".." steps go up lexically; above the host root they stay at "/".
  fs::path result = absolute ? fs::path("/") : folder;
  for (const std::string& part : parts) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      result = result.parent_path();
      continue;
    }
    // Each part is converted to UTF-8 and looked up against the result so far, so case matching
    // happens at every level.
    result = appendPart(result, gbk::toUtf8(part));
  }
  return result;
}

std::string HostNameKey(std::string_view hostName) {
  std::string key(hostName);
  // Only ASCII letters change; bytes of multi-byte UTF-8 characters are left as they are.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return key;
}

std::string SystemPath(const fs::path& hostPath) { return gbk::fromUtf8(hostPath.string()); }

bool IsSystemNamable(const fs::path& hostPath) {
  const std::string host = hostPath.string();
  // True only when the host text survives a conversion to GBK and back unchanged.
  return host.find('\\') == std::string::npos && gbk::toUtf8(SystemPath(hostPath)) == host;
}

std::optional<fs::path> ResolveInside(std::string_view name, std::string_view folder) {
  if (name.empty() || name[0] == '\\' || name[0] == '/' || HoldsControlByte(name)) return std::nullopt;
  // The colon is searched for as a whole GBK character, as the separators are.
  if (gbk::find(name, ':') != std::string_view::npos) return std::nullopt;
  for (const std::string& part : splitParts(name))
    if (part == "..") return std::nullopt;

  fs::path target = HostPath(folder.empty() ? std::string(name) : std::string(folder) + "\\" + std::string(name));
  // Both sides are canonical here, so a link inside the folder that leads out of it is refused,
  // and so is a name that resolves to the folder itself.
  if (!LiesInside(target, HostPath(folder))) return std::nullopt;
  return target;
}

bool IsReadersOwnName(std::string_view fileName) {
  const std::string name = gbk::upper(fileName);
  if (isProgram(name) || (name.starts_with("EXT_") && name.ends_with(".DAT"))) return true;
  for (std::string_view own : installnames::SystemFolderFiles)
    if (name == gbk::upper(own)) return true;
  return false;
}

bool IsReadersOwn(const fs::path& target) {
  std::error_code ec;
  const fs::path installFolder = fs::weakly_canonical(ExeDir(), ec);
  if (ec) return false;
  const fs::path systemFolder = fs::weakly_canonical(HostPath("system"), ec);
  if (ec) return false;
  // Checked first where the name stands, then where its links lead.
  if (isOwnFileAt(target, systemFolder, installFolder)) return true;
  const fs::path real = fs::weakly_canonical(target, ec);
  return !ec && isOwnFileAt(real, systemFolder, installFolder);
}

bool HoldsControlByte(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos &&
         !HoldsControlByte(name);
}

bool IsRegularFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

bool LiesInside(const fs::path& target, const fs::path& root) {
  std::error_code ec;
  fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) return false;
  fs::path realTarget = fs::weakly_canonical(target, ec);
  if (ec) return false;
  // The folder itself is not inside itself.
  return realTarget != realRoot && isInside(realTarget, realRoot);
}

fs::path EnsureFolder(std::string_view name) {
  fs::path existing = HostPath(name);
  std::error_code ec;
  if (fs::is_directory(existing, ec)) return existing;
  // Reached only when no folder of that name exists in any case; "Cache", for example, is made as
  // "cache" in the install folder.
  fs::path made = ExeDir() / gbk::toUtf8(gbk::lower(name));
  fs::create_directories(made, ec);
  return made;
}

}  // namespace paths
