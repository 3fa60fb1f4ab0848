#pragma once
// Folders that neither road installs into or removes from: the root, /usr,
// /usr/local, /opt, /etc and the user's home folder itself, as HOME names
// it and as the password database gives it. A folder is
// compared after it is normalised (separators, ".", "..", links), so
// "/usr/", "//usr" and a link to /usr all count as /usr.
#include <filesystem>

bool IsProtectedFolder(const std::filesystem::path& folder);
