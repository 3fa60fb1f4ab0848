#include "viewer/page/doccontent.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <tuple>
#include <utility>

#include "base/messagenames.h"
#include "base/workcount.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "platform/cursor.h"
#include "platform/font.h"

namespace {

// Base font and spacing of every flow of a page.
constexpr int kBaseFontSize = 12;
constexpr int kLineSpacing = 5;
// Each side margin is this part of the width.
constexpr int kMarginDivisor = 30;

// The bottom of a flow's lowest block and the last line of its runs: where
// a flow whose parse ended early ended, and the least height of a page.
void blocksEnd(const TSimpleCellItem& flow, int& bottom, int& lastLine) {
  bottom = flow.Top;
  lastLine = flow.FirstLine;
  for (const TSelfObject& block : flow.Blocks()) {
    if (block.Run) {
      bottom = std::max(bottom, block.Run->Top() + block.Run->Height());
      lastLine = std::max(lastLine, block.Run->LastLine());
    } else if (block.Table) {
      bottom = std::max(bottom, block.Table->Top + block.Table->Height);
    }
  }
}

}  // namespace

TDOCContent::TDOCContent() {
  Lines.OnGetLineWidth = [this](int& line) { LineWidth(line); };
}

TDOCContent::~TDOCContent() {
  // Flows freed now must not reach back into a half-gone layer.
  OnGetImage = nullptr;
  OnFindMap = nullptr;
  OnFindStyle = nullptr;
  OnCreateObject = nullptr;
  OnPageBlock = nullptr;
  OnObjectPlaced = nullptr;
  OnDefineMap = nullptr;
  OnLink = nullptr;
  Lines.OnGetLineWidth = nullptr;
}

void TDOCContent::Clear() {
  ++generation_;
  std::vector<std::unique_ptr<TSimpleCellItem>> gone = std::move(flows_);
  flows_.clear();
  for (auto& flow : gone) retired_.Free(std::move(flow));
}

void TDOCContent::Replace(const std::string& Text) {
  Clear();
  Lines.Clear();
  HoldSource(Source.size(), 0);
  Source.clear();
  HoldSource(0, Text.size());
  Source = Text;
  const bool laidOut = MakeFlow(Text, false);
  ContentHeight = ReplacedHeight();
  if (!laidOut) std::rethrow_exception(std::exchange(refusal_, nullptr));
}

void TDOCContent::Append(const std::string& Text) {
  const std::size_t before = Source.size();
  HoldSource(0, Text.size());
  Source += Text;
  if (MakeFlow(Text, true)) {
    ContentHeight = NextTop - Top;
    return;
  }
  Source.resize(before);
  HoldSource(Text.size(), 0);
  std::rethrow_exception(std::exchange(refusal_, nullptr));
}

void TDOCContent::Hold(std::int64_t bytes) {
  try {
    held_.Resize(held_.Bytes() + bytes);
  } catch (...) {
    refusal_ = std::current_exception();
    throw;
  }
}

void TDOCContent::HoldSource(std::size_t replaced, std::size_t added) {
  held_.Resize(held_.Bytes() + static_cast<std::int64_t>(added) - static_cast<std::int64_t>(replaced));
}

void TDOCContent::Prepare(TSimpleCellItem& flow, int left, int top, int firstLine) {
  flow.Width = Width;
  flow.Left = left;
  flow.Top = top;
  flow.FirstLine = firstLine;
  flow.MarginLeft = flow.MarginRight = Width / kMarginDivisor;
  flow.LineHeight = kLineSpacing;
  flow.FontName = kDefaultFaceName;
  flow.FontSize = kBaseFontSize;
  flow.FontColor = 0;
  flow.LineList = &Lines;
  flow.SetCanvas(Canvas);
  flow.OnImageRequest = OnGetImage;
  flow.OnFindMap = OnFindMap;
  flow.OnFindStyle = OnFindStyle;
  flow.OnCreateObject = OnCreateObject;
  flow.OnPageBlock = OnPageBlock;
  flow.OnObjectPlaced = OnObjectPlaced;
  flow.OnDefineMap = OnDefineMap;
  flow.OnMessage = OnLink;
  flow.OnHold = [this](std::int64_t bytes) { Hold(bytes); };
}

bool TDOCContent::LayOut(TSimpleCellItem& flow, const std::string& text) {
  std::uint64_t generation = generation_;
  flow.Clear();
  struct Scope {
    int& depth;
    explicit Scope(int& d) : depth(++d) {}
    ~Scope() { --depth; }
  } scope(layingOut_);
  try {
    flow.ParseMarkup(text);
  } catch (const std::exception&) {
    // A page that cannot be read to its end shows what was made of it.
  }
  if (generation != generation_) return false;
  NextLeft = Left;
  int lastLine = 0;
  blocksEnd(flow, blocksBottom_, lastLine);
  if (flow.EndY() >= 0) {
    LastLine = flow.LastLine();
    NextTop = Lines.GetLineHeight(LastLine) + flow.EndY() + kFlowGap;
  } else {
    LastLine = lastLine;
    NextTop = blocksBottom_ + kFlowGap;
  }
  return true;
}

