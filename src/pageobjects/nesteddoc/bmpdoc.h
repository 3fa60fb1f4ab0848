#pragma once
// A nested document: a small page inside a self-drawn control, made of a
// scene layer and one flow of page mark-up with its embedded objects
// (boards, self-drawn controls, GIF pictures) and scripts, drawn into a
// bitmap of its own. Its text scrolls with a vertical bar when it is taller
// than the document, or scrolls by itself as a marquee. It has its own
// script program and routine registry, and its own request queue worked
// off one request per 50 ms tick, so that link calls never overlap; what it
// does not handle goes to its owner as text messages (OnSendOut).
//
// How a control sets it up: SetCanvas, the three events, SetMarquee for a
// marquee, then SetLeft, SetTop, SetWidth, SetHeight; the document list
// sets PackagePath. A new document is hidden: it ignores input and paints
// nothing until SetShown(true). Input points are relative to the
// document's top-left corner plus one.
//
// The document is the host of its scene and objects as a page view is of
// its own: they draw, and redraw themselves, on the document's face, in
// the document's coordinates; the control shows the face wherever the
// page has the control now.
//
// The document's handlers of its mark-up (script blocks, the object
// factory, the verbs of its scripts) are in bmpdoc_scripts.cpp and
// bmpdoc_objects.cpp; the request queue and messages in
// bmpdoc_requests.cpp.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "base/events.h"
#include "base/geometry.h"
#include "base/limits/pagelimits.h"
#include "base/pagerights.h"
#include "base/streams.h"
#include "base/weakref.h"
#include "platform/bitmap.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "script/values/scripthooks.h"
#include "script/values/textbudget.h"
#include "viewer/media/soundthenrun.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/pageobjecthost.h"
#include "viewer/objects/pagescene.h"
#include "viewer/page/doccontent.h"
#include "viewer/page/pagecore.h"
#include "viewer/requests/requestqueue.h"
#include "viewer/scripting/hostverbs.h"
#include "viewer/scripting/scripthost.h"

class TCanvas;
class TselfScrollBar;
class TXMLBoard;

class TBMPDOC : public PageObjectHost, public VerbHost, public TWeakTarget {
public:
  static constexpr int kRequestInterval = 50;
  static constexpr int kDefaultMarqueeInterval = 30;
  // How soon the face is shown again after an object inside redrew
  // itself on it; the redraws in between are shown at once.
  static constexpr int kFaceShowInterval = 30;
  // The marquee's last offset stops this far short of the text height.
  static constexpr int kMarqueeEndAllowance = 18;
  // Room that the scroll bar takes from the scene's width.
  static constexpr int kBarAllowance = 10;
  // An arrow's step for a text of one line, which has no line pitch.
  static constexpr int kBarSmallStep = 10;
  static int Count() { return count_; }
  static std::size_t TextHeld() { return textHeld_; }

  TBMPDOC();
  ~TBMPDOC() override;
  TBMPDOC(const TBMPDOC&) = delete;
  TBMPDOC& operator=(const TBMPDOC&) = delete;

  // The owner fills a bitmap with a named picture.
  TGetImage OnImageRequest;
  // Messages to the owner: "MARQUEEP" after each marquee step, "RUN://" +
  // a call for a routine the document lacks, and whatever else it does
  // not handle. Each goes out with no more than the rights of the texts
  // the document loaded (SentRights).
  TSendOut OnSendOut;
  // Loads a named book member (flag 0).
  TLoadStream OnLoadScriptStream;
  // A text box inside took the focus: the owner takes it from the text
  // boxes outside the document.
  std::function<void()> OnEditFocus;

  int MarqueeStep = 1;
  int MarqueeInterval = kDefaultMarqueeInterval;
  TColor FrameColor = clBlack;
  // The book package path, handed to the controls made inside.
  std::string PackagePath;

  // --- Set-up ---
  // The host's canvas, on which the text is measured.
  void SetCanvas(TCanvas* Canvas) { canvas_ = Canvas; }
  TCanvas* Canvas() const { return canvas_; }
  // Where the document lies inside its control.
  void SetLeft(int X) { left_ = X; }
  void SetTop(int Y) { top_ = Y; }
  // A new width remakes the bitmap and lays the document out again while
  // it is shown.
  void SetWidth(int W);
  void SetHeight(int H);
  void SetShown(bool Flag);
  void SetMarquee(bool Flag);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Shown() const { return shown_; }
  bool MarqueeMode() const { return marqueeMode_; }

