#pragma once
// One text run of a mark-up flow: the text between two tags in one font and
// style, with its link, hint and identifier. Setting the text lays the run
// out at once: the text is cut into words and placed line by line from
// where the previous block of the flow ended, wrapping at the right margin;
// every line's height goes into the flow's shared line list, and the run
// leaves the point where the next block continues. Line breaks, inline
// symbols, ruby and the placeholders of embedded objects and pictures are
// laid out as one unit. Layout measures through the canvas only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "markup/layout/newstringitem.h"
#include "markup/markupevents.h"
#include "platform/paintedbox.h"

class TCanvas;
class TLinePropertyList;

class TSimpleTextItem {
public:
  // Set while the mouse is over the run.
  std::uint8_t Hover = 0;
  // The flow's line list; required for layout.
  TLinePropertyList* LineList = nullptr;
  // The canvas that measures; nothing is laid out without one.
  TCanvas* Canvas = nullptr;
  // The flow's events.
  const TMarkupEvents* Events = nullptr;
  // Where the run's tag begins in its flow's text, for the mistakes its
  // layout finds.
  std::size_t SourceAt = 0;
  // 0 left-aligned, 2 centred (when painted).
  std::uint8_t Align = 0;

  std::string FontName;
  int FontSize = 0;            // points
  std::uint8_t VertAlign = 0;  // 0 bottom, 2 top, 3 middle of the line
  TColor FontColor = 0;
  TColor BackColor = clWhite;  // white: no background
  int FontStyle = 0;           // 2 bold, 4 italic, 8 underline, 16 strike-out

  std::string Hint;
  std::string SetId;
  std::string StyleClass;

  // The alternative font that a script can switch the run to.
  std::uint8_t AltFontOn = 0;
  int AltFontSize = 0;
  TColor AltFontColor = 0;
  int AltFontStyle = 0;
  std::string AltFontName;

  std::string Href;
  std::string Target;
  std::string UseMap;

  const std::string& Text() const { return text_; }
  // Stores a changed text and lays the run out (an empty text clears it).
  void SetText(std::string text);

  int FirstLine() const { return firstLine_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int MarginLeft() const { return marginLeft_; }
  int MarginRight() const { return marginRight_; }
  int Width() const { return width_; }
  int FirstLineOffset() const { return firstLineOffset_; }
  int LineHeight() const { return lineHeight_; }
  // These lay a run that has pieces out again.
  void SetMarginLeft(int value);
  void SetMarginRight(int value);
  void SetWidth(int value);
  void SetFirstLineOffset(int value);
  void SetLineHeight(int value);
  // These move the pieces by the difference.
  void SetFirstLine(int value);
  void SetLeft(int value);
  void SetTop(int value);

  // The result of the layout: where the next block continues (x, top of
  // the line, line number) and the run's height.
  int EndX() const { return endX_; }
  int EndY() const { return endY_; }
  int LastLine() const { return lastLine_; }
  int Height() const { return height_; }
  const std::vector<PNewStringItem>& Pieces() const { return pieces_; }
  // The bytes the run holds: itself, its texts and its pieces.
  std::int64_t HeldBytes() const;

  void Clear() { pieces_.clear(); }

  // Paints the pieces that lie in the area (page coordinates; page y is
  // drawn at y - ScrollTop): text in the run's font, link style and
  // background, symbols, ruby and pictures; embedded objects are reported
  // through OnObjectPlaced instead.
  void Paint(const TPaintArea& area, TCanvas& canvas);
  // Whether the mouse at (X, Y) is over the run's link, map area or hint;
  // sets Hover for links and hints without a map.
  bool HitForHover(int X, int Y);
  // Whether (X, Y) is on the run's link, or on an area of its image map
  // (whose link then becomes Href).
  bool HitForClick(int X, int Y);
  // How far a centred run moves the pieces of a line: half the line's free
  // width; 0 for a run that is not centred.
  int CentreShift(int line) const;
  // The same for a line that has used the given width.
  int CentreShiftAt(int usedWidth) const;

  // Puts the run's font (or its alternative font) on the canvas. A run
  // without a font name takes "Times New Roma" 12 in blue first.
  void ApplyFont(TCanvas& canvas);
  void Layout();

private:
  int StartX() const;
  int FreeWidth() const { return width_ - marginRight_ - marginLeft_; }
  void RelayoutIfPlaced();
  void SetEnd(int x, int y, int line, int height);

  // Line-list access that tolerates a run without a list.
  void RaiseLine(int line, int height);
  int LineHeight(int line) const;  // height plus space above
  int SpaceAbove(int line) const;
  int Spaces(int line) const;  // above plus below
  // Moves a piece for the vertical placement of the run's text.
  void PlaceVertically(PNewStringItem& piece);

  void LayoutSymbol();
  void LayoutLineBreak();
  void LayoutPlainText(std::string_view decoded);
  void CloseLine(PNewStringItem& piece);
  // In input/simpletextitem_hittest.cpp.
  struct Shape;
  Shape CoveredShape() const;
  bool HitMap(int X, int Y, std::string& link);
  // In simpletextitem_ruby.cpp.
  void LayoutRuby();
  // In simpletextitem_placeholders.cpp.
  void LayoutPlaceholder();
  void Problem(const std::string& what) const;
  void LayoutImage();

  std::string text_;
  int firstLine_ = 0;
  int left_ = 0;
  int top_ = 0;
  int marginLeft_ = 0;
  int marginRight_ = 0;
  int width_ = 0;
  int firstLineOffset_ = 0;
  int lineHeight_ = 0;

  int endX_ = -1;
  int endY_ = -1;
  int lastLine_ = 0;
  int height_ = 0;
  int textHeight_ = 0;  // of "H" in the run's font, while laying out
  std::vector<PNewStringItem> pieces_;
};
