#pragma once
// Whether the places that the setup programs write can be written, checked
// before the first write, so that a place that cannot be written stops the
// work before anything is changed rather than halfway.
#include <filesystem>

// Whether this program may make and remove files in the folder (a folder
// on a read-only mount may not).
bool CanWriteFolder(const std::filesystem::path& folder);
// Whether a file can be written at `file` the way the programs write, by a
// rename over it: no folder and no mount point stands there, and the
// folder that holds it (where that is missing, the nearest folder above
// it, below which the missing ones are made) can be written.
bool CanReplaceFile(const std::filesystem::path& file);
