#include "pageobjects/shelf/shelffile.h"

#include "base/shelf_line_codec.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "pageobjects/shelf/packagefolders.h"

namespace fs = std::filesystem;

TShelfFileRead ReadShelfFile(const fs::path& file, const std::function<void(std::unique_ptr<TBookShell>)>& take) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return TShelfFileRead::Missing;
  TStringList lines;
  try {
    lines.SetText(ReadFileBytes(file));
  } catch (const EStreamError&) {
    return TShelfFileRead::Stopped;
  }
  std::vector<std::string> blocks;
  for (const std::string& line : lines.Lines()) {
    std::string plain = DecodeShelfLine(line);
    if (!plain.empty() && plain[0] == 'D') blocks.push_back(std::move(plain));
    else if (blocks.empty()) return TShelfFileRead::Stopped;
    else blocks.back() += plain;
  }
  PackageFolders packages;
  for (const std::string& block : blocks) {
    auto shelf = std::make_unique<TBookShell>();
    shelf->ParseBlock(block, packages);
    take(std::move(shelf));
  }
  return TShelfFileRead::Complete;
}

void WriteShelfFile(const fs::path& file, const std::vector<const TBookShell*>& shelves) {
  std::string text;
  for (const TBookShell* shelf : shelves) text += shelf->BlockText();
  TStringList lines;
  lines.SetText(Trim(text));
  std::string bytes;
  for (const std::string& line : lines.Lines()) bytes += EncodeShelfLine(line) + "\r\n";
  ReplaceFileBytes(file, bytes);
}
