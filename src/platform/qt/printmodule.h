#pragma once
// Inside the platform layer only: the interface of the print module, which
// gives the system's printers through Qt's printer and print dialog
// (modules/print).
#include <QPaintDevice>

#include <memory>
#include <string_view>

#include "base/installnames.h"

// One of the system's printers, printing at its high resolution.
class SystemPrinterDevice {
public:
  virtual ~SystemPrinterDevice() = default;
  // The print dialog on this printer: true when the person chose to print.
  virtual bool Choose() = 0;
  virtual int Copies() const = 0;
  virtual void SetCopies(int copies) = 0;
  virtual bool Landscape() const = 0;
  virtual void SetLandscape(bool landscape) = 0;
  // The printable area in the printer's pixels, and its dots per inch.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Resolution() const = 0;
  // What a painter draws the pages on.
  virtual QPaintDevice& Device() = 0;
};

class PrintModule {
public:
  static constexpr std::string_view File = installnames::PrintModule;
  static constexpr const char* Entry = "goreader_print_module";
  static constexpr int Version = 1;

  virtual ~PrintModule() = default;
  // Needs a running QApplication.
  virtual std::unique_ptr<SystemPrinterDevice> MakePrinter() const = 0;
};
