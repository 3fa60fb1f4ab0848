#pragma once
// The page view control that every reader window shows its pages in.
//
// A page is shown as four layers, bottom to top: the scene (an XML backdrop
// of widgets, in control coordinates), the text layer (the page's mark-up
// laid out in flows), the in-page forms and the embedded objects (both in
// page coordinates: a page point's y is the control point's y plus
// ScrollY). Around the layers the view hosts the page's scripts, keeps a
// cache of the resources its pages name, and queues requests that its
// timer runs one per tick.
//
// The road of a page: an opener (docviewer_loading.cpp) reads a page
// source, joins its lines, splits off the scene part between "<SCENE>" and
// "</SCENE>", empties the page (ResetDocument), gives the scene part to the
// scene and the rest to the text layer. Laying it out, the mark-up engine
// calls back for pictures (docviewer_resources.cpp), for embedded objects
// (docviewer_objects.cpp) and for script, style and frameset blocks
// (docviewer_pageblocks.cpp). Painting composes the layers in a back buffer
// and routes the mouse and keys to them (docviewer_paint.cpp,
// docviewer_input.cpp). Scripts run through docviewer_scripthost.cpp and
// reach the view back through the command tables
// (commands/docviewer_dispatch.cpp); requests wait in
// docviewer_requests.cpp. docviewer.cpp builds, resets and frees the view.
//
// The road of a click: the text layer hands a link to HandleLink
// (docviewer_links.cpp), which forwards window commands to the host or
// turns the link into a request; the request timer runs one request per
// tick - a script call, a page to open, a download to start
// (docviewer_requests.cpp; the downloader's transfers are BookDownloads).
// Boards, the scene, sound, memos and the game server report through the
// script events (docviewer_scriptevents.cpp); uploads and resource
// downloads end in docviewer_replies.cpp; the popup menus and the focus
// rule of text boxes are in docviewer_panel.cpp.
//
// The view is made of owned parts, each with its own state (Parts, in
// docviewerparts.h, which only the view's own files and the tests' access
// include): the page (PageCore: content, scene, objects), the script host
// (ScriptHost), the request queue (RequestQueue), the downloader's
// transfers (BookDownloads), the shelf popup (ShelfChooser), the sound
// devices and mouse recorder (ViewMedia) and the panel that floats over
// the page (FloatingPanel). Page objects see the view as a PageObjectHost and
// script commands through their roles (commandroles.h); the host window
// sets and hears only the fields, events and operations of the public part
// of the class.
//
// Paths inside the view are system text ("\" between parts). Names that
// pages give are kept inside the install folder; names the host gives are
// taken as they are (PathOrigin).
//
// What a page may do to the user's shelf is decided where its source is
// read (PageRights): a member of one of the reader's own packages gives
// rights, a file, a download or a posted text none, whatever book the view
// has open. The page's program keeps the lesser rights of every source
// whose code it holds; a call that another page or window sends runs with
// none, and so do the requests and timers it leaves for later.
//
// Every entry from the event loop (paint, timers, mouse, keys, layout
// callbacks, script runs) catches what its work throws.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "base/limits/workaccount.h"
#include "base/pagerights.h"
#include "platform/controls/customcontrol.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "viewer/commandroles.h"
#include "viewer/objects/pageobjecthost.h"
#include "viewer/page/fixwindowgate.h"
#include "viewer/requests/pathorigin.h"

class PageBoard;
class PageCore;
class SceneNode;
class TActionRecorder;
class TBitmap;
struct TLinkStyle;
class TMemoryStream;
class TMenuItem;
class TPostBody;
class TProgressBar;
class TSingleMap;
class TSingleTimer;
class TSound_player;
class TSound_Recorder;
class TStringList;
class TStringListList;
class TTimerList;
class TTreateMessage;
class TVCLBoard;
class ViewMedia;
struct TPaintArea;

class TDOCViewer : public TCustomControl, public PageObjectHost, public CommandRoles {
public:
  // The stream hook's mode for a script that saves (LoadScriptStream).
  static constexpr std::uint8_t kStoreStream = 1;
  // The ticks of the wait for a size that the host answered it will give
  // (sizeWait_).
  static constexpr int kSizeWaitMs = 500;
  // The width at which a view `ViewWidth` pixels wide lays its page text
  // out: its own, less the vertical bar's, whether the bar shows or not.
  static int TextWidthOf(int ViewWidth);

