/*
 * Holds the rich-text box's paragraphs as an owned list, each paragraph placed directly below the
 * one before it, with line numbers that continue from it. Typing, keys, mouse events and pastes go
 * to the current paragraph. When an edit crosses a paragraph border, this code splits, joins,
 * inserts or frees paragraphs itself. After a change it lays out again from the paragraph before
 * the current one and routes a message through Message, which adjusts the view's scroll state and
 * forwards it through OnMessage. The style list, line list, selection and canvas must be set
 * before paragraphs are made, because each new paragraph copies them.
 */
#include "pageobjects/text/bmpsoftp.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/ownedlist.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "markup/layout/linepropertylist.h"
#include "pageobjects/text/newtextitem.h"
#include "pageobjects/text/selectedrecord.h"
#include "platform/controls/keycodes.h"

namespace {

constexpr std::string_view kParagraphBreak = "<BR>";
// Prefix of a paragraph's style report; Message records the name after it and answers with the
// current paragraph's alignment.
constexpr std::string_view kStyleMessage = "SL ";
// The view keeps this much room below the last line when it returns to
// the top, and jumps this much beyond it when the text first outgrows it.
constexpr int kViewSlack = 10;
constexpr int kOverflowJump = 20;

// Returns the stretches between separators, so the result always has at least one piece: "ab<BR>c"
// gives "ab" and "c", "a<BR><BR>b" gives "a", "", "b", and "" gives one empty piece. The views
// point into text, which must outlive them.
std::vector<std::string_view> splitAtBreaks(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t at; (at = gbk::find(text, kParagraphBreak, from)) != std::string_view::npos;
       from = at + kParagraphBreak.size())
    pieces.push_back(text.substr(from, at - from));
  pieces.push_back(text.substr(from));
  return pieces;
}

bool hasModifier(TShiftState shift) { return (shift & (ssShift | ssAlt | ssCtrl)) != 0; }

// A key whose press types a printable byte: a letter, a digit or the space
// bar without Ctrl or Alt. Its byte follows as a typed character.
bool typesAByte(std::uint16_t key, TShiftState shift) {
  // Shift alone does not stop a key from typing a byte, since Shift with a letter types a capital.
  if ((shift & (ssAlt | ssCtrl)) != 0) return false;
  return key == VK_SPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

}  // namespace

TBMPSoftP::~TBMPSoftP() {
  // The list's width callback captures this document, so it is unhooked before the document goes
  // away.
  if (lineList_) lineList_->OnGetLineWidth = nullptr;
}

// Callers treat a negative result as "not in the list" and often pass it on minus one to Relayout,
// which clamps it to 0.
int TBMPSoftP::IndexOf(const TNewCellItem* paragraph) const { return IndexOfOwned(paragraphs_, paragraph); }

void TBMPSoftP::Send(std::string message) { Raise(OnMessage, message); }

// --- settings -----------------------------------------------------------------

void TBMPSoftP::SetLeft(int value) {
  // Only a real change is pushed down, to every paragraph.
  if (!SetIfChanged(left_, value)) return;
  for (auto& p : paragraphs_) p->SetLeft(value);
}

void TBMPSoftP::SetTop(int value) {
  if (!SetIfChanged(top_, value)) return;
  // The view's top edge moves with the document's top only when the new top is at or below it.
  if (value >= viewTop_) viewTop_ = value;
}

void TBMPSoftP::GeometryChanged() {
  if (!paragraphs_.empty()) Relayout(0);
}

void TBMPSoftP::SetLineList(TLinePropertyList* list) {
  lineList_ = list;
  // The list passes a line number by reference and gets that line's width back in the same
  // variable.
  if (list) list->OnGetLineWidth = [this](int& line) { line = LineWidth(line); };
}

void TBMPSoftP::SetCanvas(TCanvas* canvas) {
  canvas_ = canvas;
  for (auto& p : paragraphs_) p->SetCanvas(canvas);
}

void TBMPSoftP::SetCurrentStyle(std::string_view name) {
  currentStyle_ = name;
  if (current_) current_->SetCurrentStyle(name);
}

void TBMPSoftP::ScrollTo(int offset) {
  // Negative offsets clamp to 0, and both view edges shift by the difference: moving from 10 to 30
  // moves the view down 20.
  int to = std::max(offset, 0);
  viewTop_ += to - scrollOffset_;
  viewBottom_ += to - scrollOffset_;
  scrollOffset_ = to;
}

