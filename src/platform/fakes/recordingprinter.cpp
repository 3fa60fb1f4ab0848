/*
 * BeginDoc appends a Document sized for the current orientation and opens a Page canvas that
 * writes into it. Canvas returns that page until EndDoc drops it, and each drawing call on the
 * page adds one Drawn entry. Execute only counts dialogs and returns the preset answer.
 */
#include "platform/fakes/recordingprinter.h"

#include <algorithm>

class RecordingPrinter::Page : public PrintCanvas {
public:
  Page(Document& document, int dotsPerInch) : document_(document), dotsPerInch_(dotsPerInch) {}

  void FillRect(const TRect& area) override { Record("fill", {{area.Left, area.Top}, {area.Right, area.Bottom}}); }
  void Rectangle(int x1, int y1, int x2, int y2) override { Record("rectangle", {{x1, y1}, {x2, y2}}); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Record("ellipse", {{x1, y1}, {x2, y2}}); }
  void Polygon(std::span<const TPoint> points) override {
    Record("polygon", std::vector<TPoint>(points.begin(), points.end()));
  }
  void TextOut(int x, int y, std::string_view text) override {
    Record("text", {{x, y}}, std::string(text), TextExtent(text));
  }

  TSize TextExtent(std::string_view text) const override {
    const int em = Font().PixelSize(dotsPerInch_);
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A byte of 0x80 or more starts a two-byte character that counts one em, while a lone such
      // byte at the end counts half an em. Example: Size 8 at 300 dpi gives an em of 33, so "ab"
      // plus one two-byte character is 16+16+33 = 65 wide and 33 high.
      if (static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size()) {
        width += em;
        ++i;
      } else {
        width += std::max(em / 2, 1);
      }
    }
    return {width, em};
  }

protected:
  void Line(TPoint from, TPoint to) override { Record("line", {from, to}); }

private:
  // Takes Font(), Pen() and Brush() at the moment of the call, so each entry shows the state it
  // was drawn with.
  void Record(std::string kind, std::vector<TPoint> points, std::string text = {}, TSize extent = {}) {
    document_.drawn.push_back({std::move(kind), std::move(points), std::move(text), extent, Font(), Pen(), Brush()});
  }

  Document& document_;
  int dotsPerInch_;
};

TRect RecordingPrinter::Drawn::Bounds() const {
  if (points.empty()) return {};
  // Text covers its cell measured from its place. A figure takes the min and max of its points:
  // (10,20), (5,30) and (8,15) give left 5, top 15, right 10, bottom 30.
  if (kind == "text") return {points[0].X, points[0].Y, points[0].X + extent.cx, points[0].Y + extent.cy};
  TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.X), r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X), r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

std::vector<std::string> RecordingPrinter::Document::Texts() const {
  std::vector<std::string> texts;
  for (const Drawn& d : drawn)
    if (d.kind == "text") texts.push_back(d.text);
  return texts;
}

RecordingPrinter::RecordingPrinter() = default;
RecordingPrinter::~RecordingPrinter() = default;

bool RecordingPrinter::Execute() {
  ++dialogs;
  return answer;
}

// Landscape swaps the portrait sides, so 2480×3508 becomes 3508 wide and 2480 high.
int RecordingPrinter::PageWidth() const { return orientation == poLandscape ? portraitHeight : portraitWidth; }

int RecordingPrinter::PageHeight() const { return orientation == poLandscape ? portraitWidth : portraitHeight; }

void RecordingPrinter::BeginDoc() {
  documents.push_back({orientation, PageWidth(), PageHeight(), {}});
  page_ = std::make_unique<Page>(documents.back(), dotsPerInch);
}

PrintCanvas& RecordingPrinter::Canvas() {
  // Asking for the canvas before BeginDoc or after EndDoc throws EPrinter.
  if (!page_) throw EPrinter("No document is being printed");
  return *page_;
}

void RecordingPrinter::EndDoc() { page_.reset(); }
