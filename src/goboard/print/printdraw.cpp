#include "goboard/print/printdraw.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "base/sysutils.h"
#include "platform/printer.h"

namespace {

constexpr char kNumberFace[] = "Times New Roman";
constexpr char kPassText[] = "PASS";
constexpr int kStarRadius = 3;
constexpr double kStarSteps[] = {3.5, 9.5, 15.5};
// The number font starts here and grows to fill the stones; a size beyond
// a whole page is never wanted, whatever the fonts measure.
constexpr int kFirstNumberSize = 9;
constexpr int kMaxNumberSize = 1000;

int Rounded(double value) { return static_cast<int>(Round(value)); }

TPoint StoneCentre(const TDiagramSettings& diagram, int column, int row) {
  const int step = diagram.Side / TPrintBoard::Lines;
  const int screenRow = TPrintBoard::Lines + 1 - row;
  return {Rounded(diagram.Left + (column - 0.5) * step), Rounded(diagram.Top + (screenRow - 0.5) * step)};
}

// A black stone with a white number, or a white stone outlined in black
// with a black number; `number` below 1 shows none.
void DrawStone(PrintCanvas& canvas, const TRect& disc, bool black, int number, int fontSize) {
  canvas.Pen() = TPen{};
  canvas.Brush() = {black ? clBlack : clWhite, bsSolid};
  canvas.Ellipse(disc.Left, disc.Top, disc.Right, disc.Bottom);
  if (number >= 1)
    DrawPrintText((disc.Left + disc.Right) / 2, (disc.Top + disc.Bottom) / 2, black ? clWhite : clBlack,
                  PrintAlignCentre, fontSize, IntToStr(number), canvas);
}

// The largest size at which "888" stays inside a stone of `step`.
int FitNumberFont(PrintCanvas& canvas, int step) {
  const TFont saved = canvas.Font();
  canvas.Font().Name = kNumberFace;
  const std::int64_t radius = Rounded(step * 0.95) / 2;
  // Room left by the text's half width, against its half height, both squared.
  const auto measure = [&](int size) {
    canvas.Font().Size = size;
    const TSize e = canvas.TextExtent("888");
    const std::int64_t w = e.cx / 2, h = e.cy / 2;
    return std::pair{radius * radius - w * w, h * h};
  };
  int size = kFirstNumberSize;
  for (auto [room, height] = measure(size); height < room && size < kMaxNumberSize;
       std::tie(room, height) = measure(size))
    ++size;
  // Stones smaller than the first size fits (small pages, notes drawn
  // smaller to fit the page) take smaller numbers until they fit.
  for (auto [room, height] = measure(size); room < height && size > 1; std::tie(room, height) = measure(size)) --size;
  canvas.Font() = saved;
  return size;
}

struct Note {
  std::vector<TPrintBoard::TRepeat> moves;
  int earlier;
  bool earlierBlack;
};

// The moves first .. first + count - 1 of a note, drawn on one line.
struct NotePiece {
  const Note* note;
  std::size_t first;
  std::size_t count;
};

// Smaller note stones than this are not drawn smaller to fit the page.
constexpr int kMinNoteStep = 8;

// The notes in lines no wider than `width`, for stones `step` apart and
// texts at the canvas's font. A note of more moves than one line holds (a
// long ko fight) is cut into pieces that each end with the earlier stone,
// so that no stone goes beyond the line.
std::vector<std::vector<NotePiece>> LayOutNotes(const std::vector<Note>& notes, PrintCanvas& canvas, int width,
                                                int step) {
  const int spacing = canvas.TextWidth("=;   "), passWidth = canvas.TextWidth(kPassText);
  std::vector<std::vector<NotePiece>> lines;
  int lineWidth = 0;
  for (const Note& note : notes) {
    const int earlierWidth = note.earlier == 0 ? passWidth : step;
    const auto perPiece = static_cast<std::size_t>(std::max((width - spacing - earlierWidth) / std::max(step, 1), 1));
    for (std::size_t first = 0; first < note.moves.size(); first += perPiece) {
      const NotePiece piece{&note, first, std::min(perPiece, note.moves.size() - first)};
      const int pieceWidth = spacing + step * static_cast<int>(piece.count) + earlierWidth;
      if (lines.empty() || (lineWidth + pieceWidth > width && !lines.back().empty())) {
        lines.emplace_back();
        lineWidth = 0;
      }
      lines.back().push_back(piece);
      lineWidth += pieceWidth;
    }
  }
  return lines;
}

}  // namespace

