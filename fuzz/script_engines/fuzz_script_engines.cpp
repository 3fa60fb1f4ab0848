// Runs a script text on the reference engine and on the fast engine and
// stops at the first difference in what a host could see. An input whose
// first byte is odd seeds the script generator instead of being the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine_comparison.h"
#include "platform/connectivity.h"
#include "platform/fake_screen.h"
#include "platform/paths.h"
#include "script_generator.h"

namespace {

class Offline : public ConnectivityService {
public:
  bool CheckOnline(std::string_view, int) override { return false; }
};

struct Environment {
  FixedScreen screen;
  ScopedScreen screenGuard{screen};
  Offline offline;
  ScopedConnectivity connectivityGuard{offline};
  std::filesystem::path install = MakeInstall();
  paths::ScopedExeDir exeDir{install};

  static std::filesystem::path MakeInstall() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-engines-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }

  // Every input starts with empty folders: files that earlier inputs made
  // would otherwise pile up and slow every name lookup down.
  void Reset() const {
    std::error_code ec;
    for (const char* sub : {"data", "system"}) {
      std::filesystem::remove_all(install / sub, ec);
      std::filesystem::create_directories(install / sub, ec);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Environment environment;
  environment.Reset();
  std::string text;
  if (size >= 9 && (data[0] & 1)) {
    std::uint64_t seed = 0;
    std::memcpy(&seed, data + 1, sizeof seed);
    text = engine_comparison::ScriptGenerator(seed).Program();
  } else {
    text.assign(reinterpret_cast<const char*>(data), size);
  }
  std::string difference = engine_comparison::Compare(text, 3000);
  if (!difference.empty()) {
    std::fprintf(stderr, "engines differ: %s\ntext: %s\n", difference.c_str(), text.c_str());
    std::abort();
  }
  return 0;
}
