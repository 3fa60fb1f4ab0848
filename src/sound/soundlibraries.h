#pragma once
// The four sound library files of the install folder's system\. Decoding
// uses the libraries linked into the programs, but the files stay as
// markers: the installer writes them, start-up unpacks them when one is
// missing, and a viewer has its Ogg Vorbis player only when all four are
// there.

// The file names, as the install layout spells them.
extern const char* const kSoundLibraryFiles[4];

bool SoundLibrariesPresent();
