// TBMPDOC: set-up, loading a text, layout, painting, the marquee and input.
#include "pageobjects/nesteddoc/bmpdoc.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/setifchanged.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "markup/layout/simplecellitem.h"
#include "markup/parse/pagelines.h"
#include "pageobjects/widgets/selfscrollbar.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "platform/drawbudget.h"
#include "platform/eventguard.h"
#include "script/stepbudget.h"
#include "viewer/page/wheelstep.h"

namespace {

constexpr std::string_view kSceneStart = "<SCENE>";
constexpr std::string_view kSceneEnd = "</SCENE>";

// How many documents are laying out their text, each inside the layout of
// the one before.
int layoutDepth = 0;

class LayoutScope {
public:
  LayoutScope() { ++layoutDepth; }
  ~LayoutScope() { --layoutDepth; }
  LayoutScope(const LayoutScope&) = delete;
  LayoutScope& operator=(const LayoutScope&) = delete;
  static bool Full() { return layoutDepth >= limits::kNestedDocumentNesting; }
};

}  // namespace

TBMPDOC::TBMPDOC() {
  ++count_;
  soundDelay_.OnRun = [this](const std::string& call) { RunCall(call); };
  scrollTimer_ = std::make_unique<TTimer>();
  scrollTimer_->SetEnabled(false);
  face_.Canvas().OnChange = [this] { FaceChanged(); };

  page_.Scene().SetWidth(0);
  page_.Scene().SetHeight(0);
  page_.Wire({
      .OnPageBlock = [this](std::string& block) { script_.PageBlock(block); },
      .OnSceneMessage = [this](std::string& msg) { SceneMessage(msg); },
  });

  // A document answers no properties of its own.
  script_.SetHooks({
      .OutFunctionCall = [this](const std::string& name, const std::string& args) { return CallVerb(name, args); },
      .GetValue = [](const std::string&, std::string&, std::uint8_t&) {},
      .SetValue = [](const std::string&, std::string&) {},
      .LoadStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& data,
                           std::uint8_t mode) { ForwardLoadScriptStream(name, data, mode); },
      // Only a page's own program writes the shelf file.
      .WritesShelf = nullptr,
  });
}

TBMPDOC::~TBMPDOC() {
  --count_;
  face_.Canvas().OnChange = nullptr;
  textHeld_ -= textBytes_;
  if (marqueeTimer_) marqueeTimer_->SetEnabled(false);
  // The flow's objects go before the scene and the program they call.
  page_.Content().Clear();
  page_.Objects().Clear();
}

void TBMPDOC::ForwardGetImage(TBitmap& Bitmap, const std::string& Name) { Raise(OnImageRequest, Bitmap, Name); }

void TBMPDOC::ForwardLoadScriptStream(const std::string& Name, std::unique_ptr<TMemoryStream>& Data,
                                      std::uint8_t Mode) {
  Raise(OnLoadScriptStream, Name, Data, Mode);
}

std::unique_ptr<TMemoryStream> TBMPDOC::LoadMember(const std::string& Name) {
  auto stream = std::make_unique<TMemoryStream>();
  RunDroppingErrors([&] { Raise(OnLoadScriptStream, Name, stream, std::uint8_t{0}); });
  if (!stream) stream = std::make_unique<TMemoryStream>();
  stream->SetPosition(0);
  return stream;
}

PageRights TBMPDOC::LoadResource(const std::string& Name, TMemoryStream& Stream) {
  std::unique_ptr<TMemoryStream> member = LoadMember(Name);
  Stream.Clear();
  Stream.LoadFromStream(*member);
  Stream.SetPosition(0);
  // The document cannot tell where its owner read the member; whatever its
  // objects send leaves through that owner, which keeps to its own rights.
  return PageRights::None();
}

void TBMPDOC::SendOut(std::string Msg) {
  const SentRights sent(textRights_.Held());
  Raise(OnSendOut, Msg);
}

// --- Set-up ---

void TBMPDOC::SetWidth(int W) {
  if (!SetIfChanged(width_, W)) return;
  layoutWidth_ = W;
  if (!shown_) return;
  if (height_ != 0) MakeBitmap();
  Relayout();
}

void TBMPDOC::SetHeight(int H) {
  if (!SetIfChanged(height_, H)) return;
  if (shown_ && width_ != 0) MakeBitmap();
}

void TBMPDOC::SetShown(bool Flag) {
  if (!SetIfChanged(shown_, Flag)) return;
  if (!Flag) {
    std::string none;
    EditFocusChanged(none);
  } else if (marqueeMode_) {
    StartMarquee();
  }
  Repaint();
}

