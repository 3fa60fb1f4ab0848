/*
 * Reads a text record and prints its main line. LoadText cuts the text into lines. ParseRecord
 * takes the header lines and rewrites the moves into the plain tokens TPrintBoard reads. Print
 * sends one document per copy through DrawPage. Board is the shared state: ParseRecord clears it
 * first and leaves it empty for a record too short, and then Print and DrawPage do nothing.
 */
#include "goboard/print/printqipu.h"

#include <algorithm>

#include "base/sysutils.h"
#include "goboard/print/printdraw.h"
#include "goboard/record/movetext.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

namespace {

// Header lines; the moves start after them.
enum : int { LineSize = 0, LineDate = 1, LineWhite = 2, LineBlack = 3, LineGameName = 5, LineResult = 10 };
constexpr int kHeaderLines = 11;
// A shorter move text holds no move worth a diagram.
constexpr std::size_t kMinMoveText = 6;

// "宋体", "楷体_GB2312", "中", "阶段中", "黑  ", "白  ", "总  谱".
constexpr char kTitleFace[] = "\xCB\xCE\xCC\xE5";
constexpr char kPlayerFace[] = "\xBF\xAC\xCC\xE5_GB2312";
constexpr char kWide[] = "\xD6\xD0";
constexpr char kDateGap[] = "\xBD\xD7\xB6\xCE\xD6\xD0";
constexpr char kBlackLabel[] = "\xBA\xDA  ";
constexpr char kWhiteLabel[] = "\xB0\xD7  ";
constexpr char kCaptionTitle[] = "\xD7\xDC  \xC6\xD7";

constexpr int kTitleSize = 20, kDateSize = 11, kPlayerSize = 16, kCaptionSize = 17;

// The stones of a handicap, in the extra-stone form of a move.
std::string_view PrintHandicapSetup(int stones) {
  // Entry k holds k + 2 stones as triples once the colour letter is put before the bracket text;
  // any count outside 2..9 gives an empty setup.
  static constexpr std::string_view kSetups[] = {
      "B[DDBQQ]",
      "B[DDBQQBQD]",
      "B[DDBQQBQDBDQ]",
      "B[DDBQQBQDBDQBKK]",
      "B[DDBQQBQDBDQBDKBQK]",
      "B[DDBQQBQDBDQBDKBQKBKK]",
      "B[DDBQQBQDBDQBDKBQKBKDBKQ]",
      "B[DDBQQBQDBDQBDKBQKBKDBKQBKK]",
  };
  return stones >= 2 && stones <= 9 ? kSetups[stones - 2] : std::string_view();
}

// Font sizes are lowered while a text is too wide, never below 1.
void ShrinkToFit(PrintCanvas& canvas, std::string_view text, int width) {
  while (canvas.TextWidth(text) > width && canvas.Font().Size > 1) --canvas.Font().Size;
}

// Ends the document begun, however the drawing ends.
class DocumentScope {
public:
  // Beginning in the constructor and ending in the destructor means an EPrinter thrown while
  // drawing still ends that copy's document before Print catches it.
  explicit DocumentScope(PrintTarget& printer) : printer_(printer) { printer_.BeginDoc(); }
  ~DocumentScope() { printer_.EndDoc(); }
  DocumentScope(const DocumentScope&) = delete;
  DocumentScope& operator=(const DocumentScope&) = delete;

private:
  PrintTarget& printer_;
};

}  // namespace

void TPrintQipu::LoadText(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
    std::string line = Trim(text.substr(0, cr));
    // An empty trimmed line is kept as one blank, so the header lines keep their indexes.
    lines.push_back(line.empty() ? " " : line);
    text.remove_prefix(cr + 1);
  }
  if (std::string rest = Trim(text); !rest.empty()) lines.push_back(rest);
  ParseRecord(lines);
}

void TPrintQipu::ParseRecord(const std::vector<std::string>& lines) {
  Board.reset();
  if (static_cast<int>(lines.size()) <= kHeaderLines - 1) return;
  PrintSize = StrToIntDef(Trim(lines[LineSize]), 19);
  PrintDate = lines[LineDate];
  PrintWhite = lines[LineWhite];
  PrintBlack = lines[LineBlack];
  PrintGameName = lines[LineGameName];
  PrintResult = lines[LineResult];

  std::string joined;
  // The rest is joined without separators, so a token may run across lines of the text.
  for (std::size_t i = kHeaderLines; i < lines.size(); ++i) joined += lines[i];
  // The main solution and the reference lines follow the main line; their
  // marks have lost their blanks to the trimming of the lines.
  std::string_view moves = TrimView(joined);
  // Either find gives npos when its mark is absent, so the cut falls at the earlier mark, or
  // nowhere.
  moves = moves.substr(0, std::min(moves.find("<M"), moves.find("<R")));
  if (moves.size() < kMinMoveText) return;

  // The plain tokens of the main line: each move's head "colour[point
  // extra]" and its ";", without comments, marks and variations.
  std::string_view setup;
  std::string plain;
  bool first = true;
  try {
    while (!moves.empty()) {
      const std::string_view token = CutMoveToken(moves);
      if (token.empty() || token.back() != ';') break;
      // Only the first token can be a handicap, marked by 'Z' or 'z' as its third character. Its
      // fourth character, read as a digit, is the stone count, and a token of three characters
      // gives no setup.
      const bool handicap = first && token.size() > 2 && (token[2] == 'Z' || token[2] == 'z');
      first = false;
      if (handicap) {
        setup = PrintHandicapSetup(token.size() > 3 ? token[3] - '0' : 0);
        continue;
      }
      const std::size_t close = token.find(']');
      // Keeps the head up to its first ']' and puts back the ';', so "B[QD]xyz;" gives "B[QD];". A
      // head without ']' keeps everything but the ';'.
      plain.append(token.substr(0, close == std::string_view::npos ? token.size() - 1 : close + 1)).append(";");
    }
  } catch (const EConvertError&) {
    // A variation count that is no number ends the moves read.
  }
  Board = std::make_unique<TPrintBoard>(setup, plain);
}

