#include "viewer/books/bookdownloads.h"

#include <algorithm>
#include <filesystem>

#include "base/exclusivefile.h"
#include "base/gbk.h"
#include "base/installnames.h"
#include "base/limits/workaccount.h"
#include "base/messagenames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/random.h"
#include "base/shelflinecodec.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "net/http/fetchfailure.h"
#include "package/packagenames.h"
#include "package/zippackage.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "viewer/books/bookcopy.h"
#include "viewer/books/bookpages.h"
#include "viewer/books/bookshelf.h"
#include "viewer/requests/serveraddress.h"

namespace {

constexpr char kBadServer[] =
    "\xCE\xDE\xD0\xA7\xB5\xC4\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xA3\xA1";  // 无效的服务器连接！
constexpr char kServerBusy[] =                                                   // 服务器忙碌，请等待片刻！
    "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xA6\xC2\xB5\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xC6\xAC\xBF\xCC\xA3\xA1";
constexpr char kBookRefused
    [] =  // 该书籍已经在您的下载列表中，如果该书籍没有在您的下载列表中，您的账号可能在正在其他的计算机上使用。
    "\xB8\xC3\xCA\xE9\xBC\xAE\xD2\xD1\xBE\xAD\xD4\xDA\xC4\xFA\xB5\xC4\xCF\xC2\xD4\xD8\xC1\xD0\xB1\xED\xD6\xD0\xA3\xAC"
    "\xC8\xE7\xB9\xFB\xB8\xC3\xCA\xE9\xBC\xAE\xC3\xBB\xD3\xD0\xD4\xDA\xC4\xFA\xB5\xC4\xCF\xC2\xD4\xD8\xC1\xD0\xB1\xED"
    "\xD6\xD0\xA3\xAC\xC4\xFA\xB5\xC4\xD5\xCB\xBA\xC5\xBF\xC9\xC4\xDC\xD4\xDA\xD5\xFD\xD4\xDA\xC6\xE4\xCB\xFB\xB5\xC4"
    "\xBC\xC6\xCB\xE3\xBB\xFA\xC9\xCF\xCA\xB9\xD3\xC3\xA1\xA3";
constexpr char kBookNotReady[] =  // 没有准备好，无法下载书籍！
    "\xC3\xBB\xD3\xD0\xD7\xBC\xB1\xB8\xBA\xC3\xA3\xAC\xCE\xDE\xB7\xA8\xCF\xC2\xD4\xD8\xCA\xE9\xBC\xAE\xA3\xA1";
// Why a fetched book is not kept: 服务器发来的不是书籍, 数据文件夹中同名的书籍太多
constexpr char kNotABook[] = "\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xA2\xC0\xB4\xB5\xC4\xB2\xBB\xCA\xC7\xCA\xE9\xBC\xAE";
constexpr char kNoFreeName[] =
    "\xCA\xFD\xBE\xDD\xCE\xC4\xBC\xFE\xBC\xD0\xD6\xD0\xCD\xAC\xC3\xFB\xB5\xC4\xCA\xE9\xBC\xAE\xCC\xAB\xB6\xE0";
// 书籍的文件名太长
constexpr char kNameTooLong[] = "\xCA\xE9\xBC\xAE\xB5\xC4\xCE\xC4\xBC\xFE\xC3\xFB\xCC\xAB\xB3\xA4";
// A page or project whose name another transfer's file holds in the cache
// is kept as (2)name, (3)name ... up to this many names; a view holds at
// most its last two, so few are ever needed.
constexpr int kPageNameVariants = 100;
constexpr std::string_view kFinished = "FINISHED!";
constexpr int kHttpPort = 80;
constexpr std::string_view kProjectFile = "index.prj";
// A page whose name holds this (upper-cased), "x.prj?id=5" too, is a
// project package.
constexpr std::string_view kProjectExtension = ".PRJ";
constexpr std::string_view kBookExtension = ".ZVK";
// The ranges of the four random numbers of a requested book's file name.
constexpr int kBookNameRanges[] = {400, 4000, 40000, 400000};

void showBox(const std::string& text) { Current<DialogService>().ShowMessage(text); }

// A transfer not started, and the person told why.
bool refused(const std::string& text) {
  showBox(text);
  return false;
}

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

// The front of `name` that, with `suffix` after it, the host's file system
// takes as a file name: a page's name only says where it lands in the
// cache, and a query can make it longer than any file name.
std::string fittedHostName(const std::string& name, std::string_view suffix = {}) {
  const std::size_t room = kLongestHostName - gbk::toUtf8(suffix).size();
  std::size_t end = 0;
  for (std::size_t used = 0; end < name.size();) {
    const std::size_t next = gbk::nextChar(name, end);
    used += gbk::toUtf8(std::string_view(name).substr(end, next - end)).size();
    if (used > room) break;
    end = next;
  }
  return name.substr(0, end) + std::string(suffix);
}

}  // namespace