  TDOCViewer();
  ~TDOCViewer() override;

  // --- Events and fields of the host window ---
  TGetImage OnGetImage;
  // The one channel to the host window.
  TSendMessage OnSendMessage;
  std::string ArchiveName;  // the open book package; empty when none
  std::string ShelfFile;
  std::string ParentTitle;
  bool InFrame = false;
  std::string FrameName;
  // The smallest width the page asks of its window; 0: no limit.
  int MinWidth = 0;

  // --- Operations of the host window ---
  void SetProgressBar(TProgressBar* Bar);
  // "OPENBOOK://", "FILE://", "SYS...://", "HTTP://" or "RUN://" links;
  // `Origin` says who named the link, and so whether its local path must
  // lie inside the install folder.
  void OpenURL(const std::string& Link, PathOrigin Origin);
  // A "RUN://" call, an inline page after ":", or a page by name.
  void StartLoad(const std::string& Text);
  // A book package by its path; a book that is not there, or has no start
  // page, is named in a message and the page shown stays.
  void OpenBookFile(const std::string& Path);
  // Whether the view shows a page that an opener read.
  bool ShowsPage() const { return !pageSource_.empty(); }
  void RunScriptCall(const std::string& Call);
  std::string GetScriptVariable(const std::string& Name);
  // Lays the scene, the text and the self-drawn controls out again.
  void Relayout();
  void PageKeyPress(char& Key);
  void PageKeyUp(std::uint16_t& Key, TShiftState Shift);
  void PageKeyDown(std::uint16_t& Key, TShiftState Shift);
  void WheelDown();
  void WheelUp();
  // A wheel turn that no part of the page took, as every window that shows
  // the view answers it: the page scrolls by WheelScroll and the turn is
  // handled.
  void ScrollByWheel(int WheelDelta, bool& Handled);
  // The scene, the text layer, the embedded objects and their names.
  PageCore& Page();
  const PageCore& Page() const;

  // --- What the page's script commands ask of the view ---
  // Empties the page.
  void ResetDocument() override;
  // Lays the kept page source out again; scripts, timers and the scroll
  // position stay.
  void DocRewrite() override;
  // Every clicked link, directive and page-object message: forwards it to
  // the host, parses a form, or turns it into a request.
  void HandleLink(std::string& Msg) override;
  // Appends mark-up as a new flow at the end of the page.
  void AppendPageText(const std::string& Text) override;
  // Fills the stream with the named resource, positioned at its start;
  // gives the rights of where it was read.
  PageRights LoadResource(const std::string& Name, TMemoryStream& Stream) override;
  // How far the page is scrolled down; setting it moves the bar too, and
  // the caller paints.
  int ScrollY() const override { return scrollY_; }
  void SetScrollY(int Position) override;
  // The request that page scripts build part by part, and its sending to
  // `Target` (host and path joined) once it is finished.
  TPostBody& ScriptPost() override;
  void SendScriptPost(const std::string& Target) override;
  // The page's named timers and string lists; none until a script command
  // makes them.
  TTimerList* Timers() override;
  // Adds a timer whose ticks run its command (HandleTimerCommand).
  void AddTimer(std::unique_ptr<TSingleTimer> Timer) override;
  TStringListList* StringLists() override;
  TStringListList& MadeStringLists() override;
  // The online Go server's client.
  TTreateMessage* GameServer() override;
  TTreateMessage& MadeGameServer() override;
  void Redraw() override { Repaint(); }
  int ViewHeight() const override { return Height(); }
  void SetMouseDisabled(bool Disabled) override { mouseDisabled_ = Disabled; }
  void AddMenuItem(const std::string& Caption) override;
  const std::string& ShelfFileName() const override { return ShelfFile; }
  PageRights Rights() const override;
  bool SendToHost(std::string& Msg) override;

protected:
  void Paint() override;
  void VScroll(TScrollCode Code, int Pos) override;
  void HScroll(TScrollCode Code, int Pos) override;
  void DblClick() override;
  // The wheel over a self-drawn control scrolls what that control shows
  // under the pointer (a nested document); anywhere else it goes on to the
  // host window, which scrolls the page (ScrollByWheel).
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  // A new size given while page work runs (the window sized to what the
  // page showed or asked for) is that work's: the next layout at it runs
  // on the work's account (windowWork_).
  void Resize() override;

private:
  struct Parts;
  // Tests reach the parts and the handlers below through it.
  friend class DocViewerAccess;

