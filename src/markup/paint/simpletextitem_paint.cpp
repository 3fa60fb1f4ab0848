// TSimpleTextItem: painting a text run piece by piece.
#include <algorithm>
#include <array>
#include <optional>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simpletextitem.h"
#include "markup/layout/textmeasure.h"
#include "markup/markupcodes.h"
#include "markup/pagelengths.h"
#include "markup/parse/objectplaceholder.h"
#include "markup/parse/pictureattributes.h"
#include "markup/styles/linkstate.h"
#include "markup/styles/linkstyles.h"
#include "markup/styles/styletexts.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// The attributes of a picture piece, read from its upper-cased text.
struct PictureAttributes {
  std::string source, name;
  // Left empty when the attribute is missing or is not a number; a width given as a percentage is
  // also left empty.
  std::optional<int> width, height;
  bool transparent = false;
};

PictureAttributes readPicture(std::string_view pieceText) {
  // Skips the three-character piece marker. Upper-casing lets the TRANSPARENT value match "YES"
  // whatever case the page used.
  const TPictureAttributes read = ReadPictureAttributes(gbk::upper(pieceText.substr(3)));
  PictureAttributes p{read.Source, read.Name, std::nullopt, std::nullopt, read.Transparent == "YES"};
  int number = 0;
  // A percentage width is dropped here, so the picture keeps its own width.
  if (gbk::find(read.Width, '%') == std::string::npos && TryStrToInt(read.Width, number))
    p.width = markup::ClampLength(number);
  if (TryStrToInt(read.Height, number)) p.height = markup::ClampLength(number);
  return p;
}

bool isGif(std::string_view source) {
  // The extension is checked without regard to case; a name shorter than four characters is never
  // a GIF.
  return source.size() >= 4 && gbk::upper(source.substr(source.size() - 4)) == ".GIF";
}

// Draws a symbol `size` pixels square with its top-left corner at x, y. Even kinds fill black and
// odd kinds white; pairs give a triangle, a square, a circle, a diagonal cross (6) or an upright
// cross (7). Any other kind draws nothing. The brush is always left clear afterwards, and a cross
// resets the pen width to 1.
void drawSymbol(TCanvas& canvas, char kind, int x, int y, int size) {
  TBrush& brush = canvas.Brush();
  brush.Style = bsSolid;
  brush.Color = (kind == '0' || kind == '2' || kind == '4') ? clBlack : clWhite;
  switch (kind) {
    case '0':
    case '1': {
      std::array<TPoint, 3> triangle = {{{x + size / 2, y}, {x, y + size}, {x + size, y + size}}};
      canvas.Polygon(triangle);
      break;
    }
    case '2':
    case '3': canvas.Rectangle(x, y, x + size, y + size); break;
    case '4':
    case '5': canvas.Ellipse(x, y, x + size, y + size); break;
    case '6':
    case '7': {
      canvas.Pen().Width = 2;
      if (kind == '6') {
        canvas.MoveTo(x, y);
        canvas.LineTo(x + size, y + size);
        canvas.MoveTo(x + size, y);
        canvas.LineTo(x, y + size);
      } else {
        canvas.MoveTo(x + size / 2, y);
        canvas.LineTo(x + size / 2, y + size);
        canvas.MoveTo(x, y + size / 2);
        canvas.LineTo(x + size, y + size / 2);
      }
      canvas.Pen().Width = 1;
      break;
    }
    default: break;
  }
  brush.Style = bsClear;
}

void setBackground(TCanvas& canvas, TColor background) {
  // White counts as no fill, so text drawn on white leaves whatever lies under it showing.
  if (background == clWhite) {
    canvas.Brush().Style = bsClear;
  } else {
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = background;
  }
}

}  // namespace

int TSimpleTextItem::CentreShift(int line) const {
  if (Align != markup::kAlignCentre) return 0;
  // Without a line list the used width is taken as −1, so the shift is worked out as if the line
  // were empty.
  return CentreShiftAt(LineList ? LineList->GetLineWidth(line) : -1);
}

