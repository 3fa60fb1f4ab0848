#pragma once
// The per-user folder for run-time files that the programs of one user look
// for together: instance locks and the window directory.
#include <filesystem>

// $XDG_RUNTIME_DIR/goreader when that variable names a folder of this
// user; else (no such variable, or one left from another user's login, as
// after "su") goreader-<uid> in $TMPDIR or /tmp. The folder is not made
// here (EnsurePrivateFolder).
std::filesystem::path RuntimeFolder();

// Makes `folder` with mode 0700 when it is missing (its parent must exist)
// and checks that it is a folder, not a link, owned by this user and closed
// to everyone else; throws std::runtime_error naming the folder otherwise.
// Another user who made the folder first could otherwise read or plant the
// files kept in it.
void EnsurePrivateFolder(const std::filesystem::path& folder);
