// Reads arbitrary lines, each scrambled as the list file keeps it, as the
// background sound list. A damaged line ends the reading and keeps the
// entries before it; nothing may escape. The list taken is written again
// and must read back the same. Entries name one package that exists, in a
// fixed scratch folder taken as the install folder, so that the seeds can
// name it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/paths.h"
#include "base/scrambler.h"
#include "shell/sounds/backgroundsound.h"

namespace fs = std::filesystem;

namespace {

// A player that never plays: the list is only read and written here.
class SilentPlayer : public BackgroundPlayer {
public:
  void Stop() override {}
  void Play(TMemoryStream*) override {}
  void Pause() override {}
  void Resume() override {}
  int GetStatus() override { return kIdle; }
  std::int64_t GetPosition() override { return 0; }
  std::int64_t GetLength() override { return 0; }
  void JumpTo(int) override {}
  void SetVolume(int) override {}
};

const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path made = "/tmp/fuzz_soundlist";
    fs::create_directories(made);
    std::ofstream(made / "book.zvk") << "a book";
    return made;
  }();
  // The list takes only packages inside the install folder: the scratch
  // folder is it.
  static const paths::ScopedExeDir install(folder);
  return folder;
}

bool Same(const TBackGroundSound& a, const TBackGroundSound& b) {
  if (a.Count() != b.Count() || a.CurrentIndex != b.CurrentIndex || a.SavedPosition != b.SavedPosition ||
      a.Mode != b.Mode)
    return false;
  for (int i = 0; i < a.Count(); ++i) {
    const TBackGroundNode &x = a.Entries[i], &y = b.Entries[i];
    if (x.Index != y.Index || x.Id != y.Id || x.Package != y.Package || x.Member != y.Member) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = (Folder() / "MDC.shl").string();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      out << ScrambleText(text.substr(start, end - start)) << "\r\n";
      start = end + 1;
    }
  }
  TBackGroundSound first(std::make_unique<SilentPlayer>());
  first.LoadList(file);
  const std::string copy = (Folder() / "MDC.copy").string();
  first.SaveList(copy);
  TBackGroundSound again(std::make_unique<SilentPlayer>());
  again.LoadList(copy);
  // An empty list is saved as no file, which reads as the defaults.
  if (first.Count() > 0 && !Same(first, again)) abort();
  return 0;
}
