// Reads arbitrary bytes as the shelf file. A count or book id that is no
// whole number ends the reading with EConvertError, which the bookshelf
// catches; nothing else may escape. The shelves taken are written again
// and must read back whole, with the same shelves and books.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/sysutils.h"
#include "pageobjects/shelf/shelffile.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / ("fuzz_shelffile_" + std::to_string(getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

std::vector<std::unique_ptr<TBookShell>> Read(const fs::path& file, TShelfFileRead& result) {
  std::vector<std::unique_ptr<TBookShell>> shelves;
  result = ReadShelfFile(file, [&](std::unique_ptr<TBookShell> shelf) { shelves.push_back(std::move(shelf)); });
  return shelves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = Folder() / "BOOKM";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  std::vector<std::unique_ptr<TBookShell>> shelves;
  try {
    TShelfFileRead result;
    shelves = Read(file, result);
  } catch (const EConvertError&) {
    return 0;
  }
  std::vector<const TBookShell*> written;
  for (const auto& shelf : shelves) written.push_back(shelf.get());
  const fs::path copy = Folder() / "BOOKM.copy";
  WriteShelfFile(copy, written);
  TShelfFileRead again;
  const auto back = Read(copy, again);
  if (!shelves.empty() && again != TShelfFileRead::Complete) abort();
  if (back.size() != shelves.size()) abort();
  for (std::size_t i = 0; i < back.size(); ++i)
    if (back[i]->BlockText() != shelves[i]->BlockText()) abort();
  return 0;
}
