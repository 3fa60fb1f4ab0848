// Print targets over Qt: the system's printers with Qt's print dialog (from
// the print module, loaded at the first print), PDF files and pictures, all
// drawn by one canvas over a QPainter.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygon>

#include <algorithm>

#include "base/gbk.h"
#include "platform/bitmap.h"
#include "platform/pluginmodule.h"
#include "platform/printer.h"
#include "platform/qt/printmodule.h"
#include "platform/qt/qtgraphics.h"

namespace {

QString qtText(std::string_view gbkText) { return ToQString(gbk::toUtf16(gbkText)); }

// Coordinates far off any page are pulled in, so that sums of coordinates
// and sizes cannot overflow inside Qt.
constexpr int kFar = 1 << 28;
int bounded(int v) { return std::clamp(v, -kFar, kFar); }

// Figures of the class library cover Left..Right-1 and Top..Bottom-1.
QRect figure(int x1, int y1, int x2, int y2) {
  x1 = bounded(x1), y1 = bounded(y1), x2 = bounded(x2), y2 = bounded(y2);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

class QtPrintCanvas : public PrintCanvas {
public:
  QtPrintCanvas(QPaintDevice& device, int dotsPerInch) : painter_(&device), dotsPerInch_(dotsPerInch) {
    if (!painter_.isActive()) throw EPrinter("The printer cannot begin printing");
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
  }

  void FillRect(const TRect& area) override {
    if (Brush().Style == bsClear || area.IsEmpty()) return;
    painter_.fillRect(QRect(bounded(area.Left), bounded(area.Top), bounded(area.Width()), bounded(area.Height())),
                      ToQColor(Brush().Color));
  }

  void Rectangle(int x1, int y1, int x2, int y2) override {
    SetTools(Qt::SquareCap, Qt::MiterJoin);
    painter_.drawRect(figure(x1, y1, x2, y2));
  }

  void Ellipse(int x1, int y1, int x2, int y2) override {
    SetTools(Qt::RoundCap, Qt::RoundJoin);
    painter_.drawEllipse(figure(x1, y1, x2, y2));
  }

  void Polygon(std::span<const TPoint> points) override {
    if (points.empty()) return;
    QPolygon polygon;
    for (const TPoint& p : points) polygon << QPoint(bounded(p.X), bounded(p.Y));
    SetTools(Qt::RoundCap, Qt::RoundJoin);
    painter_.drawPolygon(polygon, Qt::OddEvenFill);
  }

  void TextOut(int x, int y, std::string_view text) override {
    const QFont font = QtFont();
    const QFontMetrics metrics(font, painter_.device());
    const QString shown = qtText(text);
    x = bounded(x), y = bounded(y);
    if (Brush().Style == bsSolid)
      painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()), ToQColor(Brush().Color));
    painter_.setFont(font);
    painter_.setPen(ToQColor(Font().Color));
    painter_.drawText(x, y + metrics.ascent(), shown);
  }

