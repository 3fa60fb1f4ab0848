// TDOCViewer: the ticks of the request queue (RequestQueue: one pending
// request, a priority request, a follow-up request and a first-in-first-out
// list behind them, run one per tick) and the request words: scripts,
// pages to open, downloads (BookDownloads) and a downloaded book to shelve.
#include <optional>

#include "base/gbk.h"
#include "base/messagenames.h"
#include "platform/dialogs.h"
#include "viewer/bookpages.h"
#include "viewer/callprogram.h"
#include "viewer/docviewer.h"
#include "viewer/requestwords.h"
#include "viewer/timerlist.h"

namespace mn = messagenames;

void TDOCViewer::PostRequest(const std::string& Request) { requests_.Post(Request); }

void TDOCViewer::SetRequest(const std::string& Request) { requests_.Set(Request); }

void TDOCViewer::ExecuteRequest() {
  // A request is one piece of work (RunScript), unless a timer's tick
  // posted it: then it is the rest of the tick, with a tick's budget.
  std::optional<std::string> timer;
  if (auto posted = tickRequests_.find(std::string(requests_.Pending())); posted != tickRequests_.end()) {
    timer = posted->second;
    tickRequests_.erase(posted);
  }
  std::optional<ScriptWorkScope> budget;
  if (timer) budget.emplace(ScriptWorkScope::kRecurring);
  else budget.emplace(ScriptWorkScope::RequestSteps());
  if (budget->Allowed()) {
    RunScript([&] {
      requests_.Stop();
      // A pending frameset goes to the host before a priority request runs.
      if (!HasRequestWord(requests_.Pending(), mn::FrameRequest)) requests_.PromotePriority();
      RunRequest(std::string(requests_.Pending()));
    });
  } else {
    // The rest of a tick that the reader's share for recurring work cannot
    // take is dropped, as the tick itself would be.
    requests_.Stop();
    requests_.ClearPending();
  }
  // A failing request must not stop the queue either.
  if (requests_.Pending().empty() && !requests_.Ticking()) requests_.TakeNext();
  if (timer && budget->Exhausted() && timers_) timers_->StopTimer(*timer);
}

void TDOCViewer::RunRequest(const std::string& Request) {
  using Word = RequestWord<TDOCViewer>;
  // These run with the request in its place; the queue moves on whenever
  // one leaves nothing pending.
  static constexpr Word kInPlace[] = {
      {mn::FrameRequest,
       [](TDOCViewer& v, const std::string&) {
         std::string frameset = v.requests_.TakePending();
         v.SendToHost(frameset);
         if (v.requests_.Pending().empty()) v.requests_.TakeNext();
       }},
      {mn::DocRewriteRequest,
       [](TDOCViewer& v, const std::string&) {
         v.requests_.ClearPending();
         v.DocRewrite();
         v.requests_.ClearWaiting();
       }},
      {mn::PaintRequest,
       [](TDOCViewer& v, const std::string&) {
         v.Repaint();
         v.requests_.ClearPending();
         v.requests_.TakeNext();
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
      {mn::SaveBookRequest, [](TDOCViewer& v, const std::string& a) { v.SaveBook(a); }},
      {mn::FreeBookRequest, [](TDOCViewer& v, const std::string& a) { v.Fetching(v.downloads_.FreeBook(a)); }},
      {mn::ServerBookRequest, [](TDOCViewer& v, const std::string& a) { v.Fetching(v.downloads_.ServerBook(a)); }},
      {mn::ServerHttpRequest,
       [](TDOCViewer& v, const std::string& a) { v.Fetching(v.downloads_.ServerPage(a, false)); }},
      {mn::ServerOpenRequest,
       [](TDOCViewer& v, const std::string& a) { v.Fetching(v.downloads_.ServerPage(a, true)); }},
      {mn::UpdateRequest, [](TDOCViewer& v, const std::string& a) { v.UpdateProgram(a); }},
  };
  if (RunRequestWord(*this, kInPlace, Request)) return;
  if (Request.empty()) {
    requests_.TakeNext();
    return;
  }
  requests_.TakePending();
  // "SUBMIT " and texts without a request word do nothing.
  RunRequestWord(*this, kTakenOut, Request);
  if (!requests_.Pending().empty()) requests_.Start();
  else requests_.TakeNext();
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
        downloads_.SetQuery(Argument.substr(query + 1));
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
    RunScript([&] { script_.Run(PlainCallProgram(Call)); });
    return;
  }
  if (std::string name = CallName(Call); !script_.Defines(name)) {
    Current<DialogService>().ShowMessage("Error--Function " + name + " not found!");
    return;
  }
  RunScript([&] { script_.RunCall(Call); });
}

void TDOCViewer::AfterScriptRequest(const std::string& Request) {
  if (requests_.Pending() != Request) {
    // The script (or a box it showed) set the next request.
    requests_.Start();
  } else if (!requests_.FollowUp().empty()) {
    requests_.Set(requests_.TakeFollowUp());
  } else {
    requests_.ClearPending();
    requests_.TakeNext();
  }
}

void TDOCViewer::Fetching(bool Started) {
  // A link whose transfer was refused (the person was told why) is no last
  // link: clicked again, it is asked for again.
  if (!Started) lastLink_.clear();
}

void TDOCViewer::UpdateProgram(const std::string& Url) {
  if (downloads_.Busy()) {
    // Tried again at every tick until the downloader is free.
    SetRequest(std::string(mn::UpdateRequest) + Url);
    return;
  }
  if (downloads_.UpdateProgram(Url)) SetRequest(std::string(mn::SetContentRequest) + UpdateStartedPage());
}

void TDOCViewer::SaveBook(const std::string& Path) {
  std::optional<std::string> description = downloads_.ShelveBook(Path, ShelfFile);
  SetRequest(std::string(mn::SetContentRequest) + NewBookPage(Path, description.value_or(std::string())));
}
