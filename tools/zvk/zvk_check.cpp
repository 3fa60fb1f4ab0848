// zvk check: a whole book checked as the reader would show it.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "check.h"
#include "package/zippackage.h"
#include "pagecheck.h"
#include "pagesource.h"
#include "recordsounds.h"
#include "scriptcheck.h"
#include "terminal_text.h"
#include "viewer/books/systempackages.h"
#include "zvk_commands.h"

namespace fs = std::filesystem;

namespace {

// The width at which pages are laid out: a reader's usual window.
constexpr int kPageWidth = 800;

bool EndsWith(const std::string& name, std::string_view extension) {
  return name.size() >= extension.size() && gbk::equalsNoCase(name.substr(name.size() - extension.size()), extension);
}

// The members of a book, from its package or from the folder it is packed
// from (names as the package tool packs them: folder parts joined by "\").
class BookContents {
public:
  virtual ~BookContents() = default;
  virtual std::vector<std::string> Names() = 0;
  virtual std::string Read(const std::string& name) = 0;
  virtual std::unique_ptr<PageSource> Page(const std::string& name) = 0;
};

class PackagedBook : public BookContents {
public:
  PackagedBook(TZIPPackage& package, fs::path file) : package_(package), file_(std::move(file)) {}
  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    for (const TPackageEntry& entry : package_.Entries()) names.push_back(entry.Name);
    return names;
  }
  std::string Read(const std::string& name) override {
    TMemoryStream stream;
    package_.ExtractToStream(stream, name);
    return stream.Bytes();
  }
  std::unique_ptr<PageSource> Page(const std::string& name) override { return OpenPackageMember(file_, name); }

private:
  TZIPPackage& package_;
  fs::path file_;
};

// A folder is the book packed from it: its members are found by their
// names in any case, whatever page names them.
class FolderBook : public BookContents {
public:
  explicit FolderBook(const fs::path& folder) : folder_(fs::absolute(folder).lexically_normal()) {
    // The book lies where its folder lies.
    if (!folder_.has_filename()) folder_ = folder_.parent_path();
    std::map<std::string, fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder_)) {
      if (!item.is_regular_file()) continue;
      std::string name;
      for (const fs::path& part : item.path().lexically_relative(folder_))
        name += (name.empty() ? "" : "\\") + gbk::fromUtf8(part.string());
      files[name] = item.path();
    }
    for (const auto& [name, path] : files) {
      names_.push_back(name);
      files_.emplace(gbk::upper(name), path);
    }
  }
  std::vector<std::string> Names() override { return names_; }
  std::string Read(const std::string& name) override { return ReadFileBytes(files_.at(gbk::upper(name))); }
  std::unique_ptr<PageSource> Page(const std::string& name) override {
    return OpenBookPage(
        name,
        [this](std::string_view member, std::string& bytes) {
          const auto file = files_.find(gbk::upper(member));
          if (file == files_.end()) return false;
          bytes = ReadFileBytes(file->second);
          return true;
        },
        folder_);
  }

private:
  fs::path folder_;
  std::vector<std::string> names_;
  // The files by the upper case of their member names.
  std::map<std::string, fs::path> files_;
};

// What the check found, printed as it goes, each finding once: a page
// that a frame or a hint shows is checked there too, and may be found wrong
// there as it is alone. `where`: how the page was shown when it was found.
class Findings {
public:
  explicit Findings(std::ostream& out) : out_(out) {}
  void Tell(const std::string& member, int line, const std::string& text, bool warning, const std::string& where = {}) {
    if (!told_.emplace(gbk::upper(member), line, text).second) return;
    out_ << TerminalText(member) << ": " << (line > 0 ? "line " + std::to_string(line) + ": " : "")
         << (warning ? "warning: " : "") << (where.empty() ? "" : TerminalText(where) + ": ") << TerminalText(text)
         << "\n";
    ++(warning ? warnings : mistakes);
  }
  void Tell(const std::string& member, const std::vector<LineProblem>& problems) {
    for (const LineProblem& problem : problems) Tell(member, problem.Line, problem.Text, problem.Warning);
  }
  int mistakes = 0, warnings = 0;

private:
  std::ostream& out_;
  // By the upper case of the member's name, the line and the text.
  std::set<std::tuple<std::string, int, std::string>> told_;
};

}  // namespace

