#pragma once
// Printing: a print target is a printer with its print dialog. A print
// shows the dialog, then prints documents of one page each: BeginDoc,
// drawing on the page's canvas, EndDoc. Coordinates are the printer's
// pixels, with (0, 0) at the top-left corner of the printable area; font
// sizes are points at the printer's resolution. Programs install the
// system's printer (QtPrinter); tests install a recording target.
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "base/geometry.h"
#include "base/service.h"
#include "platform/font.h"
#include "platform/penbrush.h"

class TBitmap;

// A printer that cannot print (no printer, a broken job).
class EPrinter : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// The canvas of the page being printed, with the canvas's tools and calls:
// figures are filled with the brush and outlined with the pen, TextOut puts
// the top-left corner of the text cell at (x, y) and fills the cell first
// when the brush is solid.
class PrintCanvas {
public:
  virtual ~PrintCanvas() = default;

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  TPoint PenPos() const { return penPos_; }
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y) {
    Line(penPos_, {x, y});
    penPos_ = {x, y};
  }
  // Left..Right-1 and Top..Bottom-1, as on a bitmap's canvas.
  virtual void FillRect(const TRect& area) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Polygon(std::span<const TPoint> points) = 0;
  // Text is GBK.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  virtual TSize TextExtent(std::string_view text) const = 0;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

protected:
  virtual void Line(TPoint from, TPoint to) = 0;

private:
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint penPos_;
};

class PrintTarget {
public:
  virtual ~PrintTarget() = default;

  // The print dialog, where the person chooses the printer, its settings
  // and the number of copies; false when cancelled.
  virtual bool Execute() = 0;
  // The copies chosen in the dialog. The printer prints each document
  // once: a print that wants copies prints one document per copy.
  virtual int Copies() const = 0;
  virtual TPrinterOrientation Orientation() const = 0;
  virtual void SetOrientation(TPrinterOrientation orientation) = 0;
  // The printable area in the printer's pixels, in the orientation set.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // Throws EPrinter when the printer cannot begin.
  virtual void BeginDoc() = 0;
  // The page of the document begun; valid until EndDoc.
  virtual PrintCanvas& Canvas() = 0;
  virtual void EndDoc() = 0;

  // Until a program installs a printer there is none: the dialog answers
  // "cancelled".
  static PrintTarget& Fallback();
};

// The system's printers through Qt's print dialog (which also offers
// printing to a PDF file); needs a running QApplication.
PrintTarget& QtPrinter();

// A target that needs no dialog (Execute answers true, one copy) and
// prints each document on a page of the given size and resolution, in
// portrait pixels before the orientation is applied.
struct PageFormat {
  int widthMillimetres = 210;
  int heightMillimetres = 297;
  int dotsPerInch = 300;
};

// Each document becomes the one page of a PDF file, written anew.
std::unique_ptr<PrintTarget> MakePdfPrinter(std::filesystem::path file, PageFormat format = {});

// Each document becomes a white picture, kept in the order printed.
class ImagePrinter : public PrintTarget {
public:
  virtual const std::vector<std::unique_ptr<TBitmap>>& Pages() const = 0;
};
std::unique_ptr<ImagePrinter> MakeImagePrinter(PageFormat format = {});
