// TDOCViewer: page loading - the openers, the scene split, and laying a
// page source out in the scene and the text layer.
#include <system_error>
#include <utility>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "markup/parse/pagelines.h"
#include "platform/dialogs.h"
#include "viewer/books/systempackages.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"

namespace {

// What could not be opened is said as the other failures are: "无法打开书籍"
// or "无法打开网页", the name, "：", why, "。". The page shown stays.
constexpr std::string_view kCannotOpenBook = "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xCA\xE9\xBC\xAE ";
constexpr std::string_view kCannotOpenPage = "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xCD\xF8\xD2\xB3 ";
// 找不到这个文件
constexpr std::string_view kNoSuchFile = "\xD5\xD2\xB2\xBB\xB5\xBD\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE";
// 书中没有这一页
constexpr std::string_view kNoSuchPage = "\xCA\xE9\xD6\xD0\xC3\xBB\xD3\xD0\xD5\xE2\xD2\xBB\xD2\xB3";
// 书中没有首页（...）
constexpr std::string_view kNoStartPage = "\xCA\xE9\xD6\xD0\xC3\xBB\xD3\xD0\xCA\xD7\xD2\xB3\xA3\xA8";
constexpr std::string_view kNoStartPageEnd = "\xA3\xA9";

std::string noStartPage(std::string_view member) {
  return std::string(kNoStartPage) + std::string(member) + std::string(kNoStartPageEnd);
}

void readText(TStringList& lines, const std::string& bytes) { lines.SetText(bytes); }

}  // namespace

void TDOCViewer::ResetOpenersState() {
  fixWindows_.Reset();
  windowWork_ = nullptr;
  windowWorkSize_.reset();
  MinWidth = 0;
}

void TDOCViewer::ClearLayers() {
  parts_->Page.Content().Clear();
  parts_->Page.Scene().Clear();
  parts_->Forms.Clear();
  parts_->Page.Objects().Clear();
}

PageRights TDOCViewer::ReadLines(const std::string& name, PathOrigin origin, TStringList& lines) {
  TMemoryStream stream;
  PageRights rights = PageRights::None();
  try {
    if (IsSystemMemberName(name)) {
      rights = LoadSystemMember(name, stream);
    } else if (LoadBookText(ArchiveName, name, stream)) {
      rights = PageRights::OfMember(ArchiveName);
    } else {
      // A file on disk, or a copy of one or of a download in the cache.
      rights = LoadResourceFrom(name, stream, origin);
    }
  } catch (const std::exception&) {
    stream.Clear();
    rights = PageRights::None();
  }
  readText(lines, stream.Bytes());
  return rights;
}

PageRights TDOCViewer::ReadBookPage(const std::string& path, const std::string& member, TStringList& lines) {
  TMemoryStream stream;
  try {
    LoadBookText(path, member, stream);
  } catch (const std::exception&) {
    stream.Clear();
  }
  readText(lines, stream.Bytes());
  return PageRights::OfMember(path);
}

void TDOCViewer::CannotOpen(std::string_view What, std::string_view Name, std::string_view Why) {
  // The link that asked for it works again: a second click says it again.
  lastLink_.clear();
  Current<DialogService>().ShowMessage(std::string(What) + std::string(Name) + "\xA3\xBA" + std::string(Why) +
                                       "\xA1\xA3");
}

void TDOCViewer::TakeArchive(const std::string& path) {
  // Another book's image maps and cached members would answer this book's
  // pictures of the same names.
  if (path != ArchiveName) {
    parts_->ImageMaps.Clear();
    ClearCache();
  }
  ArchiveName = path;
}

bool TDOCViewer::SplitAndShow(const TStringList& lines, bool& pageShown, bool& sceneShown) {
  pageShown = sceneShown = false;
  if (lines.Count() == 0) return false;
  std::string source = JoinPageLines(lines);
  parts_->PageSource.Resize(HeldBytes(source));
  pageSource_ = std::move(source);
  auto [scene, page] = SplitScene(pageSource_);
  ResetDocument();
  if (!scene.empty()) {
    LoadScene(scene);
    sceneShown = true;
  }
  page = Trim(page);
  if (!page.empty()) {
    SetContent(page);
    pageShown = true;
  }
  return true;
}

void TDOCViewer::LoadScene(const std::string& SceneText) {
  parts_->Page.Scene().SetWidth(Width());
  parts_->Page.Scene().SetHeight(Height());
  parts_->Page.Scene().SetCanvas(&Canvas());
  RunScript([&] { parts_->Page.Scene().LoadFromText(SceneText); });
}