int TBMPSoftP::LineWidth(int line) const {
  int width = 0;
  // Sums the width of every piece laid on the given line, across all paragraphs, skipping
  // placeholder runs, so its cost grows with the whole document.
  for (const auto& p : paragraphs_)
    for (int r = 0; r < p->Count(); ++r) {
      const TNewTextItem& run = p->Runs(r);
      if (run.Placeholder()) continue;
      for (const auto& piece : run.Pieces())
        if (piece.Line == line) width += piece.Width;
    }
  return width;
}

// With no line list, every line height reads as 0.
int TBMPSoftP::LineHeight(int line) const { return lineList_ ? lineList_->GetLineHeight(line) : 0; }

// --- paragraphs -----------------------------------------------------------------

std::unique_ptr<TNewCellItem> TBMPSoftP::NewParagraph(int top, int firstLine, std::uint8_t alignment) {
  // SetStyleList, SetSelection and SetLineList only store their pointer, so they reach only
  // paragraphs made after them; SetLeft and SetCanvas also update the existing ones.
  auto p = std::make_unique<TNewCellItem>();
  p->SetCanvas(canvas_);
  p->SetStyleList(styleList_);
  p->SetLineList(lineList_);
  p->SetSelection(selection_);
  p->SetWidth(width_);
  p->SetLeft(left_);
  p->SetMarginLeft(marginLeft_);
  p->SetMarginRight(marginRight_);
  p->SetTextIndent(textIndent_);
  p->SetTop(top);
  p->SetFirstLine(firstLine);
  p->SetAlignment(alignment);
  p->TakeStyle(currentStyle_);
  // Wired last: setting it up reports nothing.
  p->OnMessage = [this](std::string& message) { Message(message); };
  return p;
}

std::unique_ptr<TNewCellItem> TBMPSoftP::ParagraphAfter(const TNewCellItem& after) {
  // The new paragraph starts one last-line height below the last line's top, on the next line
  // number, with the same alignment.
  return NewParagraph(after.EndY() + after.LastLineHeight(), after.LastLine() + 1, after.Alignment());
}

TNewCellItem& TBMPSoftP::Insert(int index, std::unique_ptr<TNewCellItem> paragraph) {
  // The reference is taken before the move. Each paragraph lives behind its own pointer, so the
  // reference stays valid when the vector grows.
  TNewCellItem& added = *paragraph;
  paragraphs_.insert(paragraphs_.begin() + index, std::move(paragraph));
  return added;
}

void TBMPSoftP::FreeParagraph(int index) {
  // Before the paragraph is destroyed, a selection with either end in it is cleared, and hover_
  // and current_ are nulled if they point at it. A caller that still needs a current paragraph
  // must set current_ again.
  TNewCellItem* p = paragraphs_[static_cast<std::size_t>(index)].get();
  if (selection_) {
    bool named = p->IndexOf(selection_->StartRun) >= 0 || p->IndexOf(selection_->EndRun) >= 0;
    if (named) selection_->Clear();
  }
  if (hover_ == p) hover_ = nullptr;
  if (current_ == p) current_ = nullptr;
  paragraphs_.erase(paragraphs_.begin() + index);
}

void TBMPSoftP::Clear() {
  if (selection_) selection_->Clear();
  hover_ = nullptr;
  current_ = nullptr;
  paragraphs_.clear();
}

// --- reading and writing ------------------------------------------------------------

void TBMPSoftP::SetMarkup(std::string_view text) {
  // Rebuilds the document from scratch, starting with an empty line-height list. Each piece
  // between separators is trimmed; an empty piece, or one whose mark-up gives no runs, becomes an
  // Empty paragraph, so "a<BR><BR>b" makes three paragraphs with an Empty one in the middle.
  Clear();
  if (lineList_) lineList_->Clear();
  std::string whole = Trim(text);
  for (std::string_view piece : splitAtBreaks(whole)) {
    std::string trimmed = Trim(piece);
    std::unique_ptr<TNewCellItem> p;
    if (paragraphs_.empty()) {
      p = NewParagraph(top_, firstLine_, kAlignLeft);
    } else {
      const TNewCellItem& before = *paragraphs_.back();
      p = NewParagraph(before.EndY() + before.LastLineHeight(), before.LastLine() + 1, kAlignLeft);
    }
    if (!trimmed.empty()) p->SetMarkup(trimmed);
    if (p->Count() == 0) p->MakeEmpty();
    paragraphs_.push_back(std::move(p));
  }
  // There is always at least one piece, so front() exists here.
  current_ = paragraphs_.front().get();
  current_->CaretToEdge(TNewCellItem::kEdgeStart, 0);
}

