/*
 * Keeps one paragraph of styled text as an ordered list of owned runs, each in one style, and
 * converts it to and from a small mark-up of style tags, "<BR>", "<center>" and a div carrying
 * margins. Each run is laid out from where the run before it ends, so Relayout walks the runs in
 * order and TakeEndPoint then records where the last one stops, while the geometry setters shift
 * every run by the same delta. Typing, Backspace, Delete and the arrow keys act on the current run
 * and its caret offset, and move to a neighbouring run when that run reports the caret has left
 * its edge; KeyDown, Delete and CaretState return codes that tell the caller when the caret must
 * go to another paragraph. A paragraph without text holds one placeholder run flagged by empty_,
 * which the first typed byte replaces. Repaints, caret moves and the caret's style reach the owner
 * through OnMessage as "PAINT", "MOVE" and "SL " plus a style name.
 */
#include "pageobjects/text/newcellitem.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/ownedlist.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "markup/layout/linepropertylist.h"
#include "pageobjects/text/richtextescape.h"
#include "pageobjects/text/selectedrecord.h"
#include "platform/controls/keycodes.h"

namespace {

// Text of the placeholder run, so that an empty paragraph still has one character to measure a
// line from.
constexpr std::string_view kPlaceholderText = "N";
// Prefix of the message naming the style at the caret; the style name follows it directly.
constexpr std::string_view kStyleMessage = "SL ";

// Reads a div length as an integer kept within plus or minus limits::kBoxLength, so "-5" stays -5
// while a larger number becomes the limit; a value that is not a number throws EConvertError,
// which Read catches.
int length(std::string_view value) { return std::clamp(StrToInt(value), -limits::kBoxLength, limits::kBoxLength); }

}  // namespace

int TNewCellItem::IndexOf(const TNewTextItem* run) const { return IndexOfOwned(runs_, run); }

void TNewCellItem::Send(std::string message) { Raise(OnMessage, message); }

// Heights come from the shared line list; without one, every line counts as height 0.
int TNewCellItem::LineHeight(int line) const { return lineList_ ? lineList_->GetLineHeight(line) : 0; }

// The end point is where the next paragraph's text would follow: the last run's end, or with no
// runs the indented start of the first line at the paragraph top.
void TNewCellItem::TakeEndPoint() {
  if (runs_.empty()) {
    endX_ = left_ + marginLeft_ + textIndent_;
    endY_ = top_;
    return;
  }
  endX_ = runs_.back()->EndX();
  endY_ = runs_.back()->EndY();
}

// A null run clears the current run and sets no caret.
void TNewCellItem::SetCurrent(TNewTextItem* run, int caret) {
  current_ = run;
  if (run) run->SetCaretOffset(caret);
}

// --- geometry -------------------------------------------------------------

void TNewCellItem::SetFirstLine(int value) {
  const int dl = value - firstLine_;
  if (!SetIfChanged(firstLine_, value)) return;
  for (auto& run : runs_) run->SetFirstLine(run->FirstLine() + dl);
}

void TNewCellItem::SetLeft(int value) {
  // Same delta scheme as SetFirstLine, applied to each run's left edge.
  const int dx = value - left_;
  if (!SetIfChanged(left_, value)) return;
  for (auto& run : runs_) run->SetLeft(run->Left() + dx);
}

// The runs move with the paragraph, each keeping its place in it.
void TNewCellItem::SetTop(int value) {
  const int dy = value - top_;
  if (!SetIfChanged(top_, value)) return;
  for (auto& run : runs_) run->SetTop(run->Top() + dy);
  // The last run moved by dy too, so the recorded end point must follow it.
  TakeEndPoint();
}

// Lays every run out again from the first and asks for a repaint; a paragraph without runs does
// neither.
void TNewCellItem::GeometryChanged() {
  if (runs_.empty()) return;
  Relayout(0);
  Send("PAINT");
}

void TNewCellItem::SetAlignment(std::uint8_t value) {
  // The runs take the new alignment only at the next Relayout, which passes alignment_ to each of
  // them.
  if (SetIfChanged(alignment_, value)) Send("PAINT");
}

void TNewCellItem::SetCurrentStyle(std::string_view name) {
  // The style is only noted here: KeyPress applies it at the next typed byte, and until then
  // SendStyle does not overwrite it.
  currentStyle_ = name;
  stylePending_ = true;
}

void TNewCellItem::SetCanvas(TCanvas* canvas) {
  canvas_ = canvas;
  for (auto& run : runs_) run->SetCanvas(canvas);
}

// --- runs -------------------------------------------------------------------

