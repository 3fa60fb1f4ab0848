// TNewBoardClass: painting the view with its labels, marks and joseki
// rings.
#include <optional>

#include "goboard/rules/realboard.h"
#include "goboard/rules/stonecolour.h"
#include "goboard/widget/board.h"
#include "goboard/widget/pointtext.h"
#include "pageobjects/board/newboardclass.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// Overlay points and texts keep this many bytes.
constexpr std::size_t kOverlayText = 4;
// Text marks: the largest font size tried, and the room they keep inside
// their box.
constexpr int kLargestFontSize = 20;
constexpr int kTextRoom = 4;
// Letters on an empty point are red; on a stone they take the colour that
// stands out from it.
constexpr TColor kLetterOnPoint = clRed;
constexpr TColor kLetterOnBlack = clWhite;
constexpr TColor kLetterOnWhite = clBlack;
// Joseki rings: grey, 3 pixels wide.
constexpr TColor kRingColour = RGB(136, 136, 136);
constexpr int kRingWidth = 3;
// Crosses and plus marks are drawn with a 2-pixel pen in a colour that
// shows on both stones and on the board.
constexpr int kLineMarkWidth = 2;
constexpr TColor kLineMarkColour = clRed;

// Mark kinds drawn as shapes.
enum : char {
  MarkBlackTriangle = '0',
  MarkWhiteTriangle = '1',
  MarkBlackSquare = '2',
  MarkWhiteSquare = '3',
  MarkBlackCircle = '4',
  MarkWhiteCircle = '5',
  MarkCross = '6',
  MarkPlus = '7',
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void FilledShapeTools(TCanvas& canvas, TColor colour) {
  canvas.Pen() = TPen{colour, 1, psSolid, pmCopy};
  canvas.Brush() = TBrush{colour, bsSolid};
}

}  // namespace

void TNewBoardClass::PlaceOverlay(VariationLabel& overlay, const std::string& point) const {
  overlay.Point = point.substr(0, kOverlayText);
  const int size = board_->Size();
  // Points from records, comments and scripts: only points of this board
  // get a box.
  if (!ReadRecordLetters(point, size) && !ReadPointText(point, size)) {
    overlay.X = overlay.Y = overlay.Width = overlay.Height = 0;
    overlay.Visible = false;
    return;
  }
  const TPoint corner = board_->PointToPixel(point);
  overlay.X = corner.X + board_->X;
  overlay.Y = corner.Y + board_->Y;
  overlay.Width = overlay.Height = board_->StoneSide();
  overlay.Visible = true;
}

void TNewBoardClass::PaintTo(int x, int y, TCanvas& canvas) {
  if (viewWidth_ <= 0 || viewHeight_ <= 0 || !board_) return;
  // The board and its marks are drawn as sharp as the canvas shows them;
  // the board's pictures are made when it is first shown.
  board_->SetPixelRatio(canvas.PixelRatio());
  if (!board_->MakePictures()) return;
  TBitmap work(viewWidth_, viewHeight_);
  work.SetPixelRatio(canvas.PixelRatio());
  TCanvas& view = work.Canvas();
  board_->DrawTo(view, board_->X, board_->Y);
  for (const VariationLabel& label : labels_)
    if (label.Visible) DrawMark(view, label);
  for (const VariationLabel& mark : marks_) {
    if (!mark.Visible) continue;
    if (OutsideMarks) DrawMarkBitmap(view, mark);
    else DrawMark(view, mark);
  }
  for (const std::string& point : josekiPoints_)
    if (!point.empty() && point != kAnyPoint) DrawJosekiRing(view, point);
  canvas.Draw(x + left_, y + top_, work);
}

// The stone under an overlay's box: 0 none, 1 black, 2 white. A numeric
// row counts from the top here, as it does for the box's place.
int TNewBoardClass::StoneUnder(const VariationLabel& overlay) const {
  const int size = board_->Size();
  std::optional<TBoardPoint> point = ReadRecordLetters(overlay.Point, size);
  if (!point) {
    point = ReadPointText(overlay.Point, size);
    if (point) point->Row = size - point->Row + 1;
  }
  return point && board_->Rules() ? board_->Rules()->Stone(point->Column - 1, point->Row - 1) : 0;
}