  // Form fields without a name get this number and up, afresh at every
  // layout pass (embedded objects: PageCore).
  static constexpr int kFirstFieldNumber = 1000;

  // --- What the page's objects ask of their host ---
  TCanvas* ObjectCanvas() override { return &Canvas(); }
  TWinControl* ObjectParent() override { return this; }
  std::string PackageName() const override { return ArchiveName; }
  void ProvideImage(TBitmap& Bitmap, const std::string& Name) override;
  // Mode 0 loads the named member into the stream, kStoreStream stores it.
  void LoadScriptStream(const std::string& Name, std::unique_ptr<TMemoryStream>& Stream, std::uint8_t Mode) override;
  void GetScrollOffset(int& Offset) const override { Offset = scrollY_; }
  void ObjectMessage(std::string& Msg) override { HandleLink(Msg); }
  void BoardMessage(std::string& Msg) override { HandleBoardEvent(Msg); }
  // The name of the self-drawn control or drawing that took the focus.
  void EditFocusChanged(std::string& Name) override;
  void WordCount(std::string& Msg) override { HandleWordCount(Msg); }
  PageRights ReadBookMember(const std::string& Member, TMemoryStream& Stream) override;

  // --- What the page's script commands ask of the view (docviewer_commandhost.cpp) ---
  bool HasObjects() const override;
  std::vector<TVCLBoard*> ObjectsNamed(std::string_view Name) override;
  SceneNode* NodeNamed(std::string_view Name) override;
  PageBoard* FormBoardNamed(std::string_view Name) override;
  void SetObjectsVisible(const std::string& Names, bool Visible) override;
  void SetFormInputValue(const std::string& Name, const std::string& Value) override;
  void SetToolGroupPanel(const std::string& Definition) override;
  bool HasText() const override;
  int FindIdRange(const std::string& Id, int& Height) override;
  void SetArbiFont(const std::string& Name, bool On) override;
  bool RequestsWaiting() const override;
  void SetFollowUp(const std::string& Request) override;
  void SetPriorityRequest(const std::string& Request) override;
  bool DefinesRoutine(const std::string& Name) const override;
  std::string CallRoutine(const std::string& Name, const std::string& Args) override;
  void SetScriptVariable(const std::string& Name, const std::string& Value) override;
  void Echo(std::string_view Text) override;
  void SetPanelEdge(PanelEdge Edge, int Value) override;
  void SetPanelVisible(bool Visible) override;
  void ShowPanelPicture(const TBitmap& Picture) override;
  void DrawPanelPicture(const TBitmap& Picture) override;
  void ChooseShelfForBook(const std::string& Record, int ID) override;
  void ChooseShelfForBooks(const std::string& IDs, int FirstID) override;
  void MoveBookToShelf(const std::string& Record, const std::string& Shelf) override;
  void PlaySound(const std::string& Sound) override;
  void PlaySoundThenRun(const std::string& Sound, const std::string& Call) override;
  ViewMedia& Media() override;

