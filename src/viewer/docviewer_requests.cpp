// TDOCViewer: the request queue - one pending request, a priority request,
// a follow-up request and a first-in-first-out list behind them, run one
// per tick of the request timer - and the request words that run scripts
// and open pages. The download words are in docviewer_downloads.cpp.
#include "base/gbk.h"
#include "base/messagenames.h"
#include "platform/dialogs.h"
#include "viewer/callprogram.h"
#include "viewer/docviewer.h"

namespace {

constexpr std::string_view kFrame = "FRAME ";

// The argument of a request: the text after its first blank.
std::string argumentOf(const std::string& request) {
  std::size_t blank = request.find(' ');
  return blank == std::string::npos ? std::string() : request.substr(blank + 1);
}

}  // namespace

void TDOCViewer::PostRequest(const std::string& Request) {
  if (RequestTimer.Enabled() || RequestQueue.Count() > 0) {
    RequestQueue.Add(Request);
    // A queue left waiting behind a stopped timer would never move again.
    RequestTimer.SetEnabled(true);
    return;
  }
  PendingRequest = Request;
  RequestTimer.SetEnabled(true);
}

void TDOCViewer::SetRequest(const std::string& Request) {
  PendingRequest = Request;
  RequestTimer.SetEnabled(true);
}

void TDOCViewer::TakeNextRequest() {
  if (RequestQueue.Count() == 0) return;
  PendingRequest = RequestQueue[0];
  RequestQueue.Delete(0);
  RequestTimer.SetEnabled(true);
}

void TDOCViewer::ExecuteRequest() {
  RunScript([&] {
    RequestTimer.SetEnabled(false);
    if (PendingRequest.starts_with(kFrame)) {
      std::string frameset = std::exchange(PendingRequest, std::string());
      if (auto send = OnSendMessage) send(frameset);
    } else {
      if (!PriorityRequest.empty()) PendingRequest = std::exchange(PriorityRequest, std::string());
      std::string word = gbk::upper(PendingRequest);
      if (word == "DOCREWRITE") {
        PendingRequest.clear();
        DocRewrite();
        RequestQueue.Clear();
        return;
      }
      if (word == "PAINT") {
        Repaint();
        PendingRequest.clear();
      } else if (!PendingRequest.empty()) {
        RunRequest(PendingRequest);
        return;
      }
    }
    // The queue moves on whenever a tick leaves nothing pending.
    if (PendingRequest.empty()) TakeNextRequest();
  });
  // A failing request must not stop the queue either.
  if (PendingRequest.empty() && !RequestTimer.Enabled()) TakeNextRequest();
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
  std::string request = std::exchange(PendingRequest, std::string());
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
    FreeBook(argument);
  } else if (word == "SERVERBOOK ") {
    ServerBook(argument);
  } else if (word == "SERVERHTTP " || word == "SERVEROPEN ") {
    ServerHttp(argument, word == "SERVEROPEN ");
  } else if (word == "UPDATE ") {
    UpdateProgram(argument);
  }
  // "SUBMIT " and texts without a request word do nothing.
  if (!PendingRequest.empty()) RequestTimer.SetEnabled(true);
  else TakeNextRequest();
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
        StoredQuery = Argument.substr(query + 1);
        path = Argument.substr(0, query);
      }
    }
    OpenLocalPage(path);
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
  if (PendingRequest != Request) {
    // The script (or a box it showed) set the next request.
    RequestTimer.SetEnabled(true);
  } else if (!FollowUpRequest.empty()) {
    SetRequest(std::exchange(FollowUpRequest, std::string()));
  } else {
    PendingRequest.clear();
    TakeNextRequest();
  }
}