void DrawPrintText(int x, int y, TColor colour, int alignment, int size, std::string_view text, PrintCanvas& canvas) {
  TFont& font = canvas.Font();
  const TFont saved = font;
  const TBrushStyle brush = canvas.Brush().Style;
  canvas.Brush().Style = bsClear;
  int number;
  if (TryStrToInt(text, number)) font.Name = kNumberFace;
  if (colour != clBlack) font.Set(fsBold, true);
  font.Size = size;
  font.Color = colour;
  const TSize extent = canvas.TextExtent(text);
  const int left = alignment == PrintAlignCentre ? x - extent.cx / 2 : alignment == PrintAlignRight ? x - extent.cx : x;
  canvas.TextOut(left, y - extent.cy / 2, text);
  font.Name = saved.Name;
  font.Size = saved.Size;
  font.Style = saved.Style;
  canvas.Brush().Style = brush;
}

void DrawPrintMark(int x, int y, int size, int kind, PrintCanvas& canvas, TColor colour) {
  const TPen pen = canvas.Pen();
  const TBrush brush = canvas.Brush();
  canvas.Pen() = {clBlack, 2, psSolid, pmCopy};
  canvas.Brush() = {colour, bsSolid};
  const int r = Rounded(size * 0.35);
  const int diagonal = Rounded(r * 0.707);
  switch (kind) {
    case PrintMarkTriangle: {
      const int dx = Rounded(r * 0.866);
      const TPoint corners[] = {{x, y - r}, {x + dx, y + r / 2}, {x - dx, y + r / 2}};
      canvas.Polygon(corners);
      break;
    }
    case PrintMarkSquare: canvas.Rectangle(x - diagonal, y - diagonal, x + diagonal, y + diagonal); break;
    case PrintMarkCircle: canvas.Ellipse(x - r, y - r, x + r, y + r); break;
    case PrintMarkPlus:
      canvas.Pen().Color = colour;
      canvas.MoveTo(x - r, y);
      canvas.LineTo(x + r, y);
      canvas.MoveTo(x, y - r);
      canvas.LineTo(x, y + r);
      break;
    case PrintMarkCross:
      canvas.Pen().Color = colour;
      canvas.MoveTo(x - diagonal, y - diagonal);
      canvas.LineTo(x + diagonal, y + diagonal);
      canvas.MoveTo(x + diagonal, y - diagonal);
      canvas.LineTo(x - diagonal, y + diagonal);
      break;
    default: break;
  }
  canvas.Pen() = pen;
  canvas.Brush() = brush;
}

void DrawDiagram(TPrintBoard& board, PrintCanvas& canvas, const TDiagramSettings& settings) {
  constexpr int lines = TPrintBoard::Lines;
  const int step = settings.Side / lines, half = step / 2;
  const int a = settings.Left, t = settings.Top, side = settings.Side;
  canvas.Brush() = {settings.Background, bsSolid};
  canvas.FillRect({a, t, a + side, t + side});

  canvas.Pen() = TPen{};
  for (int k = 1; k <= lines; ++k) {
    const int y = t + step * (lines - k) + half;
    canvas.MoveTo(a + half, y);
    canvas.LineTo(a + lines * step - half, y);
    const int x = a + step * (k - 1) + half;
    canvas.MoveTo(x, t + half);
    canvas.LineTo(x, t + lines * step - half);
  }

  canvas.Brush() = {clBlack, bsSolid};
  for (double p : kStarSteps)
    for (double q : kStarSteps) {
      const int x = a + Rounded(p * step), y = t + Rounded(q * step);
      if (x - kStarRadius > a && x + kStarRadius < a + side && y - kStarRadius > t && y + kStarRadius < t + side)
        canvas.Ellipse(x - kStarRadius, y - kStarRadius, x + kStarRadius, y + kStarRadius);
    }

  board.NumberFontSize = FitNumberFont(canvas, step);
  const int radius = Rounded(step * 0.475);
  for (int column = 1; column <= lines; ++column)
    for (int row = 1; row <= lines; ++row) {
      const int number = board.Cells[column][row];
      if (number == 0) continue;
      const TPoint c = StoneCentre(settings, column, row);
      DrawStone(canvas, {c.X - radius, c.Y - radius, c.X + radius, c.Y + radius}, board.Black[column][row],
                number > 0 ? board.PrintedNumber(number) : 0, board.NumberFontSize);
    }
}