std::unique_ptr<TNewTextItem> TNewCellItem::NewRun(int top, int firstLine, std::uint8_t alignment,
                                                   std::string_view style, int firstLineOffset) {
  // The run shares this paragraph's canvas, style list, line list and selection; firstLineOffset
  // is its first line's indent measured from left_ plus marginLeft_.
  auto run = std::make_unique<TNewTextItem>();
  run->SetCanvas(canvas_);
  run->SetStyleList(styleList_);
  run->SetLineList(lineList_);
  run->SetSelection(selection_);
  run->Place(width_, left_, marginLeft_, marginRight_, alignment, top, firstLine, firstLineOffset);
  run->SetStyleName(style);
  return run;
}

TNewTextItem& TNewCellItem::InsertRun(int index, std::unique_ptr<TNewTextItem> run, std::string_view text) {
  // The reference is taken before the unique_ptr is moved into runs_.
  TNewTextItem& added = *run;
  runs_.insert(runs_.begin() + index, std::move(run));
  if (index > 0) {
    const TNewTextItem& before = *runs_[static_cast<std::size_t>(index - 1)];
    // A run after the first continues where the run before it ends, keeping its own alignment; a
    // line-break run instead starts a new line at the text indent.
    int offset = text == kLineBreak ? textIndent_ : before.EndX() - left_ - marginLeft_;
    added.Place(width_, left_, marginLeft_, marginRight_, added.Alignment(), before.EndY(), before.LastLine(), offset);
  }
  added.SetText(text);
  return added;
}

void TNewCellItem::FreeRun(int index) {
  TNewTextItem* run = runs_[static_cast<std::size_t>(index)].get();
  // Nothing may point at a freed run.
  if (selection_ && (selection_->StartRun == run || selection_->EndRun == run)) selection_->Clear();
  // A hover or current pointer left at a freed run would dangle, so both are cleared.
  if (hover_ == run) hover_ = nullptr;
  if (current_ == run) current_ = nullptr;
  runs_.erase(runs_.begin() + index);
}

void TNewCellItem::Clear() {
  while (!runs_.empty()) FreeRun(static_cast<int>(runs_.size()) - 1);
  empty_ = false;
  // The end point stays at -1, -1 until TakeEndPoint records it again.
  endX_ = -1;
  endY_ = -1;
}

// Acts only on a paragraph without runs: it adds a placeholder run in the current style, puts the
// caret at its start and marks the paragraph empty, so GetMarkup gives "<BR>" and the first typed
// byte replaces the placeholder.
void TNewCellItem::MakeEmpty() {
  if (!runs_.empty()) return;
  empty_ = true;
  auto run = NewRun(top_, firstLine_, alignment_, currentStyle_, textIndent_);
  run->SetPlaceholder(true);
  run->SetText(kPlaceholderText);
  SetCurrent(run.get(), 0);
  runs_.push_back(std::move(run));
  TakeEndPoint();
}

// Returns the index where new runs belong, splitting the current run at its caret when needed;
// current_ must be set. For "abcdef" at index 3 with the caret at 2, the run keeps "ab", a run
// "cdef" in the same style goes to index 4, and 4 is returned; a caret at 0 returns 3, and a caret
// at the end returns 4.
int TNewCellItem::SplitCurrent() {
  int index = IndexOf(current_);
  int caret = current_->CaretOffset();
  int length = static_cast<int>(current_->Text().size());
  if (caret == 0) return index;
  if (caret >= length) return index + 1;
  std::string rest = current_->Text().substr(static_cast<std::size_t>(caret));
  current_->SetText(current_->Text().substr(0, static_cast<std::size_t>(caret)));
  auto tail = NewRun(current_->EndY(), current_->LastLine(), current_->Alignment(), current_->StyleName(),
                     current_->EndX() - left_ - marginLeft_);
  InsertRun(index + 1, std::move(tail), rest);
  return index + 1;
}

void TNewCellItem::RemoveEmptyRuns() {
  // i advances only past non-empty runs, because FreeRun moves the next run into slot i.
  for (int i = 0; i < Count();) {
    if (!Runs(i).Text().empty()) {
      ++i;
      continue;
    }
    bool wasCurrent = current_ == &Runs(i);
    bool wasLast = i == Count() - 1;
    FreeRun(i);
    if (!wasCurrent || runs_.empty()) continue;
    // When the current run goes, the caret moves to the end of the new last run if the freed run
    // was last, or else to the start of the run that took its slot.
    if (wasLast) SetCurrent(runs_.back().get(), static_cast<int>(runs_.back()->Text().size()));
    else SetCurrent(&Runs(i), 0);
  }
}

