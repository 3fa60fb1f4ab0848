// TDOCViewer: forms and what comes back from the HTTP pool - form links and
// submits, the reply to an upload, finished resource downloads - and the
// hand-over of a downloaded update program to the host.
#include <filesystem>
#include <optional>
#include <string>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/messagenames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "net/http/fetchfailure.h"
#include "package/zippackage.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "viewer/bookpages.h"
#include "viewer/docviewer.h"
#include "viewer/scenenode.h"
#include "viewer/scriptcontrol.h"

namespace {

constexpr std::string_view kQueryPrefix = "***";
constexpr std::string_view kFormPrefix = "FORM";
constexpr std::string_view kUploadNotice = "SEND ";
constexpr std::string_view kPoolNotice = "MSG ";
constexpr std::string_view kSocketError = " ERR ";
// How near the end of the page a view must be to follow appended text.
constexpr int kFollowDistance = 80;
constexpr int kFollowMargin = 20;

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
  forms_.Method = Trim(before(rest, '$'));
  rest = after(rest, '$');
  if (gbk::upper(forms_.Method) != "SAVE") {
    std::size_t slash = gbk::find(rest, '/');
    forms_.Host = slash == std::string::npos ? std::string() : rest.substr(0, slash);
    forms_.Action = slash == std::string::npos ? rest : rest.substr(slash);
    forms_.UserName.clear();
    forms_.Password.clear();
  } else {
    // A local save keeps its template text whole as its host.
    forms_.Host = rest;
    std::string tail = rest.substr(std::min(rest.size(), gbk::find(rest, '/') + 1));
    forms_.Action = tail.substr(std::min(tail.size(), gbk::find(tail, '/') + 1));
  }
  if (name.empty()) name = std::string(kFormPrefix) + IntToStr(fieldCounter_++);
  forms_.FormName = name;
  Msg = name;
}

void TDOCViewer::SubmitForm(const std::string& Target, TMemoryStream* Body) {
  if (Target.starts_with(kQueryPrefix)) {
    OpenFromParam(Target.substr(kQueryPrefix.size()));
    return;
  }
  uploadBody_.Clear();
  if (Body) uploadBody_.CopyFrom(*Body, 0);
  uploadBody_.SetPosition(0);
  httpPool_.Upload(Target, uploadBody_);
  SetRequest(std::string(messagenames::SubmitRequest) + "1");
}

void TDOCViewer::SendScriptPost(const std::string& Target) {
  postBody_.Stream().SetPosition(0);
  httpPool_.Upload(Target, postBody_.Stream());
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
    auto forward = [&] { SendToHost(Notice); };
    if (Notice.starts_with(kPoolNotice)) {
      Notice = after(Notice, ' ');
      if (gbk::find(Notice, kSocketError) == std::string::npos) return forward();
      CutItem(Notice, ' ');
      CutItem(Notice, ' ');
      std::string code = CutItem(Notice, ' ');
      Notice = std::string(messagenames::NetMessageWord) + Notice;
      if (script_.Defines("OnSocketError"))
        return PostRequest(messagenames::RunScript("OnSocketError(%" + code + "%)"));
      return forward();
    }
    // A finished resource download: "<resource>;<cache file>". The cache
    // file is one the view named, so it tells which resource arrived even
    // when the resource's name holds a ";".
    std::string file = Notice.substr(gbk::findLastOf(Notice, "\\/") + 1);
    std::string name = cache_.PendingNameOf(file);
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
    LoadNamedRecord(board, record, Name);
  };
  std::string name = gbk::upper(Name);
  for (const auto& field : forms_.BoardInputs)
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

void TDOCViewer::HandOverUpdate(const std::string& Staged) {
  // The host verifies the staged program before it moves and runs it.
  requests_.ClearPending();
  std::string notice = std::string(messagenames::ShellCommand) + exeFolder_ + "cache\\" + Staged +
                       std::string(messagenames::ParameterMark) + ApplicationTitle();
  SendToHost(notice);
  // A program the host refused (it said why) leaves the reader open: the
  // page it was on comes back, as after a failed download.
  if (notice == messagenames::ShellRefused) return UpdateFailed();
  if (!requests_.Ticking()) requests_.TakeNext();
}

void TDOCViewer::UpdateFailed() {
  // The wait text goes, whether or not its request has run yet.
  if (requests_.Pending() == std::string(messagenames::SetContentRequest) + UpdateStartedPage())
    requests_.ClearPending();
  DocRewrite();
}

void TDOCViewer::UploadFailed(const std::string& Url, int Code) {
  if (script_.Defines("OnSocketError")) return;
  fetchfailure::Tell(fetchfailure::What::FormReply, Url, Code);
}

void TDOCViewer::AppendPageText(const std::string& Text) {
  if (page_.Content().Count() == 0) {
    page_.Content().Width = TextWidth();
    page_.Content().FirstLine = 1;
  }
  RunScript([&] { page_.Content().Append(Text); });
  int height = page_.Content().ContentHeight;
  int view = Height();
  if (height >= view && scrollY_ + kFollowDistance >= height - view) scrollY_ = height - view + kFollowMargin;
  Repaint();
}