void TDOCViewer::SetContent(const std::string& Markup) {
  parts_->ImageMaps.StartLayout();
  parts_->Forms.Clear();
  parts_->Page.Objects().Clear();
  parts_->Pictures.Clear();
  fieldCounter_ = kFirstFieldNumber;
  parts_->Page.RestartNames();
  scrollY_ = 0;
  parts_->Page.Content().Width = TextWidth();
  parts_->Page.Content().Left = 1;
  parts_->Page.Content().Top = 0;
  parts_->Page.Content().Lines.Clear();
  RunScript([&] {
    parts_->LayoutWork = limits::Posting();
    parts_->Page.Content().Replace(Markup);
  });
}

void TDOCViewer::ShowContent(const std::string& Markup) {
  // A text that the view itself put together, with what a server, a book's
  // label or the shelf gave it spliced in.
  AdmitSource(PageRights::None());
  SetContent(Markup);
  Repaint();
}

// Every opener reads the new source first: a book or page that is not there
// is named in a message and changes nothing, neither the page shown nor its
// program, its book or its state.
void TDOCViewer::OpenBookFile(const std::string& Path) {
  RunScript([&] {
    if (!paths::IsRegularFile(paths::HostPath(Path))) return CannotOpen(kCannotOpenBook, Path, kNoSuchFile);
    std::string member(installnames::BookStartPage(Path));
    TStringList lines;
    const PageRights rights = ReadBookPage(Path, member, lines);
    if (lines.Count() == 0) return CannotOpen(kCannotOpenBook, Path, noStartPage(member));
    ResetOpenersState();
    ClearCache();
    TakeArchive(Path);
    ResetScriptHost("FromFile--morvald", rights);
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
    if (pageShown) Repaint();
  });
}

void TDOCViewer::OpenPackagePath(const std::string& path, PathOrigin origin) {
  // A package a page names outside the install folder is as good as missing.
  if (!LocalFile(path, origin)) return CannotOpen(kCannotOpenBook, path, kNoSuchFile);
  OpenBookFile(path);
}

void TDOCViewer::OpenLocalPage(const std::string& Path, PathOrigin Origin) {
  RunScript([&] {
    std::string path = IsSystemFolderPath(Path) ? exeFolder_ + Path : Path;
    if (gbk::find(gbk::upper(path), ".ZVK") != std::string::npos) return OpenPackagePath(path, Origin);
    TStringList lines;
    const PageRights rights = ReadLines(path, Origin, lines);
    if (lines.Count() == 0) {
      const bool inBook = !ArchiveName.empty() && !IsSystemMemberName(path);
      return CannotOpen(kCannotOpenPage, Path, inBook ? kNoSuchPage : kNoSuchFile);
    }
    ResetOpenersState();
    if (path != lastLocalPage_) {
      ResetScriptHost("LocalOpen2--morvald", rights);
      lastLocalPage_ = path;
      SendDebug("LocalOpen2--morvald" + path);
    } else {
      AdmitSource(rights);
    }
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
    if (pageShown) Repaint();
  });
}

void TDOCViewer::OpenURL(const std::string& Link, PathOrigin Origin) {
  if (gbk::startsWithNoCase(Link, messagenames::OpenBookLink))
    OpenLocalPage(Link.substr(messagenames::OpenBookLink.size()), Origin);
  else if (gbk::startsWithNoCase(Link, messagenames::FileLink))
    OpenLocalPage(Link.substr(messagenames::FileLink.size()), Origin);
  else if (IsSystemMemberName(Link)) OpenLocalPage(Link, Origin);
  else if (gbk::startsWithNoCase(Link, messagenames::HttpLink))
    PostServerOpen(std::string(messagenames::ServerOpenRequest) + Link.substr(messagenames::HttpLink.size()));
  else if (gbk::startsWithNoCase(Link, messagenames::RunLink)) {
    // A page of another frame or window sent it.
    if (Origin == PathOrigin::Page) RunSentCall(Link.substr(messagenames::RunLink.size()), PageRights::None());
    else RunScriptCall(Link.substr(messagenames::RunLink.size()));
  }
}

void TDOCViewer::PostServerOpen(const std::string& request) {
  // A request left pending behind a stopped timer runs first.
  if (!parts_->Requests.Ticking() && parts_->Requests.WaitingCount() == 0 && !parts_->Requests.Pending().empty()) {
    parts_->Requests.Append(request);
  } else {
    PostRequest(request);
  }
}