BookDownloads::BookDownloads(std::string ExeFolder) : exeFolder_(std::move(ExeFolder)) {
  downloader_.OnStatus = [this](std::string& notice) { RunDroppingErrors([&] { Status(notice); }); };
}

BookDownloads::~BookDownloads() { downloader_.OnStatus = nullptr; }

void BookDownloads::ExpectBook(std::int64_t Size, int ID) {
  bookSize_ = Size;
  bookID_ = ID;
}

void BookDownloads::ResetBook() {
  bookID_ = 0;
  bookSize_ = 0;
}

std::optional<std::string> BookDownloads::ShelveBook(const std::string& Path, const std::string& ShelfFile) {
  std::unique_ptr<ShelfCatalog> shelves = Current<BookShelves>().Open(ShelfFile);
  std::optional<std::string> description = shelves->AddBook(Path, 0);
  if (!description) {
    // No shelf lists the book: it does not stay in data\ unlisted.
    std::error_code ec;
    std::filesystem::remove(paths::HostPath(Path), ec);
    TellBookRefused(fetchfailure::Reason(fetchfailure::NotSaved));
    return std::nullopt;
  }
  return description;
}

void BookDownloads::Aim(const ServerAddress& Address) {
  downloader_.SetPort(kHttpPort);
  downloader_.SetHost(Address.Host);
  downloader_.SetAddress(Address.Address);
  downloader_.SetPath(Address.Path);
}

void BookDownloads::Start(DownloadPurpose Purpose, std::uint8_t State, std::int64_t ExpectedSize) {
  transfer_ = std::move(Purpose);
  work_ = limits::Posting();
  downloader_.SetExpectedSize(static_cast<int>(ExpectedSize));
  downloader_.SetState(State);
  downloader_.SetActive(true);
}

// A busy downloader takes no other transfer: the person is told to wait.
bool BookDownloads::FreeBook(const std::string& Url) {
  // A book link's size and id are its own request's, which this one took
  // the place of.
  ResetBook();
  if (Busy()) return refused(kServerBusy);
  ServerAddress address = SplitServerAddress(Url);
  if (!addressReady(address)) return false;
  // Only a plain package name: a server's name never replaces another
  // kind of file in the data folder. The book is kept under the name its
  // shelf record will hold, so that the shelf finds it and guards it, and
  // that the page which tells of it can link to; a name of bytes that form
  // no GBK character is refused, as its host file would read back as
  // another name.
  std::optional<std::string> name = localName(address.FileName);
  if (name) name = LinkableBookName(ShelfField(*name));
  if (!name || !paths::IsSystemNamable(gbk::toUtf8(*name)) || !gbk::upper(*name).ends_with(kBookExtension))
    return refused(kBadServer);
  Aim(address);
  if (!FitsHostName(*name)) {
    fetchfailure::Tell(fetchfailure::What::Book, FetchedAddress(), kNameTooLong);
    return false;
  }
  Start({DownloadPurpose::FreeBook, *name}, TLoadFile::StateIdle);
  return true;
}

