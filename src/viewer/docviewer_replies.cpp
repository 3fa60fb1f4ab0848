// TDOCViewer: forms and what comes back from the HTTP pool - form links and
// submits, the reply to an upload, finished resource downloads - and the
// hand-over of a downloaded update program to the host.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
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
#include "viewer/books/bookpages.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"
#include "viewer/objects/scenenode.h"
#include "viewer/objects/scriptcontrol.h"

namespace {

constexpr std::string_view kQueryPrefix = "***";
constexpr std::string_view kFormPrefix = "FORM";
constexpr std::string_view kUploadNotice = "SEND ";
constexpr std::string_view kPoolNotice = "MSG ";
constexpr std::string_view kSocketError = " ERR ";
// How near the end of the page a view must be to follow appended text.
constexpr int kFollowDistance = 80;
constexpr int kFollowMargin = 20;

// The work that sent the upload of tag `upload`; none when posted from
// outside page work, or no upload's.
PostedWork workOf(const std::map<std::uint64_t, PostedWork>& work, std::uint64_t upload) {
  auto found = work.find(upload);
  return found == work.end() ? PostedWork() : found->second;
}

}  // namespace

void TDOCViewer::ParseFormLink(std::string& Msg, const std::string& Text) {
  std::string name = parts_->Forms.ReadLink(Text);
  if (name.empty()) name = std::string(kFormPrefix) + IntToStr(fieldCounter_++);
  parts_->Forms.FormName = name;
  Msg = name;
}

void TDOCViewer::SubmitForm(const std::string& Target, TMemoryStream* Body) {
  if (Target.starts_with(kQueryPrefix)) {
    OpenFromParam(Target.substr(kQueryPrefix.size()));
    return;
  }
  TMemoryStream none;
  Upload(Target, Body ? *Body : none);
  SetRequest(std::string(messagenames::SubmitRequest) + "1");
}

void TDOCViewer::SendScriptPost(const std::string& Target) { Upload(Target, parts_->PostBody.Stream()); }

void TDOCViewer::Upload(const std::string& Target, TStream& Request) {
  // The job's copy is taken before it is made; a job reused gives its old
  // bytes back.
  parts_->Uploads.Resize(parts_->HttpPool.HeldBytes() + Request.Size());
  // Several uploads may await their replies at once: each keeps the
  // account of the work that sent it until its reply or failure is handled.
  const std::uint64_t upload = ++parts_->LastUpload;
  parts_->UploadWork[upload] = PostedWork::Now();
  if (!parts_->HttpPool.Upload(Target, Request, upload)) parts_->UploadWork.erase(upload);
  UploadsDone();
}

void TDOCViewer::UploadsDone() {
  parts_->Uploads.Resize(std::min(parts_->Uploads.Bytes(), parts_->HttpPool.HeldBytes()));
}

void TDOCViewer::HTTPDataReceived(std::uint64_t Upload, const std::string& Notice, TMemoryStream& Reply) {
  const PostedWork posted = workOf(parts_->UploadWork, Upload);
  parts_->UploadWork.erase(Upload);
  if (!Notice.starts_with(kUploadNotice) || Reply.Size() == 0) return;
  // The reply's page is part of the work that posted: a page that posts
  // again from the reply draws on one account.
  ScriptWorkScope work(posted.Account, ScriptWorkScope::RequestSteps());
  const SentRights sent(posted.Sender);
  RunScript([&] {
    TStringList lines;
    lines.SetText(Reply.Bytes());
    if (lines.Count() > 0) AdmitSource(PageRights::None());
    bool pageShown = false, sceneShown = false;
    SplitAndShow(lines, pageShown, sceneShown);
    if (pageShown) Repaint();
  });
  Reply.Clear();
  UploadsDone();
}

