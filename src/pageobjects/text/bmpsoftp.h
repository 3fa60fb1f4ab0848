#pragma once
// TBMPSoftP: the document inside the multi-line rich-text box, paragraphs
// stacked from top to bottom with one line numbering. It reads the box's
// text (paragraphs separated by "<BR>"), writes its plain text and its
// mark-up, keeps one paragraph current, handles Return, Backspace and
// Delete across paragraph borders (joining paragraphs loses no
// character), moves the caret between paragraphs, keeps a selection that
// may span paragraphs with cut, copy and paste through a clipboard of its
// own, and scrolls so that the caret's line stays in the box.
//
// A paragraph has runs or is Empty, except the new line that Return opens
// at a paragraph's end: it has no runs until something is typed into it.
// The selection is cleared before any run it names is freed.
//
// A typed lead byte waits in its paragraph for a trail byte; any other key
// and any click drop it, so that it never pairs with a byte typed after
// them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "base/geometry.h"
#include "pageobjects/text/newcellitem.h"
#include "pageobjects/text/textboxgeometry.h"
#include "platform/mouse.h"

class TBMPSoftP final : public TextBoxGeometry {
public:
  // Margins and indent of a new document.
  static constexpr int kMarginLeft = 10;
  static constexpr int kMarginRight = 15;
  static constexpr int kTextIndent = 20;

  TBMPSoftP() : TextBoxGeometry(kMarginLeft, kMarginRight, kTextIndent) {}
  ~TBMPSoftP();
  TBMPSoftP(const TBMPSoftP&) = delete;
  TBMPSoftP& operator=(const TBMPSoftP&) = delete;

  // Messages to the box: "PAINT", "MOVE", "SL " style ";0;" or ";1;".
  TSendOut OnMessage;
  // The box's height, for scrolling; without it the view never moves.
  std::function<int()> OnGetBoxHeight;

  int Count() const { return static_cast<int>(paragraphs_.size()); }
  TNewCellItem& Paragraphs(int index) const { return *paragraphs_.at(static_cast<std::size_t>(index)); }
  int IndexOf(const TNewCellItem* paragraph) const;
  TNewCellItem* CurrentParagraph() const { return current_; }
  int Top() const { return top_; }
  const std::string& CurrentStyle() const { return currentStyle_; }
  const std::string& Clipboard() const { return clipboard_; }
  bool HasClipboard() const { return hasClipboard_; }
  int ViewTop() const { return viewTop_; }
  int ViewBottom() const { return viewBottom_; }
  int ScrollOffset() const { return scrollOffset_; }

  void SetLeft(int value);
  void SetTop(int value);
  void SetStyleList(const TStyleList* list) { styleList_ = list; }
  void SetSelection(TSelectedRecord* selection) { selection_ = selection; }
  // The document answers the list's questions for line widths.
  void SetLineList(TLinePropertyList* list);
  void SetCanvas(TCanvas* canvas);
  void SetCurrentStyle(std::string_view name);
  // The box's scroll bar moved the view.
  void ScrollTo(int offset);

  void Clear();
  void SetMarkup(std::string_view text);
  // The least a document made of the mark-up holds, in bytes: a paragraph
  // for each "<BR>" and one more, and a run for each stretch between tags
  // with more than blanks. Found by one pass over the text, before any of
  // the document is made.
  static std::int64_t LeastBytes(std::string_view text);
  // Paragraphs' mark-up joined by "<BR>" (an Empty paragraph gives
  // nothing between its separators): reading it gives the same text.
  std::string GetMarkup() const;
  void InsertMarkup(std::string_view text);
  void GetText(std::string& text) const;
  void RecordLineHeights(int from);
  void Relayout(int from);
  int LastLine() const;
  int ContentHeight() const;
  int CaretLine() const;
  void CaretPoint(TPoint& point);
  int LineHeight(int line) const;
  void Paint(int x, int width, TCanvas& canvas, int scrollOffset, int bandHeight, int bandTop);
  void KeyPress(char key);
  void KeyDown(std::uint16_t key, TShiftState shift);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button);
  // Drops a lead byte that waits for its trail byte.
  void DropPendingByte();
  std::string CopySelection();
  std::string CutSelection();
  void Message(std::string& message);

private:
  // Lays the paragraphs out again.
  void GeometryChanged() override;
  std::unique_ptr<TNewCellItem> NewParagraph(int top, int firstLine, std::uint8_t alignment);
  // A new paragraph after `after`, at its end; not yet in the list.
  std::unique_ptr<TNewCellItem> ParagraphAfter(const TNewCellItem& after);
  TNewCellItem& Insert(int index, std::unique_ptr<TNewCellItem> paragraph);
  void FreeParagraph(int index);
  void Send(std::string message);
  int LineWidth(int line) const;
  void Return();
  void Backspace();
  void Paste();
  void AfterParagraphKey(int result, TShiftState shift);
  struct End {
    int paragraph = -1;
    int run = -1;
    int offset = 0;
  };
  bool FindSelection(End& start, End& end);

  std::vector<std::unique_ptr<TNewCellItem>> paragraphs_;
  const TStyleList* styleList_ = nullptr;
  TLinePropertyList* lineList_ = nullptr;
  TSelectedRecord* selection_ = nullptr;
  TCanvas* canvas_ = nullptr;
  int firstLine_ = 0;
  int left_ = 0;
  int top_ = 0;
  TNewCellItem* current_ = nullptr;
  TNewCellItem* hover_ = nullptr;
  bool dragging_ = false;
  std::string clipboard_;
  bool hasClipboard_ = false;
  std::string currentStyle_ = "STYLE_0";
  int viewTop_ = 0;
  int viewBottom_ = 0;
  int scrollOffset_ = 0;
};
