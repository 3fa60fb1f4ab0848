// TDOCViewer: construction, the page reset, destruction and the host's
// layout call.
#include "viewer/docviewer.h"

#include "base/messagenames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "net/goserver/treatemessage.h"
#include "platform/controls/popupmenu.h"
#include "platform/eventguard.h"
#include "viewer/stringlistlist.h"
#include "viewer/timerlist.h"

namespace {

constexpr int kRequestInterval = 5;
// What the page runs after books moved to another shelf.
constexpr std::string_view kRedrawCall = "redrawthepage(0)";

}  // namespace

TDOCViewer::TDOCViewer()
    : exeFolder_(paths::AppDir()), requests_(kRequestInterval, [this] { ExecuteRequest(); }), downloads_(exeFolder_) {
  page_.Content().SetCanvas(&Canvas());
  page_.Wire({
      .OnPageBlock = [this](std::string& text) { ProcessPageScript(text); },
      .OnSceneMessage = [this](std::string& msg) { HandleSceneEvent(msg); },
      .OnCreateObject = [this](const std::string& p1, std::string& name, int x, int y, int w, int h, std::uint8_t kind,
                               const std::string& source) { CreatePageObject(p1, name, x, y, w, h, kind, source); },
      // A form field placed by the layout moves with it.
      .OnPlaced = [this](const PageCore::Placement& placed) { forms_.MoveField(placed.Name, placed.X, placed.Y); },
  });
  page_.Content().OnDefineMap = [this](const std::string& map, int command, const std::string& value) {
    DefineMapArea(map, command, value);
  };
  page_.Content().OnFindMap = [this](const std::string& name, TSingleMap*& map) { FindMap(name, map); };
  page_.Content().OnFindStyle = [this](const std::string& name, TLinkStyle*& style) { FindStyle(name, style); };

  page_.Scene().SetWidth(Width());
  page_.Scene().SetHeight(Height());
  page_.Objects().OnEditEnter = [this](std::string& name) { HandleEditEnter(name); };
  forms_.OnSubmit = [this](const std::string& target, TMemoryStream* body) { SubmitForm(target, body); };
  httpPool_.OnStatus = [this](std::string& notice) { HTTPStatus(notice); };
  httpPool_.OnData = [this](const std::string& notice, TMemoryStream& reply) { HTTPDataReceived(notice, reply); };
  httpPool_.OnUploadFailed = [this](const std::string& url, int code) { UploadFailed(url, code); };
  downloads_.OnNotice = [this](std::string& notice) { SendToHost(notice); };
  downloads_.OnRequest = [this](const std::string& request) { SetRequest(request); };
  downloads_.OnErrorPage = [this](const std::string& markup) { ShowContent(markup); };
  downloads_.OnUpdateStaged = [this](const std::string& staged) { HandOverUpdate(staged); };
  downloads_.OnUpdateFailed = [this] { UpdateFailed(); };
  shelves_.OnMoved = [this] {
    std::string redraw = std::string(messagenames::RunLink).append(kRedrawCall);
    HandleLink(redraw);
  };

  OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseUp(b, s, x, y); };
  OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseDown(b, s, x, y); };
  OnMouseMove = [this](TShiftState s, int x, int y) { PageMouseMove(s, x, y); };
  OnMouseLeave = [this] { PageMouseLeave(); };
  OnClick = [this] { PageClick(); };

  soundDelay_.OnRun = [this](const std::string& call) { RunScriptCall(call); };

  media_.OnPlayerDone = [this] { HandlePlayerDone(); };
  media_.OnPlayerPosition = [this](std::string& msg) { HandlePlayerPosition(msg); };
  media_.OnRecorderDone = [this](std::string& msg) { HandleRecorderDone(msg); };
  media_.OnLoadResource = [this](const std::string& name, TMemoryStream& stream) { LoadResource(name, stream); };
  panel_.OnDrop = [this](int x, int y) { RunScriptCall("PanelUp(%" + IntToStr(x) + "_" + IntToStr(y) + "%)"); };

  WireScriptHost();

  // The view's own menu, to which scripts add items.
  SetPopupMenu(&TComponent::Make<TPopupMenu>(*this));
}

TDOCViewer::~TDOCViewer() {
  destroying_ = true;
  downloads_.OnNotice = nullptr;
  downloads_.OnRequest = nullptr;
  downloads_.OnErrorPage = nullptr;
  downloads_.OnUpdateStaged = nullptr;
  downloads_.OnUpdateFailed = nullptr;
  httpPool_.OnStatus = nullptr;
  httpPool_.OnData = nullptr;
  httpPool_.OnUploadFailed = nullptr;
  media_.OnPlayerDone = nullptr;
  media_.OnPlayerPosition = nullptr;
  media_.OnRecorderDone = nullptr;
  RunDroppingErrors([&] {
    ResetDocument();
    // The application-wide holder's reference to the client empties itself.
    gameServer_.reset();
    postBody_.Clear();
    soundDelay_.Cancel();
    requests_.Stop();
    page_.Objects().Clear();
    page_.Content().Clear();
    forms_.Clear();
    page_.Scene().Clear();
  });
}

void TDOCViewer::SetProgressBar(TProgressBar* Bar) { downloads_.SetProgressBar(Bar); }

void TDOCViewer::ResetDocument() {
  requests_.ClearPending();
  requests_.Stop();
  media_.Strokes().Clear();
  panel_.SetVisible(false);
  requests_.ClearWaiting();
  if (timers_) timers_->Clear();
  stringLists_.reset();
  // Record grids among the objects empty every reference to themselves.
  page_.Objects().Clear();
  page_.Content().Clear();
  page_.Scene().Clear();
  forms_.Clear();
  pictures_.Clear();
  fieldCounter_ = kFirstFieldNumber;
  page_.RestartNames();
  lastLink_.clear();
  if (!destroying_) Repaint();
}

void TDOCViewer::Relayout() {
  fieldCounter_ = kFirstFieldNumber;
  page_.RestartNames();
  RunScript([&] {
    page_.Scene().Relayout();
    page_.Content().Relayout();
    page_.Objects().Relayout();
  });
}