// --- mark-up ----------------------------------------------------------------

void TNewCellItem::SetMarkup(std::string_view text) { Read(text, Reading::Set); }
void TNewCellItem::AppendMarkup(std::string_view text) { Read(text, Reading::Append); }
void TNewCellItem::InsertMarkup(std::string_view text) { Read(text, Reading::Insert); }

void TNewCellItem::Read(std::string_view text, Reading how) {
  if (text.empty()) return;
  bool caretToEnd = false;
  // Inserting into an empty paragraph replaces the placeholder: it becomes an append, which clears
  // the runs below, with the caret placed after the new text.
  if (how == Reading::Insert && empty_) {
    how = Reading::Append;
    caretToEnd = true;
  } else if (how == Reading::Insert && !current_) {
    return;
  }
  int at = 0;
  // Set, and an append into an empty paragraph, start again from no runs.
  if (how == Reading::Set || (how == Reading::Append && empty_)) {
    Clear();
    empty_ = false;
  }
  if (how == Reading::Insert) at = SplitCurrent();
  else at = Count();
  // Kept so that the sweep below only looks at runs made by this call.
  const int first = at;
  try {
    // Text between tags becomes a run with its escapes undone, and each tag changes the style,
    // alignment or margins used by the runs after it: "ab<S1>cd" gives a run "ab" in the current
    // style, then a run "cd" in S1.
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t open = gbk::find(text, '<', pos);
      std::string_view segment = text.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos);
      if (!segment.empty()) {
        std::string runText = UnescapeGT(UnescapeLT(segment));
        auto run = NewRun(top_, firstLine_, alignment_, currentStyle_, textIndent_);
        InsertRun(at++, std::move(run), runText);
      }
      if (open == std::string_view::npos) break;
      std::size_t close = gbk::find(text, '>', open + 1);
      // With no closing '>', an empty tag is passed and reading resumes just after the '<', so
      // what follows is read as text.
      if (close == std::string_view::npos) {
        ReadTag({});
        pos = open + 1;
        continue;
      }
      ReadTag(text.substr(open + 1, close - open - 1));
      pos = close + 1;
    }
  } catch (const EConvertError&) {
    // A margin that is no number ends the reading; what was read stays.
  }
  // Runs made from segments that turned out empty (line feeds only) go.
  for (int i = at - 1; i >= first; --i)
    if (Runs(i).Text().empty()) {
      FreeRun(i);
      --at;
    }
  // Set puts the caret at the start of the first run. Insert, and an append into an empty
  // paragraph, put it after the last new run and lay out every run again, since the later runs
  // have moved. A plain append gives a caret to the first run only when none is current.
  if (how == Reading::Set) {
    SetCurrent(runs_.empty() ? nullptr : runs_.front().get(), 0);
  } else if (how == Reading::Insert || caretToEnd) {
    if (at > 0) SetCurrent(&Runs(at - 1), static_cast<int>(Runs(at - 1).Text().size()));
    Relayout(0);
  } else if (!current_ && !runs_.empty()) {
    SetCurrent(runs_.front().get(), 0);
  }
  TakeEndPoint();
}

void TNewCellItem::ReadTag(std::string_view tag) {
  // "center" and "/center" set the alignment for the runs read after them, "BR" and "/div" change
  // nothing, and any other tag without '/' names a style: "<STYLE_2>" puts later runs in STYLE_2,
  // while "</STYLE_2>" is dropped.
  if (tag == "center") alignment_ = kAlignCentre;
  else if (tag == "/center") alignment_ = kAlignLeft;
  else if (tag == "BR" || tag == "/div") return;
  else if (tag.starts_with("div ")) ReadDivStyle(tag);
  else if (tag.find('/') == std::string_view::npos) currentStyle_ = tag;
}

