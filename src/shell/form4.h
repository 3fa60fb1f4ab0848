#pragma once
// The hint window: one window that shows a link's tip beside the mouse
// cursor. It behaves as a person expects a tip to: it has no title bar but
// a thin frame, fits its text, lies above the line under the pointer
// (never under the pointer, nor over the row below) and on the screen, and
// never takes the focus or a click, which go on to the link below. It
// never shows modally, and the page's border words leave its frame as it
// is.
#include "shell/docwindow.h"

class TForm4 : public TTopDocWindow {
public:
  // The largest tip: its text is laid out at this width and wraps there;
  // a taller text is cut at this height.
  static constexpr int kMaxWidth = 358;
  static constexpr int kMaxHeight = 526;
  // The width at which the window lays out a page it loads: the largest
  // tip's view inside the frame, less the view's vertical bar. It then
  // fits itself to the text laid out there.
  static int PageWidth();
  // The tip's bottom lies this far above the pointer's hot spot, clear of
  // the line of text under it; a tip with no room above has its top this
  // far below the hot spot, clear of the pointer's arrow.
  static constexpr int kAbovePointer = 24;
  static constexpr int kBelowPointer = 22;
  // Room beside the laid-out text, so that rounding never wraps a line.
  static constexpr int kTextSlack = 4;

  TForm4();
  // Loads a page, sizes the window to its text and puts it beside the
  // cursor; the page shows the window ("VISIBLE"), as does loading the same
  // page again while the window is hidden.
  void LoadDocument(const std::string& Text) override;

protected:
  void SetBorder(Border, bool) override {}
  void ShowModally() override {}

private:
  void FitToText();
  void PlaceAtCursor();
};
