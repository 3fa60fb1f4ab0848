// TDOCViewer: the ticks of the request queue (RequestQueue: one pending
// request, a priority request, a follow-up request and a first-in-first-out
// list behind them, each run on the account of the work that posted it, as
// many script requests a tick as its allowance takes) and the request
// words: scripts, pages to open, downloads (BookDownloads); and the
// shelving of a book that a download kept.
#include <algorithm>
#include <optional>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/messagenames.h"
#include "platform/dialogs.h"
#include "viewer/books/bookpages.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"
#include "viewer/requests/callprogram.h"
#include "viewer/requests/requestwords.h"

namespace mn = messagenames;

void TDOCViewer::PostRequest(const std::string& Request) { parts_->Requests.Post(Request); }

void TDOCViewer::SetRequest(const std::string& Request) { parts_->Requests.Set(Request); }

void TDOCViewer::ExecuteRequest() {
  // A tick runs script requests one after another while its allowance
  // lasts, so that a server's list of thousands of events is worked off in
  // some ticks and a click behind it comes soon after; the reader draws and
  // takes input between ticks. What comes after any other request (a page
  // opened, a paint), and past the allowance, waits for the next tick.
  const TWeakRef<TDOCViewer> alive(this);
  std::int64_t spent = 0;
  for (;;) {
    const bool script = HasRequestWord(parts_->Requests.Pending(), mn::RunScriptRequest);
    spent += RunPendingRequest();
    if (!alive || !script || spent >= limits::kQueueTickSteps || !parts_->Requests.Ticking() ||
        !HasRequestWord(parts_->Requests.Pending(), mn::RunScriptRequest) || !parts_->Requests.Priority().empty())
      return;
  }
}

std::int64_t TDOCViewer::RunPendingRequest() {
  parts_->Requests.Stop();
  // A pending frameset goes to the host before a priority request runs.
  if (!HasRequestWord(parts_->Requests.Pending(), mn::FrameRequest)) parts_->Requests.PromotePriority();
  // The request runs on the account of the work that posted it: a chain of
  // requests draws on the work that began it (base/limits/workaccount.h). A
  // script request posted from outside page work is an outside event (a
  // server line): past the reader's share for such events it waits, with all
  // behind it, for the next second.
  const limits::AccountRef& posted = parts_->Requests.PendingAccount();
  const bool event = !posted && HasRequestWord(parts_->Requests.Pending(), mn::RunScriptRequest);
  ScriptWorkScope work(posted, ScriptWorkScope::RequestSteps(),
                       event ? limits::WorkAccount::Kind::Outside : limits::WorkAccount::Kind::Once);
  if (work.Waits()) {
    parts_->Requests.Start();
    return limits::kQueueTickSteps;
  }
  const std::int64_t before = work.Account()->Steps.spent;
  if (work.Allowed()) {
    // A call that another page or window sent left it: it may do no more
    // than its sender.
    const SentRights sent(parts_->Requests.PendingSender());
    RunScript([&] { RunRequest(std::string(parts_->Requests.Pending())); });
  } else {
    // Spent work posts nothing that runs; the rest of a tick that the
    // reader's share for recurring work cannot take is dropped, as the
    // tick itself would be.
    parts_->Requests.ClearPending();
  }
  // A failing or dropped request must not stop the queue either.
  if (parts_->Requests.Pending().empty() && !parts_->Requests.Ticking()) parts_->Requests.TakeNext();
  return std::max(work.Account()->Steps.spent - before, limits::kRequestSteps);
}