// div style="margin-left:n;margin-right:n;text-indent:n;": the last
// declaration may go without its ";".
void TNewCellItem::ReadDivStyle(std::string_view tag) {
  // For div style="margin-left:20;text-indent:8" this sets marginLeft_ to 20 and textIndent_ to 8
  // and leaves marginRight_ as it was; unknown names are ignored, and a missing closing quote lets
  // the declarations run to the end of the tag.
  std::string rest = Trim(tag.substr(tag.find(' ') + 1));
  std::size_t quote = rest.find('"');
  if (quote == std::string::npos) return;
  std::size_t end = rest.find('"', quote + 1);
  std::string_view declarations =
      std::string_view(rest).substr(quote + 1, end == std::string::npos ? end : end - quote - 1);
  // The bound includes size(), so a trailing ";" leaves one empty declaration; it has no colon and
  // is skipped.
  for (std::size_t pos = 0; pos <= declarations.size();) {
    std::size_t semicolon = declarations.find(';', pos);
    std::string_view one = declarations.substr(pos, semicolon == std::string_view::npos ? semicolon : semicolon - pos);
    std::size_t colon = one.find(':');
    if (colon != std::string_view::npos) {
      std::string name = Trim(one.substr(0, colon));
      std::string_view value = one.substr(colon + 1);
      if (name == "margin-left") marginLeft_ = length(value);
      else if (name == "margin-right") marginRight_ = length(value);
      else if (name == "text-indent") textIndent_ = length(value);
    }
    if (semicolon == std::string_view::npos) break;
    pos = semicolon + 1;
  }
}

// Consecutive runs in one style share a single element: "ab" and "c\r" in S1 followed by "d" in S2
// give "<S1>abc<BR></S1><S2>d</S2>". Margins that differ from the plain values wrap the elements
// in a div, and a paragraph whose runs are all empty gives an empty string with no div.
std::string TNewCellItem::GetMarkup() const {
  if (empty_) return "<BR>";
  std::string elements;
  std::string style;
  std::string body;
  bool open = false;
  auto flush = [&] {
    if (open) elements += "<" + style + ">" + body + "</" + style + ">";
    body.clear();
    open = false;
  };
  for (const auto& run : runs_) {
    std::string_view text = run->Text();
    if (text.empty()) continue;
    if (!open || run->StyleName() != style) {
      flush();
      style = run->StyleName();
      open = true;
    }
    if (text == kLineBreak) {
      body += "<BR>";
    } else if (text.back() == '\r') {
      body += EscapeGT(EscapeLT(text.substr(0, text.size() - 1))) + "<BR>";
    } else {
      body += EscapeGT(EscapeLT(text));
    }
  }
  flush();
  if (elements.empty()) return {};
  std::string declarations;
  if (marginLeft_ != kPlainMarginLeft) declarations += "margin-left:" + std::to_string(marginLeft_) + ";";
  if (marginRight_ != kPlainMarginRight) declarations += "margin-right:" + std::to_string(marginRight_) + ";";
  if (textIndent_ != kPlainTextIndent) declarations += "text-indent:" + std::to_string(textIndent_) + ";";
  if (declarations.empty()) return elements;
  return "<div style=\"" + declarations + "\">" + elements + "</div>";
}

// Joins the run texts with their angle brackets escaped; an empty paragraph gives one line break.
std::string TNewCellItem::GetPlainText() const {
  if (empty_) return std::string(kLineBreak);
  std::string out;
  for (const auto& run : runs_) out += EscapeGT(EscapeLT(run->Text()));
  return out;
}

// --- layout and painting ----------------------------------------------------

void TNewCellItem::Relayout(int from) {
  // With no runs, the blank line's height is still recorded so the paragraph keeps one line.
  if (runs_.empty()) {
    RecordBlankLine();
    TakeEndPoint();
    return;
  }
  // Runs before `from` keep their places, and `from` is raised to at least 0. The first run starts
  // at the paragraph top with the text indent, or at 0 when centred; each later run follows its
  // predecessor, and a line-break run starts at the text indent.
  for (int i = std::max(from, 0); i < Count(); ++i) {
    TNewTextItem& run = Runs(i);
    if (i == 0) {
      run.Place(width_, left_, marginLeft_, marginRight_, alignment_, top_, firstLine_,
                alignment_ == kAlignCentre ? 0 : textIndent_);
    } else {
      const TNewTextItem& before = Runs(i - 1);
      int offset = run.IsLineBreak() ? textIndent_ : before.EndX() - left_ - marginLeft_;
      run.Place(width_, left_, marginLeft_, marginRight_, alignment_, before.EndY(), before.LastLine(), offset);
    }
  }
  TakeEndPoint();
}

void TNewCellItem::RecordLineHeights(int from) {
  if (runs_.empty()) RecordBlankLine();
  for (int i = std::max(from, 0); i < Count(); ++i) Runs(i).RecordLineHeights();
}

// A paragraph without runs still takes one line of its style's height, as
// an Empty one does, so that the new line Return opens shows and pushes
// what follows down before anything is typed into it: a placeholder laid
// out there records the height and goes.
void TNewCellItem::RecordBlankLine() {
  NewRun(top_, firstLine_, alignment_, currentStyle_, textIndent_)->SetText(kPlaceholderText);
}

