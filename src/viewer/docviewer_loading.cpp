// TDOCViewer: page loading - the openers, the scene split, and laying a
// page source out in the scene and the text layer.
#include <system_error>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "markup/parse/pagelines.h"
#include "platform/dialogs.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"

namespace {

constexpr std::string_view kSceneStart = "<SCENE>";
constexpr std::string_view kSceneEnd = "</SCENE>";
// The three system books, whose start page is "default.txt".
constexpr std::string_view kSystemBooks[] = {installnames::StartBook, installnames::HelpBook, installnames::ShelfBook};
constexpr std::string_view kSystemStartPage = "default.txt";
constexpr std::string_view kStartPage = "index.txt";
constexpr std::string_view kSystemFolderPrefix = "SYSTEM\\";
// "这本书没有首页（" ... "），无法打开：": said when a book has no start page,
// which would otherwise leave an empty window and no word.
constexpr std::string_view kNoStartPage = "\xD5\xE2\xB1\xBE\xCA\xE9\xC3\xBB\xD3\xD0\xCA\xD7\xD2\xB3\xA3\xA8";
constexpr std::string_view kCannotOpen = "\xA3\xA9\xA3\xAC\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xA3\xBA";

// A path with either separator, upper-cased with "\" between its parts.
std::string pathKey(std::string_view path) { return gbk::upper(gbk::replaceChar(path, '/', '\\')); }

bool isSystemBook(std::string_view path) {
  std::string key = pathKey(path);
  for (std::string_view book : kSystemBooks)
    if (gbk::find(key, gbk::upper(installnames::SystemFile(book))) != std::string::npos) return true;
  return false;
}

bool isSystemResource(std::string_view name) {
  return gbk::startsWithNoCase(name, "SYS") && gbk::contains(name, "://");
}

void readText(TStringList& lines, const std::string& bytes) { lines.SetText(bytes); }

// The scene part of a joined page source and the page text after it.
void splitScene(const std::string& source, std::string& scene, std::string& page) {
  std::size_t end = gbk::find(source, kSceneEnd);
  if (end == std::string::npos) {
    scene.clear();
    page = source;
    return;
  }
  page = Trim(std::string_view(source).substr(end + kSceneEnd.size()));
  std::string_view part = std::string_view(source).substr(0, end);
  std::size_t start = gbk::find(part, kSceneStart);
  if (start != std::string_view::npos) part = part.substr(start + kSceneStart.size());
  scene = Trim(part);
}

}  // namespace

void TDOCViewer::ResetOpenersState() {
  fixWindowSent_ = false;
  fixWindowCount_ = 0;
  MinWidth = 0;
}

void TDOCViewer::ClearLayers() {
  parts_->Page.Content().Clear();
  parts_->Page.Scene().Clear();
  parts_->Forms.Clear();
  parts_->Page.Objects().Clear();
}

void TDOCViewer::ReadLines(const std::string& name, PathOrigin origin, TStringList& lines) {
  TMemoryStream stream;
  try {
    LoadResourceFrom(name, stream, origin);
  } catch (const std::exception&) {
    stream.Clear();
  }
  readText(lines, stream.Bytes());
}

bool TDOCViewer::SplitAndShow(const TStringList& lines, bool& pageShown, bool& sceneShown) {
  pageShown = sceneShown = false;
  if (lines.Count() == 0) return false;
  pageSource_ = JoinPageLines(lines);
  std::string scene, page;
  splitScene(pageSource_, scene, page);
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
  RunScript([&] { parts_->Page.Content().Replace(Markup); });
}

void TDOCViewer::ShowContent(const std::string& Markup) {
  SetContent(Markup);
  Repaint();
}

void TDOCViewer::OpenBookFile(const std::string& Path) {
  RunScript([&] {
    ResetOpenersState();
    if (!paths::IsRegularFile(paths::HostPath(Path))) return;
    std::string member(isSystemBook(Path) ? kSystemStartPage : kStartPage);
    ClearCache();
    ResetScriptHost("FromFile--morvald");
    ArchiveName = Path;
    TStringList lines;
    ReadLines(member, PathOrigin::Host, lines);
    bool pageShown = false, sceneShown = false;
    if (!SplitAndShow(lines, pageShown, sceneShown)) {
      Current<DialogService>().ShowMessage(std::string(kNoStartPage) + member + std::string(kCannotOpen) + "\r\n" +
                                           Path);
      return;
    }
    if (pageShown) Repaint();
  });
}

