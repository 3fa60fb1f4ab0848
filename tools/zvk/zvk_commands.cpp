/*
 * Implements the list, extract and label commands and StartPageFault. Each command opens the
 * package through open, which passes it a GBK absolute path. Success is judged by whether the
 * package showed any messages, which reportMessages takes from messages_. Texts from the command
 * line are changed to GBK by toGbk, which refuses any text that does not come back unchanged.
 * Every failure prints one "zvk:" line on err_ and gives 1.
 */
#include "zvk_commands.h"

#include <iomanip>

#include "base/gbk.h"
#include "base/paths.h"
#include "package/packageformat.h"
#include "package/packagenames.h"
#include "package/zippackage.h"
#include "pagesource.h"
#include "terminal_text.h"

namespace fs = std::filesystem;

namespace {

// Labels are stored zero-padded, so only the text before the first NUL is shown. With no NUL, find
// gives npos and the whole string is kept.
std::string untilZero(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::optional<std::string> StartPageFault(const std::string& book, const std::string& start,
                                          const std::optional<std::string>& text) {
  // A missing start page is told apart from one whose text gives no lines, because the reader
  // fails differently in each case.
  if (!text)
    return book + " has no " + start + ": the reader opens a book at its " + start + " and shows nothing of it";
  if (GivesNoLines(*text))
    return book + "'s " + start + " holds no text: the reader opens a book at its " + start +
           " and shows a box saying that the book cannot be opened";
  return std::nullopt;
}

ZvkCommands::ZvkCommands(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

int ZvkCommands::fail(const std::string& message) {
  err_ << "zvk: " << message << "\n";
  return 1;
}

std::optional<std::string> ZvkCommands::toGbk(const std::string& utf8, const char* what) {
  std::string text = gbk::fromUtf8(utf8);
  // The GBK text is turned back into UTF-8 to see whether anything was lost. Any character that
  // GBK cannot hold makes the two differ.
  if (gbk::toUtf8(text) == utf8) return text;
  fail(std::string(what) + " \"" + TerminalUtf8(utf8) + "\" has characters that GBK cannot hold");
  return std::nullopt;
}

std::optional<std::string> ZvkCommands::storedLabel(const std::string& utf8) {
  std::optional<std::string> label = toGbk(utf8, "label");
  if (!label) return std::nullopt;
  // The limit counts GBK bytes, not the UTF-8 bytes typed. The empty check below lets an empty
  // text through, so that it clears the label.
  if (label->size() > package::kLabelSize) {
    fail("a label holds at most 128 bytes");
    return std::nullopt;
  }
  if (!label->empty() && !TZIPPackage::IsReadableLabel(*label)) {
    fail("a label begins with \"VR:\" or \"IX:\"; the reader reads no other label");
    return std::nullopt;
  }
  return label;
}

bool ZvkCommands::reportMessages(const fs::path& file, const char* what) {
  // Take empties the collection, so each report shows only the messages since the last one.
  std::vector<std::string> texts = messages_.Take();
  for (const std::string& text : texts) fail(TerminalUtf8(file.string()) + ": " + what + ": " + TerminalText(text));
  return !texts.empty();
}

bool ZvkCommands::open(TZIPPackage& package, const fs::path& file) {
  std::error_code ec;
  // The error_code form does not throw; a path it cannot stat is treated as not a directory.
  if (fs::is_directory(file, ec)) {
    fail(TerminalUtf8(file.string()) + ": is a directory, not a package");
    return false;
  }
  std::optional<std::string> path = toGbk(fs::absolute(file).string(), "path");
  if (!path) return false;
  package.Open(*path);
  // Open's result is judged only by the messages it showed; none means the package was read.
  return !reportMessages(file, "cannot read the package");
}

int ZvkCommands::List(const fs::path& file) {
  TZIPPackage package(true);
  if (!open(package, file)) return 1;
  out_ << "version " << package.Trailer.Version << "\n";
  out_ << "label   " << TerminalText(untilZero(package.ReadLabel())) << "\n";
  out_ << "members " << package.EntriesRead() << "\n";
  out_ << std::setw(10) << "size" << std::setw(10) << "packed" << std::setw(11) << "offset"
       << "  name\n";
  for (const TPackageEntry& e : package.Entries())
    out_ << std::setw(10) << e.OrigSize << std::setw(10) << e.CompSize << std::setw(11) << e.Offset << "  "
         << TerminalText(e.Name) << "\n";
  return 0;
}

int ZvkCommands::Extract(const fs::path& file, const std::optional<std::string>& member, const fs::path& dir) {
  TZIPPackage package(true);
  if (!open(package, file)) return 1;
  // The folder is made first, because absolute() and the GBK check then work on the path that will
  // be written.
  fs::create_directories(dir);
  std::optional<std::string> folder = toGbk(fs::absolute(dir).string(), "folder");
  if (!folder) return 1;

  if (!member) {
    int status = 0;
    // A member without a plain host file name sets the status to 1 but does not stop ExtractAll.
    // Messages about damaged members then override the status with 1.
    for (const TPackageEntry& e : package.Entries())
      if (!HostFileName(e.Name))
        status = fail("skipped member \"" + TerminalText(e.Name) + "\": not a plain file name");
    package.ExtractAll(*folder);
    return reportMessages(file, "damaged member") ? 1 : status;
  }

  // The member is looked up by its GBK name. The host file name comes from the name stored in the
  // entry.
  std::optional<std::string> name = toGbk(*member, "member name");
  if (!name) return 1;
  int index = package.IndexOf(*name);
  if (index < 0) return fail(TerminalUtf8(file.string()) + ": no member \"" + TerminalUtf8(*member) + "\"");
  std::optional<std::string> host = HostFileName(package.Entries()[static_cast<std::size_t>(index)].Name);
  if (!host) return fail("member \"" + TerminalUtf8(*member) + "\" has no plain file name to write");
  package.ExtractToFile(*name, dir / *host);
  return reportMessages(file, "damaged member") ? 1 : 0;
}

int ZvkCommands::Label(const fs::path& file, const std::optional<std::string>& text) {
  TZIPPackage package(true);
  if (!open(package, file)) return 1;
  if (!text) {
    out_ << TerminalText(untilZero(package.ReadLabel())) << "\n";
    return 0;
  }
  std::optional<std::string> label = storedLabel(*text);
  if (!label) return 1;
  // storedLabel has kept the label within package::kLabelSize, so resize only pads it with zeros.
  // An empty text becomes an all-zero label.
  label->resize(package::kLabelSize, '\0');
  package.WriteLabel(*label);
  return 0;
}