void DrawNotes(const TPrintBoard& board, PrintCanvas& canvas, const TDiagramSettings& diagram, int top, int bottom) {
  std::vector<TPrintBoard::TRepeat> repeats;
  std::copy_if(board.Repeats.begin(), board.Repeats.end(), std::back_inserter(repeats),
               [](const TPrintBoard::TRepeat& r) { return r.Move >= 1; });
  std::stable_sort(repeats.begin(), repeats.end(), [](const auto& x, const auto& y) {
    return x.Earlier != y.Earlier ? x.Earlier < y.Earlier : x.Move < y.Move;
  });
  std::vector<Note> notes;
  for (const TPrintBoard::TRepeat& r : repeats) {
    if (notes.empty() || notes.back().earlier != r.Earlier) notes.push_back({{}, r.Earlier, r.EarlierBlack});
    notes.back().moves.push_back(r);
  }
  if (notes.empty()) return;

  const TFont saved = canvas.Font();
  // Notes that need more lines than the page has left below the diagram
  // are drawn with smaller stones until they fit; lines that fit not even
  // then are left out.
  const int diagramStep = diagram.Side / TPrintBoard::Lines;
  int step = diagramStep;
  int fontSize = board.NumberFontSize;
  canvas.Font().Size = fontSize;
  std::vector<std::vector<NotePiece>> lines = LayOutNotes(notes, canvas, diagram.Side, step);
  while (static_cast<std::int64_t>(lines.size()) * step > bottom - top && step > kMinNoteStep) {
    --step;
    fontSize = FitNumberFont(canvas, step);
    canvas.Font().Size = fontSize;
    lines = LayOutNotes(notes, canvas, diagram.Side, step);
  }
  const int diameter = Rounded(step * 0.95);
  const int equalsWidth = canvas.TextWidth("="), gapWidth = canvas.TextWidth("   ");
  const int passWidth = canvas.TextWidth(kPassText);

  // Each stone set up without a number gets its mark when its note is
  // first drawn; the later pieces of the note follow at once and show the
  // same mark.
  int marks = PrintMarkTriangle, kind = PrintMarkTriangle;  // the next mark and the current one
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineTop = top + static_cast<int>(i) * step;
    if (lineTop + step > bottom) break;
    canvas.Brush() = {diagram.Background, bsSolid};
    canvas.FillRect({diagram.Left, lineTop, diagram.Left + diagram.Side, lineTop + step});
    int x = diagram.Left;
    for (const NotePiece& piece : lines[i]) {
      const Note& note = *piece.note;
      for (std::size_t k = piece.first; k < piece.first + piece.count; ++k) {
        const TPrintBoard::TRepeat& move = note.moves[k];
        DrawStone(canvas, {x, lineTop, x + diameter, lineTop + diameter}, move.MoveBlack,
                  board.PrintedNumber(move.Move), fontSize);
        x += step;
      }
      DrawPrintText(x, lineTop + diameter / 2, clBlack, PrintAlignLeft, fontSize, "=", canvas);
      const int earlierLeft = x + equalsWidth;
      if (note.earlier == 0) {
        DrawPrintText(earlierLeft, lineTop + diameter / 2, clBlack, PrintAlignLeft, fontSize, kPassText, canvas);
      } else if (note.earlier > 0) {
        DrawStone(canvas, {earlierLeft, lineTop, earlierLeft + diameter, lineTop + diameter}, note.earlierBlack,
                  board.PrintedNumber(note.earlier), fontSize);
      } else {
        // A stone set up without a number: a mark tells it apart, here and
        // on the diagram.
        DrawStone(canvas, {earlierLeft, lineTop, earlierLeft + diameter, lineTop + diameter}, note.earlierBlack, 0,
                  fontSize);
        const TColor ink = note.earlierBlack ? clWhite : clBlack;
        const bool firstPiece = piece.first == 0;
        if (firstPiece) kind = marks++;
        DrawPrintMark(earlierLeft + diameter / 2, lineTop + diameter / 2, step, kind, canvas, ink);
        if (firstPiece)
          for (int column = 1; column <= TPrintBoard::Lines; ++column)
            for (int row = 1; row <= TPrintBoard::Lines; ++row)
              if (board.Cells[column][row] == note.earlier) {
                const TPoint c = StoneCentre(diagram, column, row);
                DrawPrintMark(c.X, c.Y, diagramStep, kind, canvas, ink);
              }
      }
      x += gapWidth + equalsWidth + (note.earlier == 0 ? passWidth : step);
    }
  }
  canvas.Font() = saved;
}
