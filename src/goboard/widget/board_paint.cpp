// TBoard: geometry, the background, the stones and the markers.
#include <algorithm>
#include <cmath>

#include "base/sysutils.h"
#include "goboard/coords.h"
#include "goboard/rules/realboard.h"
#include "goboard/rules/singalboard.h"
#include "goboard/widget/board.h"
#include "goboard/widget/fittedlabel.h"
#include "goboard/widget/pointtext.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// Stone pictures are keyed on this colour.
constexpr TColor kTransparent = clRed;
// The colour of the wood under a shaded stone's rim.
constexpr double kWood[3] = {207, 169, 14};  // red, green, blue
// Move numbers take the colour that stands out from their stone; the last
// move's number is red instead, which marks it without covering it.
constexpr TColor kNumberOnBlack = clWhite;
constexpr TColor kNumberOnWhite = clBlack;
constexpr TColor kLastNumberOnBlack = RGB(255, 110, 110);
constexpr TColor kLastNumberOnWhite = RGB(215, 0, 0);
// The largest font tried for move numbers.
constexpr int kNumberFontStart = 20;

int Rounded(double value) { return static_cast<int>(Round(value)); }

void ResetTools(TCanvas& canvas) {
  canvas.Pen() = TPen{};
  canvas.Brush() = TBrush{};
  canvas.SetCopyMode(cmSrcCopy);
}

void PutGrey(std::uint8_t* pixel, int blue, int green, int red) {
  pixel[0] = static_cast<std::uint8_t>(std::clamp(blue, 0, 255));
  pixel[1] = static_cast<std::uint8_t>(std::clamp(green, 0, 255));
  pixel[2] = static_cast<std::uint8_t>(std::clamp(red, 0, 255));
}

}  // namespace

void TBoard::ComputeGeometry() {
  if (showAxis_) {
    step_ = width_ / (size_ + 1);
    offset_ = step_ > 20 ? step_ - 20 : 0;
  } else if (size_ == 0) {
    step_ = width_;
    offset_ = 0;
  } else {
    step_ = width_ / size_;
    offset_ = step_ - 3;
  }
}

int TBoard::StoneHalf() const { return Rounded(step_ * 0.49); }

TPoint TBoard::Centre(int column, int row) const {
  return {column * step_ + step_ / 2 - offset_, (size_ - row + 1) * step_ + step_ / 2 - offset_};
}

void TBoard::MakeStoneBitmaps() {
  if (unmade_) return;
  const int side = StoneHalf() * 2;
  numberFontSizes_.fill(0);
  for (TBitmap* stone : {blackStone_.get(), whiteStone_.get()}) {
    stone->SetPixelFormat(pf24bit);
    stone->SetSize(side, side);
    stone->SetTransparent(true);
    stone->SetTransparentColor(kTransparent);
  }
}

namespace {

// Each pixel of a sphere lit from the top left: a grey level from the angle
// of its surface, a highlight, and a rim blended into the wood. Both
// pictures have the same size.
void RenderShadedStones(TBitmap& blackStone, TBitmap& whiteStone) {
  const int side = blackStone.Width();
  for (TBitmap* stone : {&blackStone, &whiteStone}) {
    stone->Canvas().Brush() = {kTransparent, bsSolid};
    stone->Canvas().FillRect({0, 0, side, side});
  }
  const double c = side / 2.0 - 0.5;
  const double r = c - 0.2;
  for (int y = 1; y <= side - 1; ++y) {
    std::uint8_t* black = blackStone.ScanLine(y);
    std::uint8_t* white = whiteStone.ScanLine(y);
    for (int x = 1; x <= side - 1; ++x) {
      const double dx = x - c, dy = y - c;
      const double e = r - std::sqrt(dx * dx + dy * dy);
      if (e < 0) continue;
      const double lift = r * r - dx * dx - dy * dy;
      const double z = lift > 0 ? std::sqrt(3.0) * std::sqrt(lift) : 0;
      const double norm = std::sqrt(6 * (dx * dx + dy * dy + z * z));
      const double v = norm > 0 ? (-dx + dy + 2 * z) / norm : 0;
      const double s = v > 0.9 ? 10 * (v - 0.9) : 0;
      const int greys[2] = {static_cast<int>(10 * v + 10 + 140 * s), static_cast<int>(10 * v + 200 + 45 * s)};
      std::uint8_t* pixels[2] = {black + 3 * x, white + 3 * x};
      for (int i = 0; i < 2; ++i) {
        const int k = greys[i];
        if (e > 0.8) {
          PutGrey(pixels[i], k, k, k);
          continue;
        }
        const double p = (0.8 - e) / 0.8;
        const double q = r / 3 > dx - dy ? 1 : 0.7;
        auto channel = [&](double wood) { return static_cast<int>((1 - p) * k + p * q * wood); };
        PutGrey(pixels[i], channel(kWood[2]), channel(kWood[1]), channel(kWood[0]));
      }
    }
  }
}

}  // namespace

