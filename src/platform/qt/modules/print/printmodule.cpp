// The print module: the system's printers through QPrinter and
// QPrintDialog.
#include "platform/qt/printmodule.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class QtSystemPrinter : public SystemPrinterDevice {
public:
  bool Choose() override {
    QPrintDialog dialog(&printer_);
    return dialog.exec() == QDialog::Accepted;
  }
  int Copies() const override { return printer_.copyCount(); }
  void SetCopies(int copies) override { printer_.setCopyCount(copies); }
  bool Landscape() const override { return printer_.pageLayout().orientation() == QPageLayout::Landscape; }
  void SetLandscape(bool landscape) override {
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  int Width() const override { return printer_.width(); }
  int Height() const override { return printer_.height(); }
  int Resolution() const override { return printer_.resolution(); }
  QPaintDevice& Device() override { return printer_; }

private:
  QPrinter printer_{QPrinter::HighResolution};
};

class QtPrint : public PrintModule {
public:
  std::unique_ptr<SystemPrinterDevice> MakePrinter() const override { return std::make_unique<QtSystemPrinter>(); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* goreader_print_module(int version) {
  static const QtPrint module;
  return version == PrintModule::Version ? &module : nullptr;
}
