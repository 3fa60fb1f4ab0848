// Opens arbitrary bytes as a package, both ways (straight from the file and
// from a copy in memory), lists it, extracts every member into a stream and
// all of them into a folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/paths.h"
#include "base/streams.h"
#include "package/zippackage.h"
#include "platform/dialogs.h"

namespace fs = std::filesystem;

namespace {

class SilentDialogs : public DialogService {
public:
  int MessageBox(std::string_view, std::string_view, unsigned) override { return IDOK; }
};

struct Scratch {
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-package-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    file = root / "input.zvk";
    out = root / "out";
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root, file, out;
};

void exercise(const Scratch& scratch, bool directFile) {
  TZIPPackage package(directFile);
  package.Open(paths::SystemPath(scratch.file));
  package.ReadLabel();
  for (const TPackageEntry& entry : package.Entries()) {
    TMemoryStream stream;
    package.ExtractToStream(stream, entry.Name);
    package.NameOnly = !package.NameOnly;
    package.IndexOf(entry.Name);
  }
  std::error_code ec;
  fs::remove_all(scratch.out, ec);
  fs::create_directory(scratch.out, ec);
  try {
    package.ExtractAll(paths::SystemPath(scratch.out));
  } catch (const std::exception&) {
    // A member name that the host file system refuses (too long once it is
    // UTF-8) is a file error, which ExtractAll leaves to its caller.
  }
  package.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentDialogs quiet;
  static ScopedService<DialogService> guard(quiet);
  static Scratch scratch;
  WriteFileBytes(scratch.file, std::string_view(reinterpret_cast<const char*>(data), size));
  exercise(scratch, true);
  exercise(scratch, false);
  return 0;
}
