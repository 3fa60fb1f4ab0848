// Checks arbitrary bytes as a "VERSION " message against an install folder
// that holds one package. Whatever the message says, the check answers
// with a list of items; nothing may escape, and every item it lists must
// stand in the message.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/service.h"
#include "base/textcutters.h"
#include "platform/dialogs.h"
#include "shell/update/versioncheck.h"

namespace fs = std::filesystem;

namespace {

// The damaged package's message box is answered without a word.
class QuietDialogs : public DialogService {
public:
  int MessageBox(std::string_view, std::string_view, unsigned flags) override { return FirstButtonAnswer(flags); }
};

// The install folder, as a system path ending in a separator.
const std::string& InstallFolder() {
  static const std::string folder = [] {
    const fs::path made = fs::temp_directory_path() / ("fuzz_versions_" + std::to_string(getpid()));
    fs::create_directories(made / "system");
    // A package that is not one: its version reads as 0.
    std::ofstream(made / "system" / "book.zvk", std::ios::binary) << "not a package";
    return made.string() + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietDialogs quiet;
  static ScopedService<DialogService> useDialogs(quiet);
  const std::string message(reinterpret_cast<const char*>(data), size);
  std::string outdated = CheckVersions(InstallFolder(), message);
  while (!outdated.empty()) {
    const std::string item = CutItem(outdated, ';');
    const std::string name = item.substr(0, item.find('('));
    if (message.find(name) == std::string::npos) abort();
  }
  return 0;
}
