// TDOCViewer: forms and what comes back from the two HTTP clients - form
// links and submits, the reply to an upload, finished resource downloads,
// and the notices and ends of the downloader's transfers.
#include <filesystem>
#include <optional>
#include <string>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "package/zippackage.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "viewer/docviewer.h"
#include "viewer/scenenode.h"
#include "viewer/scriptcontrol.h"

namespace {

constexpr std::string_view kQueryPrefix = "***";
constexpr std::string_view kFormPrefix = "FORM";
constexpr std::string_view kUploadNotice = "SEND ";
constexpr std::string_view kPoolNotice = "MSG ";
constexpr std::string_view kSocketError = " ERR ";
constexpr std::string_view kFinished = "FINISHED!";
// How near the end of the page a view must be to follow appended text.
constexpr int kFollowDistance = 80;
constexpr int kFollowMargin = 20;
constexpr char kBookRefused
    [] =  // 该书籍已经在您的下载列表中，如果该书籍没有在您的下载列表中，您的账号可能在正在其他的计算机上使用。
    "\xB8\xC3\xCA\xE9\xBC\xAE\xD2\xD1\xBE\xAD\xD4\xDA\xC4\xFA\xB5\xC4\xCF\xC2\xD4\xD8\xC1\xD0\xB1\xED\xD6\xD0\xA3\xAC"
    "\xC8\xE7\xB9\xFB\xB8\xC3\xCA\xE9\xBC\xAE\xC3\xBB\xD3\xD0\xD4\xDA\xC4\xFA\xB5\xC4\xCF\xC2\xD4\xD8\xC1\xD0\xB1\xED"
    "\xD6\xD0\xA3\xAC\xC4\xFA\xB5\xC4\xD5\xCB\xBA\xC5\xBF\xC9\xC4\xDC\xD4\xDA\xD5\xFD\xD4\xDA\xC6\xE4\xCB\xFB\xB5\xC4"
    "\xBC\xC6\xCB\xE3\xBB\xFA\xC9\xCF\xCA\xB9\xD3\xC3\xA1\xA3";
constexpr char kBookNotReady[] =  // 没有准备好，无法下载书籍！
    "\xC3\xBB\xD3\xD0\xD7\xBC\xB1\xB8\xBA\xC3\xA3\xAC\xCE\xDE\xB7\xA8\xCF\xC2\xD4\xD8\xCA\xE9\xBC\xAE\xA3\xA1";

// The text after the first `separator`, trimmed; empty without one.
std::string after(const std::string& text, char separator) {
  std::size_t at = gbk::find(text, separator);
  return at == std::string::npos ? std::string() : Trim(std::string_view(text).substr(at + 1));
}

std::string before(const std::string& text, char separator) { return text.substr(0, gbk::find(text, separator)); }

}  // namespace

void TDOCViewer::ParseFormLink(std::string& Msg, const std::string& Text) {
  std::string rest = after(Text, ' ');
  std::string name = rest.starts_with('$') ? std::string() : before(rest, '$');
  rest = after(rest, '$');
  Forms.Method = Trim(before(rest, '$'));
  rest = after(rest, '$');
  if (gbk::upper(Forms.Method) != "SAVE") {
    std::size_t slash = gbk::find(rest, '/');
    Forms.Host = slash == std::string::npos ? std::string() : rest.substr(0, slash);
    Forms.Action = slash == std::string::npos ? rest : rest.substr(slash);
    Forms.UserName.clear();
    Forms.Password.clear();
  } else {
    // A local save keeps its template text whole as its host.
    Forms.Host = rest;
    std::string tail = rest.substr(std::min(rest.size(), gbk::find(rest, '/') + 1));
    Forms.Action = tail.substr(std::min(tail.size(), gbk::find(tail, '/') + 1));
  }
  if (name.empty()) name = std::string(kFormPrefix) + IntToStr(FieldCounter++);
  Forms.FormName = name;
  Msg = name;
}

void TDOCViewer::SubmitForm(const std::string& Target, TMemoryStream* Body) {
  if (Target.starts_with(kQueryPrefix)) {
    OpenFromParam(Target.substr(kQueryPrefix.size()));
    return;
  }
  UploadBody.Clear();
  if (Body) UploadBody.CopyFrom(*Body, 0);
  UploadBody.SetPosition(0);
  HttpPool.Upload(Target, UploadBody);
  SetRequest("SUBMIT 1");
}

