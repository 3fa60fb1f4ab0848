#include "pagesource.h"

#include <stdexcept>

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "markup/parse/pagelines.h"
#include "package/zippackage.h"
#include "setup/samplebook.h"
#include "viewer/books/systempackages.h"
#include "viewer/media/pagepictures.h"
#include "viewer/media/resourcecache.h"

namespace {

namespace fs = std::filesystem;

// What a page names "sys01://name" the reader takes from the package
// sys01.dat of its install folder's system folder. A book or page file
// kept in a folder of an install folder (its books or system folder) has
// them from that install folder when it holds the package; any other from
// the reader's install folder. The other files of the install folder that
// a page opens are looked up the same way.
class InstallFolders {
public:
  explicit InstallFolders(const fs::path& file)
      : holder_(fs::absolute(file).parent_path().parent_path()), reader_(paths::ExeDir()) {}

  // A file that the installer brings into every install folder is held
  // wherever the book goes.
  PageSource::InstallFile Find(std::string_view name) const {
    for (const fs::path& folder : {holder_, reader_}) {
      paths::ScopedExeDir install(folder);
      const std::optional<fs::path> file = pagefiles::Opened(name);
      if (!file) return PageSource::InstallFile::Refused;
      std::error_code ec;
      if (fs::is_regular_file(*file, ec)) return PageSource::InstallFile::Held;
      for (std::string_view installed : samplebook::Files)
        if (const std::optional<fs::path> brought = pagefiles::Opened(installed);
            brought && gbk::equalsNoCase(brought->string(), file->string()))
          return PageSource::InstallFile::Held;
    }
    return PageSource::InstallFile::Missing;
  }

  // A file that a page of a book names and the book does not hold, by the
  // rule for the files pages name: false when neither install folder holds
  // it.
  bool ReadFile(std::string_view name, std::string& bytes) const {
    for (const fs::path& folder : {holder_, reader_}) {
      paths::ScopedExeDir install(folder);
      const std::optional<fs::path> file = pagefiles::Opened(name);
      std::error_code ec;
      if (!file || !fs::is_regular_file(*file, ec)) continue;
      bytes = ReadFileBytes(*file);
      return true;
    }
    return false;
  }

  bool Read(std::string_view name, std::string& bytes) const {
    const std::string member(name);
    bool held = false;
    {
      paths::ScopedExeDir holder(holder_);
      std::error_code ec;
      const std::optional<fs::path> package = SystemPackageFile(member);
      held = package && fs::is_regular_file(*package, ec);
    }
    paths::ScopedExeDir install(held ? holder_ : reader_);
    TMemoryStream stream;
    LoadSystemMember(member, stream);
    bytes = stream.Bytes();
    return !bytes.empty();
  }

private:
  fs::path holder_, reader_;
};

class PackageMember : public PageSource {
public:
  PackageMember(const std::filesystem::path& file, std::string member)
      : package_(true), member_(std::move(member)), install_(file) {
    package_.Open(paths::SystemPath(std::filesystem::absolute(file)));
    if (package_.Entries().empty()) throw std::runtime_error("no package to read at " + file.string());
  }

  std::string ReadPage() override {
    if (package_.IndexOf(member_) < 0) throw std::runtime_error("the package has no member " + gbk::toUtf8(member_));
    TMemoryStream page;
    package_.ExtractToStream(page, member_);
    return page.Bytes();
  }

  bool HasResource(std::string_view name) override {
    std::string bytes;
    return package_.IndexOf(name) >= 0 || ReadResource(name, bytes);
  }

  bool ReadResource(std::string_view name, std::string& bytes) override {
    return ReadBookMember(name, bytes) || (!ResourceCache::IsBookText(name) && install_.ReadFile(name, bytes));
  }

  bool ReadBookMember(std::string_view name, std::string& bytes) override {
    if (IsSystemMemberName(name)) return install_.Read(name, bytes);
    if (package_.IndexOf(name) < 0) return false;
    TMemoryStream stream;
    package_.ExtractToStream(stream, name);
    bytes = stream.Bytes();
    return true;
  }

  int BookVersion() const override { return package_.Trailer.Version; }
  InstallFile FindInstallFile(std::string_view name) const override { return install_.Find(name); }

private:
  TZIPPackage package_;
  std::string member_;
  InstallFolders install_;
};

// Pictures are looked up beside the page, by the path rule for names that
// come from pages.
class MarkupFile : public PageSource {
public:
  explicit MarkupFile(const std::filesystem::path& file)
      : file_(file), folder_(std::filesystem::absolute(file).parent_path()), install_(file) {}

