#pragma once
// The owned parts of the page view (TDOCViewer::Parts), for the view's own
// files: the page, its forms, the script host, the request queue, the
// transfers, the cache, the media devices and the floating panel. Kept out
// of docviewer.h so that the host window and the page objects do not
// rebuild when a part changes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/postedwork.h"
#include "base/streams.h"
#include "markup/input/imagemaps.h"
#include "markup/styles/stylelist.h"
#include "net/http/httpconnections.h"
#include "platform/drawbudget.h"
#include "platform/opendialog.h"
#include "script/stepbudget.h"
#include "script/values/textbudget.h"
#include "viewer/books/bookdirectory.h"
#include "viewer/books/bookdownloads.h"
#include "viewer/books/shelfchooser.h"
#include "viewer/docviewer.h"
#include "viewer/media/pagepictures.h"
#include "viewer/media/resourcecache.h"
#include "viewer/media/soundthenrun.h"
#include "viewer/media/viewmedia.h"
#include "viewer/objects/formobject.h"
#include "viewer/page/floatingpanel.h"
#include "viewer/page/pagecore.h"
#include "viewer/requests/pathorigin.h"
#include "viewer/requests/postbody.h"
#include "viewer/requests/requestqueue.h"
#include "viewer/scripting/scripthost.h"

class TStringListList;
class TTimerList;
class TTreateMessage;

// Each part keeps its own state; they are made in this order once the view
// is, and go in the reverse order before it.
struct TDOCViewer::Parts {
  explicit Parts(TDOCViewer& View);

  // The page's program and routines.
  ScriptHost Script;
  // The source of the page shown, kept for DocRewrite, in the scripts'
  // text budget.
  TextLease PageSource;
  // The call that waits for the end of a sound.
  SoundThenRun SoundDelay;
  // The page's form fields.
  TFormObject Forms;
  TStyleList Styles;
  // The page's named timers; none until a script command makes them.
  std::unique_ptr<TTimerList> Timers;
  // The page's named string lists; none until a script command makes them.
  std::unique_ptr<TStringListList> StringLists;
  ResourceCache Cache;
  BookDirectory Directory;
  // The pictures of the page shown, each decoded once.
  PagePictures Pictures;
  // The queue that the request timer works off, one request a tick.
  RequestQueue Requests;
  // The online Go server's client.
  std::unique_ptr<TTreateMessage> GameServer;
  // The HTTP pool: uploads and the page's remote resources.
  THTTPConnections HttpPool;
  // The requests (and replies) that the pool's uploads hold, in the
  // scripts' text budget: a page posting in a loop makes a job each time.
  TextLease Uploads;
  // The captions of the items that pages added to the popup menu, in the
  // scripts' text budget: the items stay as long as the view.
  TextLease MenuCaptions;
  // The work that sent each upload whose reply is awaited, by the upload's
  // tag: its reply, or the event its failure raises, runs on its account
  // and with no more than its sender's rights.
  std::map<std::uint64_t, PostedWork> UploadWork;
  std::uint64_t LastUpload = 0;
  // The work that last laid the page's text out: what a resource's arrival
  // lays out again runs on its account (the page asks for its pictures
  // when it is painted, outside any work).
  limits::AccountRef LayoutWork;
  // The request that page scripts build part by part.
  TPostBody PostBody;
  // The browse buttons of the page's file fields open it.
  TOpenDialog FileDialog;
  // The downloader's transfers and the book being asked for.
  BookDownloads Downloads;
  // The popup through which scripts move books to another shelf.
  ShelfChooser Shelves;
  // The image maps of the open book's pages: a page's own map replaces the
  // older one of its name, another book empties them (TMaps).
  TMaps ImageMaps;
  // The scene, the text layer, the embedded objects and their names. Pages
  // place every object kind.
  PageCore Page;
  // The player, the sound recorder, the sound buffer and the mouse
  // recorder, and the panel that floats over the page (its release runs
  // PanelUp with the point released). Both draw on or sit in the view;
  // they go before the page.
  ViewMedia Media;
  FloatingPanel Panel;
};

// The host path of a local file a name gives, or nothing when refused:
// names that pages give stay inside the install folder.
std::optional<std::filesystem::path> LocalFile(const std::string& Name, PathOrigin Origin);

template <class Work>
void TDOCViewer::RunScript(Work&& work) {
  // Each piece of script work (a page load with all its blocks, a request,
  // an event's call) shares one step budget; inside a timer's tick it
  // shares the tick's. What it draws is one paint.
  ScriptWorkScope budget(ScriptWorkScope::RequestSteps());
  DrawBudget::Paint paint;
  auto objects = parts_->Page.Objects().Hold();
  auto fields = parts_->Forms.Hold();
  try {
    work();
  } catch (...) {
    // A failing script call simply has no further effect.
  }
}