// A line wider than its room is not centred: it starts at the margin and
// sticks out to the right, rather than off the page's left edge.
int TSimpleTextItem::CentreShiftAt(int usedWidth) const {
  if (Align != markup::kAlignCentre) return 0;
  // For example, a width of 400, a used width of 300 and margins of 20 and 20 give (400 − 300 −
  // 40) / 2 = 30. A used width of 380 gives −10, which becomes 0.
  return std::max(0, (width_ - usedWidth - marginLeft_ - marginRight_) / 2);
}

void TSimpleTextItem::Paint(const TPaintArea& area, TCanvas& canvas) {
  const auto [AreaLeft, AreaWidth, AreaTop, AreaHeight, ScrollTop] = area;
  if (pieces_.empty()) return;
  // The font is set first so that the link styling below adjusts it, and th and tw then measure
  // the font actually drawn.
  ApplyFont(canvas);
  TColor background = BackColor;
  if (!Href.empty()) {
    std::string className = gbk::upper(Trim(StyleClass));
    // A link with no class takes the style registered for "A".
    if (className.empty()) className = "A";
    TLinkStyle* style = nullptr;
    if (Events && Events->OnFindStyle) Events->OnFindStyle(className, style);
    if (style) {
      // The link state may change both the font and the background that the text pieces fill with.
      ApplyLinkState(Hover ? style->Hover : style->Link, canvas.Font(), background);
    } else {
      canvas.Font().Color = clBlue;
      canvas.Font().Set(fsUnderline, true);
    }
  }
  // th sizes the symbols and places text at the bottom of its line; tw gives a two-character
  // margin to the left of the area.
  const int th = canvas.TextHeight("H");
  const int tw = canvas.TextWidth("W");

  for (const PNewStringItem& piece : pieces_) {
    ++ThreadWorkCount().ItemsScanned;
    const int g = LineList ? LineList->GetLineHeight(piece.Line) : 0;
    // Pieces starting up to two character widths left of the area, or up to a line height above
    // it, are still drawn so that their visible parts show.
    if (piece.X < AreaLeft - 2 * tw || piece.X > AreaLeft + AreaWidth || piece.Y < AreaTop + ScrollTop - g) continue;
    // The first piece below the area ends the loop, so no later piece of this run is examined.
    if (piece.Y > AreaTop + AreaHeight + ScrollTop + g) break;
    std::string_view marker = std::string_view(piece.Text).substr(0, 3);

    if (marker == markup::kMarkPicture) {
      PictureAttributes p = readPicture(piece.Text);
      int x = piece.X + CentreShift(piece.Line);
      // A GIF is not drawn here. Its name and layout position (Y is not corrected for scrolling)
      // are reported through OnObjectPlaced, and the rest of the run is left unpainted.
      if (isGif(p.source)) {
        std::string placed = p.name + ";" + std::to_string(x) + ";" + std::to_string(piece.Y);
        if (Events && Events->OnObjectPlaced) Events->OnObjectPlaced(placed);
        break;
      }
      // Without an image handler a picture is skipped, but later pieces are still painted.
      if (!Events || !Events->OnImageRequest) continue;
      TBitmap picture;
      Events->OnImageRequest(picture, p.source);
      if (picture.Empty()) continue;
      // What the picture leaves see-through shows the cell or page under
      // it, which is not always white.
      picture.SetSeeThrough(true);
      if (p.transparent) {
        picture.SetTransparent(true);
        picture.SetTransparentColor(clWhite);
      }
      // A size that was not given falls back to the picture's own.
      int w = p.width.value_or(picture.Width()), h = p.height.value_or(picture.Height());
      int y = piece.Y - ScrollTop;
      // The picture is drawn unscaled when no size was given or the size matches. For example, a
      // width of 50 on a 100 × 80 picture stretches it into 50 × 80.
      if ((!p.width && !p.height) || (w == picture.Width() && h == picture.Height())) canvas.Draw(x, y, picture);
      else canvas.StretchDraw(Rect(x, y, x + w, y + h), picture);
    } else if (marker == "&#*") {
      // The symbol kind is the fourth character; a piece of three characters passes '\0', which
      // draws no shape.
      drawSymbol(canvas, piece.Text.size() > 3 ? piece.Text[3] : '\0', piece.X + CentreShift(piece.Line),
                 piece.Y - ScrollTop, th);
    } else if (IsPlaceholderMarker(marker)) {
      std::string name = Trim(std::string_view(piece.Text).substr(3));
      // A select placeholder is reported even without a name, while other placeholders need one.
      // The reported X includes the centring shift, and Y is the layout position.
      if ((!name.empty() || marker == markup::kMarkSelect) && Events && Events->OnObjectPlaced) {
        std::string placed =
            name + ";" + std::to_string(piece.X + CentreShift(piece.Line)) + ";" + std::to_string(piece.Y);
        Events->OnObjectPlaced(placed);
      }
    } else if (marker == markup::kMarkRuby) {
      // The ruby text splits at kRubyPiece into base, upper and lower parts. The +4 steps past a
      // separator of four characters, and a missing separator leaves the later parts empty.
      std::string_view text = TrimView(std::string_view(piece.Text).substr(3));
      std::size_t first = text.find(markup::kRubyPiece);
      std::string_view base = text.substr(0, first);
      std::string_view rest = first == std::string_view::npos ? std::string_view{} : text.substr(first + 4);
      std::size_t second = rest.find(markup::kRubyPiece);
      std::string_view upper = rest.substr(0, second);
      std::string_view lower =
          second == std::string_view::npos ? std::string_view{} : TrimView(rest.substr(second + 4));
      if (lower.starts_with(markup::kRubyPiece))
        lower.remove_prefix(std::char_traits<char>::length(markup::kRubyPiece));
      int above = 0, below = 0;
      if (LineList) LineList->GetLineSpaces(piece.Line, above, below);
      // When the text is centred, the layout X is moved by the area's offset from the item's left
      // edge plus the line's centring shift.
      int shift = Align == markup::kAlignCentre ? AreaLeft - left_ + CentreShift(piece.Line) : 0;
      auto centred = [&](std::string_view s) {
        int w = canvas.TextWidth(s);
        // Text narrower than the piece is centred in it; for a piece 60 wide and text 20 wide, it
        // starts 20 pixels in. Wider text starts at the piece's left edge.
        return piece.X + shift + (w < piece.Width ? (piece.Width - w) / 2 : 0);
      };
      setBackground(canvas, background);
      // d lowers the base text from the line's top to its bottom.
      const int d = g - th;
      canvas.TextOut(centred(base), d + piece.Y - ScrollTop, base);
      TFont font = canvas.Font();
      // The annotations use two thirds of the size with integer rounding, for example 12 − 4 = 8,
      // and are never underlined, even inside a link.
      canvas.Font().Size = font.Size - font.Size / 3;
      canvas.Font().Set(fsUnderline, false);
      // The upper annotation rises by the line's space above it. The lower annotation starts at
      // the bottom of the line, below the base text.
      canvas.TextOut(centred(upper), d + piece.Y - above - ScrollTop + 1, upper);
      canvas.TextOut(centred(lower), g + piece.Y - ScrollTop, lower);
      // The saved font is restored so that the following pieces draw with the run's own font.
      canvas.Font() = font;
      canvas.Brush().Style = bsClear;
    } else if (piece.Text != "\r") {
      setBackground(canvas, background);
      // Without a line list the piece is drawn at its own position. Otherwise it is lowered by g −
      // th so that it sits at the bottom of its line.
      if (!LineList) DrawMeasuredText(canvas, piece.Text, piece.X, piece.Y - ScrollTop);
      else if (Align == markup::kAlignCentre)
        DrawMeasuredText(canvas, piece.Text, piece.X + AreaLeft - left_ + CentreShift(piece.Line),
                         g + piece.Y - th - ScrollTop);
      else DrawMeasuredText(canvas, piece.Text, piece.X, g + piece.Y - th - ScrollTop);
      // The brush is cleared so that a coloured background does not carry into the next piece or
      // the next item.
      canvas.Brush().Style = bsClear;
    }
  }
}
