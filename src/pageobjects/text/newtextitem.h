#pragma once
// TNewTextItem: one run of a rich-text paragraph, a stretch of GBK text in
// one named text style. It cuts itself into words and characters, places
// them on lines inside the paragraph's width as pieces (one a line),
// records the lines' heights in the document's line list, paints the
// pieces, maps between byte offsets and points, moves its caret, deletes
// characters and writes itself, or a part of itself, as mark-up.
//
// Positions are pixels in the document's coordinates. Offsets always stand
// on character boundaries: moves and deletions find the character before
// the caret by the one GBK rule, never by looking at a single byte. The
// text never holds a line feed (it is dropped when set), so the pieces'
// lengths always add up to the text's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "platform/mouse.h"

class TCanvas;
class TLinePropertyList;
class TStyleList;
struct TSelectedRecord;

// Alignment values of runs and paragraphs.
enum : std::uint8_t { kAlignLeft = 0, kAlignCentre = 2 };

// The text of a line-break run and of a line-break piece.
inline constexpr std::string_view kLineBreak = "\r";

class TNewTextItem {
public:
  // Results of MoveCaret, DeleteForward and DeleteBackward.
  enum : int {
    kIgnored = 0,
    kDone = 1,
    kBefore = 2,  // left the run backwards / nothing before the caret
    kAfter = 3,   // left the run forwards / the run would become empty
    kFailed = 4,
    kAboveMiss = 6,  // Up found no place in the run
    kBelowMiss = 7,  // Down found no place in the run
  };

  struct Piece {
    std::string Text;
    int X = 0;
    int Y = 0;
    int Line = 0;
    int Width = 0;
    bool IsBreak() const { return Text == kLineBreak; }
  };

  TNewTextItem() = default;
  TNewTextItem(const TNewTextItem&) = delete;
  TNewTextItem& operator=(const TNewTextItem&) = delete;

  const std::string& Text() const { return text_; }
  const std::string& StyleName() const { return styleName_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int MarginLeft() const { return marginLeft_; }
  int MarginRight() const { return marginRight_; }
  int FirstLineOffset() const { return firstLineOffset_; }
  std::uint8_t Alignment() const { return alignment_; }
  int FirstLine() const { return firstLine_; }
  int LastLine() const { return lastLine_; }
  int EndX() const { return endX_; }
  int EndY() const { return endY_; }
  int CaretOffset() const { return caretOffset_; }
  bool Placeholder() const { return placeholder_; }
  bool IsLineBreak() const { return text_ == kLineBreak; }
  const std::vector<Piece>& Pieces() const { return pieces_; }

  // Line feeds are dropped; a new text is laid out (an empty one only
  // clears the pieces). The caret is kept inside the text.
  void SetText(std::string_view value);
  void SetStyleName(std::string_view value);
  void SetWidth(int value);
  void SetMarginLeft(int value);
  void SetMarginRight(int value);
  void SetFirstLineOffset(int value);
  void SetAlignment(std::uint8_t value);
  // These only move the placed pieces.
  void SetLeft(int value);
  void SetTop(int value);
  void SetFirstLine(int value);
  void SetStyleList(const TStyleList* list) { styleList_ = list; }
  void SetLineList(TLinePropertyList* list) { lineList_ = list; }
  void SetSelection(TSelectedRecord* selection) { selection_ = selection; }
  void SetCanvas(TCanvas* canvas) { canvas_ = canvas; }
  // Brought inside the text, onto a character boundary.
  void SetCaretOffset(int offset);
  void SetPlaceholder(bool on) { placeholder_ = on; }
  // All of the paragraph's geometry at once, then one layout.
  void Place(int width, int left, int marginLeft, int marginRight, std::uint8_t alignment, int top, int firstLine,
             int firstLineOffset);

  // Puts the style's font on `canvas` (once after each MarkFontDirty).
  void ApplyStyle(TCanvas& canvas);
  void MarkFontDirty() { fontDirty_ = true; }
  void Layout();
  void RecordLineHeights();
  void Paint(int x, int width, TCanvas& canvas, int scrollOffset, int bandHeight, int bandTop);

  // The point and line of a caret at `offset`; (-1, -1) and -1 when no
  // piece holds it.
  void CaretPointAt(int offset, TPoint& point, int& line);
  void CaretPoint(TPoint& point);
  bool CaretFromPoint(TPoint point);
  bool PieceAtPoint(TPoint point) const;
  bool CoversPoint(int x, int y) const;
  int MoveCaret(std::uint16_t key, TShiftState shift);
  int DeleteForward();
  int DeleteBackward();
  int CaretPieceIndex() const;
  int CaretLine() const;
  bool CaretToLineStart(int line);
  bool CaretToLineEnd(int line);
  // Records the caret in the selection: as its end (and active) after a
  // move with Shift alone, else as its start.
  void UpdateSelection(TShiftState shift);

  std::string GetMarkup() const;
  // The bytes from..to (-1: the start or the end) as mark-up.
  std::string CopyPart(int from, int to) const;
  std::string CutPart(int from, int to);

private:
  int LineHeight(int line) const;
  void RaiseLine(int line, int height);
  int CentreShift(int line) const;
  int PieceLeft(const Piece& piece) const;
  int TextHeightH();
  bool SlotHolds(const Piece& piece, TPoint point) const;

  std::string text_;
  std::string styleName_;
  const TStyleList* styleList_ = nullptr;
  TLinePropertyList* lineList_ = nullptr;
  TSelectedRecord* selection_ = nullptr;
  TCanvas* canvas_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int marginLeft_ = 0;
  int marginRight_ = 0;
  int firstLineOffset_ = 0;
  std::uint8_t alignment_ = kAlignLeft;
  int firstLine_ = 0;
  int lastLine_ = 0;
  int endX_ = -1;
  int endY_ = -1;
  int caretOffset_ = 0;
  bool fontDirty_ = true;
  bool placeholder_ = false;
  std::vector<Piece> pieces_;
};

// The run text cut into tokens: words closed by a blank or punctuation,
// and double-byte characters one a token, with the marks that keep with a
// neighbour joined to it (LineWords).
std::vector<std::string> CutRunTokens(std::string_view text);