std::int64_t TBMPSoftP::LeastBytes(std::string_view text) {
  // Counts one paragraph per separator, plus one more, in a single pass, without building
  // anything.
  std::int64_t paragraphs = 1;
  for (std::size_t at = 0; (at = gbk::find(text, kParagraphBreak, at)) != std::string_view::npos;
       at += kParagraphBreak.size())
    ++paragraphs;
  // '<' and '>' never come as the second byte of a GBK character. A tag
  // left open reads as text; counting none there keeps this the least.
  std::int64_t runs = 0;
  // A run starts at the first byte above a blank outside a tag, and only '<' ends it. For
  // "<b>hi</b> there<BR>x" that gives 2 paragraphs and 3 runs: "hi", "there" and "x".
  bool inTag = false, inRun = false;
  for (char c : text) {
    if (c == '<') {
      inTag = true;
      inRun = false;
    } else if (c == '>' && inTag) {
      inTag = false;
    } else if (!inTag && !inRun && static_cast<unsigned char>(c) > 0x20) {
      inRun = true;
      ++runs;
    }
  }
  return paragraphs * static_cast<std::int64_t>(sizeof(TNewCellItem)) +
         runs * static_cast<std::int64_t>(sizeof(TNewTextItem));
}

std::string TBMPSoftP::GetMarkup() const {
  std::string out;
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    // Every paragraph except the first is preceded by a separator. Empty paragraphs still keep
    // their separators, which lets SetMarkup recreate them.
    if (i > 0) out += kParagraphBreak;
    if (!paragraphs_[i]->Empty()) out += paragraphs_[i]->GetMarkup();
  }
  return out;
}

void TBMPSoftP::GetText(std::string& text) const {
  text.clear();
  // kLineBreak goes before every paragraph, the first one included.
  for (const auto& p : paragraphs_) text += std::string(kLineBreak) + p->GetPlainText();
}

// --- layout -----------------------------------------------------------------------------

int TBMPSoftP::LastLine() const { return paragraphs_.empty() ? firstLine_ : paragraphs_.back()->LastLine(); }

int TBMPSoftP::ContentHeight() const {
  if (paragraphs_.empty()) return 0;
  // The height spans from the first paragraph's top to the last one's EndY; with no paragraphs it
  // is 0.
  return paragraphs_.back()->EndY() - paragraphs_.front()->Top();
}

int TBMPSoftP::CaretLine() const { return current_ ? current_->CaretLine() : firstLine_; }

void TBMPSoftP::CaretPoint(TPoint& point) {
  if (current_) current_->CaretPoint(point);
  else point = {left_ + marginLeft_ + textIndent_, top_};
}

void TBMPSoftP::RecordLineHeights(int from) {
  // A negative start clamps to 0, and a start past the end does nothing. All heights from the
  // start paragraph's first line to the last line are reset to -1 before each paragraph records
  // its own.
  int start = std::max(from, 0);
  if (start >= Count()) return;
  if (lineList_)
    for (int line = Paragraphs(start).FirstLine(); line <= LastLine(); ++line) lineList_->SetLineHeight(line, -1);
  for (int i = start; i < Count(); ++i) Paragraphs(i).RecordLineHeights(-1);
}

void TBMPSoftP::Relayout(int from) {
  int start = std::max(from, 0);
  if (start >= Count()) return;
  RecordLineHeights(start);
  for (int i = start; i < Count(); ++i) {
    TNewCellItem& p = Paragraphs(i);
    if (i == 0) {
      p.SetLeft(left_);
      p.SetTop(top_);
      p.SetFirstLine(firstLine_);
    } else {
      const TNewCellItem& before = Paragraphs(i - 1);
      p.SetTop(before.EndY() + before.LastLineHeight());
      p.SetFirstLine(before.LastLine() + 1);
    }
    p.Relayout(0);
  }
}

void TBMPSoftP::Paint(int x, int width, TCanvas& canvas, int scrollOffset, int bandHeight, int bandTop) {
  for (auto& p : paragraphs_) p->Paint(x, width, canvas, scrollOffset, bandHeight, bandTop);
}

// --- typing ------------------------------------------------------------------------------