  // --- Page loading (docviewer_loading.cpp) ---
  // A page path or resource name, or a package path; `Origin` as for
  // OpenURL.
  void OpenLocalPage(const std::string& Path, PathOrigin Origin);
  void OpenFromParam(const std::string& Link);
  // A downloaded project package; its page is "index.txt".
  void OpenArchive(const std::string& Path);
  // A downloaded page file.
  void OpenDownloadedPage(const std::string& Path);
  // Lays the mark-up out as the page's text layer; the caller paints.
  void SetContent(const std::string& Markup);
  // The mark-up shown as the page in place of the text shown: laid out and
  // painted.
  void ShowContent(const std::string& Markup);
  void LoadScene(const std::string& SceneText);
  void ResetOpenersState();
  // Frees the page's program and makes a fresh one for the code of a source
  // with those rights; routines and styles go.
  void ResetScriptHost(const std::string& Notice, PageRights Source);
  // Code of a source with those rights joins the page's kept program.
  void AdmitSource(PageRights Source);
  // Runs a call that another page or window sent, with no more rights than
  // its sender's, and so do the requests and timers it leaves.
  void RunSentCall(const std::string& Call, PageRights Sender);
  // Gives the program's hooks to the script host.
  void WireScriptHost();
  // Joins the lines, empties the page and shows both parts; false when
  // there were no lines. `shown` tells whether a scene or page text was
  // given to a layer.
  bool SplitAndShow(const TStringList& lines, bool& pageShown, bool& sceneShown);
  void ClearLayers();
  void OpenPackagePath(const std::string& path, PathOrigin origin);
  // The page source `name` as lines, and the rights that the place it was
  // read from gives the page: a member of the open book or of a system
  // package, or else a file or a cached copy, which give none.
  PageRights ReadLines(const std::string& name, PathOrigin origin, TStringList& lines);
  // What a form's local target opens: a page, read as the fresh document it
  // becomes (outside the open book), and Missing, after saying so, when it
  // has no lines; a package, whose opener reads it first itself; or none of
  // its own (a call, a word for the host).
  enum class FreshTarget { Page, Missing, Package, None };
  FreshTarget ReadFreshTarget(const std::string& Link);
  // The member of the book package at `path` as lines, before the view
  // takes the book.
  PageRights ReadBookPage(const std::string& path, const std::string& member, TStringList& lines);
  // The book whose members the page names from here on; the cache and the
  // image maps of another book go.
  void TakeArchive(const std::string& path);
  // Says that the book or page `Name` could not be opened, and why; the
  // page shown stays.
  void CannotOpen(std::string_view What, std::string_view Name, std::string_view Why);
  // Queues a project download behind a request that is still pending.
  void PostServerOpen(const std::string& request);

  // --- Layout callbacks (docviewer_pageblocks.cpp, docviewer_objects.cpp) ---
  void ProcessPageScript(std::string& Text);
  void DefineMapArea(const std::string& MapName, int Command, const std::string& Value);
  void FindMap(const std::string& MapName, TSingleMap*& Map);
  void FindStyle(const std::string& StyleName, TLinkStyle*& Style);
  void CreatePageObject(const std::string& FormOrAttributes, std::string& Name, int X, int Y, int Width, int Height,
                        std::uint8_t Kind, const std::string& Source);
  // Moves a field of that kind and name; false when the forms have none.
  bool MoveFormField(std::uint8_t Kind, const std::string& Name, int X, int Y);

  // --- Forms and replies (docviewer_replies.cpp) ---
  // "FORM name$method$action": the form set's attributes; Msg becomes the
  // form's name.
  void ParseFormLink(std::string& Msg, const std::string& Text);
  // The form set's submit: "***" and a link, or a POST request for a server.
  void SubmitForm(const std::string& Target, TMemoryStream* Body);
  // Hands a request to the pool, whose job keeps a copy of it until the
  // reply: the copies the jobs hold come out of the scripts' text budget,
  // a request that would pass it is a script error and is not sent.
  void Upload(const std::string& Target, TStream& Request);
  // Gives back what the pool's jobs no longer hold.
  void UploadsDone();
  // The reply to a form or script POST, the upload of tag `Upload`,
  // becomes the page.
  void HTTPDataReceived(std::uint64_t Upload, const std::string& Notice, TMemoryStream& Reply);
  // The HTTP pool's notices and finished resource downloads; `Upload` is
  // the tag of the upload whose error the notice is (0: none).
  void HTTPStatus(std::string& Notice, std::uint64_t Upload = 0);
  // A form's or a script's post, the upload of tag `Upload`, failed; the
  // user is told why unless the page handles socket errors itself.
  void UploadFailed(std::uint64_t Upload, const std::string& Url, int Code);

  // --- Script events (docviewer_scriptevents.cpp) ---
  void HandleSceneEvent(std::string& Msg);
  void HandleBoardEvent(std::string& Msg);
  // "name:count" from a memo or text area.
  void HandleWordCount(std::string& Msg);
  void HandleRecorderDone(std::string& Msg);
  void HandlePlayerDone();
  void HandlePlayerPosition(std::string& Msg);
  // The name of the edit in which Enter was pressed.
  void HandleEditEnter(std::string& Name);
  void HandleServerMessage(std::string& Msg);
  void HandleServerLine(int Code, const std::string& Text);
  void HandleServerLineEx(int Code, const std::string& Text);
  // Queues "RUNSCRIPT " + Call when the page defines Function.
  bool RaiseEvent(const std::string& Function, const std::string& Call);
  // A board's "PLAYSOUND": the sound's length in the message, or nothing.
  void PlayBoardSound(std::string& Msg);
  void CountRequest(std::string& Msg);
  // A finished resource download reloads the objects that show it.
  void ReloadResource(const std::string& Name, const std::string& File);