void TNewCellItem::Paint(int x, int width, TCanvas& canvas, int scrollOffset, int bandHeight, int bandTop) {
  for (auto& run : runs_) run->Paint(x, width, canvas, scrollOffset, bandHeight, bandTop);
}

// A paragraph without runs ends on its first line.
int TNewCellItem::LastLine() const { return runs_.empty() ? firstLine_ : runs_.back()->LastLine(); }
int TNewCellItem::LastLineHeight() const { return LineHeight(LastLine()); }
int TNewCellItem::FirstLineHeight() const { return LineHeight(firstLine_); }

int TNewCellItem::CaretLine() const {
  // An empty paragraph, or one without a current run, reports the caret on its first line.
  if (empty_ || !current_) return firstLine_;
  return current_->CaretLine();
}

// --- caret --------------------------------------------------------------------

void TNewCellItem::SendStyle() {
  // A style chosen for the next character stays until it is typed.
  if (!stylePending_) currentStyle_ = current_->StyleName();
  // The message always names the caret run's own style, such as "SL STYLE_2", even while a
  // different style is pending; current_ must be set.
  Send(std::string(kStyleMessage) + current_->StyleName());
}

void TNewCellItem::CaretPoint(TPoint& point) {
  // Without a current run, the point is the indented start of the first line at the paragraph top,
  // and no style message is sent.
  if (!current_) {
    point = {left_ + marginLeft_ + textIndent_, top_};
    return;
  }
  current_->CaretPoint(point);
  SendStyle();
}

void TNewCellItem::PlaceCaret(TPoint point) {
  if (!current_) return;
  current_->CaretFromPoint(point);
  SendStyle();
}

bool TNewCellItem::CaretFromPoint(TPoint point) {
  // In an empty paragraph the placeholder takes the caret whatever the point is; true is returned
  // only when the point lies within the paragraph's width and its first line.
  if (empty_) {
    SetCurrent(runs_.front().get(), 0);
    return point.X >= left_ && point.X <= left_ + width_ && point.Y >= top_ && point.Y <= top_ + LineHeight(firstLine_);
  }
  // The first run whose piece holds the point takes the caret; on false the current run is
  // unchanged.
  for (auto& run : runs_) {
    if (!run->PieceAtPoint(point)) continue;
    current_ = run.get();
    run->CaretFromPoint(point);
    return true;
  }
  return false;
}

bool TNewCellItem::MouseMove(TShiftState, int x, int y, bool dragging) {
  // False for a point outside the box that runs from the top to the bottom of the last line,
  // across the full width; otherwise the run under the point becomes the hover run.
  if (runs_.empty() || y < top_ || x < left_ || x > left_ + width_ || y > endY_ + LastLineHeight()) return false;
  hover_ = nullptr;
  for (auto& run : runs_)
    if (run->CoversPoint(x, y)) {
      hover_ = run.get();
      break;
    }
  if (dragging && hover_) {
    current_ = hover_;
    PlaceCaret({x, y});
    // While dragging, the selection end follows the caret, and the selection is activated only
    // once the end differs from its start.
    if (selection_ && (selection_->StartRun != current_ || selection_->StartOffset != current_->CaretOffset())) {
      selection_->EndRun = current_;
      selection_->EndOffset = current_->CaretOffset();
      selection_->Active = true;
    }
  }
  return true;
}

void TNewCellItem::MouseDown(int x, int y) {
  // Relies on the hover run found by the last MouseMove, so a move has to come first.
  if (!hover_) return;
  current_ = hover_;
  current_->CaretFromPoint({x, y});
  current_->UpdateSelection(0);
  SendStyle();
}

void TNewCellItem::CaretToEdge(int where, TShiftState shift) {
  if (runs_.empty()) return;
  // kEdgeStay leaves the caret where it is, except in an empty paragraph, where it goes to the
  // placeholder.
  if (where == kEdgeStart || (where == kEdgeStay && empty_)) SetCurrent(runs_.front().get(), 0);
  else if (where == kEdgeEnd) SetCurrent(runs_.back().get(), static_cast<int>(runs_.back()->Text().size()));
  if (current_) current_->UpdateSelection(shift);
}

void TNewCellItem::CaretToLineStart(int line) {
  // Searched from the first run, so the earliest run on the line takes the caret.
  for (auto& run : runs_)
    if (run->CaretToLineStart(line)) {
      current_ = run.get();
      return;
    }
}

void TNewCellItem::CaretToLineEnd(int line) {
  // Searched from the last run, so the latest run on the line takes the caret.
  for (std::size_t i = runs_.size(); i-- > 0;)
    if (runs_[i]->CaretToLineEnd(line)) {
      current_ = runs_[i].get();
      return;
    }
}