void TBMPSoftP::KeyPress(char key) {
  // Return and Backspace type no text, so a lead byte waiting for its trail byte is dropped first.
  if (key == VK_RETURN || key == VK_BACK) DropPendingByte();
  bool cut = false;
  // A typed key replaces an active selection. For Backspace, the cut is the whole action.
  if (selection_ && selection_->Active) {
    CutSelection();
    cut = true;
  }
  // With no current paragraph, the document starts over with one new paragraph. A Backspace into
  // nothing stops after clearing.
  if (!current_ || paragraphs_.empty()) {
    Clear();
    if (key == VK_BACK) return;
    current_ = &Insert(0, NewParagraph(top_, firstLine_, kAlignLeft));
  }
  // If current_ points at a paragraph no longer in the list, the first paragraph takes over.
  if (IndexOf(current_) < 0) {
    current_ = paragraphs_.front().get();
    Relayout(0);
  }
  if (key == VK_RETURN) {
    Return();
  } else if (key == VK_BACK) {
    if (cut) {
      Relayout(IndexOf(current_) - 1);
      std::string paint = "PAINT";
      Message(paint);
    } else {
      Backspace();
    }
  } else {
    current_->KeyPress(key);
    Relayout(IndexOf(current_) - 1);
  }
}

// The caret's state chooses the split. At the paragraph's start, an Empty paragraph goes above it.
// At its end, or in a paragraph without text, a new paragraph goes below. Elsewhere, the text
// after the caret moves into a new paragraph below, with the caret at its start. Without a current
// run, nothing happens.
void TBMPSoftP::Return() {
  int index = IndexOf(current_);
  int state = current_->CaretState();
  if (state == TNewCellItem::kNoCurrentRun) return;
  if (state == TNewCellItem::kAtStart) {
    // The new paragraph takes over the current one's top and first line. The current one moves
    // down by one first-line height and one line number until Relayout places it exactly.
    auto above = NewParagraph(current_->Top(), current_->FirstLine(), current_->Alignment());
    above->MakeEmpty();
    int firstHeight = current_->FirstLineHeight();
    current_->SetTop(current_->Top() + firstHeight);
    current_->SetFirstLine(current_->FirstLine() + 1);
    Insert(index, std::move(above));
  } else if (state == TNewCellItem::kIsEmpty || state == TNewCellItem::kNoRuns || state == TNewCellItem::kAtEnd) {
    // The new line holds no runs until something is typed into it; only a
    // paragraph left behind without runs becomes Empty.
    if (current_->Count() == 0) current_->MakeEmpty();
    current_ = &Insert(index + 1, ParagraphAfter(*current_));
  } else {
    // The mark-up after the caret is taken out of the current paragraph and returned.
    std::string rest = current_->SplitAtCaret();
    auto below = ParagraphAfter(*current_);
    below->SetMarkup(rest);
    if (below->Count() == 0) below->MakeEmpty();
    current_ = &Insert(index + 1, std::move(below));
    current_->CaretToEdge(TNewCellItem::kEdgeStart, 0);
  }
  Relayout(IndexOf(current_) - 1);
  std::string paint = "PAINT";
  Message(paint);
}

// Backspace at a paragraph's start joins it to the one before without
// removing a character of either.
void TBMPSoftP::Backspace() {
  // Only a Backspace at the start, or in a paragraph without text, crosses a border. An Empty
  // paragraph before is simply freed. Otherwise this paragraph's mark-up is appended to the one
  // before, or, if it has no text, it is freed and the caret goes to the end of the one before. In
  // the first paragraph these cases do nothing, except that a paragraph with no runs is made
  // Empty.
  int index = IndexOf(current_);
  int state = current_->CaretState();
  bool first = index == 0;
  if (state == TNewCellItem::kAtStart && !first) {
    TNewCellItem& before = Paragraphs(index - 1);
    if (before.Empty()) {
      FreeParagraph(index - 1);
    } else {
      // The mark-up is read before FreeParagraph destroys the paragraph and nulls current_. The
      // reference to the paragraph before stays valid across the erase.
      std::string markup = current_->GetMarkup();
      FreeParagraph(index);
      current_ = &before;
      current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
      current_->AppendMarkup(markup);
    }
  } else if ((state == TNewCellItem::kIsEmpty || state == TNewCellItem::kNoRuns) && !first) {
    TNewCellItem& before = Paragraphs(index - 1);
    if (before.Empty()) {
      FreeParagraph(index - 1);
    } else {
      FreeParagraph(index);
      current_ = &before;
      current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
    }
  } else if (state == TNewCellItem::kNoRuns) {
    current_->MakeEmpty();
  } else if (state == TNewCellItem::kNoCurrentRun || state == TNewCellItem::kAtStart ||
             state == TNewCellItem::kIsEmpty) {
    return;
  } else {
    // A Backspace inside the text goes to the paragraph itself.
    current_->KeyPress(static_cast<char>(VK_BACK));
    Relayout(index);
    std::string paint = "PAINT";
    Message(paint);
    return;
  }
  Relayout(IndexOf(current_) - 1);
  std::string paint = "PAINT";
  Message(paint);
}

