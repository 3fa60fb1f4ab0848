#pragma once
// The desktop and programs-menu entries of an installation under the names
// that every installation uses: an entry of such a name is this
// installation's only when it starts a program of its folder. Another
// installation, in another folder, keeps its own under the same names, and
// a person's file of such a name is no entry of ours.
#include <filesystem>

// Removes `entry`, and the scratch files that its writers killed before
// they ended left, when it starts a program of `folder`; false when an
// entry that does not stays.
bool RemoveEntryLeadingInto(const std::filesystem::path& entry, const std::filesystem::path& folder);
