/*
 * Builds a package from every regular file below a folder and writes it over the output file.
 * Files are sorted by relative path, and each path part is checked to be GBK and free of "\", then
 * joined with "\" into a member name. Members are gathered in memory and written to disk only
 * after all have passed their checks. An early failure therefore leaves the old file as it was.
 * Warnings cover texts saved in UTF-8 and, for a book, a start page the reader cannot open.
 */
#include <algorithm>
#include <vector>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "package/packageformat.h"
#include "package/packagewriter.h"
#include "terminal_text.h"
#include "zvk_commands.h"

namespace fs = std::filesystem;

int ZvkCommands::Pack(const fs::path& dir, const fs::path& file, int version, const std::string& label) {
  if (!fs::is_directory(dir)) return fail(TerminalUtf8(dir.string()) + ": not a folder");
  std::optional<std::string> gbkLabel = storedLabel(label);
  if (!gbkLabel) return 1;

  std::error_code ec;
  // The output may sit inside the folder, so it is left out by comparing canonical paths;
  // weakly_canonical works on a file that does not exist yet.
  const fs::path output = fs::weakly_canonical(file, ec);
  std::vector<fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(dir))
    if (item.is_regular_file() && fs::weakly_canonical(item.path(), ec) != output)
      files.push_back(item.path().lexically_relative(dir));
  // Sorting fixes the member order whatever order the directory walk gives.
  std::sort(files.begin(), files.end());

  TMemoryStream bytes;
  TPackageWriter writer(bytes);
  std::vector<std::string> names;
  // A book opens at its start page.
  const std::string start(installnames::BookStartPage(paths::SystemPath(fs::absolute(file))));
  std::optional<std::string> startText;
  for (const fs::path& relative : files) {
    std::string name;
    for (const fs::path& part : relative) {
      std::optional<std::string> gbkPart = toGbk(part.string(), "file name");
      if (!gbkPart) return 1;
      // gbk::find is used because a GBK trail byte can equal the byte of '\', which a plain byte
      // search would mistake for a separator.
      if (gbk::find(*gbkPart, '\\') != std::string::npos)
        return fail(TerminalUtf8(relative.string()) + ": \"\\\" separates folders inside member names");
      // For example, "pics/a.bmp" becomes "pics\a.bmp".
      name += (name.empty() ? "" : "\\") + *gbkPart;
    }
    if (name.size() > package::kMaxNameLength)
      return fail(TerminalUtf8(relative.string()) + ": name longer than 255 bytes");
    const std::string content = ReadFileBytes(dir / relative);
    if (const std::string warning = Utf8Warning(content, relative.string()); !warning.empty())
      err_ << "zvk: warning: " << warning << "\n";
    // The match ignores case; if two files match, the later one in sorted order gives the start
    // text.
    if (gbk::equalsNoCase(name, start)) startText = content;
    writer.AddMember(name, content);
    names.push_back(name);
  }
  // A package of pages: the installer's payload and the picture packages
  // hold none at their top.
  const bool book = gbk::upper(file.extension().string()) == ".ZVK" &&
                    std::any_of(names.begin(), names.end(), [](const std::string& name) {
                      return gbk::find(name, '\\') == std::string::npos && name.size() > 4 &&
                             gbk::upper(name.substr(name.size() - 4)) == ".TXT";
                    });
  // The fault is found for every package but printed only for a book. The extra note is added when
  // the start page is the default one and missing.
  if (const std::optional<std::string> fault = StartPageFault(TerminalUtf8(dir.string()), start, startText);
      book && fault)
    err_ << "zvk: warning: " << *fault
         << (!startText && start == installnames::StartPage
                 ? " (only the reader's own books system/open.zvk, help.zvk and localM.zvk open at default.txt)"
                 : "")
         << "\n";
  // The trailer with version and label is written last, after every member has been added.
  writer.Finish(version, *gbkLabel);
  ReplaceFileBytes(file, bytes.Bytes());
  out_ << "packed " << files.size() << " member(s) into " << TerminalUtf8(file.string()) << "\n";
  return 0;
}