int ZvkCommands::Check(const fs::path& target) {
  TZIPPackage package(true);
  std::unique_ptr<BookContents> book;
  std::string start(installnames::StartPage);
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    book = std::make_unique<FolderBook>(target);
  } else {
    if (!open(package, target)) return 1;
    start = installnames::BookStartPage(paths::SystemPath(fs::absolute(target)));
    book = std::make_unique<PackagedBook>(package, target);
  }
  Findings found(out_);
  const std::vector<std::string> names = book->Names();
  auto holds = [&](const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return gbk::equalsNoCase(n, name); });
  };
  if (const std::optional<std::string> fault =
          StartPageFault("the book", start, holds(start) ? std::optional(book->Read(start)) : std::nullopt))
    found.Tell(start, 0, *fault, false);
  ScriptConsole console;
  console.BookVersion = package.Trailer.Version;
  // What the reader's system packages hold ("sys01://NAME") is looked up as
  // a page of the book looks it up.
  const std::unique_ptr<PageSource> pageOfBook = book->Page(start);
  console.ReadMember = [&](const std::string& name, std::string& bytes) {
    if (IsSystemMemberName(name)) return pageOfBook->ReadResource(name, bytes);
    if (!holds(name)) return false;
    bytes = book->Read(name);
    return true;
  };
  console.ReadSound = [&](const std::string& name, std::string& bytes) {
    return pageOfBook->ReadResource(name, bytes);
  };
  // The units that the pages' controls load and start, by the upper case of
  // their names, and what their checks found, told once each: a unit that
  // the book does not hold the reader takes from the install folder. Named:
  // the units that the controls name, loaded or not.
  std::set<std::string> loaded, named;
  MemberFindings unitFindings([&](const std::string& unit, const LineProblem& problem) {
    found.Tell(unit, problem.Line, problem.Text, problem.Warning);
  });
  auto tellUnit = [&](const std::string& unit, const std::vector<LineProblem>& problems) {
    const auto member = std::find_if(names.begin(), names.end(),
                                     [&](const std::string& n) { return gbk::upper(n) == gbk::upper(unit); });
    const std::string told = member != names.end() ? *member : unit + " (install folder)";
    loaded.insert(gbk::upper(told));
    unitFindings.Add(told, problems);
  };
  // The records that the pages' boards load, by whatever name: checked
  // once each, after the pages.
  std::set<std::string> boardRecords;
  // The pages checked, by the upper case of their names.
  std::set<std::string> pages;
  int records = 0;
  auto checkRecord = [&](const std::string& name, const std::string& text) {
    ++records;
    const TCheckReport report = CheckRecord(text);
    for (const std::string& mistake : report.Mistakes) found.Tell(name, 0, mistake, false);
    for (const std::string& warning : report.Warnings) found.Tell(name, 0, warning, true);
    for (const std::string& fault : RecordSoundFaults(text, console)) found.Tell(name, 0, fault, false);
    if (!report.WritesBack && report.Mistakes.empty()) found.Tell(name, 0, report.Closing, false);
  };
  // The members that the pages' links and frames open as pages, by
  // whatever name: those not checked as pages already are checked after the
  // members, with the pages they open in turn.
  std::set<std::string> openedPages;
  auto checkPage = [&](const std::string& name, const std::string& text) {
    pages.insert(gbk::upper(name));
    std::unique_ptr<PageSource> source = book->Page(name);
    PageCheck page(text, *source, kPageWidth, nullptr, console);
    found.Tell(name, page.Problems());
    for (const ShownPage& shown : page.ShownPages()) {
      const auto member = std::find_if(names.begin(), names.end(),
                                       [&](const std::string& n) { return gbk::equalsNoCase(n, shown.Page); });
      const std::string told = member != names.end() ? *member : shown.Page;
      pages.insert(gbk::upper(told));
      for (const LineProblem& problem : shown.Problems)
        found.Tell(told, problem.Line, problem.Text, problem.Warning, "shown by " + name + " " + shown.Where);
    }
    for (const PageControl& control : page.Controls()) {
      named.insert(gbk::upper(control.Unit));
      if (control.Loaded) tellUnit(control.Unit, control.Problems);
    }
    for (const std::string& record : page.Records())
      if (!EndsWith(record, ".wvn")) boardRecords.insert(gbk::upper(record));
    for (const std::string& opened : page.Pages())
      if (!EndsWith(opened, ".txt")) openedPages.insert(gbk::upper(opened));
  };
  for (const std::string& name : names) {
    const std::string text = book->Read(name);
    if (reportMessages(target, "damaged member")) ++found.mistakes;
    if (const std::string warning = Utf8Warning(text, TerminalText(name)); !warning.empty())
      found.Tell(name, 0, warning, true);
    if (EndsWith(name, ".txt")) checkPage(name, text);
    else if (EndsWith(name, ".wvn")) checkRecord(name, text);
  }
  for (std::set<std::string> checked; !openedPages.empty();) {
    const std::string opened = openedPages.extract(openedPages.begin()).value();
    if (!checked.insert(opened).second) continue;
    for (const std::string& name : names)
      if (gbk::upper(name) == opened) checkPage(name, book->Read(name));
  }
  for (const std::string& name : names)
    if (boardRecords.contains(gbk::upper(name))) checkRecord(name, book->Read(name));
  // A unit that no control of a page or its scene names is loaded by a script:
  // checked as a control of no size and no parameters loads it.
  for (const std::string& name : names)
    if (!named.contains(gbk::upper(name)) && !EndsWith(name, ".txt") && ScriptCheck::IsUnit(book->Read(name)))
      tellUnit(name, ScriptCheck::CheckUnit(book->Read(name), 0, 0, "", console));
  out_ << "checked " << pages.size() << " page(s), " << loaded.size() << " unit(s) and " << records
       << " record(s): " << found.mistakes << " mistake(s), " << found.warnings << " warning(s)\n";
  return found.mistakes == 0 ? 0 : 1;
}