bool TDOCContent::MakeFlow(const std::string& text, bool whole) {
  auto flow = std::make_unique<TSimpleCellItem>();
  if (flows_.empty()) Prepare(*flow, Left, Top, FirstLine);
  else Prepare(*flow, NextLeft, NextTop, LastLine + 1);
  DeferredFree::Hold hold(retired_);
  const int nextLeft = NextLeft, nextTop = NextTop, lastLine = LastLine, blocksBottom = blocksBottom_;
  refusal_ = nullptr;
  // Objects are made and scripts run while the flow is laid out, before it
  // joins the list.
  const bool current = LayOut(*flow, text);
  const bool refused = refusal_ != nullptr;
  if (current && !(refused && whole)) {
    flows_.push_back(std::move(flow));
    return !refused;
  }
  retired_.Free(std::move(flow));
  if (current) {
    std::tie(NextLeft, NextTop, LastLine, blocksBottom_) = std::tie(nextLeft, nextTop, lastLine, blocksBottom);
    Lines.ForgetFrom(lastLine + 1);
  }
  return !refused;
}

void TDOCContent::Relayout() {
  DeferredFree::Hold hold(retired_);
  for (std::size_t i = 0; i < flows_.size(); ++i) {
    TSimpleCellItem& flow = *flows_[i];
    if (i == 0) Prepare(flow, Left, Top, FirstLine);
    else Prepare(flow, Left, NextTop, LastLine + 1);
    // The flow's own copy: a page that ends its parse early empties it.
    std::string text = flow.Source();
    if (!LayOut(flow, text)) return;
  }
  ContentHeight = ReplacedHeight();
}

int TDOCContent::ReplacedHeight() const {
  // A page whose last line ends without a break has no empty line below it
  // for the allowance to leave out.
  return std::max(NextTop - Top - kEndAllowance, blocksBottom_ - Top);
}

void TDOCContent::Paint(const TPaintArea& Area, TCanvas& Canvas) {
  // Flows stand one below the other, each down to where the next begins:
  // the first that reaches the band is found by halving and painting stops
  // below the band, so that a page grown by appended text paints in the
  // time of what shows, not of all it holds.
  const std::int64_t bandTop = std::int64_t{Area.Top} + Area.ScrollTop;
  const std::int64_t bandBottom = bandTop + Area.Height;
  const std::size_t count = flows_.size();
  auto endsAbove = [&](std::size_t i) {
    ++ThreadWorkCount().ItemsScanned;
    return (i + 1 < count ? flows_[i + 1]->Top : NextTop) < bandTop;
  };
  // Flows that end above the band come first.
  std::size_t first = 0;
  for (std::size_t last = count; first < last;) {
    const std::size_t middle = first + (last - first) / 2;
    if (endsAbove(middle)) first = middle + 1;
    else last = middle;
  }
  for (std::size_t i = first; i < count && flows_[i]->Top <= bandBottom; ++i) {
    ++ThreadWorkCount().ItemsScanned;
    flows_[i]->Paint(Area, Canvas);
  }
}

TSimpleCellItem* TDOCContent::FlowAt(int X, int Y) const {
  for (const auto& flow : flows_)
    if (flow->Holds(X, Y)) return flow.get();
  return nullptr;
}

void TDOCContent::MouseMove(TShiftState Shift, int X, int Y) {
  DeferredFree::Hold hold(retired_);
  TSimpleCellItem* target = FlowAt(X, Y);
  for (const auto& flow : flows_)
    if (flow.get() != target) flow->ClearHover();
  if (target) {
    target->MouseMove(Shift, X, Y);
    return;
  }
  // Beside or below the text the pointer is over nothing, as over a flow's
  // empty part: a link it left there keeps neither its hand nor its tip.
  Current<CursorService>().SetCursor(crDefault);
  std::string noTip(messagenames::HintWord);
  if (OnLink) OnLink(noTip);
}

void TDOCContent::ClearHover() {
  for (const auto& flow : flows_) flow->ClearHover();
}

const TSimpleTextItem* TDOCContent::HoveredRun() const {
  for (const auto& flow : flows_)
    if (const TSimpleTextItem* run = flow->HoveredRun()) return run;
  return nullptr;
}

void TDOCContent::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  DeferredFree::Hold hold(retired_);
  if (TSimpleCellItem* flow = FlowAt(X, Y)) flow->MouseDown(Button, Shift, X, Y);
}

void TDOCContent::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  DeferredFree::Hold hold(retired_);
  if (TSimpleCellItem* flow = FlowAt(X, Y)) flow->MouseUp(Button, Shift, X, Y);
}

void TDOCContent::LineWidth(int& Line) const {
  if (flows_.empty()) return;
  // Each flow starts on the line after the last one of the flow before it,
  // so a line's pieces lie in the flows that start on the last first line
  // at or above it (more than one only when a flow holds no line). They
  // are found by halving, so that painting a centred piece of a page grown
  // by many appended texts does not ask every flow. While a flow is laid
  // out, the flows after it may still hold their old lines: all are asked.
  auto first = flows_.begin(), last = flows_.end();
  if (layingOut_ == 0) {
    last = std::upper_bound(flows_.begin(), flows_.end(), Line,
                            [](int line, const auto& flow) { return line < flow->FirstLine; });
    first = last;
    while (first != flows_.begin() && (*std::prev(first))->FirstLine == (*std::prev(last))->FirstLine) --first;
  }
  int width = 0;
  for (auto flow = first; flow != last; ++flow) width += (*flow)->UsedWidth(Line);
  Line = width;
}

int TDOCContent::FindIdRange(std::string_view Name, int& Height) const {
  for (const auto& flow : flows_) {
    int height = -1;
    int top = flow->FindIdRange(Name, height);
    if (height != -1) {
      Height = height;
      return top;
    }
  }
  return 0;
}

bool TDOCContent::SetArbiFont(std::string_view Name, bool On) {
  for (const auto& flow : flows_)
    if (flow->SetArbiFont(Name, On)) return true;
  return false;
}