void TDOCViewer::HTTPDataReceived(const std::string& Notice, TMemoryStream& Reply) {
  if (!Notice.starts_with(kUploadNotice) || Reply.Size() == 0) return;
  RunScript([&] {
    TStringList lines;
    lines.SetText(Reply.Bytes());
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
    if (pageShown) Repaint();
  });
  Reply.Clear();
}

void TDOCViewer::HTTPStatus(std::string& Notice) {
  RunDroppingErrors([&] {
    auto forward = [&] {
      if (auto send = OnSendMessage) send(Notice);
    };
    if (Notice.starts_with(kPoolNotice)) {
      Notice = after(Notice, ' ');
      if (gbk::find(Notice, kSocketError) == std::string::npos) return forward();
      CutItem(Notice, ' ');
      CutItem(Notice, ' ');
      std::string code = CutItem(Notice, ' ');
      Notice = "NETMSG " + Notice;
      if (script_.Defines("OnSocketError"))
        return PostRequest(messagenames::RunScript("OnSocketError(%" + code + "%)"));
      return forward();
    }
    // A finished resource download: "<resource>;<cache file>". The cache
    // file is one the view named, so it tells which resource arrived even
    // when the resource's name holds a ";".
    std::string file = Notice.substr(gbk::findLastOf(Notice, "\\/") + 1);
    std::string name = Cache.PendingNameOf(file);
    if (name.empty()) return;
    SetCacheEntry(name, file);
    if (page_.Content().Count() > 0) ReloadResource(name, file);
    Relayout();
    Repaint();
  });
}

// What waits for a resource: the first form board of that name, every
// board, GIF picture and self-drawn control of that name (a control reads it
// as its script unit), and the first scene picture of that source.
void TDOCViewer::ReloadResource(const std::string& Name, const std::string& File) {
  std::filesystem::path path = ResourceCache::PathOf(File);
  // The file is read once, when the first reader of its bytes comes.
  std::optional<std::string> bytes;
  auto fresh = [&] {
    if (!bytes) bytes = ReadFileBytes(path);
    return TMemoryStream(*bytes);
  };
  auto load = [&](PageBoard& board) {
    TMemoryStream record = fresh();
    board.LoadFromStream(record);
  };
  std::string name = gbk::upper(Name);
  for (const auto& field : Forms.BoardInputs)
    if (gbk::upper(field->ResourceName) == name && field->Board) {
      load(*field->Board);
      break;
    }
  for (int i = 0; i < page_.Objects().Count(); ++i) {
    TVCLBoard& entry = page_.Objects().Items(i);
    if (gbk::upper(entry.ResourceName) != name) continue;
    if (entry.TypeName == kTypeBoard && entry.Board()) {
      load(*entry.Board());
    } else if (entry.TypeName == kTypeGifImage && entry.Gif()) {
      entry.Gif()->LoadFromFile(path);
    } else if (entry.TypeName == kTypeSelfControl) {
      if (auto* control = dynamic_cast<ScriptControl*>(entry.Control())) {
        TMemoryStream unit = fresh();
        control->LoadScriptUnitFromStream(unit);
      }
    }
  }
  for (int i = 0; i < page_.Scene().NodeCount(); ++i) {
    SceneNode& node = page_.Scene().Nodes(i);
    if (node.ObjectType() == kTypeGifImage && gbk::upper(node.Source()) == name) {
      page_.Scene().ReloadNodeImage(i);
      return;
    }
  }
}

DownloadPurpose TDOCViewer::EndTransfer() {
  Downloader.SetActive(false);
  return std::exchange(Transfer, DownloadPurpose());
}

void TDOCViewer::HandOverUpdate(const std::string& Staged) {
  // The host verifies the staged program before it moves and runs it.
  requests_.ClearPending();
  std::string notice = std::string(messagenames::ShellCommand) + ExeFolder + "cache\\" + Staged +
                       std::string(messagenames::ParameterMark) + ApplicationTitle();
  if (auto send = OnSendMessage) send(notice);
  if (!requests_.Ticking()) requests_.TakeNext();
}

