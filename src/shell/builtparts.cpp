#include "shell/builtparts.h"

#include "shell/frameviewers.h"
#include "shell/readerwindows.h"

// Each part comes from its own file as it is built; the others are still
// the fallback's.

std::unique_ptr<ReaderFrames> BuiltReaderParts::MakeFrames(TForm1& Owner) {
  return std::make_unique<FrameViewers>(Owner);
}

std::unique_ptr<WindowPools> BuiltReaderParts::MakeWindowPools(TForm1& Owner) {
  return std::make_unique<ReaderWindowPools>(Owner);
}

std::unique_ptr<ReaderWindows> BuiltReaderParts::MakeWindows(TForm1& Owner) {
  return std::make_unique<ReaderDocWindows>(Owner);
}

std::unique_ptr<ToolWindows> BuiltReaderParts::MakeToolWindows(TForm1& Owner) {
  return ReaderParts::Fallback().MakeToolWindows(Owner);
}

std::unique_ptr<BackgroundSounds> BuiltReaderParts::MakeSoundList(TForm1& Owner) {
  return ReaderParts::Fallback().MakeSoundList(Owner);
}

std::unique_ptr<SelfUpdate> BuiltReaderParts::MakeSelfUpdate(TForm1& Owner) {
  return ReaderParts::Fallback().MakeSelfUpdate(Owner);
}