void TDOCViewer::RunRequest(const std::string& Request) {
  using Word = RequestWord<TDOCViewer>;
  // These run with the request in its place; the queue moves on whenever
  // one leaves nothing pending.
  static constexpr Word kInPlace[] = {
      {mn::FrameRequest,
       [](TDOCViewer& v, const std::string&) {
         std::string frameset = v.parts_->Requests.TakePending().Text;
         v.SendToHost(frameset);
         if (v.parts_->Requests.Pending().empty()) v.parts_->Requests.TakeNext();
       }},
      {mn::DocRewriteRequest,
       [](TDOCViewer& v, const std::string&) {
         v.parts_->Requests.ClearPending();
         v.DocRewrite();
         v.parts_->Requests.ClearWaiting();
       }},
      {mn::PaintRequest,
       [](TDOCViewer& v, const std::string&) {
         v.Repaint();
         v.parts_->Requests.ClearPending();
         v.parts_->Requests.TakeNext();
       }},
      {mn::RunScriptRequest,
       [](TDOCViewer& v, const std::string& call) {
         v.RunScriptRequest(call);
         v.AfterScriptRequest(mn::RunScript(call));
       }},
  };
  // These run taken out of the queue's place: whatever they set (a page's
  // frameset, the next page of a download) runs at the next tick.
  static constexpr Word kTakenOut[] = {
      {mn::OpenBookRequest, [](TDOCViewer& v, const std::string& a) { v.OpenRequested(mn::OpenBookRequest, a); }},
      {mn::LocalOpenRequest, [](TDOCViewer& v, const std::string& a) { v.OpenRequested(mn::LocalOpenRequest, a); }},
      {mn::NewArchiveRequest, [](TDOCViewer& v, const std::string& a) { v.OpenRequested(mn::NewArchiveRequest, a); }},
      {mn::NewHttpRequest, [](TDOCViewer& v, const std::string& a) { v.OpenRequested(mn::NewHttpRequest, a); }},
      {mn::SetContentRequest, [](TDOCViewer& v, const std::string& a) { v.ShowContent(a); }},
      {mn::FreeBookRequest, [](TDOCViewer& v, const std::string& a) { v.Fetching(v.parts_->Downloads.FreeBook(a)); }},
      {mn::ServerBookRequest,
       [](TDOCViewer& v, const std::string& a) { v.Fetching(v.parts_->Downloads.ServerBook(a)); }},
      {mn::ServerHttpRequest,
       [](TDOCViewer& v, const std::string& a) { v.Fetching(v.parts_->Downloads.ServerPage(a, false)); }},
      {mn::ServerOpenRequest,
       [](TDOCViewer& v, const std::string& a) { v.Fetching(v.parts_->Downloads.ServerPage(a, true)); }},
      {mn::UpdateRequest, [](TDOCViewer& v, const std::string& a) { v.UpdateProgram(a); }},
  };
  if (RunRequestWord(*this, kInPlace, Request)) return;
  if (Request.empty()) {
    parts_->Requests.TakeNext();
    return;
  }
  parts_->Requests.TakePending();
  // "SUBMIT " and texts without a request word do nothing.
  RunRequestWord(*this, kTakenOut, Request);
  if (!parts_->Requests.Pending().empty()) parts_->Requests.Start();
  else parts_->Requests.TakeNext();
}

void TDOCViewer::OpenRequested(std::string_view Word, const std::string& Argument) {
  if (Word == mn::NewArchiveRequest) {
    OpenArchive(Argument);
  } else if (Word == mn::NewHttpRequest) {
    OpenDownloadedPage(Argument);
  } else {
    std::string path = Argument;
    if (Word == mn::LocalOpenRequest) {
      if (std::size_t query = gbk::find(Argument, '?'); query != std::string::npos) {
        parts_->Downloads.SetQuery(Argument.substr(query + 1));
        path = Argument.substr(0, query);
      }
    }
    OpenLocalPage(path, PathOrigin::Page);
  }
  Repaint();
}

void TDOCViewer::RunScriptRequest(const std::string& Call) {
  if (!HasArgumentList(Call)) {
    // A plain call runs whether or not the page defines it.
    RunScript([&] { parts_->Script.Run(PlainCallProgram(Call)); });
    return;
  }
  if (std::string name = CallName(Call); !parts_->Script.Defines(name)) {
    Current<DialogService>().ShowMessage(RoutineNotFoundText(name));
    return;
  }
  RunScript([&] { parts_->Script.RunCall(Call); });
}

void TDOCViewer::AfterScriptRequest(const std::string& Request) {
  if (parts_->Requests.Pending() != Request) {
    // The script (or a box it showed) set the next request.
    parts_->Requests.Start();
  } else if (!parts_->Requests.FollowUp().empty()) {
    parts_->Requests.SetFollowUpPending();
  } else {
    parts_->Requests.ClearPending();
    parts_->Requests.TakeNext();
  }
}

void TDOCViewer::Fetching(bool Started) {
  // A link whose transfer was refused (the person was told why) is no last
  // link: clicked again, it is asked for again.
  if (!Started) lastLink_.clear();
}

void TDOCViewer::UpdateProgram(const std::string& Url) {
  // A busy downloader keeps the update apart from what its transfer posts
  // when it ends, and fetches it then; a refused one gives back the page.
  parts_->Downloads.UpdateProgram(Url);
}

void TDOCViewer::SaveBook(const std::string& Path) {
  std::optional<std::string> description = parts_->Downloads.ShelveBook(Path, ShelfFile);
  if (description) SetRequest(std::string(mn::SetContentRequest) + NewBookPage(Path, *description));
}