bool BookDownloads::ServerBook(const std::string& Url) {
  // The size and id of the book link go with its request, started or not:
  // no later transfer takes them for its own, and a click asks again with
  // them.
  const int id = bookID_;
  const std::int64_t size = bookSize_;
  ResetBook();
  ServerAddress address = SplitServerAddress(Url);
  bool ready = false;
  if (Busy()) showBox(kServerBusy);
  else if (address.Result == ServerAddress::NoPath) showBox(kBadServer);
  else ready = addressReady(address);
  if (!ready) return false;
  Aim(address);
  std::string name;
  for (int range : kBookNameRanges) name += IntToStr(ProcessRandom().Next(range));
  Start({DownloadPurpose::ServerBook, name + ".zvk", id}, TLoadFile::StateTextReply, size);
  return true;
}

bool BookDownloads::ServerPage(const std::string& Url, bool Project) {
  if (Busy()) return refused(kServerBusy);
  std::string url = Url;
  if (!query_.empty()) url += (gbk::find(url, '?') == std::string::npos ? "?" : "&") + query_;
  ServerAddress address = SplitServerAddress(url, Project ? std::string(kProjectFile) : std::string());
  if (!addressReady(address)) return false;
  std::optional<std::string> name = localName(gbk::replaceChar(address.FileName, '?', '-'));
  if (!name) return refused(kBadServer);
  Aim(address);
  const bool project = gbk::find(gbk::upper(*name), kProjectExtension) != std::string::npos;
  Start({DownloadPurpose::Page, fittedHostName(*name), 0, project}, TLoadFile::StateIdle);
  return true;
}

bool BookDownloads::UpdateProgram(const std::string& Url) {
  ServerAddress address = SplitServerAddress(Url);
  if (address.Result != ServerAddress::Ready) {
    // Every refusal is told, once the view has the page back that asking
    // for the update took away.
    if (auto failed = OnUpdateFailed) failed();
    return address.Result == ServerAddress::NoPath ? refused(kBadServer) : addressReady(address);
  }
  if (Busy()) {
    keptUpdate_ = Url;
    return true;
  }
  StartUpdate(address);
  return true;
}

void BookDownloads::StartUpdate(const ServerAddress& Address) {
  Aim(Address);
  Start({DownloadPurpose::Update, {}}, TLoadFile::StateIdle);
  if (auto started = OnUpdateStarted) started();
}

void BookDownloads::StartKeptUpdate() {
  if (Busy() || keptUpdate_.empty()) return;
  StartUpdate(SplitServerAddress(std::exchange(keptUpdate_, std::string())));
}

DownloadPurpose BookDownloads::End() {
  downloader_.SetActive(false);
  return std::exchange(transfer_, DownloadPurpose());
}

void BookDownloads::Notify(std::string& Notice) {
  if (auto notify = OnNotice) notify(Notice);
}

void BookDownloads::Request(const std::string& Request) {
  if (auto request = OnRequest) request(Request);
}

std::optional<std::string> BookDownloads::NewCacheFile(const std::function<std::string(int)>& NameOf, int Names) const {
  for (int n = 1; n <= Names; ++n) {
    std::string name = NameOf(n);
    if (CreateFileExclusive(paths::HostPath(CacheFile(name)))) return name;
  }
  return std::nullopt;
}