void TDOCViewer::DownloadStatus(std::string& Notice) {
  RunDroppingErrors([&] {
    auto forward = [&] {
      if (auto send = OnSendMessage) send(Notice);
    };
    auto resetBook = [&] {
      ServerBookID = 0;
      Downloader.SetExpectedSize(0);
    };
    std::string upper = gbk::upper(Notice);
    if (upper == "SBSB") {
      EndTransfer();
      Current<DialogService>().ShowMessage(kBookRefused);
      forward();
      return resetBook();
    }
    if (Notice.starts_with("ERROR ")) {
      EndTransfer();
      std::string page = Notice;
      CutItem(page, ' ');
      ShowContent(page);
      return resetBook();
    }
    if (gbk::find(upper, "FTP ") != std::string::npos) {
      DownloadPurpose purpose = EndTransfer();
      if (purpose.What != DownloadPurpose::ServerBook) {
        Current<DialogService>().ShowMessage(kBookNotReady);
        return;
      }
      std::string rest = Notice;
      CutItem(rest, ' ');
      Notice = "DOWNLOAD " + IntToStr(purpose.BookID) + "::" + ExeFolder + "data\\" + purpose.Target + "::" + rest;
      forward();
      return resetBook();
    }
    if (upper != kFinished) {
      // Progress and errors; a socket error ends the transfer.
      if (Notice.starts_with("SOCKETERROR")) {
        DownloadPurpose ended = EndTransfer();
        if (ended.What != DownloadPurpose::Page) resetBook();
        forward();
        // A program without its signature still goes to the host, which
        // tells the user why it does not start it.
        if (ended.What == DownloadPurpose::UpdateSignature) HandOverUpdate(ended.Target);
        return;
      }
      return forward();
    }
    DownloadPurpose purpose = EndTransfer();
    // Files land in the cache and data folders under names the view made
    // plain (docviewer_downloads.cpp); the host and the requests get them as
    // system paths.
    auto cacheFile = [&](const std::string& name) {
      paths::EnsureFolder("cache");
      return ExeFolder + "cache\\" + name;
    };
    switch (purpose.What) {
      case DownloadPurpose::Update: {
        // The signature comes from beside the program on the server; no
        // older one stays to be taken for it.
        std::string staged = cacheFile(purpose.Target);
        if (!Downloader.SaveToFile(staged)) return;
        std::string signature = staged + std::string(installnames::SignatureSuffix);
        std::error_code ec;
        std::filesystem::remove(paths::HostPath(signature), ec);
        Transfer = {DownloadPurpose::UpdateSignature, purpose.Target, 0};
        Downloader.SetPath(Downloader.Path() + std::string(installnames::SignatureSuffix));
        Downloader.SetState(TLoadFile::StateIdle);
        Downloader.SetActive(true);
        return;
      }
      case DownloadPurpose::UpdateSignature: {
        Downloader.SaveToFile(cacheFile(purpose.Target) + std::string(installnames::SignatureSuffix));
        return HandOverUpdate(purpose.Target);
      }
      case DownloadPurpose::Page: {
        std::string path = cacheFile(purpose.Target);
        if (!Downloader.SaveToFile(path)) return;
        bool project = gbk::find(gbk::upper(path), ".PRJ") != std::string::npos;
        return SetRequest((project ? "NEWARCHIVE " : "NEWHTTP ") + path);
      }
      case DownloadPurpose::FreeBook: {
        if (Downloader.IsAccepted()) {
          paths::EnsureFolder("data");
          std::optional<std::filesystem::path> book = paths::ResolveInside(purpose.Target, "data");
          std::error_code ec;
          // Only a book package is ever replaced by a downloaded book.
          if (!book || (std::filesystem::exists(*book, ec) && !TZIPPackage(true).OpenQuiet(paths::SystemPath(*book))))
            return resetBook();
          std::string path = ExeFolder + "data\\" + purpose.Target;
          if (!Downloader.SaveToFile(path)) return resetBook();
          return SetRequest("SAVEBOOK " + path);
        }
        // The server's error page instead of a book.
        std::string page = cacheFile(purpose.Target + ".cha");
        resetBook();
        if (!Downloader.SaveBodyToFile(page)) return;
        return SetRequest("NEWHTTP " + page);
      }
      default: return;
    }
  });
}

void TDOCViewer::AppendPageText(const std::string& Text) {
  if (page_.Content().Count() == 0) {
    page_.Content().Width = Width();
    page_.Content().FirstLine = 1;
  }
  RunScript([&] { page_.Content().Append(Text); });
  int height = page_.Content().ContentHeight;
  int view = Height();
  if (height >= view && ScrollY + kFollowDistance >= height - view) ScrollY = height - view + kFollowMargin;
  Repaint();
}