// --- keys ------------------------------------------------------------------------------------

void TBMPSoftP::KeyDown(std::uint16_t key, TShiftState shift) {
  // A letter, digit or space keeps a waiting lead byte, because its own byte follows through
  // KeyPress. Every other key drops it.
  if (!typesAByte(key, shift)) DropPendingByte();
  if (!current_) return;
  const bool exactlyCtrl = shift == ssCtrl;
  // When the current paragraph has no runs, navigation and editing keys first make it Empty, so
  // the paragraph's own key handling sees an Empty paragraph.
  if (current_->Count() == 0 &&
      (key == VK_TAB || key == 12 || (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE))
    current_->MakeEmpty();
  std::string paint = "PAINT";
  // With a selection, Delete cuts it without touching the clipboard. C and X copy or cut into the
  // clipboard only with Ctrl alone; other modifiers only repaint, and no modifier leaves the byte
  // to KeyPress. V with Ctrl alone pastes, then falls through to the paragraph's own KeyDown, as
  // do all other keys.
  if (selection_ && selection_->Active) {
    if (key == VK_DELETE) {
      CutSelection();
      Message(paint);
      return;
    }
    if (key == 'C' || key == 'X') {
      if (!hasModifier(shift)) return;
      if (exactlyCtrl) {
        clipboard_ = key == 'C' ? CopySelection() : CutSelection();
        // The flag is set even when the copied text is empty; pasting checks both the flag and the
        // text.
        hasClipboard_ = true;
      }
      Message(paint);
      return;
    }
    if (key == 'V') {
      if (!hasModifier(shift)) return;
      if (exactlyCtrl) {
        if (!hasClipboard_ || clipboard_.empty()) return;
        InsertMarkup(clipboard_);
      } else {
        Message(paint);
      }
    }
  } else if (key == 'V') {
    if (exactlyCtrl && hasClipboard_ && !clipboard_.empty()) {
      InsertMarkup(clipboard_);
      Message(paint);
    } else if (hasModifier(shift) && !exactlyCtrl) {
      Message(paint);
    }
    return;
  }
  if (!current_) return;
  // The paragraph's result tells whether the caret left it, or whether a deletion reached its
  // border.
  AfterParagraphKey(current_->KeyDown(key, shift), shift);
}

void TBMPSoftP::AfterParagraphKey(int result, TShiftState shift) {
  int index = IndexOf(current_);
  // Either neighbour is null at the ends of the list, and a move toward a missing neighbour does
  // nothing.
  TNewCellItem* before = index > 0 ? &Paragraphs(index - 1) : nullptr;
  TNewCellItem* after = index + 1 < Count() ? &Paragraphs(index + 1) : nullptr;
  switch (result) {
    case TNewCellItem::kBeforeStart:
      if (!before) return;
      current_ = before;
      current_->CaretToEdge(TNewCellItem::kEdgeEnd, shift);
      break;
    case TNewCellItem::kAfterEnd:
      if (!after) return;
      current_ = after;
      current_->CaretToEdge(TNewCellItem::kEdgeStart, shift);
      break;
    case TNewCellItem::kAbove:
    case TNewCellItem::kBelow: {
      TNewCellItem* next = result == TNewCellItem::kAbove ? before : after;
      if (!next) return;
      TPoint point;
      current_->CaretPoint(point);
      int y = result == TNewCellItem::kAbove ? point.Y - current_->FirstLineHeight() * 3 / 4
                                             : point.Y + static_cast<int>(Round(current_->LastLineHeight() * 1.1));
      current_ = next;
      if (current_->CaretFromPoint({point.X, y})) current_->CaretToEdge(TNewCellItem::kEdgeStay, shift);
      else
        current_->CaretToEdge(result == TNewCellItem::kAbove ? TNewCellItem::kEdgeEnd : TNewCellItem::kEdgeStart,
                              shift);
      break;
    }
    case TNewCellItem::kDeleteAtEnd:
      // Delete at a paragraph's end joins the next one without removing a
      // character of either.
      if (!after) return;
      // An Empty next paragraph is simply freed.
      if (after->Empty()) {
        FreeParagraph(index + 1);
        current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
      } else {
        std::string markup = after->GetMarkup();
        FreeParagraph(index + 1);
        current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
        current_->AppendMarkup(markup);
      }
      Relayout(index - 1);
      break;
    case TNewCellItem::kDeleteInEmpty:
      if (!after) return;
      // The Empty current paragraph is freed, and the next one takes over with the caret at its
      // start. Its pointer stays valid across the erase.
      FreeParagraph(index);
      current_ = after;
      current_->CaretToEdge(TNewCellItem::kEdgeStart, 0);
      Relayout(index - 1);
      break;
    case TNewCellItem::kDeleted: Relayout(index - 1); break;
    // Any other result was handled inside the paragraph, and nothing is sent.
    default: return;
  }
  std::string move = "MOVE";
  // Message lays the document out again, keeps the caret's line in view, and forwards the message.
  Message(move);
}

// --- pasting ---------------------------------------------------------------------------------

void TBMPSoftP::InsertMarkup(std::string_view text) {
  // A paste without separators goes into the current paragraph at the caret. With separators, the
  // first piece goes where the caret is, each middle piece becomes its own paragraph, and the last
  // piece goes into the paragraph after them. For "ab|cd" and "1<BR>2<BR>3" this gives "ab1", "2"
  // and "3cd".
  if (!current_) return;
  TNewCellItem* start = current_;
  int state = current_->CaretState();
  if (selection_) selection_->Active = false;
  std::vector<std::string_view> pieces = splitAtBreaks(text);
  if (pieces.size() == 1) {
    current_->InsertMarkup(text);
    Relayout(IndexOf(start) - 1);
    return;
  }
  // An empty piece, or one that gives no runs, leaves an Empty paragraph.
  auto fill = [](TNewCellItem& p, std::string_view piece) {
    if (!piece.empty()) p.SetMarkup(piece);
    if (p.Count() == 0) p.MakeEmpty();
  };
  // The new paragraph becomes current with the caret at its end, so the next piece follows it.
  auto addAfter = [&](std::string_view piece) {
    auto p = ParagraphAfter(*current_);
    fill(*p, piece);
    current_ = &Insert(IndexOf(current_) + 1, std::move(p));
    current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
  };
  std::string_view first = pieces.front();
  if (current_->Empty()) {
    if (!first.empty()) current_->InsertMarkup(first);
  } else if (state == TNewCellItem::kAtStart) {
    int index = IndexOf(current_);
    // At the caret's start, the first piece goes into a new paragraph placed before the current
    // one, and the old paragraph follows it.
    auto p = index == 0 ? NewParagraph(top_, firstLine_, current_->Alignment())
                        : NewParagraph(current_->Top(), current_->FirstLine(), current_->Alignment());
    fill(*p, first);
    current_ = &Insert(index, std::move(p));
    current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
  } else if (state == TNewCellItem::kAtEnd) {
    addAfter(first);
  } else {
    // The text after the caret is moved into its own paragraph first, so the last piece later
    // lands at that paragraph's start.
    std::string rest = current_->SplitAtCaret();
    auto p = ParagraphAfter(*current_);
    fill(*p, rest);
    Insert(IndexOf(current_) + 1, std::move(p));
    if (first.empty()) {
      addAfter(first);
    } else {
      current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
      current_->InsertMarkup(first);
    }
  }
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) addAfter(pieces[i]);
  std::string_view last = pieces.back();
  int index = IndexOf(current_);
  // An Empty current paragraph takes the last piece itself. At the end of the list, the last piece
  // gets a paragraph of its own. Otherwise it goes before the text of the paragraph that follows.
  if (current_->Empty()) {
    if (!last.empty()) current_->InsertMarkup(last);
  } else if (index == Count() - 1) {
    addAfter(last);
  } else {
    current_ = &Paragraphs(index + 1);
    current_->CaretToEdge(TNewCellItem::kEdgeStart, 0);
    if (!last.empty()) current_->InsertMarkup(last);
  }
  int from = IndexOf(start);
  // Layout restarts from the paragraph where the paste began, or from 0 if that paragraph is no
  // longer listed.
  Relayout(from < 0 ? 0 : from);
}

