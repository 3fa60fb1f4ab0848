#pragma once
// A print target for tests: answers the print dialog as told and records
// every document with what was drawn on it, in order. Text metrics depend
// only on the font size, so that layouts can be worked out by hand: at
// DotsPerInch the em is Size × DotsPerInch / 72 pixels (rounded, at least
// 1); a character below 0x80 is half an em wide (at least 1 pixel), a
// double-byte character one em, and every text one em high.
#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"

class RecordingPrinter : public PrintTarget {
public:
  struct Drawn {
    std::string kind;            // "line", "fill", "rectangle", "ellipse", "polygon", "text"
    std::vector<TPoint> points;  // the line's ends, the figure's corners, the text's place
    std::string text;
    TSize extent;  // the text's cell
    TFont font;
    TPen pen;
    TBrush brush;
    // The figure's rectangle, or the text's cell.
    TRect Bounds() const;
  };
  struct Document {
    TPrinterOrientation orientation = poPortrait;
    int width = 0;
    int height = 0;
    std::vector<Drawn> drawn;
    // The texts in the order drawn.
    std::vector<std::string> Texts() const;
  };

  // What the dialog answers, and the settings the person leaves in it.
  bool answer = true;
  int copies = 1;
  TPrinterOrientation orientation = poPortrait;
  // The printable area in portrait, and the resolution.
  int portraitWidth = 2480;
  int portraitHeight = 3508;
  int dotsPerInch = 300;

  RecordingPrinter();
  ~RecordingPrinter() override;

  int dialogs = 0;
  std::vector<Document> documents;

  bool Execute() override;
  int Copies() const override { return copies; }
  TPrinterOrientation Orientation() const override { return orientation; }
  void SetOrientation(TPrinterOrientation o) override { orientation = o; }
  int PageWidth() const override;
  int PageHeight() const override;
  void BeginDoc() override;
  PrintCanvas& Canvas() override;
  void EndDoc() override;

private:
  class Page;
  std::unique_ptr<Page> page_;
};
