#pragma once
// TNewCellItem: one paragraph of the multi-line rich-text box, a list of
// runs laid out one after the other inside the paragraph's width. It reads
// and writes the box's mark-up for one paragraph, types bytes at the caret
// (a double-byte character waits for its second byte), handles the caret
// and deletion keys inside itself and tells its document by result codes
// when the caret has to cross into a neighbouring paragraph, and cuts and
// copies parts of itself as mark-up.
//
// An Empty paragraph holds one placeholder run "N", laid out but never
// painted, so that it has the height of a line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "base/geometry.h"
#include "pageobjects/text/newtextitem.h"
#include "pageobjects/text/textboxgeometry.h"
#include "platform/mouse.h"

class TNewCellItem final : public TextBoxGeometry {
public:
  // Results of KeyDown.
  enum : int {
    kNothing = 0,
    kHandled = 1,
    kBeforeStart = 2,
    kAfterEnd = 3,
    kFailed = 4,
    kAbove = 5,
    kBelow = 6,
    kDeleteAtEnd = 10,
    kDeleteInEmpty = 11,
    kDeleted = 12,
  };
  // Results of CaretState besides a caret offset.
  enum : int { kNoCurrentRun = -1, kAtEnd = -2, kNoRuns = -3, kIsEmpty = -4, kAtStart = -5 };
  // Margins and indent that the mark-up leaves unwritten.
  static constexpr int kPlainMarginLeft = 10;
  static constexpr int kPlainMarginRight = 40;
  static constexpr int kPlainTextIndent = 20;

  TNewCellItem() : TextBoxGeometry(kPlainMarginLeft, kPlainMarginRight, kPlainTextIndent) {}
  TNewCellItem(const TNewCellItem&) = delete;
  TNewCellItem& operator=(const TNewCellItem&) = delete;

  // "PAINT", "MOVE" and "SL " followed by a style name, to the document.
  TSendOut OnMessage;

  int Count() const { return static_cast<int>(runs_.size()); }
  TNewTextItem& Runs(int index) const { return *runs_.at(static_cast<std::size_t>(index)); }
  int IndexOf(const TNewTextItem* run) const;
  TNewTextItem* CurrentRun() const { return current_; }
  int FirstLine() const { return firstLine_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  std::uint8_t Alignment() const { return alignment_; }
  const std::string& CurrentStyle() const { return currentStyle_; }
  bool Empty() const { return empty_; }
  int EndX() const { return endX_; }
  int EndY() const { return endY_; }

  void SetFirstLine(int value);
  void SetLeft(int value);
  void SetTop(int value);
  void SetAlignment(std::uint8_t value);
  // The style of the next typed character: it starts a run of its own.
  void SetCurrentStyle(std::string_view name);
  // The style given to new runs, with no pending change.
  void TakeStyle(std::string_view name) { currentStyle_ = name; }
  void SetStyleList(const TStyleList* list) { styleList_ = list; }
  void SetLineList(TLinePropertyList* list) { lineList_ = list; }
  void SetSelection(TSelectedRecord* selection) { selection_ = selection; }
  void SetCanvas(TCanvas* canvas);

  void SetMarkup(std::string_view text);
  void AppendMarkup(std::string_view text);
  void InsertMarkup(std::string_view text);
  std::string GetMarkup() const;
  std::string GetPlainText() const;
  void MakeEmpty();
  void Clear();
  void Relayout(int from);
  void RecordLineHeights(int from);
  void Paint(int x, int width, TCanvas& canvas, int scrollOffset, int bandHeight, int bandTop);
  int LastLine() const;
  int LastLineHeight() const;
  int FirstLineHeight() const;
  int CaretLine() const;
  void CaretPoint(TPoint& point);
  void PlaceCaret(TPoint point);
  bool CaretFromPoint(TPoint point);
  bool MouseMove(TShiftState shift, int x, int y, bool dragging);
  void MouseDown(int x, int y);
  void CaretToEdge(int where, TShiftState shift);
  void CaretToLineStart(int line);
  void CaretToLineEnd(int line);
  // A lead byte waits for its trail byte; any other byte, Backspace too,
  // drops it.
  void KeyPress(char key);
  void DropPendingByte() { bytePending_ = false; }
  int KeyDown(std::uint16_t key, TShiftState shift);
  int CaretState();
  std::string SplitAtCaret();
  std::string CopyFrom(int run, int offset) const;
  std::string CutFrom(int run, int offset);
  std::string CopyUpTo(int run, int offset) const;
  std::string CutUpTo(int run, int offset);
  std::string CopyRange(int firstRun, int lastRun, int startOffset, int endOffset) const;
  std::string CutRange(int firstRun, int lastRun, int startOffset, int endOffset);
  void RemoveEmptyRuns();

  // Where CaretToEdge puts the caret.
  enum : int { kEdgeStart = 1, kEdgeEnd = 2, kEdgeStay = 3 };

private:
  // Lays the runs out again and asks for a repaint.
  void GeometryChanged() override;
  enum class Reading { Set, Append, Insert };
  void Read(std::string_view text, Reading how);
  void ReadTag(std::string_view tag);
  void ReadDivStyle(std::string_view tag);
  std::unique_ptr<TNewTextItem> NewRun(int top, int firstLine, std::uint8_t alignment, std::string_view style,
                                       int firstLineOffset);
  // Puts `run` at `index` continuing the run before it.
  TNewTextItem& InsertRun(int index, std::unique_ptr<TNewTextItem> run, std::string_view text);
  // Splits the current run at its caret; the index where runs go between.
  int SplitCurrent();
  void FreeRun(int index);
  void SetCurrent(TNewTextItem* run, int caret);
  void TakeEndPoint();
  void RecordBlankLine();
  void Send(std::string message);
  void SendStyle();
  int LineHeight(int line) const;
  void Backspace();
  int Delete();
  int Vertical(std::uint16_t key, TShiftState shift);

  std::vector<std::unique_ptr<TNewTextItem>> runs_;
  const TStyleList* styleList_ = nullptr;
  TLinePropertyList* lineList_ = nullptr;
  TSelectedRecord* selection_ = nullptr;
  TCanvas* canvas_ = nullptr;
  int firstLine_ = 0;
  int left_ = 0;
  int top_ = 0;
  std::uint8_t alignment_ = kAlignLeft;
  TNewTextItem* current_ = nullptr;
  TNewTextItem* hover_ = nullptr;
  std::string currentStyle_;
  bool stylePending_ = false;
  char pendingByte_ = 0;
  bool bytePending_ = false;
  bool empty_ = false;
  int endX_ = -1;
  int endY_ = -1;
};
