#pragma once
// The version check of a "VERSION " text: the items, each
// name "(" server path ")" "*" version ";", whose demanded version is above
// the installed one. The reader itself is "MAIN"; any other name is a
// package in the install folder's system\, and an item whose name is not a
// bare file name is left out.
#include <string>

// The installed version of the item `Name`: the reader's own version for
// "MAIN" (any case), -1 for a package missing from `ExeDir` + "system\",
// else the package's stored version (0 when it cannot be read).
double InstalledVersion(const std::string& ExeDir, const std::string& Name);

// The outdated items of the whole message `Text`, as name "(" source ");"
// in the message's order; "" when nothing is outdated.
std::string CheckVersions(const std::string& ExeDir, const std::string& Text);