std::optional<std::string> BookDownloads::LandPage(const std::string& Name, bool BodyOnly) {
  const std::optional<std::string> name = NewCacheFile(
      [&](int n) { return n == 1 ? Name : fittedHostName("(" + IntToStr(n) + ")" + Name); }, kPageNameVariants);
  if (!name) return std::nullopt;
  const std::string path = CacheFile(*name);
  std::error_code ec;
  if (!(BodyOnly ? downloader_.SaveBodyToFile(path) : downloader_.SaveToFile(path))) {
    std::filesystem::remove(paths::HostPath(path), ec);
    return std::nullopt;
  }
  // A file before the last is read (a page) or given up (a project, once
  // the last one opened): it goes, unless it is the project the view still
  // shows, the files landed since having shown nothing (empty pages).
  const std::string shown = OnGetShownProject ? OnGetShownProject() : std::string();
  std::vector<std::string> kept;
  for (std::string& page : pages_) {
    if (&page == &pages_.back() || page == shown) kept.push_back(std::move(page));
    else std::filesystem::remove(paths::HostPath(page), ec);
  }
  kept.push_back(path);
  pages_ = std::move(kept);
  return path;
}

std::string BookDownloads::CacheFile(const std::string& Name) const {
  paths::EnsureFolder("cache");
  return exeFolder_ + "cache\\" + Name;
}

void BookDownloads::Status(std::string& Notice) {
  auto alive = Lifetime();
  Heard(Notice);
  // Whatever the transfer's end posted is in the view's queue by now. A box
  // that told of the end ran other events while it was up: the view may be
  // gone.
  if (!alive.expired()) StartKeptUpdate();
}

void BookDownloads::Heard(std::string& Notice) {
  std::string upper = gbk::upper(Notice);
  if (upper == messagenames::NothingWord) {
    End();
    showBox(kBookRefused);
    return Notify(Notice);
  }
  if (Notice.starts_with("ERROR ")) {
    End();
    std::string page = Notice;
    CutItem(page, ' ');
    if (auto show = OnErrorPage) show(page);
    return;
  }
  if (gbk::find(upper, "FTP ") != std::string::npos) {
    DownloadPurpose purpose = End();
    if (purpose.What != DownloadPurpose::ServerBook) return showBox(kBookNotReady);
    std::string rest = Notice;
    CutItem(rest, ' ');
    Notice = std::string(messagenames::DownloadWord) + IntToStr(purpose.BookID) + "::" + exeFolder_ + "data\\" +
             purpose.Target + "::" + rest;
    return Notify(Notice);
  }
  if (upper != kFinished) {
    // Progress and errors; a socket error ends the transfer.
    if (Notice.starts_with("SOCKETERROR")) {
      DownloadPurpose ended = End();
      Notify(Notice);
      // A program without its signature still goes to the host, which
      // tells the user why it does not start it.
      if (ended.What == DownloadPurpose::UpdateSignature)
        if (auto staged = OnUpdateStaged) staged(ended.Target);
      return TellFailure(ended.What, downloader_.FailureCode());
    }
    return Notify(Notice);
  }
  Finished(End());
}

// The person is told what could not be fetched, from where and why; a
// failed update program first gives the view back the page it left.
void BookDownloads::TellFailure(DownloadPurpose::Kind What, int Code) {
  fetchfailure::What what = fetchfailure::What::Page;
  switch (What) {
    case DownloadPurpose::Page: break;
    case DownloadPurpose::FreeBook:
    case DownloadPurpose::ServerBook: what = fetchfailure::What::Book; break;
    case DownloadPurpose::Update:
      what = fetchfailure::What::UpdateProgram;
      if (auto failed = OnUpdateFailed) failed();
      break;
    default: return;
  }
  fetchfailure::Tell(what, FetchedAddress(), Code);
}

void BookDownloads::TellBookRefused(std::string_view Reason) {
  fetchfailure::Tell(fetchfailure::What::Book, FetchedAddress(), Reason);
}

std::string BookDownloads::FetchedAddress() const {
  const std::string& server = downloader_.Host().empty() ? downloader_.Address() : downloader_.Host();
  return server + downloader_.Path();
}