void TBMPDOC::SetMarquee(bool Flag) {
  if (!SetIfChanged(marqueeMode_, Flag)) return;
  if (!Flag) {
    // A document that no longer scrolls by itself must not go on ticking.
    if (marqueeTimer_) marqueeTimer_->SetEnabled(false);
    Repaint();
    return;
  }
  if (marqueeTimer_) return;
  marqueeTimer_ = std::make_unique<TTimer>();
  marqueeTimer_->SetEnabled(false);
  marqueeTimer_->SetInterval(MarqueeInterval);
  marqueeTimer_->SetOnTimer([this] {
    const SentRights sent(marqueeRights_.Held());
    RunShowingErrors([this] { MarqueeTick(); });
  });
}

// --- Loading a text ---

void TBMPDOC::SetText(const std::string& Text) { LoadText(DecodeQuotEntity(Text), true); }

void TBMPDOC::LoadFromStream(TMemoryStream* Stream) {
  if (!Stream) return;
  Stream->SetPosition(0);
  TStringList lines;
  lines.LoadFromStream(*Stream);
  if (lines.Count() == 0) return;
  LoadText(JoinPageLines(lines), false);
}

void TBMPDOC::LoadText(const std::string& Text, bool EmptyMarkupClears) {
  // Too deep, too much text among the documents, or too much loading for
  // one piece of work: the document keeps what it shows.
  if (LayoutScope::Full() || textHeld_ - textBytes_ + Text.size() > limits::kNestedDocumentText) return;
  if (!ScriptWorkScope::Pay(static_cast<std::int64_t>(Text.size()) * limits::kLayoutStepsPerByte)) return;
  textLease_.Resize(HeldBytes(Text));
  textRights_.Take(std::nullopt);
  LayoutScope scope;
  textHeld_ += Text.size() - textBytes_;
  textBytes_ = Text.size();
  std::string sceneText;
  std::string markup;
  std::size_t end = gbk::find(Text, kSceneEnd);
  if (end == std::string::npos) {
    markup = Text;
  } else {
    markup = Trim(std::string_view(Text).substr(end + kSceneEnd.size()));
    std::string_view part = std::string_view(Text).substr(0, end);
    std::size_t start = gbk::find(part, kSceneStart);
    if (start != std::string_view::npos) part = part.substr(start + kSceneStart.size());
    sceneText = Trim(part);
  }
  Clear();
  if (!sceneText.empty()) SetSceneText(sceneText);
  if (!markup.empty()) SetMarkup(markup);
  else if (EmptyMarkupClears) text_.clear();
  textLease_.Resize(HeldBytes(text_));
}

void TBMPDOC::SetSceneText(const std::string& SceneText) {
  page_.Scene().Clear();
  page_.Scene().SetWidth(width_);
  page_.Scene().SetHeight(height_);
  page_.Scene().SetCanvas(&face_.Canvas());
  // A scene that cannot be read shows what was made of it.
  RunDroppingErrors([&] { page_.Scene().LoadFromText(SceneText); });
}

void TBMPDOC::Clear() {
  if (!HasFlow()) return;
  page_.Content().Lines.Clear();
  page_.Content().Clear();
  page_.Scene().Clear();
  page_.Objects().Clear();
  requests_.ClearWaiting();
  page_.RestartNames();
  if (!face_.Empty()) PaintFrame();
}

void TBMPDOC::SetMarkup(const std::string& Markup) {
  Clear();
  text_ = Markup;
  page_.RestartNames();
  page_.Content().Canvas = canvas_;
  page_.Content().Width = layoutWidth_;
  page_.Content().Left = 0;
  page_.Content().Top = 0;
  page_.Content().FirstLine = 1;
  const TWeakRef<TBMPDOC> alive(this);
  // A text the budget stops shows what was made of it; the script that set
  // it stops.
  std::exception_ptr refusal;
  try {
    page_.Content().Replace(Markup);
  } catch (...) {
    refusal = std::current_exception();
  }
  if (alive) AfterLayout();
  if (refusal) std::rethrow_exception(refusal);
}

void TBMPDOC::AfterLayout() {
  contentLimit_ = page_.Content().ContentHeight;
  if (!marqueeMode_) return;
  scrollOffset_ = -height_;
  StartMarquee();
}

// --- Layout ---

void TBMPDOC::Relayout() {
  if (LayoutScope::Full()) return;
  LayoutScope scope;
  page_.Scene().Relayout();
  layoutWidth_ = width_;
  page_.RestartNames();
  if (!HasFlow()) return;
  if (marqueeMode_ && marqueeTimer_) marqueeTimer_->SetEnabled(false);
  page_.Content().Width = layoutWidth_;
  const TWeakRef<TBMPDOC> alive(this);
  page_.Content().Relayout();
  if (!alive) return;
  AfterLayout();
}

// --- Painting ---

void TBMPDOC::MakeBitmap() { face_.SetSize(width_, height_); }