// --- selections -------------------------------------------------------------------------------

bool TBMPSoftP::FindSelection(End& start, End& end) {
  // Every paragraph is searched, and a later match overwrites an earlier one. If either end's run
  // is in no paragraph, the selection is switched off.
  if (paragraphs_.empty() || !selection_ || !selection_->Active) return false;
  for (int i = 0; i < Count(); ++i) {
    int s = Paragraphs(i).IndexOf(selection_->StartRun);
    if (s >= 0) start = {i, s, selection_->StartOffset};
    int e = Paragraphs(i).IndexOf(selection_->EndRun);
    if (e >= 0) end = {i, e, selection_->EndOffset};
  }
  if (start.paragraph < 0 || end.paragraph < 0) {
    selection_->Active = false;
    return false;
  }
  // Only paragraph order is fixed here. Within one paragraph, the runs and offsets are passed on
  // as they were recorded.
  if (start.paragraph > end.paragraph) std::swap(start, end);
  return true;
}

// Across paragraphs, the copy is the first paragraph's tail, each whole middle paragraph, and the
// last paragraph's head, joined by separators: "tail<BR>middle<BR>head". Empty ends give nothing
// but keep their separators, so a paste recreates as many paragraphs.
std::string TBMPSoftP::CopySelection() {
  End a, b;
  if (!FindSelection(a, b)) return {};
  TNewCellItem& first = Paragraphs(a.paragraph);
  if (a.paragraph == b.paragraph)
    return first.Empty() ? std::string() : first.CopyRange(a.run, b.run, a.offset, b.offset);
  std::string out = first.Empty() ? std::string() : first.CopyFrom(a.run, a.offset);
  out += kParagraphBreak;
  for (int i = a.paragraph + 1; i < b.paragraph; ++i) {
    if (!Paragraphs(i).Empty()) out += Paragraphs(i).GetMarkup();
    out += kParagraphBreak;
  }
  TNewCellItem& last = Paragraphs(b.paragraph);
  if (!last.Empty()) out += last.CopyUpTo(b.run, b.offset);
  return out;
}

