#pragma once
// The hint window: one window that shows a link's tip beside the mouse
// cursor. It behaves as a person expects a tip to: it has no frame or title
// bar, fits its text, lies beside the pointer (never under it) and on the
// screen, and never takes the focus or a click, which go on to the link
// below. It never shows modally, and the page's border words leave it
// without a frame.
#include "shell/docwindow.h"

class TForm4 : public TTopDocWindow {
public:
  // The largest tip: its text is laid out at this width and wraps there;
  // a taller text is cut at this height.
  static constexpr int kMaxWidth = 358;
  static constexpr int kMaxHeight = 526;
  // The tip's top lies this far below the pointer's hot spot, clear of the
  // pointer's arrow; a tip with no room below lies this far above it.
  static constexpr int kBelowPointer = 22;
  static constexpr int kAbovePointer = 4;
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