void TBMPDOC::PaintFrame() {
  TCanvas& canvas = face_.Canvas();
  // The face is white at every paint, as at the first: the colour that the
  // last paint's runs and cells left in the brush is not the background.
  canvas.Brush() = {clWhite, bsSolid};
  canvas.Pen().Color = FrameColor;
  canvas.Rectangle(0, 0, face_.Width(), face_.Height());
}

void TBMPDOC::SyncScene(int SceneWidth) {
  if (page_.Scene().Width() != SceneWidth) page_.Scene().SetWidth(SceneWidth);
}

void TBMPDOC::PaintScene() {
  if (page_.Scene().NodeCount() > 0) page_.Scene().PaintTo(TPaintArea{0, width_, 0, height_, 0}, face_.Canvas());
}

void TBMPDOC::PaintFlow() {
  // The band is the document's own face, 0 to Height; the text is drawn
  // shifted up by the scroll offset.
  page_.Content().Paint(TPaintArea{0, width_, 0, height_, scrollOffset_}, face_.Canvas());
}

void TBMPDOC::PaintObjects() {
  page_.Objects().Paint(TPaintArea{0, width_, 0, height_, scrollOffset_}, face_.Canvas());
}

// The document's face is one paint, which the objects on it share; the
// face itself goes over the document's pixels once, and so does each copy
// onto its host.
void TBMPDOC::Repaint() {
  if (!shown_ || !HasFlow()) return;
  DrawBudget::Paint paint;
  const bool outer = std::exchange(painting_, true);
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{painting_, outer};
  if (face_.Empty()) MakeBitmap();
  if (face_.Empty() || !Current<DrawBudget>().Take(std::int64_t{face_.Width()} * face_.Height())) return;
  PaintFrame();
  if (marqueeMode_) {
    if (layoutWidth_ != width_) Relayout();
    if (page_.Scene().Width() != width_ || page_.Scene().Height() != height_) {
      page_.Scene().SetWidth(width_);
      page_.Scene().SetHeight(height_);
    }
    PaintScene();
    PaintFlow();
    PaintObjects();
    return;
  }
  if (height_ < contentLimit_) {
    SyncScene(width_ - kBarAllowance);
    PaintScene();
    PaintFlow();
    SetUpScrollBar();
  } else {
    if (layoutWidth_ != width_) Relayout();
    if (page_.Scene().Width() != width_ || page_.Scene().Height() != height_) {
      page_.Scene().SetWidth(width_);
      page_.Scene().SetHeight(height_);
    }
    PaintScene();
    scrollOffset_ = 0;
    PaintFlow();
  }
  PaintObjects();
  if (scrollBar_ && !barHasTimer_) {
    barHasTimer_ = true;
    scrollBar_->SetTimer(std::move(scrollTimer_));
    scrollBar_->OnScroll = [this](TselfScrollBar&, std::uint8_t, int& pos) { ScrollBarChanged(pos); };
  }
}

void TBMPDOC::SetUpScrollBar() {
  if (!scrollBar_) {
    scrollBar_ = std::make_unique<TselfScrollBar>();
    scrollBar_->SetMax(0);
  }
  TselfScrollBar& bar = *scrollBar_;
  bar.SetSmallStep(LineStep());
  bar.FitRightEdgeKeepingPlace(width_, height_, contentLimit_);
  bar.DrawTo(face_.Canvas());
}

int TBMPDOC::LineStep() const {
  if (!HasFlow()) return kBarSmallStep;
  const TSimpleCellItem& flow = page_.Content().Items(0);
  const int gaps = flow.LastLine() - page_.Content().FirstLine;
  const int span = flow.EndY() - page_.Content().Top;
  return gaps > 0 && span > 0 ? std::max(1, span / gaps) : kBarSmallStep;
}

void TBMPDOC::ScrollBarChanged(int Pos) {
  scrollOffset_ = std::max(Pos, 0);
  Repaint();
}

void TBMPDOC::PaintTo(int ScrollOffset, TCanvas& Canvas) {
  if (!shown_) return;
  Repaint();
  if (!face_.Empty() && Current<DrawBudget>().Take(std::int64_t{face_.Width()} * face_.Height()))
    Canvas.Draw(left_, top_ - ScrollOffset, face_);
  // The holder shows the face now: a showing asked for before is done, and
  // what the holder's own paint changed in the document asks for none.
  if (faceTimer_) faceTimer_->SetEnabled(false);
}

// --- Marquee ---

void TBMPDOC::StartMarquee() {
  if (!marqueeTimer_ || marqueeTimer_->Enabled()) return;
  marqueeRights_.Start();
  marqueeTimer_->SetEnabled(true);
}

void TBMPDOC::PauseMarquee() {
  if (marqueeMode_ && marqueeTimer_) marqueeTimer_->SetEnabled(false);
}