  // --- Text ---
  // "[junk <SCENE>] scene </SCENE> mark-up", or mark-up alone; "&quot;"
  // forms are decoded first.
  void SetText(const std::string& Text);
  // The lines of the stream joined without separators, read as SetText
  // reads its text but without decoding; nothing for no stream.
  void LoadFromStream(TMemoryStream* Stream);
  // Frees the flow, its objects, the scene and queued requests, and paints
  // the blank frame; nothing while there is no flow.
  void Clear();
  // The mark-up part of the last text loaded.
  const std::string& Text() const { return text_; }
  bool HasFlow() const { return page_.Content().Count() > 0; }
  const TDOCContent& Content() const { return page_.Content(); }

  // --- Layout and painting ---
  void Relayout();
  void Repaint();
  // Repaints and draws the bitmap on the canvas at (Left, Top - ScrollOffset).
  void PaintTo(int ScrollOffset, TCanvas& Canvas);
  int ScrollOffset() const { return scrollOffset_; }
  void GetScrollOffset(int& Offset) const override { Offset = scrollOffset_; }
  // Text height minus 18: the marquee's largest offset; with a height
  // below it the document shows a scroll bar.
  int ContentLimit() const { return contentLimit_; }
  // The document's face, sized by the first paint while shown; none while
  // it has no pixels.
  const TBitmap* Bitmap() const { return face_.Empty() ? nullptr : &face_; }
  const TselfScrollBar* ScrollBar() const { return scrollBar_.get(); }
  // What one arrow click of the scroll bar scrolls: a line of the text, the
  // mean distance between the tops of its lines.
  int LineStep() const;

  // --- Marquee ---
  void PauseMarquee();
  void ResumeMarquee();
  bool MarqueeRunning() const { return marqueeTimer_ && marqueeTimer_->Enabled(); }
  void MarqueeTick();

  // An object inside redrew itself on the face outside the document's own
  // paint (its timer, a key it took): the control that holds the document
  // is asked a moment later, as after a marquee step, to show the face.
  void FaceChanged();

  // --- Input (ignored while hidden) ---
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  // The pointer left the document, for elsewhere in its control or out of
  // the control: its page lets the pointer go as a page of the view does.
  // False, doing nothing, when the pointer was not in the document.
  bool MouseLeave();
  // A wheel turn at a point: a scene node or self-drawn control there that
  // scrolls takes it, as on a page of the view; otherwise it scrolls a text
  // taller than the document as the wheel scrolls a page. False when
  // nothing scrolled (no scroll bar, a marquee).
  bool MouseWheel(int WheelDelta, int X, int Y);
  void Click();
  void KeyPress(char& Key);
  void KeyUp(std::uint16_t& Key, TShiftState Shift);

  // --- Scripts and requests ---
  // Runs a routine of the document: "name" or "name(arguments)"; nothing
  // when the document has no such routine.
  void RunCall(const std::string& Call);
  // Queues a request ("RUNSCRIPT " + call, or "paint") behind those
  // waiting.
  void PostRequest(const std::string& Request);
  void RequestTimerTick();
  const std::string& PendingRequest() const { return requests_.Pending(); }
  int QueuedRequests() const { return static_cast<int>(requests_.WaitingCount()); }

  // --- Handlers of the mark-up, the scene and the objects ---
  // Every single-line text box inside but the named one loses the focus; a
  // name tells the owner (OnEditFocus), no name is the document giving the
  // focus up.
  void EditFocusChanged(std::string& Name) override;
  // The calls of the document's scripts to names they do not define.
  std::string CallVerb(const std::string& Name, const std::string& Args);
  // The words of the verbs and of the object methods that the document
  // serves with handlers of its own, not the shared ones.
  static std::vector<std::string_view> OwnVerbWords();
  static std::vector<std::string_view> OwnMethodWords();
  void BoardMessage(std::string& Msg) override;
  void SceneMessage(std::string& Msg);
  void ObjectMessage(std::string& Msg) override;

  // --- Parts, for the owner and tests ---
  TVCLObject& Objects() { return page_.Objects(); }
  PageScene& Scene() { return page_.Scene(); }
  // The document's program and routines.
  ScriptHost& Script() { return script_; }
  int NameCounter() const { return page_.ObjectCounter(); }
  const std::string& EchoText() const { return script_.EchoText; }

