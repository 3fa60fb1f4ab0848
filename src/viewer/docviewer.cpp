// TDOCViewer: construction, the page reset, destruction and the host's
// layout call.
#include "viewer/docviewer.h"

#include <memory>

#include "base/messagenames.h"
#include "base/paths.h"
#include "base/sysutils.h"
#include "net/goserver/treatemessage.h"
#include "platform/controls/popupmenu.h"
#include "platform/eventguard.h"
#include "viewer/books/bookpages.h"
#include "viewer/docviewerparts.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/scripting/stringlistlist.h"
#include "viewer/scripting/timerlist.h"

namespace {

// The interval handed to the request queue, whose every tick calls ExecuteRequest, which runs the
// pending request.
constexpr int kRequestInterval = 5;
// What the page runs after books moved to another shelf.
constexpr std::string_view kRedrawCall = "redrawthepage(0)";

}  // namespace

// Builds each part against a view that is still being constructed. It reads exeFolder_ and
// ShelfFile, which are declared before parts_ and so are already initialised. Page also receives
// the list of object kinds it takes.
TDOCViewer::Parts::Parts(TDOCViewer& View)
    : Requests(kRequestInterval, [&View] { View.ExecuteRequest(); }),
      Downloads(View.exeFolder_),
      Shelves{View.ShelfFile},
      Page{View, {okBoard, okDefinedItem, okSelfControl, okGifImage, okMemo, okEdit, okPasswordEdit, okShape, okGrid}},
      Media{View.Canvas()},
      Panel{View} {}

// exeFolder_ must be set before parts_ is made, because Parts reads it; the order of the members
// in the class ensures this. The body then points each part's callbacks at the view's handlers.
TDOCViewer::TDOCViewer() : exeFolder_(paths::AppDir()), parts_(std::make_unique<Parts>(*this)) {
  // The text layer gets the control's canvas before any callback is wired or any page is laid out.
  parts_->Page.Content().SetCanvas(&Canvas());
  parts_->Page.Wire({
      .OnPageBlock = [this](std::string& text) { ProcessPageScript(text); },
      .OnSceneMessage = [this](std::string& msg) { HandleSceneEvent(msg); },
      .OnCreateObject = [this](const std::string& p1, std::string& name, int x, int y, int w, int h, std::uint8_t kind,
                               const std::string& source) { CreatePageObject(p1, name, x, y, w, h, kind, source); },
      // A form field placed by the layout moves with it.
      .OnPlaced =
          [this](const PageCore::Placement& placed) { parts_->Forms.MoveField(placed.Name, placed.X, placed.Y); },
  });
  // The text layer calls these three while it lays out, to define image-map areas, look up maps
  // and look up link styles by name.
  parts_->Page.Content().OnDefineMap = [this](const std::string& map, int command, const std::string& value) {
    DefineMapArea(map, command, value);
  };
  parts_->Page.Content().OnFindMap = [this](const std::string& name, TSingleMap*& map) { FindMap(name, map); };
  parts_->Page.Content().OnFindStyle = [this](const std::string& name, TLinkStyle*& style) { FindStyle(name, style); };

  // The scene starts at the control's size. Later sizes come through Resize.
  parts_->Page.Scene().SetWidth(Width());
  parts_->Page.Scene().SetHeight(Height());
  // The timer stays off until a promised size is awaited, and then ticks every kSizeWaitMs (500).
  sizeWait_.SetEnabled(false);
  sizeWait_.SetInterval(kSizeWaitMs);
  sizeWait_.SetOnTimer([this] { SizeWaitTick(); });
  parts_->Page.Objects().OnEditEnter = [this](std::string& name) { HandleEditEnter(name); };
  parts_->Forms.OnSubmit = [this](const std::string& target, TMemoryStream* body) { SubmitForm(target, body); };
  parts_->HttpPool.OnStatus = [this](std::string& notice, std::uint64_t upload) { HTTPStatus(notice, upload); };
  parts_->HttpPool.OnData = [this](std::uint64_t upload, const std::string& notice, TMemoryStream& reply) {
    HTTPDataReceived(upload, notice, reply);
  };
  parts_->HttpPool.OnUploadFailed = [this](std::uint64_t upload, const std::string& url, int code) {
    UploadFailed(upload, url, code);
  };
  parts_->Downloads.OnNotice = [this](std::string& notice) { SendToHost(notice); };
  parts_->Downloads.OnRequest = [this](const std::string& request) { SetRequest(request); };
  parts_->Downloads.OnBookArrived = [this](const std::string& path) { SaveBook(path); };
  parts_->Downloads.OnErrorPage = [this](const std::string& markup) { ShowContent(markup); };
  // The name is read at each call, so the downloader sees the book open at that moment, or an
  // empty name when none is open.
  parts_->Downloads.OnGetShownProject = [this] { return ArchiveName; };
  parts_->Downloads.OnUpdateStaged = [this](const std::string& staged) { HandOverUpdate(staged); };
  parts_->Downloads.OnUpdateFailed = [this] { UpdateFailed(); };
  parts_->Downloads.OnUpdateStarted = [this] {
    // Posted rather than set, so the update page waits behind any pending request instead of
    // replacing it.
    PostRequest(std::string(messagenames::SetContentRequest) + UpdateStartedPage());
  };
  // After a move, the page's redraw call goes through HandleLink as a RunLink message, on the same
  // path as a clicked link.
  parts_->Shelves.OnMoved = [this] {
    std::string redraw = std::string(messagenames::RunLink).append(kRedrawCall);
    HandleLink(redraw);
  };

  OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseUp(b, s, x, y); };
  OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { PageMouseDown(b, s, x, y); };
  OnMouseMove = [this](TShiftState s, int x, int y) { PageMouseMove(s, x, y); };
  OnMouseLeave = [this] { PageMouseLeave(); };
  OnClick = [this] { PageClick(); };

  // The call may outlive the page that asked for it.
  parts_->SoundDelay.OnRun = [this](const std::string& call) { RunSentCall(call, soundCallRights_); };

  parts_->Media.OnPlayerDone = [this] { HandlePlayerDone(); };
  parts_->Media.OnPlayerPosition = [this](std::string& msg) { HandlePlayerPosition(msg); };
  parts_->Media.OnRecorderDone = [this](std::string& msg) { HandleRecorderDone(msg); };
  parts_->Media.OnLoadResource = [this](const std::string& name, TMemoryStream& stream) { LoadResource(name, stream); };
  // A drop at x 10, y 20 runs "PanelUp(%10_20%)".
  parts_->Panel.OnDrop = [this](int x, int y) { RunScriptCall("PanelUp(%" + IntToStr(x) + "_" + IntToStr(y) + "%)"); };

  // The script host is wired last, after every part's handlers are in place.
  WireScriptHost();

  // The view's own menu, to which scripts add items.
  SetPopupMenu(&TComponent::Make<TPopupMenu>(*this));
}

