/*
 * Supplies the reader's own frameset, window pools, hint and help windows, tool windows, sound
 * list and self-update, each made for the given main window.
 */
#include "shell/readerparts.h"

#include "shell/frameviewers.h"
#include "shell/readersoundlist.h"
#include "shell/readertoolwindows.h"
#include "shell/readerupdate.h"
#include "shell/readerwindows.h"

namespace {

class ReaderOwnParts : public ReaderParts {
public:
  std::unique_ptr<ReaderFrames> MakeFrames(TForm1& Owner) override { return std::make_unique<FrameViewers>(Owner); }
  std::unique_ptr<WindowPools> MakeWindowPools(TForm1& Owner) override {
    return std::make_unique<ReaderWindowPools>(Owner);
  }
  std::unique_ptr<ReaderWindows> MakeWindows(TForm1& Owner) override {
    return std::make_unique<ReaderDocWindows>(Owner);
  }
  std::unique_ptr<ToolWindows> MakeToolWindows(TForm1&) override { return std::make_unique<ReaderToolWindows>(); }
  std::unique_ptr<BackgroundSounds> MakeSoundList(TForm1& Owner) override {
    return std::make_unique<ReaderSoundList>(Owner, MakeSoundPlayer());
  }
  std::unique_ptr<SelfUpdate> MakeSelfUpdate(TForm1& Owner) override { return std::make_unique<ReaderUpdate>(Owner); }
};

}  // namespace

// One function-local instance is shared by every caller that has no other ReaderParts installed.
ReaderParts& ReaderParts::Fallback() {
  static ReaderOwnParts parts;
  return parts;
}