void TDOCViewer::OpenPackagePath(const std::string& path, PathOrigin origin) {
  ClearCache();
  ResetScriptHost("LocalOpen1--morvald");
  ClearLayers();
  // A package a page names outside the install folder is as good as missing.
  if (LocalFile(path, origin)) OpenBookFile(path);
}

void TDOCViewer::OpenLocalPage(const std::string& Path, PathOrigin Origin) {
  RunScript([&] {
    ResetOpenersState();
    std::string path = Path.starts_with(kSystemFolderPrefix) ? exeFolder_ + Path : Path;
    if (gbk::find(gbk::upper(path), ".ZVK") != std::string::npos) {
      OpenPackagePath(path, Origin);
      return;
    }
    if (path != lastLocalPage_) {
      lastLocalPage_ = path;
      ResetScriptHost("LocalOpen2--morvald");
      SendDebug("LocalOpen2--morvald" + path);
    }
    ClearLayers();
    TStringList lines;
    ReadLines(path, Origin, lines);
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
  else if (isSystemResource(Link)) OpenLocalPage(Link, Origin);
  else if (gbk::startsWithNoCase(Link, messagenames::HttpLink))
    PostServerOpen(std::string(messagenames::ServerOpenRequest) + Link.substr(messagenames::HttpLink.size()));
  else if (gbk::startsWithNoCase(Link, messagenames::RunLink)) RunScriptCall(Link.substr(messagenames::RunLink.size()));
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
  if (gbk::startsWithNoCase(Text, messagenames::RunLink)) {
    RunScriptCall(Text.substr(messagenames::RunLink.size()));
    return;
  }
  RunScript([&] {
    ResetScriptHost("StartLoad--morvald");
    TStringList lines;
    auto fromFile = [&](const std::string& name) {
      if (std::optional<std::filesystem::path> file = LocalFile(name, PathOrigin::Page);
          file && paths::IsRegularFile(*file))
        readText(lines, ReadFileBytes(*file));
    };
    if (Text.starts_with(':')) {
      readText(lines, Text.substr(1));
    } else if (gbk::startsWithNoCase(Text, messagenames::FileLink)) {
      std::string path = Text.substr(messagenames::FileLink.size());
      if (!ArchiveName.empty()) ReadLines(path, PathOrigin::Page, lines);
      else fromFile(path);
    } else if (isSystemResource(Text) || !ArchiveName.empty()) {
      ReadLines(Text, PathOrigin::Page, lines);
    } else {
      fromFile(Text);
    }
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
    if (pageShown || sceneShown) Repaint();
  });
}

void TDOCViewer::OpenFromParam(const std::string& Link) {
  RunScript([&] {
    lastLink_.clear();
    // A page or a book asked of a server replaces this document only when
    // its reply comes: until then, and when none comes, the page keeps its
    // book and its scripts, so that its links still open their pages.
    std::string scheme = gbk::upper(Trim(Link));
    if (!scheme.starts_with(messagenames::HttpLink) && !scheme.starts_with(messagenames::BookLink)) {
      ResetOpenersState();
      ArchiveName.clear();
      ResetScriptHost("FromParam--morvald");
    }
    std::string link = Link;
    HandleLink(link);
  });
}

void TDOCViewer::OpenArchive(const std::string& Path) {
  if (Path == ArchiveName) return;
  RunScript([&] {
    ArchiveName = Path;
    ResetOpenersState();
    TStringList lines;
    ReadLines(std::string(kStartPage), PathOrigin::Host, lines);
    if (lines.Count() == 0) {
      SendDebug("NewArchive(exit)--morvald");
      return;
    }
    ResetScriptHost("NewArchive--morvald");
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
  });
}

void TDOCViewer::OpenDownloadedPage(const std::string& Path) {
  RunScript([&] {
    std::filesystem::path file = paths::HostPath(Path);
    if (!paths::IsRegularFile(file)) return;
    ResetOpenersState();
    ArchiveName.clear();
    TStringList lines;
    readText(lines, ReadFileBytes(file));
    if (lines.Count() == 0) return;
    ResetScriptHost("HTTP--morvald");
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
  std::string scene, page;
  splitScene(pageSource_, scene, page);
  if (!scene.empty()) LoadScene(scene);
  page = Trim(page);
  if (!page.empty()) SetContent(page);
  scrollY_ = scrolled;
  Repaint();
}