// The text in the largest size (from 20 down) that fits its box with a
// little room on each side, whatever size the canvas had before.
void TNewBoardClass::DrawTextMark(TCanvas& canvas, const VariationLabel& overlay) const {
  const bool label = overlay.Text[0] == 'V';
  TFont& font = canvas.Font();
  font.Name = kDefaultFaceName;
  font.Style = label ? 0 : fsBold;
  for (font.Size = kLargestFontSize; font.Size > 1; --font.Size) {
    const TSize extent = canvas.TextExtent(overlay.Text);
    if (extent.cx <= overlay.Width - kTextRoom && extent.cy <= overlay.Height) break;
  }
  if (label) {
    canvas.Brush() = TBrush{clBtnFace, bsSolid};
    canvas.FillRect({overlay.X, overlay.Y, overlay.X + overlay.Width, overlay.Y + overlay.Height});
    font.Color = clBlack;
  }
  const TSize extent = canvas.TextExtent(overlay.Text);
  const int x = overlay.X + (overlay.Width - extent.cx) / 2, y = overlay.Y + (overlay.Height - extent.cy) / 2;
  if (!label) {
    const int stone = StoneUnder(overlay);
    font.Color = stone == stonecolour::Black   ? kLetterOnBlack
                 : stone == stonecolour::White ? kLetterOnWhite
                                               : kLetterOnPoint;
    // On an empty point the lines and the star point would run through
    // the letter: it stands on the board's wood.
    if (stone == 0) {
      canvas.Brush() = TBrush{board_->BoardColor(), bsSolid};
      canvas.FillRect({x, y, x + extent.cx, y + extent.cy});
    }
  }
  canvas.Brush().Style = bsClear;
  canvas.TextOut(x, y, overlay.Text);
}

void TNewBoardClass::DrawMark(TCanvas& canvas, const VariationLabel& overlay) const {
  if (overlay.Text.empty()) return;
  const char kind = overlay.Text[0];
  if (!IsDigit(kind)) return DrawTextMark(canvas, overlay);
  const int x = overlay.X, y = overlay.Y, w = overlay.Width, h = overlay.Height;
  const int top = y + (h - 4) / 8 + 2;
  const int bottom = y + h - 2 - ((y + h - 2) - top) / 8;
  const int left = x + (w - 4) / 8 + 2;
  const int right = x + w - (w - (w - 4) / 8 - 4) / 8 - 2;
  const int middle = (left + right) / 2;
  switch (kind) {
    case MarkBlackTriangle:
    case MarkWhiteTriangle: {
      FilledShapeTools(canvas, kind == MarkBlackTriangle ? clBlack : clWhite);
      const TPoint corners[] = {{middle, top}, {left, bottom}, {right, bottom}};
      canvas.Polygon(corners);
      break;
    }
    case MarkBlackSquare:
    case MarkWhiteSquare:
      FilledShapeTools(canvas, kind == MarkBlackSquare ? clBlack : clWhite);
      canvas.Rectangle(left, top, right, bottom);
      break;
    case MarkBlackCircle:
    case MarkWhiteCircle:
      FilledShapeTools(canvas, kind == MarkBlackCircle ? clBlack : clWhite);
      canvas.Ellipse(left, top, right, bottom);
      break;
    case MarkCross:
      canvas.Pen() = TPen{kLineMarkColour, kLineMarkWidth, psSolid, pmCopy};
      canvas.MoveTo(left, top);
      canvas.LineTo(right, bottom);
      canvas.MoveTo(right, top);
      canvas.LineTo(left, bottom);
      break;
    case MarkPlus: {
      canvas.Pen() = TPen{kLineMarkColour, kLineMarkWidth, psSolid, pmCopy};
      const int across = (top + bottom) / 2;
      canvas.MoveTo(middle, top);
      canvas.LineTo(middle, bottom);
      canvas.MoveTo(left, across);
      canvas.LineTo(right, across);
      break;
    }
    default: break;
  }
}

void TNewBoardClass::DrawMarkBitmap(TCanvas& canvas, const VariationLabel& overlay) const {
  if (!OnGetImage) return;
  const std::unique_ptr<TBitmap> picture = OnGetImage("spec_" + overlay.Text + "_.bmp");
  if (!picture || picture->Empty()) return;
  picture->SetTransparent(true);
  picture->SetTransparentColor(clWhite);
  canvas.StretchDraw({overlay.X, overlay.Y, overlay.X + overlay.Width, overlay.Y + overlay.Height}, *picture);
}

void TNewBoardClass::DrawJosekiRing(TCanvas& canvas, const std::string& point) const {
  VariationLabel ring;
  PlaceOverlay(ring, point);
  if (!ring.Visible) return;
  canvas.Pen() = TPen{kRingColour, kRingWidth, psSolid, pmCopy};
  canvas.Brush().Style = bsClear;
  canvas.Ellipse(ring.X, ring.Y, ring.X + ring.Width, ring.Y + ring.Height);
}
