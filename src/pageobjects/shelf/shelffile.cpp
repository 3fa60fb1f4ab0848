/*
 * Reads the shelf file by decoding every line, grouping the lines into blocks that each start at a
 * "D" line, and parsing one TBookShell per block. It writes the file by joining the shelves' block
 * texts, encoding each line again and replacing the file. A read keeps a book only when its
 * package exists, checked through one PackageFolders per read, so each folder is listed once per
 * load.
 */
#include "pageobjects/shelf/shelffile.h"

#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "pageobjects/shelf/packagefolders.h"

namespace fs = std::filesystem;

TShelfFileRead ReadShelfFile(const fs::path& file, const std::function<void(std::unique_ptr<TBookShell>)>& take) {
  std::error_code ec;
  // An error while checking counts as no file.
  if (!fs::exists(file, ec)) return TShelfFileRead::Missing;
  std::string bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const EStreamError&) {
    return TShelfFileRead::Stopped;
  }
  PackageFolders packages;
  return ReadShelfBytes(bytes, take, [&packages](std::string_view path) { return packages.Exists(path); });
}

TShelfFileRead ReadShelfBytes(std::string_view bytes, const std::function<void(std::unique_ptr<TBookShell>)>& take,
                              const std::function<bool(std::string_view)>& keep) {
  // The plain lines back to back, and where each shelf's block starts.
  std::string plain;
  plain.reserve(bytes.size() / 2);
  std::vector<std::size_t> blocks;
  bool stopped = false;
  ForEachLine(bytes, [&](std::string_view line) {
    const std::size_t at = plain.size();
    AppendDecodedShelfLine(line, plain);
    // Before the first shelf, a line that decodes to nothing or to anything but "D" stops the
    // read; after it, such a line joins the current block. For lines D, F, F, D, the blocks start
    // at the first and fourth line.
    if (plain.size() > at && plain[at] == 'D') blocks.push_back(at);
    else if (blocks.empty()) stopped = true;
  });
  if (stopped) return TShelfFileRead::Stopped;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const std::size_t end = k + 1 < blocks.size() ? blocks[k + 1] : plain.size();
    auto shelf = std::make_unique<TBookShell>();
    shelf->ParseBlock(std::string_view(plain).substr(blocks[k], end - blocks[k]), keep);
    take(std::move(shelf));
  }
  return TShelfFileRead::Complete;
}

std::optional<std::string> ShelfFileBytes(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  try {
    return ReadFileBytes(file);
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

std::string WriteShelfFile(const fs::path& file, const std::vector<const TBookShell*>& shelves) {
  std::string text;
  for (const TBookShell* shelf : shelves) text += shelf->BlockText();
  TStringList lines;
  // Trim drops the final CR LF, so the split gives no empty last line to encode.
  lines.SetText(Trim(text));
  std::string bytes;
  for (const std::string& line : lines.Lines()) bytes += EncodeShelfLine(line) + "\r\n";
  ReplaceFileBytesAndSweep(file, bytes);
  return bytes;
}