void TDOCViewer::StartLoad(const std::string& Text) {
  // The host's windows give it the texts that pages ask them to show.
  if (gbk::startsWithNoCase(Text, messagenames::RunLink)) {
    RunSentCall(Text.substr(messagenames::RunLink.size()), PageRights::None());
    return;
  }
  RunScript([&] {
    TStringList lines;
    PageRights rights = PageRights::None();
    auto fromFile = [&](const std::string& name) {
      if (std::optional<std::filesystem::path> file = LocalFile(name, PathOrigin::Page);
          file && paths::IsRegularFile(*file))
        readText(lines, ReadFileBytes(*file));
    };
    if (Text.starts_with(':')) {
      readText(lines, Text.substr(1));
    } else if (gbk::startsWithNoCase(Text, messagenames::FileLink)) {
      std::string path = Text.substr(messagenames::FileLink.size());
      if (!ArchiveName.empty()) rights = ReadLines(path, PathOrigin::Page, lines);
      else fromFile(path);
    } else if (IsSystemMemberName(Text) || !ArchiveName.empty()) {
      rights = ReadLines(Text, PathOrigin::Page, lines);
    } else {
      fromFile(Text);
    }
    // Nothing read: the page and its program stay.
    if (lines.Count() == 0) return;
    ResetScriptHost("StartLoad--morvald", rights);
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
    if (pageShown || sceneShown) Repaint();
  });
}

TDOCViewer::FreshTarget TDOCViewer::ReadFreshTarget(const std::string& Link) {
  std::string path = Trim(Link);
  if (gbk::startsWithNoCase(path, messagenames::FileLink)) {
    path = path.substr(messagenames::FileLink.size());
    path = path.substr(0, gbk::find(path, '?'));  // a query goes to the page, not into its name
  } else if (gbk::startsWithNoCase(path, messagenames::OpenBookLink)) {
    path = path.substr(messagenames::OpenBookLink.size());
  } else if (!IsSystemMemberName(path)) {
    return FreshTarget::None;
  }
  if (gbk::find(gbk::upper(path), ".ZVK") != std::string::npos) return FreshTarget::Package;
  const std::string read = IsSystemFolderPath(path) ? exeFolder_ + path : path;
  TStringList lines;
  std::string book = std::exchange(ArchiveName, std::string());
  ReadLines(read, PathOrigin::Page, lines);
  ArchiveName = std::move(book);
  if (lines.Count() > 0) return FreshTarget::Page;
  CannotOpen(kCannotOpenPage, path, kNoSuchFile);
  return FreshTarget::Missing;
}

void TDOCViewer::OpenFromParam(const std::string& Link) {
  RunScript([&] {
    lastLink_.clear();
    // A page or a book asked of a server replaces this document only when
    // its reply comes: until then, and when none comes, the page keeps its
    // book and its scripts, so that its links still open their pages. A
    // local page is read first, and one that is not there changes nothing;
    // a package's opener reads it and resets the view itself.
    std::string scheme = gbk::upper(Trim(Link));
    const bool web = scheme.starts_with(messagenames::HttpLink) || scheme.starts_with(messagenames::BookLink);
    const FreshTarget target = web ? FreshTarget::None : ReadFreshTarget(Link);
    if (target == FreshTarget::Missing) return;
    if (!web && target != FreshTarget::Package) {
      ResetOpenersState();
      TakeArchive(std::string());
      ResetScriptHost("FromParam--morvald", PageRights::None());
    }
    std::string link = Link;
    HandleLink(link);
  });
}

void TDOCViewer::OpenArchive(const std::string& Path) {
  if (Path == ArchiveName) return;
  RunScript([&] {
    TStringList lines;
    const PageRights rights = ReadBookPage(Path, std::string(installnames::StartPage), lines);
    if (lines.Count() == 0) {
      SendDebug("NewArchive(exit)--morvald");
      return CannotOpen(kCannotOpenBook, Path, noStartPage(installnames::StartPage));
    }
    TakeArchive(Path);
    ResetOpenersState();
    ResetScriptHost("NewArchive--morvald", rights);
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
  });
}

void TDOCViewer::OpenDownloadedPage(const std::string& Path) {
  RunScript([&] {
    std::filesystem::path file = paths::HostPath(Path);
    if (!paths::IsRegularFile(file)) return;
    TStringList lines;
    readText(lines, ReadFileBytes(file));
    if (lines.Count() == 0) return;
    ResetOpenersState();
    TakeArchive(std::string());
    ResetScriptHost("HTTP--morvald", PageRights::None());
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
  });
}

void TDOCViewer::DocRewrite() {
  parts_->Requests.Stop();
  ClearLayers();
  fieldCounter_ = kFirstFieldNumber;
  parts_->Page.RestartNames();
  lastLink_.clear();
  int scrolled = scrollY_;
  auto [scene, page] = SplitScene(pageSource_);
  if (!scene.empty()) LoadScene(scene);
  page = Trim(page);
  if (!page.empty()) SetContent(page);
  scrollY_ = scrolled;
  Repaint();
}