int TNewCellItem::CaretState() {
  if (runs_.empty()) return kNoRuns;
  if (empty_) return kIsEmpty;
  if (!current_) return kNoCurrentRun;
  int index = IndexOf(current_);
  int offset = current_->CaretOffset();
  // A caret at the end of a run that is not the last moves to the next run's start and reports 0:
  // with runs "ab" and "cd" and the caret at 2 in "ab", it goes to 0 in "cd". kAtStart is reported
  // only at offset 0 of the first run.
  if (offset >= static_cast<int>(current_->Text().size())) {
    if (index == Count() - 1) return kAtEnd;
    SetCurrent(&Runs(index + 1), 0);
    return 0;
  }
  if (offset == 0 && index == 0) return kAtStart;
  return offset;
}

// --- typing -------------------------------------------------------------------

void TNewCellItem::KeyPress(char key) {
  const unsigned char byte = static_cast<unsigned char>(key);
  if (byte == VK_BACK) {
    bytePending_ = false;
    Backspace();
    return;
  }
  // A lead byte waits for its trail byte; a byte that cannot complete it
  // drops it, so that no half character is ever stored.
  std::string bytes;
  // A lead byte followed by a trail byte gives one two-byte character; a second lead byte replaces
  // the pending one.
  if (bytePending_ && gbk::isTrailByte(byte)) {
    bytes = {pendingByte_, key};
    bytePending_ = false;
  } else {
    bytePending_ = false;
    if (gbk::isLeadByte(byte)) {
      pendingByte_ = key;
      bytePending_ = true;
      return;
    }
    bytes = std::string(1, key);
  }
  // With no current run, typing starts a new run, or the first run if one exists.
  if (!current_) {
    if (runs_.empty()) {
      auto run = NewRun(top_, firstLine_, alignment_, currentStyle_, textIndent_);
      SetCurrent(run.get(), 0);
      runs_.push_back(std::move(run));
    } else {
      SetCurrent(runs_.front().get(), 0);
    }
  }
  // The first byte typed into an empty paragraph replaces the placeholder run's text.
  if (empty_) {
    empty_ = false;
    current_->SetPlaceholder(false);
    current_->SetText("");
    current_->SetCaretOffset(0);
  }
  // A line-break run takes no text, so the byte is dropped.
  if (current_->IsLineBreak()) return;
  // A pending style applies to an empty current run directly; otherwise the run is split at the
  // caret and an empty run in the new style is inserted there to take the byte.
  if (stylePending_) {
    if (current_->Text().empty()) {
      current_->SetStyleName(currentStyle_);
    } else {
      int at = SplitCurrent();
      auto run = NewRun(top_, firstLine_, alignment_, currentStyle_, textIndent_);
      TNewTextItem& added = InsertRun(at, std::move(run), "");
      SetCurrent(&added, 0);
    }
    stylePending_ = false;
  }
  int caret = current_->CaretOffset();
  std::string text = current_->Text();
  text.insert(static_cast<std::size_t>(caret), bytes);
  current_->SetText(text);
  // The caret advances by the stored byte count, which is 2 for a double-byte character.
  current_->SetCaretOffset(caret + static_cast<int>(bytes.size()));
  // Layout restarts one run before the current one, or at the first run.
  Relayout(std::max(IndexOf(current_) - 1, 0));
  current_->UpdateSelection(0);
  Send("PAINT");
}

void TNewCellItem::Backspace() {
  if (current_) {
    for (;;) {
      int index = IndexOf(current_);
      int result = current_->DeleteBackward();
      // kDone deletes within the run; kBefore moves to the end of the previous run and tries
      // again, stopping at the first run; kAfter frees the run and moves the caret to the previous
      // run's end, to the start of the new first run (past its line break), or into a new empty
      // paragraph.
      if (result == TNewTextItem::kDone) {
        Relayout(index);
        Send("PAINT");
      } else if (result == TNewTextItem::kBefore) {
        if (index == 0) break;
        TNewTextItem& before = Runs(index - 1);
        SetCurrent(&before, static_cast<int>(before.Text().size()));
        continue;
      } else if (result == TNewTextItem::kAfter) {
        FreeRun(index);
        if (index > 0) {
          TNewTextItem& before = Runs(index - 1);
          SetCurrent(&before, static_cast<int>(before.Text().size()));
        } else if (!runs_.empty()) {
          SetCurrent(runs_.front().get(), runs_.front()->IsLineBreak() ? 1 : 0);
        } else {
          MakeEmpty();
        }
        Relayout(0);
        Send("PAINT");
      }
      break;
    }
  }
  TakeEndPoint();
  // Afterwards any pending style is dropped, and the style follows the run holding the caret.
  stylePending_ = false;
  if (current_) {
    currentStyle_ = current_->StyleName();
    current_->UpdateSelection(0);
  }
}