// The stones as pictures, and, on a screen of more device pixels, computed
// again at the sharp copies' size.
void TBoard::RenderStones() {
  RenderShadedStones(*blackStone_, *whiteStone_);
  if (blackStone_->PixelRatio() <= 1) return;
  const TSize size = blackStone_->SharpSize();
  TBitmap black(size.cx, size.cy), white(size.cx, size.cy);
  RenderShadedStones(black, white);
  blackStone_->SetSharpCopy(black);
  whiteStone_->SetSharpCopy(white);
}

void TBoard::DrawBackground() {
  if (size_ <= 0 || unmade_) return;
  const int side = blackStone_->Width();
  if (stoneStyle_ == 1) {
    RenderStones();
  } else {
    const TColor colours[2] = {clBlack, clWhite};
    TBitmap* stones[2] = {blackStone_.get(), whiteStone_.get()};
    for (int i = 0; i < 2; ++i) {
      TCanvas& canvas = stones[i]->Canvas();
      ResetTools(canvas);
      canvas.Brush().Color = kTransparent;
      canvas.FillRect({0, 0, side, side});
      canvas.Brush().Color = colours[i];
      canvas.Ellipse(1, 1, side - 1, side - 1);
    }
  }

  TCanvas& canvas = background_->Canvas();
  ResetTools(canvas);
  canvas.Brush().Color = boardColor_;
  canvas.Rectangle(1, 1, width_ - 1, width_ - 1);

  const int first = step_ + step_ / 2 - offset_;
  const int last = (size_ + 1) * step_ - step_ / 2 - offset_;
  for (int g = 1; g <= size_; ++g) {
    const int at = g * step_ + step_ / 2 - offset_;
    canvas.MoveTo(at, first);
    canvas.LineTo(at, last);
    canvas.MoveTo(first, at);
    canvas.LineTo(last, at);
  }

  if (showAxis_) {
    for (int k = 1; k <= size_; ++k) {
      DrawFittedLabel(step_, step_, 1, canvas, IntToStr(AxisRowLabel(k, size_)), step_ * (size_ - k + 1) - offset_ / 2);
      DrawFittedLabel(step_, step_, k * step_ - offset_ / 2, canvas, CoordLetter(k), 1);
    }
  }

  ResetTools(canvas);
  canvas.Brush().Color = clBlack;
  const int radius = Rounded(step_ * 0.15);
  auto star = [&](int column, int row) {
    const TPoint at = Centre(column, row);
    canvas.Ellipse(at.X - radius, at.Y - radius, at.X + radius + 1, at.Y + radius + 1);
  };
  if (size_ % 2 == 1) {
    const int centre = size_ / 2 + 1;
    star(centre, centre);
    if (size_ > 9) {
      for (int side : {4, size_ - 3}) {
        star(side, centre);
        star(centre, side);
      }
    }
  }
  if (size_ > 8) {
    const int near = size_ == 9 ? 3 : 4, far = size_ == 9 ? 7 : size_ - 3;
    for (int column : {near, far})
      for (int row : {near, far}) star(column, row);
  }
  RestoreBackground();
}

void TBoard::RestoreBackground() {
  TCanvas& canvas = image_->Canvas();
  ResetTools(canvas);
  canvas.Draw(0, 0, *background_);
  shownGrid_.Fill(0);
  marker_ = {};
  selectionShown_.clear();
}

void TBoard::Repaint() {
  if (!rules_ || unmade_) return;
  if (drawSelection_ && !fullRepaint_) {
    drawSelection_ = false;
    ShowSelection(SelectedPoint);
    return;
  }
  const bool counting = Mode == ModeCounting;
  // The territory marks of counting go with the first repaint after it.
  if (!counting && overlayShown_) fullRepaint_ = true;
  std::string selection;
  if (fullRepaint_) {
    RestoreBackground();
    fullRepaint_ = false;
  } else {
    EraseLastMoveMarker();
    selection = selectionShown_;
    ShowSelection("");
  }
  TSqureBoard territory;
  if (counting) {
    int black = 0, white = 0;
    rules_->CountTerritory(territory, black, white);
  } else {
    fullRepaint_ = true;
  }
  DrawStones(counting ? &territory : nullptr);
  overlayShown_ = counting;
  DrawLastMoveMarker();
  if (drawSelection_) {
    drawSelection_ = false;
    selection = SelectedPoint;
  }
  ShowSelection(selection);
}

