/*
 * Stands for having no printer. Its dialog always reports cancellation and its page is zero by
 * zero. Beginning a document, or asking for the canvas of one, throws EPrinter.
 */
#include "platform/printer.h"

namespace {

// No printer: the dialog is never shown and every print is cancelled.
class NoPrinter : public PrintTarget {
public:
  bool Execute() override { return false; }
  int Copies() const override { return 1; }
  TPrinterOrientation Orientation() const override { return orientation_; }
  void SetOrientation(TPrinterOrientation orientation) override { orientation_ = orientation; }
  int PageWidth() const override { return 0; }
  int PageHeight() const override { return 0; }
  void BeginDoc() override { throw EPrinter("No printer is installed"); }
  PrintCanvas& Canvas() override { throw EPrinter("No printer is installed"); }
  void EndDoc() override {}

private:
  // Only the orientation is kept, so what SetOrientation sets, Orientation returns.
  TPrinterOrientation orientation_ = poPortrait;
};

}  // namespace

PrintTarget& PrintTarget::Fallback() {
  static NoPrinter none;
  return none;
}
