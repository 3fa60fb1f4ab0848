/*
 * Supplies the reader's parts through the ReaderParts factory. Frames, window pools and windows
 * are still made by ReaderParts::Fallback(), while tool windows, the sound list and self-update
 * come from the reader's own classes. Each call returns a new object that the caller owns.
 */
#include "shell/builtparts.h"

#include "shell/sounds/readersoundlist.h"
#include "shell/tools/readertoolwindows.h"
#include "shell/update/readerupdate.h"

// Each part comes from its own file as it is built; the others are still
// the fallback's.

std::unique_ptr<ReaderFrames> BuiltReaderParts::MakeFrames(TForm1& Owner) {
  return ReaderParts::Fallback().MakeFrames(Owner);
}

std::unique_ptr<WindowPools> BuiltReaderParts::MakeWindowPools(TForm1& Owner) {
  return ReaderParts::Fallback().MakeWindowPools(Owner);
}

std::unique_ptr<ReaderWindows> BuiltReaderParts::MakeWindows(TForm1& Owner) {
  return ReaderParts::Fallback().MakeWindows(Owner);
}

// The tool windows need no owner.
std::unique_ptr<ToolWindows> BuiltReaderParts::MakeToolWindows(TForm1&) {
  return std::make_unique<ReaderToolWindows>();
}

std::unique_ptr<BackgroundSounds> BuiltReaderParts::MakeSoundList(TForm1& Owner) {
  // The sound list gets the owner window and a player from MakeSoundPlayer.
  return std::make_unique<ReaderSoundList>(Owner, MakeSoundPlayer());
}

std::unique_ptr<SelfUpdate> BuiltReaderParts::MakeSelfUpdate(TForm1& Owner) {
  return std::make_unique<ReaderUpdate>(Owner);
}