  std::string ReadPage() override { return ReadFileBytes(file_); }

  bool HasResource(std::string_view name) override {
    std::string bytes;
    return IsSystemMemberName(name) ? install_.Read(name, bytes) : Resolve(name).has_value();
  }

  bool ReadResource(std::string_view name, std::string& bytes) override {
    if (IsSystemMemberName(name)) return install_.Read(name, bytes);
    std::optional<std::filesystem::path> file = Resolve(name);
    if (!file) return false;
    bytes = ReadFileBytes(*file);
    return true;
  }

  InstallFile FindInstallFile(std::string_view name) const override { return install_.Find(name); }

private:
  std::optional<std::filesystem::path> Resolve(std::string_view name) const {
    paths::ScopedExeDir pageFolder(folder_);
    std::optional<std::filesystem::path> file = paths::ResolveInside(name, "");
    if (!file || !std::filesystem::is_regular_file(*file)) return std::nullopt;
    return file;
  }

  std::filesystem::path file_;
  std::filesystem::path folder_;
  InstallFolders install_;
};

// A member of a book given member by member.
class BookPage : public PageSource {
public:
  BookPage(std::string page, MemberReader readMember, const fs::path& place)
      : page_(std::move(page)), readMember_(std::move(readMember)), install_(place) {}

  std::string ReadPage() override {
    std::string bytes;
    if (!readMember_(page_, bytes)) throw std::runtime_error("the book has no member " + gbk::toUtf8(page_));
    return bytes;
  }

  bool HasResource(std::string_view name) override {
    std::string bytes;
    return ReadResource(name, bytes);
  }

  bool ReadResource(std::string_view name, std::string& bytes) override {
    return ReadBookMember(name, bytes) || (!ResourceCache::IsBookText(name) && install_.ReadFile(name, bytes));
  }

  bool ReadBookMember(std::string_view name, std::string& bytes) override {
    return IsSystemMemberName(name) ? install_.Read(name, bytes) : readMember_(name, bytes);
  }

  InstallFile FindInstallFile(std::string_view name) const override { return install_.Find(name); }

private:
  std::string page_;
  MemberReader readMember_;
  InstallFolders install_;
};

}  // namespace

bool PageSource::LoadPicture(TBitmap& picture, std::string_view name, std::int64_t maxPixels) {
  std::string bytes;
  if (!ReadResource(name, bytes) || bytes.empty()) return false;
  TMemoryStream stream(bytes);
  ReadPagePicture(std::string(name), stream, picture, maxPixels);
  return true;
}

std::unique_ptr<PageSource> OpenBookPage(std::string page, MemberReader readMember, const fs::path& place) {
  return std::make_unique<BookPage>(std::move(page), std::move(readMember), place);
}

std::unique_ptr<PageSource> OpenPackageMember(const std::filesystem::path& package, std::string member) {
  return std::make_unique<PackageMember>(package, std::move(member));
}

std::unique_ptr<PageSource> OpenMarkupFile(const std::filesystem::path& file) {
  return std::make_unique<MarkupFile>(file);
}

bool IsPackageFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  TZIPPackage package(true);
  return package.OpenQuiet(paths::SystemPath(std::filesystem::absolute(file))) && !package.Entries().empty();
}

PageParts PageOfSource(std::string_view raw) {
  TStringList lines;
  lines.SetText(raw);
  return SplitScene(JoinPageLines(lines));
}

std::string PageMarkup(std::string_view raw) { return PageOfSource(raw).Page; }

bool GivesNoLines(std::string_view raw) {
  TStringList lines;
  lines.SetText(raw);
  return lines.Count() == 0;
}

std::vector<std::pair<std::size_t, int>> MarkupLineStarts(std::string_view raw) {
  TStringList lines;
  lines.SetText(raw);
  const std::string markup = PageMarkup(raw);
  std::vector<std::pair<std::size_t, int>> starts;
  // The lines stand in the mark-up in their order, joined; the scene's
  // lines and the blanks trimmed off its ends are not found.
  std::size_t from = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string_view line = TrimView(lines[i]);
    if (line.empty()) continue;
    const std::size_t at = markup.find(line, from);
    if (at == std::string::npos) continue;
    starts.emplace_back(at, i + 1);
    from = at + line.size();
  }
  return starts;
}

int LineAt(const std::vector<std::pair<std::size_t, int>>& starts, std::size_t at) {
  int line = starts.empty() ? 0 : starts.front().second;
  for (const auto& [start, number] : starts) {
    if (start > at) break;
    line = number;
  }
  return line;
}