  // --- Resources and cache (docviewer_resources.cpp) ---
  bool FindCacheFile(const std::string& Name, std::string& CacheFile);
  void SetCacheEntry(const std::string& Name, const std::string& CacheFile);
  void ClearCache();
  // How a resource gives a JPEG picture: in BMP form, as every caller
  // but the picture provider takes it, or as stored, for decoding straight
  // into a bitmap.
  enum class JpegForm { Bitmap, Stored };
  // Each gives the rights of where the resource was read.
  PageRights LoadResourceFrom(const std::string& Name, TMemoryStream& Stream, PathOrigin Origin,
                              JpegForm Form = JpegForm::Bitmap);
  // LoadResource with the JPEG form chosen.
  PageRights LoadPageResource(const std::string& Name, TMemoryStream& Stream, JpegForm Form);
  void HandOutJpeg(const std::string& Jpeg, TMemoryStream& Stream, JpegForm Form);
  // The cover (Bicon.bmp) of the book package that "BLIST%%" + path names,
  // of at most MaxPixels; false, with the bitmap as it was, when there is
  // none or it cannot be read.
  bool LoadCover(const std::string& Name, TBitmap& Bitmap, std::int64_t MaxPixels);
  // The member `Name` of the book package `Book`; false, with the stream as
  // it was, when the book does not hold it.
  bool LoadBookText(const std::string& Book, const std::string& Name, TMemoryStream& Stream);
  PageRights LoadIntoCache(const std::string& Name, const std::string& cacheFile, TMemoryStream& Stream,
                           PathOrigin origin, JpegForm form);
  // The version of the open book's package; 0 without one.
  int BookVersion();

  // --- Script host (docviewer_scripthost.cpp, commands/docviewer_dispatch.cpp) ---
  // The program's lookup of names it does not know; others stay unanswered.
  void ScriptSystemValue(const std::string& Name, std::string& Value, std::uint8_t& Kind);
  std::string ScriptExternalCall(const std::string& Name, const std::string& Args);
  // A tick of a script timer: a "RUN://" call is queued as a script run,
  // on the tick's account.
  void HandleTimerCommand(std::string& Msg);
  // The program's assignment to names it does not know.
  void ScriptSetValue(const std::string& Name, std::string& Value);
  void SendDebug(const std::string& Text);
  // Runs script work: failures are dropped, and the page's objects and
  // fields freed meanwhile go only when it has returned (docviewerparts.h).
  template <class Work>
  void RunScript(Work&& work);
  void StreamFor(const std::string& Name, TMemoryStream& Stream, std::uint8_t Mode);
  // A value of the open book's label for GETVALUEFROMLABEL_.
  void LabelValue(const std::string& Key, std::string& Value, std::uint8_t& Kind);

  // --- Requests (docviewer_requests.cpp) ---
  // Queues a request behind the pending one; runs it at the next tick when
  // nothing waits.
  void PostRequest(const std::string& Request);
  // Replaces the pending request and starts the timer.
  void SetRequest(const std::string& Request);
  // One tick of the request timer: runs the pending request, and the script
  // requests behind it while the tick's allowance lasts.
  void ExecuteRequest();
  // Runs the pending request on its account; the steps it counts against
  // the tick's allowance.
  std::int64_t RunPendingRequest();
  // Runs a request by its word.
  void RunRequest(const std::string& Request);
  void RunScriptRequest(const std::string& Call);
  void AfterScriptRequest(const std::string& Request);
  void OpenRequested(std::string_view Word, const std::string& Argument);
  // The download words that need the view.
  void UpdateProgram(const std::string& Url);
  // After a download request: whether its transfer started.
  void Fetching(bool Started);
  // Shelves the book a transfer brought and shows its new-book page; a
  // book the shelf does not take has been told as not kept instead.
  void SaveBook(const std::string& Path);
  // Hands the update program staged as the cache file `Staged` (its
  // signature beside it, when it came) to the host.
  void HandOverUpdate(const std::string& Staged);
  // The update program could not be fetched, or the host would not start
  // it: the page it replaced comes back.
  void UpdateFailed();