void TDOCViewer::HTTPStatus(std::string& Notice, std::uint64_t Upload) {
  RunDroppingErrors([&] {
    auto forward = [&] { SendToHost(Notice); };
    if (Notice.starts_with(kPoolNotice)) {
      Notice = TextAfter(Notice, ' ');
      if (gbk::find(Notice, kSocketError) == std::string::npos) return forward();
      CutItem(Notice, ' ');
      CutItem(Notice, ' ');
      std::string code = CutItem(Notice, ' ');
      Notice = std::string(messagenames::NetMessageWord) + Notice;
      const PostedWorkScope work(workOf(parts_->UploadWork, Upload));
      if (parts_->Script.Defines("OnSocketError"))
        return PostRequest(messagenames::RunScript("OnSocketError(%" + code + "%)"));
      return forward();
    }
    // A finished resource download: "<resource>;<cache file>". The cache
    // file is one the view named, so it tells which resource arrived even
    // when the resource's name holds a ";".
    std::string file = Notice.substr(gbk::findLastOf(Notice, "\\/") + 1);
    std::string name = parts_->Cache.PendingNameOf(file);
    if (name.empty()) return;
    SetCacheEntry(name, file);
    // What the arrival sets going (the page's scripts run again as it is
    // laid out, and may ask for more pictures) is the work that laid the
    // page out: spent work lays it out no more, and the page keeps what it
    // shows.
    ScriptWorkScope work(parts_->LayoutWork, ScriptWorkScope::RequestSteps());
    if (parts_->Page.Content().Count() > 0) ReloadResource(name, file);
    if (work.Allowed()) Relayout();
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
  for (const auto& field : parts_->Forms.BoardInputs)
    if (gbk::upper(field->ResourceName) == name && field->Board) {
      load(*field->Board);
      break;
    }
  for (int i = 0; i < parts_->Page.Objects().Count(); ++i) {
    TVCLBoard& entry = parts_->Page.Objects().Items(i);
    if (gbk::upper(entry.ResourceName) != name) continue;
    if (entry.TypeName == kTypeBoard && entry.Board()) {
      load(*entry.Board());
    } else if (entry.TypeName == kTypeGifImage && entry.Gif()) {
      entry.Gif()->LoadFromFile(path);
    } else if (entry.TypeName == kTypeSelfControl) {
      if (auto* control = dynamic_cast<ScriptControl*>(entry.Control())) {
        TMemoryStream unit = fresh();
        control->LoadScriptUnitFromStream(unit, PageRights::None());
      }
    }
  }
  for (int i = 0; i < parts_->Page.Scene().NodeCount(); ++i) {
    SceneNode& node = parts_->Page.Scene().Nodes(i);
    if (node.ObjectType() == kTypeGifImage && gbk::upper(node.Source()) == name) {
      parts_->Page.Scene().ReloadNodeImage(i);
      return;
    }
  }
}

void TDOCViewer::HandOverUpdate(const std::string& Staged) {
  // The host verifies the staged program before it moves and runs it.
  parts_->Requests.ClearPending();
  std::string notice = std::string(messagenames::ShellCommand) + exeFolder_ + "cache\\" + Staged +
                       std::string(messagenames::ParameterMark) + ApplicationTitle();
  SendToHost(notice);
  // A program the host refused (it said why) leaves the reader open: the
  // page it was on comes back, as after a failed download.
  if (notice == messagenames::ShellRefused) return UpdateFailed();
  if (!parts_->Requests.Ticking()) parts_->Requests.TakeNext();
}

void TDOCViewer::UpdateFailed() {
  // The wait text goes, whether or not its request has run yet.
  if (parts_->Requests.Pending() == std::string(messagenames::SetContentRequest) + UpdateStartedPage())
    parts_->Requests.ClearPending();
  DocRewrite();
}

void TDOCViewer::UploadFailed(std::uint64_t Upload, const std::string& Url, int Code) {
  parts_->UploadWork.erase(Upload);
  UploadsDone();
  if (parts_->Script.Defines("OnSocketError")) return;
  fetchfailure::Tell(fetchfailure::What::FormReply, Url, Code);
}

void TDOCViewer::AppendPageText(const std::string& Text) {
  // The routines of a text that a call sent by another page or window
  // appends stay in the page's program: it keeps no more than that
  // sender's rights.
  if (const std::optional<PageRights> sent = SentRights::Current()) AdmitSource(*sent);
  if (parts_->Page.Content().Count() == 0) {
    parts_->Page.Content().Width = TextWidth();
    parts_->Page.Content().FirstLine = 1;
  }
  // Text the budget refuses is not added; its refusal has ended the work
  // that added it.
  RunScript([&] { parts_->Page.Content().Append(Text); });
  int height = parts_->Page.Content().ContentHeight;
  int view = Height();
  if (height >= view && scrollY_ + kFollowDistance >= height - view) scrollY_ = height - view + kFollowMargin;
  Repaint();
}