  // The owner's events, for the objects inside.
  void ForwardGetImage(TBitmap& Bitmap, const std::string& Name);
  void ForwardLoadScriptStream(const std::string& Name, std::unique_ptr<TMemoryStream>& Data, std::uint8_t Mode);
  // A named member, rewound; empty when it cannot be loaded.
  std::unique_ptr<TMemoryStream> LoadMember(const std::string& Name);
  // Where the controls inside read whether their host is shown.
  const bool* ShownFlag() const override { return &shown_; }

private:
  // --- What the objects inside ask of their host ---
  TCanvas* ObjectCanvas() override { return &face_.Canvas(); }
  std::string PackageName() const override { return PackagePath; }
  void ProvideImage(TBitmap& Bitmap, const std::string& Name) override { ForwardGetImage(Bitmap, Name); }
  void LoadScriptStream(const std::string& Name, std::unique_ptr<TMemoryStream>& Data, std::uint8_t Mode) override {
    ForwardLoadScriptStream(Name, Data, Mode);
  }
  // A member, as LoadMember.
  PageRights LoadResource(const std::string& Name, TMemoryStream& Stream) override;

  void SendOut(std::string Msg);
  void LoadText(const std::string& Text, bool EmptyMarkupClears);
  void SetSceneText(const std::string& SceneText);
  void SetMarkup(const std::string& Markup);
  void AfterLayout();
  void StartMarquee();
  void MakeBitmap();
  void PaintFrame();
  void SyncScene(int SceneWidth);
  void PaintScene();
  void PaintFlow();
  void PaintObjects();
  void SetUpScrollBar();
  void ScrollBarChanged(int Pos);
  bool OverScrollBar(int X) const;
  // Turns a "RUN://" message into a queued call; others go to the owner.
  void RouteMessage(std::string Msg);

  // bmpdoc_objects.cpp
  // Object methods of the scripts ("name.METHOD") that the document
  // serves with handlers of its own; false for another method.
  bool ObjectMethod(const std::string& Object, const std::string& Method, const std::string& Args);
  TXMLBoard* ObjectBoard(const std::string& Name);
  void PlaySound(const std::string& Member) override;
  void PlaySoundThenRun(const std::string& Sound, const std::string& Call) override;
  // The verbs that only documents offer (bmpdoc_scripts.cpp) and their
  // object methods (bmpdoc_objects.cpp).
  struct OwnVerbs;
  struct OwnMethods;
  // The document in the roles of the page's script commands.
  friend class DocumentRoles;

  TCanvas* canvas_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool shown_ = false;
  // The pointer moved in the document and has not left it since.
  bool pointerInside_ = false;
  bool marqueeMode_ = false;
  int layoutWidth_ = 0;
  int contentLimit_ = 0;
  int scrollOffset_ = 0;
  std::string text_;
  TMemoryStream soundStream_;
  // Declared first, freed last: what the flow and the objects call back.
  // Call texts run as a self-drawn control runs them.
  ScriptHost script_{{.Texts = TextArguments::Escaped, .ArgumentsNeedParameters = true}};
  // The face, the same picture at every size: what the objects inside
  // hold to draw on.
  TBitmap face_;
  // The scene, the flow and its boards, self-drawn controls and GIF
  // pictures.
  PageCore page_{*this, {okBoard, okSelfControl, okGifImage}};
  RequestQueue requests_{kRequestInterval, [this] { RequestTimerTick(); }};
  SoundThenRun soundDelay_;
  std::unique_ptr<TTimer> marqueeTimer_;
  // Those where the marquee was started last, which its steps run with:
  // each step has the owner run its paint routine, work that the start
  // set going.
  StartedRights marqueeRights_;
  std::unique_ptr<TTimer> faceTimer_;
  // Those of the redraws that the face is shown for, which the showing runs
  // with: the holder runs its paint routine.
  StartedRights faceRights_;
  // Set while the document paints its face itself.
  bool painting_ = false;
  // Lent to the scroll bar when it is made; freed here otherwise.
  std::unique_ptr<TTimer> scrollTimer_;
  std::unique_ptr<TselfScrollBar> scrollBar_;
  bool barHasTimer_ = false;

  static inline int count_ = 0;
  static inline std::size_t textHeld_ = 0;
  // This document's share of textHeld_: the size of the text it loaded.
  std::size_t textBytes_ = 0;
  // text_ in the scripts' text budget.
  TextLease textLease_;
  // The rights of the texts loaded: their links, routines and objects send
  // what the document does not handle with no more.
  TextRights textRights_;
};