void TBoard::DrawStones(const TSqureBoard* territory) {
  for (int row = 1; row <= size_; ++row)
    for (int column = 1; column <= size_; ++column) {
      const int colour = rules_->Stone(column - 1, row - 1);
      std::uint8_t& shown = shownGrid_(row - 1, column - 1);
      if (colour != shown) {
        if (colour == 0) {
          RestoreSquare(column, row, StoneHalf());
        } else {
          DrawStone(column, row, colour);
          DrawNumber(column, row, colour, false);
        }
        shown = static_cast<std::uint8_t>(colour);
      }
      if (territory) DrawTerritoryMark(column, row, (*territory)(row - 1, column - 1));
    }
}

void TBoard::DrawStone(int column, int row, int colour) {
  const TPoint at = Centre(column, row);
  const int half = StoneHalf();
  TCanvas& canvas = image_->Canvas();
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Draw(at.X - half, at.Y - half, colour == stonecolour::Black ? *blackStone_ : *whiteStone_);
}

int TBoard::ShownNumber(int column, int row) const {
  if (!showNumbers_) return 0;
  return std::max(numbers_->GetNumber(column - 1, row - 1) - NumberBase, 0);
}

// The largest size at which every number of as many digits fits the stone:
// four fifths of its width, its whole height. Sized by their own digits,
// short numbers stay readable on small stones.
int TBoard::NumberFontSize(TCanvas& canvas, int digits) {
  const std::size_t widest = static_cast<std::size_t>(std::clamp(digits, 1, kMaxNumberDigits));
  int& size = numberFontSizes_[widest - 1];
  if (size != 0) return size;
  const std::string sample(widest, '8');
  const int side = blackStone_->Width();
  TFont& font = canvas.Font();
  for (size = kNumberFontStart; size > 1; --size) {
    font.Size = size;
    const TSize extent = canvas.TextExtent(sample);
    if (extent.cx * 5 <= side * 4 && extent.cy <= side) break;
  }
  return size;
}

void TBoard::DrawNumber(int column, int row, int colour, bool last) {
  const int number = ShownNumber(column, row);
  if (number <= 0) return;
  TCanvas& canvas = image_->Canvas();
  TFont& font = canvas.Font();
  font.Name = kDefaultFaceName;
  font.Style = fsBold;
  const std::string text = IntToStr(number);
  font.Size = NumberFontSize(canvas, static_cast<int>(text.size()));
  if (last) font.Color = colour == stonecolour::Black ? kLastNumberOnBlack : kLastNumberOnWhite;
  else font.Color = colour == stonecolour::Black ? kNumberOnBlack : kNumberOnWhite;
  canvas.Brush().Style = bsClear;
  const TSize extent = canvas.TextExtent(text);
  const TPoint at = Centre(column, row);
  canvas.TextOut(at.X - extent.cx / 2, at.Y - extent.cy / 2, text);
  canvas.Brush().Style = bsSolid;
}

void TBoard::RestoreSquare(int column, int row, int half) {
  const TPoint at = Centre(column, row);
  const TRect square{at.X - half, at.Y - half, at.X + half, at.Y + half};
  TCanvas& canvas = image_->Canvas();
  canvas.SetCopyMode(cmSrcCopy);
  canvas.CopyRect(square, background_->Canvas(), square);
}

// Count codes: 10 and 20 territory, 30 neutral; a lifted black group adds
// 60 and a lifted white one 120 to the code of the region around it.
void TBoard::DrawTerritoryMark(int column, int row, int code) {
  const int half = Rounded(step_ * 0.2);
  if (code == TRealBoard::Neutral) return RestoreSquare(column, row, half);
  int region = code;
  if (code > TRealBoard::LiftedWhite) {
    DrawStone(column, row, stonecolour::White);
    region = code - TRealBoard::LiftedWhite;
  } else if (code > TRealBoard::LiftedBlack) {
    DrawStone(column, row, stonecolour::Black);
    region = code - TRealBoard::LiftedBlack;
  }
  TColor colour;
  switch (region) {
    case TRealBoard::BlackTerritory: colour = clBlack; break;
    case TRealBoard::WhiteTerritory: colour = clWhite; break;
    case TRealBoard::Neutral: colour = clRed; break;
    default: return;  // a stone
  }
  const TPoint at = Centre(column, row);
  TCanvas& canvas = image_->Canvas();
  canvas.Brush() = {colour, bsSolid};
  canvas.FillRect({at.X - half, at.Y - half, at.X + half, at.Y + half});
}

