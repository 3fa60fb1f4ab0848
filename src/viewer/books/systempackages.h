#pragma once
// Members of the packages of the install folder's system folder, named as
// pages and the reader's own windows name them: "sys01://name.bmp" is the
// member name.bmp of system\sys01.dat. A package's directory is read
// again only when its file changed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/pagerights.h"

class TMemoryStream;

// Whether the resource loader takes `Name` from the system packages: a name
// that begins with "SYS" (in any case) and holds "://".
bool IsSystemMemberName(std::string_view Name);

// Whether a page's link names a file of the install folder's system folder,
// which is read from there rather than from the book: "SYSTEM\" and the
// name, the folder written in capitals. Written otherwise, the name is the
// book's member first.
bool IsSystemFolderPath(std::string_view Path);

// The package file that a name of that form names: a plain file name of
// the system folder; nothing for any other name.
std::optional<std::filesystem::path> SystemPackageFile(const std::string& Name);

// The member into `Stream`, rewound; the stream stays empty when the name
// has no "://", the package is no plain file name of the system folder, or
// the package or the member is missing. Blanks in the member name do not
// count. Gives the rights of what was read from that package.
PageRights LoadSystemMember(const std::string& Name, TMemoryStream& Stream);