void TPrintQipu::Print() {
  if (!Board) return;
  PrintTarget& printer = Current<PrintTarget>();
  try {
    if (!printer.Execute()) return;
    // The page is laid out for landscape paper only.
    printer.SetOrientation(poLandscape);
    for (int copy = 0; copy < printer.Copies(); ++copy) {
      DocumentScope document(printer);
      DrawPage(printer.Canvas(), printer.PageWidth(), printer.PageHeight());
    }
  } catch (const EPrinter& e) {
    Current<DialogService>().MessageBox(e.what(), "", MB_OK | MB_ICONERROR);
  }
}

void TPrintQipu::DrawPage(PrintCanvas& canvas, int W, int H) {
  if (!Board) return;
  // a is the left margin and d a tenth of the height. b is half the page width: the title's width
  // and, rounded down, the diagram's side. W = 3300 gives a = 412 and b = 1650.
  const int a = W / 8, b = static_cast<int>(Round(W * 0.5)), d = H / 10;
  canvas.Font() = TFont{kTitleFace, kTitleSize, clBlack, 0};

  // Title and date.
  const int h0 = canvas.TextHeight(kWide);
  ShrinkToFit(canvas, PrintGameName, b);
  const int titleSize = canvas.Font().Size;
  DrawPrintText(a + b / 2, d - h0 / 2, clBlack, PrintAlignCentre, titleSize, PrintGameName, canvas);
  const int dateLeft = a + b + canvas.TextWidth(kWide) + canvas.TextWidth(kDateGap);
  canvas.Font().Size = kDateSize;
  const int dateHeight = canvas.TextHeight(PrintDate);
  DrawPrintText(dateLeft, d - h0 / 2 + dateHeight / 2, clBlack, PrintAlignLeft, kDateSize, PrintDate, canvas);
  // Restored so that h1 is the height of the title as drawn; the diagram starts h1 below d.
  canvas.Font().Size = titleSize;
  const int h1 = canvas.TextHeight(PrintGameName);

  // Diagram and notes.
  const int side = b / TPrintBoard::Lines * TPrintBoard::Lines;
  const TDiagramSettings diagram{side, a, d + h1};
  DrawDiagram(*Board, canvas, diagram);
  DrawNotes(*Board, canvas, diagram, diagram.Top + b + b / 40, H);

  // Players and result.
  const int x = a + b + b / 10;
  canvas.Font() = TFont{kPlayerFace, kPlayerSize, clBlack, 0};
  const std::string blackLine = kBlackLabel + PrintBlack + "    ";
  // Only the black line is fitted, to the width right of x; the white line and the result reuse
  // its size.
  ShrinkToFit(canvas, blackLine, W - x);
  const int playerSize = canvas.Font().Size;
  int y = d + h1 + b / 7;
  DrawPrintText(x, y, clBlack, PrintAlignLeft, playerSize, blackLine, canvas);
  y += 2 * canvas.TextHeight(blackLine);
  const std::string whiteLine = kWhiteLabel + PrintWhite;
  DrawPrintText(x, y, clBlack, PrintAlignLeft, playerSize, whiteLine, canvas);
  y += 2 * canvas.TextHeight(whiteLine);
  const std::string result = Trim(PrintResult);
  DrawPrintText(x, y, clBlack, PrintAlignLeft, playerSize, result, canvas);

  // Caption box.
  const int boxTop = y + 2 * canvas.TextHeight(result) + 3 * canvas.TextHeight(kWide);
  const TRect outer{x, boxTop, x + b * 14 / 40, boxTop + b * 17 / 40};
  const TRect inner{outer.Left + 6, outer.Top + 6, outer.Right - 6, outer.Bottom - 6};
  canvas.Brush().Style = bsClear;
  canvas.Pen() = {clBlack, 5, psSolid, pmCopy};
  canvas.Rectangle(outer);
  canvas.Pen().Width = 2;
  canvas.Rectangle(inner);
  canvas.Pen().Width = 1;
  canvas.Font() = TFont{kTitleFace, kCaptionSize, clBlack, 0};
  const int centre = inner.Left + inner.Width() / 2;
  const int titleY = inner.Top + inner.Height() / 4, rangeY = titleY + inner.Height() / 3;
  DrawPrintText(centre, titleY, clBlack, PrintAlignCentre, kCaptionSize, kCaptionTitle, canvas);
  const int dashHalf = canvas.TextWidth("---") / 2;
  // The range reads 1, dashes, last number: the 1 ends and the last number begins half the dashes'
  // width from the centre.
  DrawPrintText(centre - dashHalf, rangeY, clBlack, PrintAlignRight, kCaptionSize, "1", canvas);
  DrawPrintText(centre, rangeY, clBlack, PrintAlignCentre, kCaptionSize, "---", canvas);
  DrawPrintText(centre + dashHalf, rangeY, clBlack, PrintAlignLeft, kCaptionSize,
                IntToStr(Board->PrintedNumber(LastMoveNumber(*Board))), canvas);
}