// destroying_ is set first so that ResetDocument does not repaint. The handlers of the downloads,
// the HTTP pool and the media are then detached, so no event they raise during teardown reaches
// the view.
TDOCViewer::~TDOCViewer() {
  destroying_ = true;
  parts_->Downloads.OnNotice = nullptr;
  parts_->Downloads.OnRequest = nullptr;
  parts_->Downloads.OnBookArrived = nullptr;
  parts_->Downloads.OnErrorPage = nullptr;
  parts_->Downloads.OnGetShownProject = nullptr;
  parts_->Downloads.OnUpdateStaged = nullptr;
  parts_->Downloads.OnUpdateFailed = nullptr;
  parts_->Downloads.OnUpdateStarted = nullptr;
  parts_->HttpPool.OnStatus = nullptr;
  parts_->HttpPool.OnData = nullptr;
  parts_->HttpPool.OnUploadFailed = nullptr;
  parts_->Media.OnPlayerDone = nullptr;
  parts_->Media.OnPlayerPosition = nullptr;
  parts_->Media.OnRecorderDone = nullptr;
  // Cleanup runs with its errors dropped, because an exception leaving a destructor would end the
  // program.
  RunDroppingErrors([&] {
    ResetDocument();
    // The application-wide holder's reference to the client empties itself.
    parts_->GameServer.reset();
    parts_->PostBody.Clear();
    parts_->SoundDelay.Cancel();
    parts_->Requests.Stop();
    parts_->Page.Objects().Clear();
    parts_->Page.Content().Clear();
    parts_->Forms.Clear();
    parts_->Page.Scene().Clear();
  });
}

PageCore& TDOCViewer::Page() { return parts_->Page; }

const PageCore& TDOCViewer::Page() const { return parts_->Page; }

void TDOCViewer::SetProgressBar(TProgressBar* Bar) { parts_->Downloads.SetProgressBar(Bar); }

// Empties what a page leaves behind: queued requests and the request timer, strokes, the floating
// panel, timers, string lists, objects, layers, forms and pictures.
void TDOCViewer::ResetDocument() {
  parts_->Requests.ClearPending();
  parts_->Requests.Stop();
  parts_->Media.Strokes().Clear();
  parts_->Panel.SetVisible(false);
  parts_->Requests.ClearWaiting();
  // A paint or rewrite left for after a request is this page's.
  parts_->Requests.ClearFollowUp();
  // Timers exist only once a script has made them, so they may be null. They are cleared in place,
  // while the string lists are dropped whole so that MadeStringLists creates them afresh.
  if (parts_->Timers) parts_->Timers->Clear();
  parts_->StringLists.reset();
  // Record grids among the objects empty every reference to themselves.
  parts_->Page.Objects().Clear();
  parts_->Page.Content().Clear();
  parts_->Page.Scene().Clear();
  parts_->Forms.Clear();
  parts_->Pictures.Clear();
  // The next page's unnamed form fields are numbered from 1000 again.
  fieldCounter_ = kFirstFieldNumber;
  parts_->Page.RestartNames();
  // Once cleared, the same link followed on the next page is not dropped as a repeat.
  lastLink_.clear();
  // A control being torn down is not painted.
  if (!destroying_) Repaint();
}

// Numbering restarts so that each pass names unnamed fields the same way. The first such field is
// 1000 on every layout, not the next number after the last pass.
void TDOCViewer::Relayout() {
  fieldCounter_ = kFirstFieldNumber;
  parts_->Page.RestartNames();
  RunScript([&] {
    parts_->LayoutWork = limits::Posting();
    parts_->Page.Scene().Relayout();
    // Image maps are restarted before the text layer lays out, because that layout calls
    // DefineMapArea and FindMap.
    parts_->ImageMaps.StartLayout();
    parts_->Page.Content().Relayout();
    parts_->Page.Objects().Relayout();
  });
}
