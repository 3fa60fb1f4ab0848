#pragma once
// The user's home folder: $HOME, or where that is unset or empty, the
// home folder that the password database gives this user. The programs set
// HOME from the database at their start where it is unset, so that
// everything that reads the variable (the desktop's folders among them)
// finds the same folder, and none falls back to the root of the file
// system.
#include <filesystem>

// Empty when neither names one.
std::filesystem::path HomeFolder();
// The password database's home folder of this user; empty when it gives
// none.
std::filesystem::path PasswordDatabaseHome();
// Sets HOME to PasswordDatabaseHome() when HOME is unset or empty and the
// database gives one. Call it before any thread starts.
void SetHomeWhereUnset();