// --- keys -----------------------------------------------------------------------

int TNewCellItem::KeyDown(std::uint16_t key, TShiftState shift) {
  // In an empty paragraph, keys act on the placeholder.
  if (empty_ && !runs_.empty()) SetCurrent(runs_.front().get(), 0);
  if (!current_) return kNothing;
  auto moved = [&] {
    current_->UpdateSelection(shift);
    Send("MOVE");
    return kHandled;
  };
  switch (key) {
    case VK_END: CaretToLineEnd(current_->CaretLine()); return moved();
    case VK_HOME: CaretToLineStart(current_->CaretLine()); return moved();
    case VK_LEFT:
    case VK_RIGHT: {
      int result = current_->MoveCaret(key, shift);
      if (result == TNewTextItem::kDone) {
        Send("MOVE");
        return kHandled;
      }
      if (result == TNewTextItem::kFailed) return kFailed;
      int index = IndexOf(current_);
      // Stepping off a run moves by one whole character into the neighbour: left into "ab" puts
      // the caret at 1, before "b", and right into "cd" puts it at 1, after "c". At the
      // paragraph's own edge, kBeforeStart or kAfterEnd is returned so the caller can move on.
      if (result == TNewTextItem::kBefore && key == VK_LEFT) {
        if (index == 0) return kBeforeStart;
        TNewTextItem& before = Runs(index - 1);
        std::size_t end = before.Text().size();
        SetCurrent(&before, static_cast<int>(gbk::prevChar(before.Text(), end)));
        return moved();
      }
      if (result == TNewTextItem::kAfter && key == VK_RIGHT) {
        if (index == Count() - 1) return kAfterEnd;
        TNewTextItem& after = Runs(index + 1);
        SetCurrent(&after, static_cast<int>(gbk::nextChar(after.Text(), 0)));
        return moved();
      }
      return kHandled;
    }
    case VK_UP:
    case VK_DOWN: return Vertical(key, shift);
    case VK_DELETE: return Delete();
    default: return kHandled;
  }
}

int TNewCellItem::Vertical(std::uint16_t key, TShiftState shift) {
  int result = current_->MoveCaret(key, shift);
  if (result == TNewTextItem::kDone) {
    Send("MOVE");
    return kHandled;
  }
  if (result == TNewTextItem::kFailed) return kNothing;
  bool up = key == VK_UP;
  bool leaves = up ? result == TNewTextItem::kBefore : result == TNewTextItem::kAfter;
  TPoint point;
  current_->CaretPoint(point);
  int y;
  bool outside;
  if (up) {
    // With the caret at y 100 and a line height of 20, up probes y 85 (100 - 15) and down probes y
    // 122 (100 + 22).
    y = point.Y - LineHeight(current_->FirstLine()) * 3 / 4;
    outside = y < top_;
  } else {
    int height = LineHeight(current_->LastLine());
    y = point.Y + static_cast<int>(Round(height * 1.1));
    outside = y > endY_ + height;
  }
  // A probe outside the paragraph returns kAbove or kBelow only if the run reported that the caret
  // left it; otherwise the caret stays.
  if (outside) {
    if (!leaves) return kHandled;
    return up ? kAbove : kBelow;
  }
  // If no run holds the probe point, the caret does not move.
  if (CaretFromPoint({point.X, y})) {
    current_->UpdateSelection(shift);
    Send("MOVE");
  }
  return kHandled;
}

int TNewCellItem::Delete() {
  if (empty_) return kDeleteInEmpty;
  for (;;) {
    int index = IndexOf(current_);
    int result = current_->DeleteForward();
    if (result == TNewTextItem::kDone) {
      Relayout(index);
      Send("PAINT");
      return kDeleted;
    }
    // Here kBefore means the caret is at the run's end, so deleting continues at the next run's
    // start; at the last run, kDeleteAtEnd is returned.
    if (result == TNewTextItem::kBefore) {
      if (index == Count() - 1) return kDeleteAtEnd;
      SetCurrent(&Runs(index + 1), 0);
      continue;
    }
    // Any other result frees the run; the caret goes to the start of the run now at that index, to
    // the end of the new last run, or into a new empty paragraph.
    bool wasLast = index == Count() - 1;
    FreeRun(index);
    if (runs_.empty()) {
      MakeEmpty();
    } else if (wasLast) {
      SetCurrent(runs_.back().get(), static_cast<int>(runs_.back()->Text().size()));
    } else {
      SetCurrent(&Runs(index), 0);
    }
    Relayout(0);
    Send("PAINT");
    return kDeleted;
  }
}

