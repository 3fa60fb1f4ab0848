// TDOCViewer: construction, the page reset, destruction and the host's
// layout call.
#include "viewer/docviewer.h"

#include "base/paths.h"
#include "net/goserver/treatemessage.h"
#include "platform/controls/image.h"
#include "platform/controls/panel.h"
#include "platform/controls/popupmenu.h"
#include "platform/eventguard.h"
#include "sound/sound_player.h"
#include "sound/sound_recorder.h"
#include "sound/soundlibraries.h"
#include "viewer/viewerparts.h"

namespace {

constexpr int kRequestInterval = 5;
// The floating panel's place and size when it is made.
constexpr int kPanelPlace = 20;
constexpr int kPanelSize = 30;

}  // namespace

TDOCViewer::TDOCViewer() : requests_(kRequestInterval, [this] { ExecuteRequest(); }) {
  Content.SetCanvas(&Canvas());
  Content.OnGetImage = [this](TBitmap& bitmap, const std::string& name) { ProvideImage(bitmap, name); };
  Content.OnCreateObject = [this](const std::string& p1, std::string& name, int x, int y, int w, int h,
                                  std::uint8_t kind,
                                  const std::string& source) { CreatePageObject(p1, name, x, y, w, h, kind, source); };
  Content.OnPageBlock = [this](std::string& text) { ProcessPageScript(text); };
  Content.OnObjectPlaced = [this](std::string& text) { ObjectMoved(text); };
  Content.OnDefineMap = [this](const std::string& map, int command, const std::string& value) {
    DefineMapArea(map, command, value);
  };
  Content.OnFindMap = [this](const std::string& name, TSingleMap*& map) { FindMap(name, map); };
  Content.OnFindStyle = [this](const std::string& name, TLinkStyle*& style) { FindStyle(name, style); };
  Content.OnLink = [this](std::string& msg) { HandleLink(msg); };
  Content.OnLoadResource = [this](const std::string& name, TMemoryStream& stream) { LoadResource(name, stream); };

  Scene = Current<ViewerParts>().MakeScene();
  Scene->SetWidth(Width());
  Scene->SetHeight(Height());
  Scene->OnGetImage = Content.OnGetImage;
  Scene->OnLoadResource = Content.OnLoadResource;
  Scene->OnCreateControl = [this](int kind, TComponent*& control) { CreateSceneControl(kind, control); };
  Scene->OnLoadScriptStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                     std::uint8_t mode) { LoadScriptStream(name, stream, mode); };
  Scene->OnEventMessage = [this](std::string& msg) { HandleSceneEvent(msg); };
  Scene->OnEditFocus = [this](std::string& name) { EditFocusChanged(name); };
  page_.Objects().OnEditEnter = [this](std::string& name) { HandleEditEnter(name); };
  Forms.OnSubmit = [this](const std::string& target, TMemoryStream* body) { SubmitForm(target, body); };
  HttpPool.OnStatus = [this](std::string& notice) { HTTPStatus(notice); };
  HttpPool.OnData = [this](const std::string& notice, TMemoryStream& reply) { HTTPDataReceived(notice, reply); };
  Downloader.OnStatus = [this](std::string& notice) { DownloadStatus(notice); };

  OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseUp(b, s, x, y); };
  OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseDown(b, s, x, y); };
  OnMouseMove = [this](TShiftState s, int x, int y) { PageMouseMove(s, x, y); };
  OnClick = [this] { PageClick(); };

  ExeFolder = paths::AppDir();

  soundDelay_.OnRun = [this](const std::string& call) { RunScriptCall(call); };

  if (SoundLibrariesPresent()) {
    Player = std::make_unique<TSound_player>();
    Player->OnDone = [this] { HandlePlayerDone(); };
    Player->OnPosition = [this](std::string& msg) { HandlePlayerPosition(msg); };
  }

  FloatingPanel = std::make_unique<TPanel>();
  FloatingPanel->SetParent(this);
  FloatingPanel->SetBounds(kPanelPlace, kPanelPlace, kPanelSize, kPanelSize);
  FloatingPanel->Hide();
  PanelImage = std::make_unique<TImage>();
  PanelImage->SetParent(FloatingPanel.get());
  PanelImage->SetAlign(alClient);
  PanelImage->OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { PanelImageMouseDown(b, s, x, y); };
  PanelImage->OnMouseMove = [this](TShiftState s, int x, int y) { PanelDragMove(s, x, y); };
  PanelImage->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { PanelMouseUp(b, s, x, y); };
  FloatingPanel->OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { PanelMouseUp(b, s, x, y); };

  ActionRecorder = std::make_unique<TActionRecorder>();
  ActionRecorder->SetCanvas(&Canvas());

  WireScriptHost();

  // The view's own menu, to which scripts add items.
  SetPopupMenu(&TComponent::Make<TPopupMenu>(*this));
}

TDOCViewer::~TDOCViewer() {
  Destroying = true;
  Downloader.OnStatus = nullptr;
  HttpPool.OnStatus = nullptr;
  HttpPool.OnData = nullptr;
  RunDroppingErrors([&] {
    ResetDocument();
    ShelfMenu.reset();
    PanelImage.reset();
    FloatingPanel.reset();
    ActionRecorder.reset();
    Player.reset();
    // The application-wide holder's reference to the client empties itself.
    GameServer.reset();
    SoundBuffer.Clear();
    PostBody.Clear();
    soundDelay_.Cancel();
    requests_.Stop();
    page_.Objects().Clear();
    SoundRecorder.reset();
    Content.Clear();
    Forms.Clear();
    Scene.reset();
  });
}

void TDOCViewer::SetProgressBar(TProgressBar* Bar) {
  ProgressBar = Bar;
  Downloader.SetProgressBar(Bar);
}

void TDOCViewer::ResetDocument() {
  requests_.ClearPending();
  requests_.Stop();
  ActionRecorder->Clear();
  FloatingPanel->Hide();
  requests_.ClearWaiting();
  if (Timers) Timers->Clear();
  StringLists.reset();
  // Record grids among the objects empty every reference to themselves.
  page_.Objects().Clear();
  Content.Clear();
  Scene->Clear();
  Forms.Clear();
  Pictures.Clear();
  FieldCounter = kFirstFieldNumber;
  page_.RestartNames();
  LastLink.clear();
  if (!Destroying) Repaint();
}

void TDOCViewer::Relayout() {
  FieldCounter = kFirstFieldNumber;
  page_.RestartNames();
  RunScript([&] {
    Scene->Relayout();
    Content.Relayout();
    page_.Objects().Relayout();
  });
}
