#pragma once
// The install folder and the mapping of the system's paths to host paths.
//
// Inside the system a path is GBK text written with "\" (or "/") between
// its parts. A relative path counts from the install folder. Each part is
// looked up on disk without regard to ASCII case, because stored files and
// pages spell the same name in different cases.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paths {

// The folder of the running program; the environment variable
// GOREADER_EXEDIR overrides it (tests point it at a scratch folder).
std::filesystem::path ExeDir();
// ExeDir as system text with a trailing "\", for building paths as the
// system does: AppDir() + "system\\MAIN".
std::string AppDir();
// Replaces ExeDir for the lifetime of the object (tests).
class ScopedExeDir {
public:
  explicit ScopedExeDir(std::filesystem::path dir);
  ~ScopedExeDir();
  ScopedExeDir(const ScopedExeDir&) = delete;
  ScopedExeDir& operator=(const ScopedExeDir&) = delete;

private:
  std::optional<std::filesystem::path> previous_;
};

// Host path of a system path. Existing parts are matched without regard to
// ASCII case; missing parts are kept as written.
std::filesystem::path HostPath(std::string_view systemPath);
// The same, with a relative path counted from the host folder `folder`
// instead of the install folder.
std::filesystem::path HostPathIn(const std::filesystem::path& folder, std::string_view systemPath);
// A host file name (UTF-8) with its ASCII letters in upper case: names
// that the path rule takes for the same file have the same key.
std::string HostNameKey(std::string_view hostName);
// System text (GBK) of a host path.
std::string SystemPath(const std::filesystem::path& hostPath);
// Whether SystemPath names the host path exactly: every character of it
// has a GBK form, and no part of it holds a "\", which the system's paths
// take for a separator. The install folder must be such a path, or the
// programs cannot find their own files.
bool IsSystemNamable(const std::filesystem::path& hostPath);

// The path rule for names that come from pages, books, scripts and
// servers: `name` is taken relative to `folder` (a system folder relative to
// the install folder, such as "data" or "system"; empty for the install
// folder itself). Empty, absolute, drive-colon and ".." names are refused,
// and so are names holding a control byte (HoldsControlByte) and any name
// whose resolved target (symbolic links followed) lies outside the folder.
// Gives the host path, or nothing when refused.
std::optional<std::filesystem::path> ResolveInside(std::string_view name, std::string_view folder);

// Whether `name` holds a control byte (0x00 to 0x1F or 0x7F). No file name
// from outside may hold one: the host ends a name at a zero byte, so the
// file reached would not be the one checked, and the others only hide what
// a name is. GBK never uses these bytes inside a character.
bool HoldsControlByte(std::string_view name);

// Whether the host file `target` is one of the reader's own, which pages
// never write or delete: in the install folder's system\ a file of
// installnames::SystemFolderFiles, a program, a library or an EXT_*.dat
// package; in the install folder itself a program. Names compare without
// regard to ASCII case; a symbolic link counts as what it leads to, too.
bool IsReadersOwn(const std::filesystem::path& target);

// Whether a file of that name (GBK) in system\ is one of the reader's own.
bool IsReadersOwnName(std::string_view fileName);

// Whether a name from outside is a bare file name: not empty, "." or "..",
// with no "\", "/", ":" or control byte, so that it names a file of the one
// folder it is put in.
bool IsBareFileName(std::string_view name);

// Whether `target` lies inside the folder `root`, symbolic links of both
// followed; the folder itself does not count.
bool LiesInside(const std::filesystem::path& target, const std::filesystem::path& root);

// Whether a regular file stands at the host path `file`; a path that
// cannot be read counts as none.
bool IsRegularFile(const std::filesystem::path& file);

// Creates a folder of the install folder (in lower case) when missing and
// gives its host path.
std::filesystem::path EnsureFolder(std::string_view name);

}  // namespace paths
