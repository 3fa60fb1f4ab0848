// TDOCViewer: the download requests - a page or project from the server, a
// book fetched by the view itself, the server's book request, a new update
// program - and entering a downloaded book on the shelf.
#include <algorithm>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/random.h"
#include "base/sysutils.h"
#include "package/packagenames.h"
#include "platform/dialogs.h"
#include "viewer/bookpages.h"
#include "viewer/bookshelf.h"
#include "viewer/docviewer.h"
#include "viewer/serveraddress.h"

namespace {

constexpr char kBadServer[] =
    "\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1";  // 无效的服务器连接！
constexpr char kServerBusy[] =                                                   // 服务器忙碌，请等待片刻！
    "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xA6\xC2\xB5\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xC6\xAC\xBF\xCC\xA3\xA1";
constexpr int kHttpPort = 80;
constexpr std::string_view kProjectFile = "index.prj";
constexpr std::string_view kBookExtension = ".ZVK";
// The ranges of the four random numbers of a requested book's file name.
constexpr int kBookNameRanges[] = {400, 4000, 40000, 400000};

void showBox(const std::string& text) { Current<DialogService>().ShowMessage(text); }

// Tells the user what is wrong with a split address; true when it is
// ready.
bool addressReady(const ServerAddress& address) {
  switch (address.Result) {
    case ServerAddress::Ready: return true;
    case ServerAddress::NoPath: return false;
    case ServerAddress::NoFileName: showBox(kBadServer + address.Directory); return false;
    case ServerAddress::BadServer: showBox(kBadServer); return false;
  }
  return false;
}

// The name a downloaded file gets in its folder: the plain last part of
// the server's file name, never a path, a line end or another control
// byte.
std::optional<std::string> localName(const std::string& fileName) {
  std::optional<std::string> plain = PlainFileName(fileName);
  if (plain && std::any_of(plain->begin(), plain->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return std::nullopt;
  return plain;
}

}  // namespace

void TDOCViewer::AimDownloader(const ServerAddress& Address) {
  Downloader.SetPort(kHttpPort);
  Downloader.SetHost(Address.Host);
  Downloader.SetAddress(Address.Address);
  Downloader.SetPath(Address.Path);
}

void TDOCViewer::FreeBook(const std::string& Url) {
  // A busy downloader drops the request.
  if (Downloader.Active()) return;
  ServerAddress address = SplitServerAddress(Url);
  if (!addressReady(address)) return;
  // Only a plain package name: a server's name never replaces another
  // kind of file in the data folder.
  std::optional<std::string> name = localName(address.FileName);
  if (!name || !gbk::upper(*name).ends_with(kBookExtension)) return showBox(kBadServer);
  AimDownloader(address);
  Transfer = {DownloadPurpose::FreeBook, *name, ServerBookID};
  Downloader.SetState(TLoadFile::StateIdle);
  Downloader.SetActive(true);
}

void TDOCViewer::ServerBook(const std::string& Url) {
  if (Downloader.Active()) return showBox(kServerBusy);
  ServerAddress address = SplitServerAddress(Url);
  if (address.Result == ServerAddress::NoPath) return showBox(kBadServer);
  if (!addressReady(address)) return;
  AimDownloader(address);
  std::string name;
  for (int range : kBookNameRanges) name += IntToStr(ProcessRandom().Next(range));
  Transfer = {DownloadPurpose::ServerBook, name + ".zvk", ServerBookID};
  Downloader.SetState(TLoadFile::StateTextReply);
  Downloader.SetActive(true);
}

void TDOCViewer::ServerHttp(const std::string& Url, bool Project) {
  if (Downloader.Active()) return;
  std::string url = Url;
  if (!StoredQuery.empty()) url += (gbk::find(url, '?') == std::string::npos ? "?" : "&") + StoredQuery;
  ServerAddress address = SplitServerAddress(url, Project ? std::string(kProjectFile) : std::string());
  if (!addressReady(address)) return;
  std::optional<std::string> name = localName(gbk::replaceChar(address.FileName, '?', '-'));
  if (!name) return showBox(kBadServer);
  AimDownloader(address);
  Transfer = {DownloadPurpose::Page, *name, 0};
  Downloader.SetState(TLoadFile::StateIdle);
  Downloader.SetActive(true);
}

void TDOCViewer::UpdateProgram(const std::string& Url) {
  if (Downloader.Active()) {
    // Tried again at every tick until the downloader is free.
    SetRequest("UPDATE " + Url);
    return;
  }
  ServerAddress address = SplitServerAddress(Url);
  if (!addressReady(address)) return;
  AimDownloader(address);
  // Staged under the update program's own name; the host moves it into the
  // system folder once it has verified it.
  Transfer = {DownloadPurpose::Update, std::string(installnames::UpdateProgram), 0};
  Downloader.SetState(TLoadFile::StateIdle);
  Downloader.SetActive(true);
  SetRequest("SETCONTENT " + UpdateStartedPage());
}

void TDOCViewer::SaveBook(const std::string& Path) {
  std::unique_ptr<BookShelf> shelves = Current<BookShelves>().Open(ShelfFile);
  std::optional<std::string> description = shelves->AddBook(Path, ServerBookID);
  ServerBookID = 0;
  Downloader.SetExpectedSize(0);
  SetRequest("SETCONTENT " + NewBookPage(Path, description.value_or(std::string())));
}