// Files land in the cache and data folders under the plain names made
// above; the host and the requests get them as system paths.
void BookDownloads::Finished(const DownloadPurpose& Purpose) {
  // What a transfer brings is part of the work that asked for it: the
  // files it keeps are written on its account, and what it sets going (the
  // page it opens, the book it shelves) runs on it, so that a page fetching
  // itself again and again draws on one account.
  const limits::AccountScope work(work_);
  switch (Purpose.What) {
    case DownloadPurpose::Update: {
      // Staged in a cache file of its own, which no fetch of another view
      // writes to; the host moves it into the system folder once it has
      // verified it. The signature comes from beside the program on the
      // server; no older one stays to be taken for it.
      const std::optional<std::string> name =
          NewCacheFile(installnames::StagedUpdateName, installnames::StagedUpdateNames);
      if (!name) return TellFailure(Purpose.What, fetchfailure::NotSaved);
      const std::string staged = CacheFile(*name);
      std::error_code ec;
      if (!downloader_.SaveToFile(staged)) {
        std::filesystem::remove(paths::HostPath(staged), ec);
        return TellFailure(Purpose.What, fetchfailure::NotSaved);
      }
      std::filesystem::remove(paths::HostPath(staged + std::string(installnames::SignatureSuffix)), ec);
      downloader_.SetPath(downloader_.Path() + std::string(installnames::SignatureSuffix));
      Start({DownloadPurpose::UpdateSignature, *name}, TLoadFile::StateIdle);
      return;
    }
    case DownloadPurpose::UpdateSignature: {
      const std::string staged = CacheFile(Purpose.Target);
      const std::string signature = staged + std::string(installnames::SignatureSuffix);
      if (!downloader_.SaveToFile(signature)) {
        // Not handed over, where the host would take the lost signature for
        // a missing or a wrong one.
        std::error_code ec;
        std::filesystem::remove(paths::HostPath(signature), ec);
        std::filesystem::remove(paths::HostPath(staged), ec);
        return TellFailure(DownloadPurpose::Update, fetchfailure::NotSaved);
      }
      if (auto handOver = OnUpdateStaged) handOver(Purpose.Target);
      return;
    }
    case DownloadPurpose::Page: {
      std::optional<std::string> landed = LandPage(Purpose.Target);
      if (!landed) return TellFailure(Purpose.What, fetchfailure::NotSaved);
      return Request(std::string(Purpose.Project ? messagenames::NewArchiveRequest : messagenames::NewHttpRequest) +
                     *landed);
    }
    case DownloadPurpose::FreeBook: {
      if (!downloader_.IsAccepted()) {
        // The server's error page instead of a book.
        std::optional<std::string> page = LandPage(fittedHostName(Purpose.Target, ".cha"), true);
        if (!page) return TellBookRefused(fetchfailure::Reason(fetchfailure::NotSaved));
        return Request(std::string(messagenames::NewHttpRequest) + *page);
      }
      // Only a book package is kept and shelved: anything else (a server's
      // "not available" page answered as a file) is deleted.
      if (!TZIPPackage(true).OpenQuiet(downloader_.CacheFile())) {
        downloader_.DiscardReceived();
        return TellBookRefused(kNotABook);
      }
      const CopiedBook kept = CopyBookToData(paths::HostPath(downloader_.CacheFile()), Purpose.Target);
      if (!kept.Name) {
        switch (kept.Why) {
          case CopiedBook::NoFreeName: return TellBookRefused(kNoFreeName);
          case CopiedBook::NameTooLong: return TellBookRefused(kNameTooLong);
          default: return TellBookRefused(fetchfailure::Reason(fetchfailure::NotSaved));
        }
      }
      // The shelf writes every field by one rule: where the install
      // folder's path holds what that rule changes, the book goes on the
      // shelf by its path in the folder, which counts from there, so that
      // the record written names the file written. The copy's scratch name
      // stays until the shelf has taken the book or it was deleted.
      std::string path = exeFolder_ + "data\\" + *kept.Name;
      if (ShelfField(path) != path) path = "data\\" + *kept.Name;
      if (auto arrived = OnBookArrived) arrived(path);
      return;
    }
    default: return;
  }
}