void TBMPDOC::ResumeMarquee() {
  if (marqueeMode_) StartMarquee();
}

void TBMPDOC::MarqueeTick() {
  if (!shown_ && marqueeTimer_) marqueeTimer_->SetEnabled(false);
  // Past its end the text enters again from the bottom edge.
  if (scrollOffset_ < contentLimit_) scrollOffset_ += MarqueeStep;
  else scrollOffset_ = -height_;
  Repaint();
  SendOut("MARQUEEP");
}

void TBMPDOC::FaceChanged() {
  if (painting_ || !shown_) return;
  if (!faceTimer_) {
    faceTimer_ = std::make_unique<TTimer>();
    faceTimer_->SetEnabled(false);
    faceTimer_->SetInterval(kFaceShowInterval);
    faceTimer_->SetOnTimer([this] {
      faceTimer_->SetEnabled(false);
      const SentRights sent(faceRights_.Held());
      // The holder shows the face as after a marquee step.
      if (shown_) RunShowingErrors([this] { SendOut("MARQUEEP"); });
    });
  }
  // A stream of redraws does not put the showing off; the one showing
  // serves them all.
  if (faceTimer_->Enabled()) {
    faceRights_.Join();
    return;
  }
  faceRights_.Start();
  faceTimer_->SetEnabled(true);
}

// --- Input ---

bool TBMPDOC::OverScrollBar(int X) const { return scrollBar_ && X > scrollBar_->Left(); }

void TBMPDOC::MouseMove(TShiftState Shift, int X, int Y) {
  if (!shown_) return;
  pointerInside_ = true;
  if (OverScrollBar(X)) {
    // On the bar the pointer has left the page, as on the page view's own
    // bar: no link's hand shows there.
    Current<CursorService>().SetCursor(crDefault);
    const TWeakRef<TBMPDOC> alive(this);
    page_.MouseLeave();
    if (alive) scrollBar_->MouseMove(X, Y);
    return;
  }
  const TWeakRef<TBMPDOC> alive(this);
  if (page_.MouseMove(Shift, X, Y, scrollOffset_) || !alive || !HasFlow()) return;
  page_.Objects().MouseMove(Shift, X, Y + scrollOffset_);
}

bool TBMPDOC::MouseLeave() {
  if (!std::exchange(pointerInside_, false) || !shown_) return false;
  page_.MouseLeave();
  return true;
}

void TBMPDOC::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!shown_) return;
  if (OverScrollBar(X)) {
    scrollBar_->MouseDown();
    return;
  }
  if (page_.Scene().MouseDown(Button, Shift, X, Y) || !HasFlow()) return;
  const TWeakRef<TBMPDOC> alive(this);
  Y += scrollOffset_;
  page_.Content().MouseDown(Button, Shift, X, Y);
  if (alive) page_.Objects().MouseDown(Button, Shift, X, Y);
}

void TBMPDOC::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!shown_) return;
  if (OverScrollBar(X)) {
    scrollBar_->MouseUp();
    scrollBar_->Step();
    return;
  }
  if (page_.Scene().MouseUp(Button, Shift, X, Y) || !HasFlow()) return;
  const TWeakRef<TBMPDOC> alive(this);
  Y += scrollOffset_;
  page_.TextMouseUp(Button, Shift, X, Y);
  if (!alive) return;
  page_.Objects().MouseUp(Button, Shift, X, Y);
  if (!alive || Button != mbLeft) return;
  page_.Objects().LastX = X;
  page_.Objects().LastY = Y;
  page_.Objects().Click();
}

bool TBMPDOC::MouseWheel(int WheelDelta, int X, int Y) {
  if (!shown_) return false;
  if (!OverScrollBar(X) && page_.MouseWheel(WheelDelta, X, Y, scrollOffset_)) return true;
  if (marqueeMode_ || !scrollBar_ || height_ >= contentLimit_ || scrollBar_->Scale() <= 0) return false;
  scrollBar_->SetPosition(static_cast<int>(Round((scrollOffset_ + WheelScroll(WheelDelta)) / scrollBar_->Scale())));
  ScrollBarChanged(scrollBar_->ContentPos());
  return true;
}

void TBMPDOC::Click() {
  if (shown_) page_.Scene().Click();
}

void TBMPDOC::KeyPress(char& Key) {
  if (!shown_) return;
  const TWeakRef<TBMPDOC> alive(this);
  page_.Objects().KeyPress(Key);
  if (alive) page_.Scene().KeyPress(Key);
}

void TBMPDOC::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  if (!shown_) return;
  const TWeakRef<TBMPDOC> alive(this);
  page_.Objects().KeyUp(Key, Shift);
  if (alive) page_.Scene().KeyUp(Key, Shift);
}