std::string TBMPSoftP::CutSelection() {
  End a, b;
  if (!FindSelection(a, b)) return {};
  std::string out;
  TNewCellItem* first = &Paragraphs(a.paragraph);
  if (a.paragraph == b.paragraph) {
    if (!first->Empty()) {
      out = first->CutRange(a.run, b.run, a.offset, b.offset);
      // A paragraph left with no runs becomes Empty.
      if (first->Count() == 0) first->MakeEmpty();
    }
    current_ = first;
  } else {
    out = first->Empty() ? std::string() : first->CutFrom(a.run, a.offset);
    out += kParagraphBreak;
    for (int i = a.paragraph + 1; i < b.paragraph; ++i) {
      if (!Paragraphs(i).Empty()) out += Paragraphs(i).GetMarkup();
      out += kParagraphBreak;
    }
    TNewCellItem* last = &Paragraphs(b.paragraph);
    if (!last->Empty()) out += last->CutUpTo(b.run, b.offset);
    // Middle paragraphs are freed from the end backwards, so the indices still to be freed stay
    // valid. The first and last paragraphs keep their addresses, but not their indices.
    for (int i = b.paragraph - 1; i > a.paragraph; --i) FreeParagraph(i);
    bool firstGone = first->Empty() || first->Count() == 0;
    bool lastGone = last->Empty() || last->Count() == 0;
    // If both end paragraphs were the whole document and neither kept text, the document shrinks
    // to a single Empty paragraph.
    if (firstGone && lastGone && Count() == 2) {
      FreeParagraph(a.paragraph + 1);
      first->Clear();
      first->MakeEmpty();
      current_ = first;
    } else if (firstGone) {
      FreeParagraph(a.paragraph);
      if (lastGone) {
        int at = IndexOf(last);
        FreeParagraph(at);
        current_ = &Paragraphs(std::min(at, Count() - 1));
        // The caret goes to the start of the paragraph that took the freed one's place. If none
        // follows, it goes to the end of the new last paragraph.
        current_->CaretToEdge(at < Count() ? TNewCellItem::kEdgeStart : TNewCellItem::kEdgeEnd, 0);
      } else {
        current_ = last;
        current_->CaretToEdge(TNewCellItem::kEdgeStart, 0);
      }
    } else {
      current_ = first;
      current_->CaretToEdge(TNewCellItem::kEdgeEnd, 0);
      // Otherwise what is left of the last paragraph is appended to the first, joining them where
      // the cut began.
      std::string tail = lastGone ? std::string() : last->GetMarkup();
      FreeParagraph(IndexOf(last));
      current_ = first;
      current_->AppendMarkup(tail);
    }
  }
  // The caret, where the cut text was, anchors the next selection.
  if (selection_) selection_->Active = false;
  if (current_ && current_->CurrentRun()) current_->CurrentRun()->UpdateSelection(0);
  // Layout restarts one paragraph before the caret's paragraph, clamped to 0.
  Relayout(std::max(IndexOf(current_) - 1, 0));
  return out;
}