  // --- Links (docviewer_links.cpp) ---
  // The book link's shelf lookup: the already-downloaded page when a
  // shelf holds the book of the server's id `ID`, nothing otherwise.
  std::optional<std::string> ShelvedBookPage(int ID, bool SceneLink);
  // "FILE://" and "HTTP://" links, given to the host in a frame view.
  void OpenSchemeLink(const std::string& Msg, const std::string& Request);
  void SceneLink(std::string Text);
  void SceneBookLink(const std::string& Text);

  // --- Painting and input (docviewer_paint.cpp, docviewer_input.cpp) ---
  void PageMouseMove(TShiftState Shift, int X, int Y);
  // The pointer left the view: no link, button or object keeps its hover
  // look, the cursor is the default one again and a tip shown for a link
  // goes ("HINT " to the host).
  void PageMouseLeave();
  // Asks the host to close a tip the page's links showed.
  void CloseTip();
  void PageMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void PageMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void PageClick();
  TPaintArea Band() const;
  // The width the page text is laid out at (TextWidthOf).
  int TextWidth() const { return TextWidthOf(Width()); }
  void ScrollTo(int Position, bool movePanel);
  // Where the vertical bar may go: 0 to ContentHeight - Height().
  int ClampScroll(int Position) const;
  // Scrolls the page down by that many pixels (up for fewer than none),
  // within ClampScroll.
  void WheelScrollBy(int Pixels);

  // --- The popup menu (docviewer_panel.cpp) ---
  // An item that a script added to the view's popup menu was chosen.
  void HandleMenuClick(TMenuItem& Item);

  // The install folder as system text, with its trailing "\".
  std::string exeFolder_;
  // The whole text of the last page loaded, scene part included.
  std::string pageSource_;
  // The local page whose program the view holds, as it was named: opened
  // again, it keeps that program. Empty once another source's page or
  // text reset the program or joined it.
  std::string lastLocalPage_;
  // The last link handled; the same link again is dropped outside frames.
  std::string lastLink_;
  // Form fields without a name are numbered from here.
  int fieldCounter_ = kFirstFieldNumber;
  int scrollY_ = 0;
  int scrollX_ = 0;
  // The size the page was last painted at.
  int paintedWidth_ = 0;
  int paintedHeight_ = 0;
  // DISABLEMOUSE: the mouse reaches nothing on the page.
  bool mouseDisabled_ = false;
  // The pointer's look before the last move over the page.
  int savedCursor_ = 0;
  // Which of the page's FIXWINDOW texts go to the host.
  FixWindowGate fixWindows_;
  // The work whose doing the view's next new size is: the work that sent
  // the host a window text that the host answered with a new size (which
  // the desktop may give later), or the work that ran while the view was
  // given a size (windowWorkSize_). Laying the page out at that size is the
  // work's (Paint). Null when neither came from page work, or once a new
  // size was laid out.
  limits::AccountRef windowWork_;
  // The size the view was given while windowWork_ ran; none for a size the
  // host answered it will give. A size given outside page work that is not
  // this one is a person's or the desktop's, and no longer the work's.
  std::optional<TSize> windowWorkSize_;
  // A size that the host answered it will give is the work's only while
  // the desktop may still be giving it: the desktop answers as soon as the
  // reader takes events again, which the first tick of sizeWait_ after the
  // answer comes after, however long the work held the reader. A size not
  // given by the second tick is not coming (a maximise the desktop
  // refused), and a later one is a person's.
  TTimer sizeWait_;
  int sizeWaitTicks_ = 0;
  // Waits anew for the size the host answered it will give.
  void AwaitPromisedSize();
  void SizeWaitTick();
  bool destroying_ = false;
  // What the page shown may do to the shelf: the lesser rights of the
  // sources whose code its program holds.
  PageRights rights_ = PageRights::None();
  // The rights of the page that left a call waiting for its sound's end.
  PageRights soundCallRights_ = PageRights::None();
  // Made after the fields above and gone before them.
  std::unique_ptr<Parts> parts_;
};
