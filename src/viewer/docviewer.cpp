// TDOCViewer: construction, the page reset, destruction and the host's
// layout call.
#include "viewer/docviewer.h"

#include "base/messagenames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "net/goserver/treatemessage.h"
#include "platform/controls/popupmenu.h"
#include "platform/eventguard.h"

namespace {

constexpr int kRequestInterval = 5;
// What the page runs after books moved to another shelf.
constexpr std::string_view kRedrawCall = "redrawthepage(0)";

}  // namespace

TDOCViewer::TDOCViewer()
    : exeFolder_(paths::AppDir()), requests_(kRequestInterval, [this] { ExecuteRequest(); }), downloads_(exeFolder_) {
  page_.Content().SetCanvas(&Canvas());
  page_.Content().OnGetImage = [this](TBitmap& bitmap, const std::string& name) { ProvideImage(bitmap, name); };
  page_.Content().OnCreateObject = [this](const std::string& p1, std::string& name, int x, int y, int w, int h,
                                          std::uint8_t kind, const std::string& source) {
    CreatePageObject(p1, name, x, y, w, h, kind, source);
  };
  page_.Content().OnPageBlock = [this](std::string& text) { ProcessPageScript(text); };
  page_.Content().OnObjectPlaced = [this](std::string& text) { ObjectMoved(text); };
  page_.Content().OnDefineMap = [this](const std::string& map, int command, const std::string& value) {
    DefineMapArea(map, command, value);
  };
  page_.Content().OnFindMap = [this](const std::string& name, TSingleMap*& map) { FindMap(name, map); };
  page_.Content().OnFindStyle = [this](const std::string& name, TLinkStyle*& style) { FindStyle(name, style); };
  page_.Content().OnLink = [this](std::string& msg) { HandleLink(msg); };
  page_.Content().OnLoadResource = [this](const std::string& name, TMemoryStream& stream) {
    LoadResource(name, stream);
  };

  page_.Scene().SetWidth(Width());
  page_.Scene().SetHeight(Height());
  page_.Scene().OnGetImage = page_.Content().OnGetImage;
  page_.Scene().OnLoadResource = page_.Content().OnLoadResource;
  page_.Scene().OnCreateControl = [this](int kind, TComponent*& control) { CreateSceneControl(kind, control); };
  page_.Scene().OnLoadScriptStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                            std::uint8_t mode) { LoadScriptStream(name, stream, mode); };
  page_.Scene().OnEventMessage = [this](std::string& msg) { HandleSceneEvent(msg); };
  page_.Scene().OnEditFocus = [this](std::string& name) { EditFocusChanged(name); };
  page_.Objects().OnEditEnter = [this](std::string& name) { HandleEditEnter(name); };
  forms_.OnSubmit = [this](const std::string& target, TMemoryStream* body) { SubmitForm(target, body); };
  httpPool_.OnStatus = [this](std::string& notice) { HTTPStatus(notice); };
  httpPool_.OnData = [this](const std::string& notice, TMemoryStream& reply) { HTTPDataReceived(notice, reply); };
  downloads_.OnNotice = [this](std::string& notice) {
    if (auto send = OnSendMessage) send(notice);
  };
  downloads_.OnRequest = [this](const std::string& request) { SetRequest(request); };
  downloads_.OnErrorPage = [this](const std::string& markup) { ShowContent(markup); };
  downloads_.OnUpdateStaged = [this](const std::string& staged) { HandOverUpdate(staged); };
  shelves_.OnMoved = [this] {
    std::string redraw = std::string(messagenames::RunLink).append(kRedrawCall);
    HandleLink(redraw);
  };

  OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseUp(b, s, x, y); };
  OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseDown(b, s, x, y); };
  OnMouseMove = [this](TShiftState s, int x, int y) { PageMouseMove(s, x, y); };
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
  httpPool_.OnStatus = nullptr;
  httpPool_.OnData = nullptr;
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