  TSize TextExtent(std::string_view text) const override {
    const QFontMetrics metrics(QtFont(), painter_.device());
    return {metrics.horizontalAdvance(qtText(text)), metrics.height()};
  }

protected:
  void Line(TPoint from, TPoint to) override {
    if (Pen().Style == psClear) return;
    painter_.setPen(QPen(ToQColor(Pen().Color), std::max(Pen().Width, 1), Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(bounded(from.X), bounded(from.Y), bounded(to.X), bounded(to.Y));
  }

private:
  QFont QtFont() const {
    QFont font = ToQFont(Font());
    font.setPixelSize(Font().PixelSize(dotsPerInch_));
    return font;
  }

  void SetTools(Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    if (Pen().Style == psClear) painter_.setPen(Qt::NoPen);
    else painter_.setPen(QPen(ToQColor(Pen().Color), std::max(Pen().Width, 1), Qt::SolidLine, cap, join));
    if (Brush().Style == bsClear) painter_.setBrush(Qt::NoBrush);
    else painter_.setBrush(ToQColor(Brush().Color));
  }

  QPainter painter_;
  int dotsPerInch_;
};

QPageLayout::Orientation qtOrientation(TPrinterOrientation o) {
  return o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A page of a fixed size without margins.
QPageLayout pageLayout(const PageFormat& format, TPrinterOrientation orientation) {
  QPageSize size(QSizeF(format.widthMillimetres, format.heightMillimetres), QPageSize::Millimeter);
  return QPageLayout(size, qtOrientation(orientation), QMarginsF());
}

// Without the print module there is no printer: the dialog answers
// "cancelled" and a document cannot begin.
class SystemPrinter : public PrintTarget {
public:
  bool Execute() override {
    SystemPrinterDevice* printer = Printer();
    if (!printer || !printer->Choose()) return false;
    // The copies are printed as documents of their own.
    copies_ = std::max(printer->Copies(), 1);
    printer->SetCopies(1);
    return true;
  }
  int Copies() const override { return copies_; }
  TPrinterOrientation Orientation() const override {
    SystemPrinterDevice* printer = Printer();
    return printer && printer->Landscape() ? poLandscape : poPortrait;
  }
  void SetOrientation(TPrinterOrientation orientation) override {
    if (SystemPrinterDevice* printer = Printer()) printer->SetLandscape(orientation == poLandscape);
  }
  int PageWidth() const override {
    SystemPrinterDevice* printer = Printer();
    return printer ? printer->Width() : 0;
  }
  int PageHeight() const override {
    SystemPrinterDevice* printer = Printer();
    return printer ? printer->Height() : 0;
  }
  void BeginDoc() override {
    SystemPrinterDevice* printer = Printer();
    if (!printer) throw EPrinter("The printer cannot begin printing");
    canvas_ = std::make_unique<QtPrintCanvas>(printer->Device(), printer->Resolution());
  }
  PrintCanvas& Canvas() override {
    if (!canvas_) throw EPrinter("No document is being printed");
    return *canvas_;
  }
  void EndDoc() override { canvas_.reset(); }

private:
  // Made at the first use, when the application runs; it goes before the
  // application does.
  SystemPrinterDevice* Printer() const {
    if (!printer_) {
      const PrintModule* module = PluginInterface<PrintModule>();
      if (!module) return nullptr;
      printer_ = module->MakePrinter();
      qAddPostRoutine([] { static_cast<SystemPrinter&>(QtPrinter()).printer_.reset(); });
    }
    return printer_.get();
  }

  mutable std::unique_ptr<SystemPrinterDevice> printer_;
  std::unique_ptr<QtPrintCanvas> canvas_;
  int copies_ = 1;
};

// What the PDF and picture targets share: a page of a fixed format.
class FixedPageTarget {
protected:
  explicit FixedPageTarget(PageFormat format) : format_(format) {}
  QRect PageRect() const { return pageLayout(format_, orientation_).fullRectPixels(format_.dotsPerInch); }

  PageFormat format_;
  TPrinterOrientation orientation_ = poPortrait;
};

class PdfPrinter : public PrintTarget, private FixedPageTarget {
public:
  PdfPrinter(std::filesystem::path file, PageFormat format) : FixedPageTarget(format), file_(std::move(file)) {}
  bool Execute() override { return true; }
  int Copies() const override { return 1; }
  TPrinterOrientation Orientation() const override { return orientation_; }
  void SetOrientation(TPrinterOrientation orientation) override { orientation_ = orientation; }
  int PageWidth() const override { return PageRect().width(); }
  int PageHeight() const override { return PageRect().height(); }
  void BeginDoc() override {
    EndDoc();
    writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(file_.string()));
    writer_->setResolution(format_.dotsPerInch);
    writer_->setPageLayout(pageLayout(format_, orientation_));
    canvas_ = std::make_unique<QtPrintCanvas>(*writer_, format_.dotsPerInch);
  }
  PrintCanvas& Canvas() override {
    if (!canvas_) throw EPrinter("No document is being printed");
    return *canvas_;
  }
  // The painter ends before the writer finishes the file.
  void EndDoc() override {
    canvas_.reset();
    writer_.reset();
  }

private:
  std::filesystem::path file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QtPrintCanvas> canvas_;
};

class PicturePrinter : public ImagePrinter, private FixedPageTarget {
public:
  explicit PicturePrinter(PageFormat format) : FixedPageTarget(format) {}
  bool Execute() override { return true; }
  int Copies() const override { return 1; }
  TPrinterOrientation Orientation() const override { return orientation_; }
  void SetOrientation(TPrinterOrientation orientation) override { orientation_ = orientation; }
  int PageWidth() const override { return PageRect().width(); }
  int PageHeight() const override { return PageRect().height(); }
  void BeginDoc() override {
    EndDoc();
    auto page = std::make_unique<TBitmap>(PageWidth(), PageHeight());
    page->PixelStore().image.fill(Qt::white);
    pages_.push_back(std::move(page));
    canvas_ = std::make_unique<QtPrintCanvas>(pages_.back()->PixelStore().image, format_.dotsPerInch);
  }
  PrintCanvas& Canvas() override {
    if (!canvas_) throw EPrinter("No document is being printed");
    return *canvas_;
  }
  void EndDoc() override { canvas_.reset(); }
  const std::vector<std::unique_ptr<TBitmap>>& Pages() const override { return pages_; }

private:
  std::vector<std::unique_ptr<TBitmap>> pages_;
  std::unique_ptr<QtPrintCanvas> canvas_;
};

}  // namespace

PrintTarget& QtPrinter() {
  static SystemPrinter printer;
  return printer;
}

std::unique_ptr<PrintTarget> MakePdfPrinter(std::filesystem::path file, PageFormat format) {
  return std::make_unique<PdfPrinter>(std::move(file), format);
}

std::unique_ptr<ImagePrinter> MakeImagePrinter(PageFormat format) { return std::make_unique<PicturePrinter>(format); }