// --- cutting and copying ------------------------------------------------------------

std::string TNewCellItem::SplitAtCaret() {
  // Returns the part after the caret, made of the current run's cut tail and the mark-up of every
  // later run, and removes all of it; the current run goes too if nothing is left in it.
  if (!current_) return {};
  int index = IndexOf(current_);
  std::string out = current_->CutPart(current_->CaretOffset(), -1);
  for (int i = index + 1; i < Count(); ++i) out += Runs(i).GetMarkup();
  while (Count() > index + 1) FreeRun(Count() - 1);
  if (current_->Text().empty()) {
    FreeRun(index);
    if (!runs_.empty()) SetCurrent(runs_.back().get(), static_cast<int>(runs_.back()->Text().size()));
  }
  Relayout(0);
  return out;
}

std::string TNewCellItem::CopyFrom(int run, int offset) const {
  if (run < 0 || run >= Count()) return {};
  // -1 is passed for the open end of the range in CopyPart.
  std::string out = Runs(run).CopyPart(offset, -1);
  for (int i = run + 1; i < Count(); ++i) out += Runs(i).GetMarkup();
  return out;
}

std::string TNewCellItem::CutFrom(int run, int offset) {
  std::string out = CopyFrom(run, offset);
  if (run < 0 || run >= Count()) return out;
  Runs(run).CutPart(offset, -1);
  // Later runs are emptied rather than freed, so that RemoveEmptyRuns removes them together with a
  // cut-empty run and moves the caret off them.
  for (int i = run + 1; i < Count(); ++i) Runs(i).SetText("");
  RemoveEmptyRuns();
  Relayout(0);
  return out;
}

std::string TNewCellItem::CopyUpTo(int run, int offset) const {
  if (run < 0 || run >= Count()) return {};
  std::string out;
  for (int i = 0; i < run; ++i) out += Runs(i).GetMarkup();
  return out + Runs(run).CopyPart(-1, offset);
}

std::string TNewCellItem::CutUpTo(int run, int offset) {
  std::string out = CopyUpTo(run, offset);
  if (run < 0 || run >= Count()) return out;
  Runs(run).CutPart(-1, offset);
  for (int i = 0; i < run; ++i) Runs(i).SetText("");
  RemoveEmptyRuns();
  Relayout(0);
  return out;
}

namespace {
// Swaps the ends so the range runs forward: (3, 1, 5, 2) becomes (1, 3, 2, 5).
void order(int& firstRun, int& lastRun, int& startOffset, int& endOffset) {
  if (firstRun > lastRun || (firstRun == lastRun && startOffset > endOffset)) {
    std::swap(firstRun, lastRun);
    std::swap(startOffset, endOffset);
  }
}
}  // namespace

std::string TNewCellItem::CopyRange(int firstRun, int lastRun, int startOffset, int endOffset) const {
  order(firstRun, lastRun, startOffset, endOffset);
  // A range outside the runs, or one of zero width, copies nothing.
  if (firstRun < 0 || lastRun >= Count() || (firstRun == lastRun && startOffset == endOffset)) return {};
  if (firstRun == lastRun) return Runs(firstRun).CopyPart(startOffset, endOffset);
  std::string out = Runs(firstRun).CopyPart(startOffset, -1);
  for (int i = firstRun + 1; i < lastRun; ++i) out += Runs(i).GetMarkup();
  return out + Runs(lastRun).CopyPart(-1, endOffset);
}

std::string TNewCellItem::CutRange(int firstRun, int lastRun, int startOffset, int endOffset) {
  order(firstRun, lastRun, startOffset, endOffset);
  std::string out = CopyRange(firstRun, lastRun, startOffset, endOffset);
  // An empty copy leaves the runs unchanged.
  if (out.empty()) return out;
  if (firstRun == lastRun) {
    Runs(firstRun).CutPart(startOffset, endOffset);
  } else {
    Runs(firstRun).CutPart(startOffset, -1);
    for (int i = firstRun + 1; i < lastRun; ++i) Runs(i).SetText("");
    Runs(lastRun).CutPart(-1, endOffset);
  }
  RemoveEmptyRuns();
  Relayout(0);
  return out;
}
