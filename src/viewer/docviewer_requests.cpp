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
#include "viewer/timerlist.h"

namespace {

constexpr std::string_view kFrame = "FRAME ";

// The argument of a request: the text after its first blank.
std::string argumentOf(const std::string& request) {
  std::size_t blank = request.find(' ');
  return blank == std::string::npos ? std::string() : request.substr(blank + 1);
}

}  // namespace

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
  ScriptWorkScope budget(timer ? ScriptWorkScope::TickSteps() : ScriptWorkScope::RequestSteps());
  RunScript([&] {
    requests_.Stop();
    if (requests_.Pending().starts_with(kFrame)) {
      std::string frameset = requests_.TakePending();
      SendToHost(frameset);
    } else {
      requests_.PromotePriority();
      std::string word = gbk::upper(requests_.Pending());
      if (word == "DOCREWRITE") {
        requests_.ClearPending();
        DocRewrite();
        requests_.ClearWaiting();
        return;
      }
      if (word == "PAINT") {
        Repaint();
        requests_.ClearPending();
      } else if (!requests_.Pending().empty()) {
        RunRequest(std::string(requests_.Pending()));
        return;
      }
    }
    // The queue moves on whenever a tick leaves nothing pending.
    if (requests_.Pending().empty()) requests_.TakeNext();
  });
  // A failing request must not stop the queue either.
  if (requests_.Pending().empty() && !requests_.Ticking()) requests_.TakeNext();
  if (timer && budget.Exhausted() && timers_) timers_->StopTimer(*timer);
}

void TDOCViewer::RunRequest(const std::string& Request) {
  if (Request.starts_with(messagenames::RunScriptRequest)) {
    std::string request = Request;
    RunScriptRequest(request.substr(messagenames::RunScriptRequest.size()));
    AfterScriptRequest(request);
    return;
  }
  // Another request runs taken out of the queue's place: whatever it sets
  // (a page's frameset, the next page of a download) runs at the next tick.
  std::string request = requests_.TakePending();
  std::string argument = argumentOf(request);
  std::string word = request.substr(0, request.find(' ') + 1);
  if (word == messagenames::OpenBookRequest || word == messagenames::LocalOpenRequest || word == "NEWARCHIVE " ||
      word == "NEWHTTP ") {
    OpenRequested(word, argument);
  } else if (word == "SETCONTENT ") {
    ShowContent(argument);
  } else if (word == "SAVEBOOK ") {
    SaveBook(argument);
  } else if (word == "FREEBOOK ") {
    downloads_.FreeBook(argument);
  } else if (word == "SERVERBOOK ") {
    downloads_.ServerBook(argument);
  } else if (word == "SERVERHTTP " || word == "SERVEROPEN ") {
    downloads_.ServerPage(argument, word == "SERVEROPEN ");
  } else if (word == "UPDATE ") {
    UpdateProgram(argument);
  }
  // "SUBMIT " and texts without a request word do nothing.
  if (!requests_.Pending().empty()) requests_.Start();
  else requests_.TakeNext();
}

void TDOCViewer::OpenRequested(const std::string& Word, const std::string& Argument) {
  if (Word == "NEWARCHIVE ") {
    OpenArchive(Argument);
  } else if (Word == "NEWHTTP ") {
    OpenDownloadedPage(Argument);
  } else {
    std::string path = Argument;
    if (Word == messagenames::LocalOpenRequest) {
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

void TDOCViewer::UpdateProgram(const std::string& Url) {
  if (downloads_.Busy()) {
    // Tried again at every tick until the downloader is free.
    SetRequest("UPDATE " + Url);
    return;
  }
  if (downloads_.UpdateProgram(Url)) SetRequest("SETCONTENT " + UpdateStartedPage());
}

void TDOCViewer::SaveBook(const std::string& Path) {
  std::optional<std::string> description = downloads_.ShelveBook(Path, ShelfFile);
  SetRequest("SETCONTENT " + NewBookPage(Path, description.value_or(std::string())));
}