// A box drawn twice in exclusive-or mode leaves the picture as it was. The
// pen of width 2 reaches one pixel beyond the box's edges; a filled box is
// filled over that whole area at once, so that each pixel changes once.
void TBoard::XorBox(TBoardPoint point, int a, TColor colour, bool filled) {
  const TPoint at = Centre(point.Column, point.Row);
  const TRect box{at.X - a / 3, at.Y - a / 2 + a / 6, at.X + a / 3, at.Y - a / 2 + a - a / 6};
  TCanvas& canvas = image_->Canvas();
  if (filled) {
    canvas.Pen() = {colour, 1, psClear, pmXor};
    canvas.Brush() = {colour, bsSolid};
    canvas.Rectangle(box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1);
  } else {
    canvas.Pen() = {colour, 2, psSolid, pmXor};
    canvas.Brush() = {colour, bsClear};
    canvas.Rectangle(box);
  }
  ResetTools(canvas);
}

void TBoard::EraseLastMoveMarker() {
  if (marker_.Column + marker_.Row == 0) return;
  if (!markerIsNumber_) {
    XorBox(marker_, StoneHalf(), clYellow, true);
  } else if (const int colour = shownGrid_(marker_.Row - 1, marker_.Column - 1); colour != 0) {
    DrawStone(marker_.Column, marker_.Row, colour);
    DrawNumber(marker_.Column, marker_.Row, colour, false);
  }
  marker_ = {};
}

// A box over the last stone, or, when that stone shows its number, the
// number in red: a box would hide it.
void TBoard::DrawLastMoveMarker() {
  const TBoardPoint point = GetLastMovePoint();
  if (point.Column + point.Row == 0 || !showCursor_) return;
  const int colour = rules_->Stone(point.Column - 1, point.Row - 1);
  markerIsNumber_ = colour != 0 && ShownNumber(point.Column, point.Row) > 0;
  if (markerIsNumber_) {
    DrawStone(point.Column, point.Row, colour);
    DrawNumber(point.Column, point.Row, colour, true);
  } else {
    XorBox(point, StoneHalf(), clYellow, true);
  }
  marker_ = point;
}

void TBoard::ShowSelection(std::string_view point) {
  const int a = Rounded(step_ * 0.95);
  if (const auto shown = ReadPointText(selectionShown_, size_)) XorBox(*shown, a, clRed, false);
  selectionShown_.clear();
  if (const auto next = ReadPointText(point, size_)) {
    XorBox(*next, a, clRed, false);
    selectionShown_ = point;
  }
}

void TBoard::Rebuild(bool redraw) {
  if (unmade_) return;
  marker_ = {};
  shownGrid_.Fill(0);
  DrawBackground();
  Repaint();
  if (selected_) ShowSelection(SelectedPoint);
  SyncShownGrid();
  if (redraw) Redraw();
}

void TBoard::SyncShownGrid() {
  if (rules_) rules_->CopyGrid(shownGrid_);
}

void TBoard::Redraw() {
  if (OnRedraw) OnRedraw(X, Y, *image_);
}

namespace {

// The 1-based cell of the margin-first grid that holds pixel `v`, or 0 in
// the margin, in a gap between cells or beyond the last line.
int HitCell(int v, int step, int offset, int size) {
  if (step <= 0) return 0;
  const int t = v + offset;
  if (t < step) return 0;
  const int k = t / step;
  if (k > size || t >= k * step + 2 * (step / 2)) return 0;
  return k;
}

}  // namespace

void TBoard::MouseMove(int x, int y) {
  const int column = HitCell(x - X, step_, offset_, size_);
  const int line = HitCell(y - Y, step_, offset_, size_);
  hoverPoint_ = column && line ? PointText({column, size_ - line + 1}) : std::string();
}

TPoint TBoard::PointToPixel(std::string_view point) const {
  if (point.empty()) return {};
  const int g = LetterToCoord(point[0]);
  const std::string_view rest = point.substr(1);
  const bool letter = !rest.empty() && (rest[0] < '0' || rest[0] > '9');
  const int d = letter ? LetterToCoord(rest[0]) : StrToIntDef(rest, 0);
  // A point off the board has no pixel.
  if (g < 1 || g > size_ || d < 1 || d > size_) return {};
  const int x = g * step_ + step_ / 2 - offset_ - StoneHalf();
  const int y = letter ? step_ * (size_ - d + 1) - offset_ : d * step_ - offset_;
  return {x, y};
}

std::string TBoard::PositionText() const {
  std::string text;
  if (!rules_) return text;
  text.reserve(static_cast<std::size_t>(size_ * size_));
  for (int row = 0; row < size_; ++row)
    for (int column = 0; column < size_; ++column) text += static_cast<char>('0' + rules_->Stone(column, row));
  return text;
}