// --- mouse -------------------------------------------------------------------------------------

void TBMPSoftP::MouseMove(TShiftState shift, int x, int y) {
  // The point is shifted by the scroll offset into document coordinates. hover_ becomes the first
  // paragraph that claims it, or null.
  y += scrollOffset_;
  hover_ = nullptr;
  for (auto& p : paragraphs_)
    if (p->MouseMove(shift, x, y, dragging_)) {
      hover_ = p.get();
      break;
    }
  if (dragging_ && hover_) {
    // While the left button is held, the paragraph under the pointer becomes current.
    current_ = hover_;
    std::string paint = "PAINT";
    Message(paint);
  }
}

void TBMPSoftP::MouseDown(TMouseButton button, TShiftState, int x, int y) {
  // Only the paragraph found by the latest MouseMove receives the click, so a click without a
  // prior move changes nothing but the drag flag.
  DropPendingByte();
  y += scrollOffset_;
  if (button == mbLeft) dragging_ = true;
  if (!hover_) return;
  current_ = hover_;
  current_->MouseDown(x, y);
  std::string paint = "PAINT";
  Message(paint);
}

void TBMPSoftP::MouseUp(TMouseButton button) {
  // Only the left button ends a drag, matching MouseDown, where only the left button starts one.
  if (button == mbLeft) dragging_ = false;
}

void TBMPSoftP::DropPendingByte() {
  for (auto& p : paragraphs_) p->DropPendingByte();
}

// --- messages and scrolling --------------------------------------------------------------------

void TBMPSoftP::Message(std::string& message) {
  // A style report stores the name after the prefix, appends ";1;" when the current paragraph is
  // centred and ";0;" otherwise, and is sent on without layout or scrolling.
  if (message.starts_with(kStyleMessage)) {
    currentStyle_ = message.substr(kStyleMessage.size());
    message += current_ && current_->Alignment() == kAlignCentre ? ";1;" : ";0;";
    Send(message);
    return;
  }
  Relayout(IndexOf(current_) - 1);
  // Without a box height, the message is not forwarded either.
  if (!OnGetBoxHeight) return;
  const int h = OnGetBoxHeight();
  const int available = h - top_;
  const int content = ContentHeight();
  // While everything fits and nothing is scrolled, the view's bottom stays one last-line height
  // above the box's free height. With a box height of 200 at top 10, 190 is free. If the last line
  // is 15 high, content up to 175 only resets the bottom to 175. Content between 176 and 190
  // scrolls by 35, moves the top by 25, and sets the bottom to 205.
  if (content <= available && scrollOffset_ == 0) {
    int last = LineHeight(LastLine());
    if (content <= available - last) {
      viewBottom_ = available - last;
    } else {
      // The text has just outgrown the box.
      scrollOffset_ += last + kOverflowJump;
      viewTop_ += last + top_;
      viewBottom_ = last + h - top_;
    }
    Send(message);
    return;
  }
  const int old = scrollOffset_;
  TPoint caret;
  CaretPoint(caret);
  int line = LineHeight(CaretLine());
  if (caret.Y >= viewBottom_ - line) {
    int d = caret.Y - (viewBottom_ - line);
    scrollOffset_ += d;
    viewTop_ += d;
    viewBottom_ = caret.Y + line;
  }
  // If the caret's line reaches the top edge, the view scrolls up. When that brings the bottom
  // within the box minus the slack, or pushes the offset below 0, the view returns to unscrolled.
  if (viewTop_ + line >= caret.Y) {
    int d = viewTop_ - caret.Y + line;
    scrollOffset_ -= d;
    viewBottom_ -= d;
    if (h - top_ - kViewSlack >= viewBottom_ || scrollOffset_ < 0) {
      viewBottom_ = h - top_ - kViewSlack;
      viewTop_ = 0;
      scrollOffset_ = 0;
    } else {
      viewTop_ = caret.Y - line;
    }
  }
  // Any change of scroll offset turns the message into "PAINT" so the box redraws; otherwise the
  // message goes out unchanged.
  Send(message == "PAINT" || scrollOffset_ == old ? message : std::string("PAINT"));
}
