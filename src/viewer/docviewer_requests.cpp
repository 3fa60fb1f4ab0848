// TDOCViewer: the request queue - one pending request, a priority request
// and a first-in-first-out list behind them, run one per tick of the
// request timer. The request words that open pages, run scripts and start
// downloads belong to the request language.
#include "base/gbk.h"
#include "viewer/docviewer.h"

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

void TDOCViewer::TakeNextRequest() {
  if (RequestQueue.Count() == 0) return;
  PendingRequest = RequestQueue[0];
  RequestQueue.Delete(0);
  RequestTimer.SetEnabled(true);
}

void TDOCViewer::ExecuteRequest() {
  RunScript([&] {
    RequestTimer.SetEnabled(false);
    if (PendingRequest.starts_with("FRAME ")) {
      std::string frameset = PendingRequest;
      PendingRequest.clear();
      if (OnSendMessage) OnSendMessage(frameset);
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
      } else if (!PendingRequest.starts_with("FRAME ")) {
        PendingRequest.clear();
      }
    }
    // The queue moves on whenever a tick leaves nothing pending.
    if (PendingRequest.empty()) TakeNextRequest();
  });
}
