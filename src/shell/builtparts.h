#pragma once
// The reader's own windows and lists behind ReaderParts, installed by the
// reader program for its lifetime.
#include "shell/readerparts.h"

class BuiltReaderParts : public ReaderParts {
public:
  std::unique_ptr<ReaderFrames> MakeFrames(TForm1& Owner) override;
  std::unique_ptr<WindowPools> MakeWindowPools(TForm1& Owner) override;
  std::unique_ptr<ReaderWindows> MakeWindows(TForm1& Owner) override;
  std::unique_ptr<ToolWindows> MakeToolWindows(TForm1& Owner) override;
  std::unique_ptr<BackgroundSounds> MakeSoundList(TForm1& Owner) override;
  std::unique_ptr<SelfUpdate> MakeSelfUpdate(TForm1& Owner) override;
};
