#pragma once
// A multi-line text box on a white canvas with the fixed-metrics font:
// 200 × 100 at (1, 1), its document at top 10 with margins 10 and 15 and
// an indent of 20, so a paragraph's first line starts at x 30 and every
// line is 12 pixels high.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pageobjects/text/multiline.h"
#include "platform/canvas.h"
#include "platform/controls/keycodes.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fontprovider.h"
#include "support/pixels.h"

struct BoxHarness {
  explicit BoxHarness(int height = 100) {
    bitmap = FilledBitmap(320, 240, clWhite);
    bitmap->Canvas().SetFontProvider(FixedFontProvider());
    bitmap->Canvas().OnChange = [this] { ++drawn; };
    box.SetCanvas(&bitmap->Canvas());
    box.SetLeft(1);
    box.SetTop(1);
    box.SetWidth(200);
    box.SetHeight(height);
    box.OnSendOut = [this](std::string& m) { sent.push_back(m); };
  }
  std::string Text() const {
    std::string text;
    box.GetText(text);
    return text;
  }
  void Type(std::string_view bytes) {
    for (char c : bytes) box.KeyPress(c);
  }
  void Key(std::uint16_t key, TShiftState shift = 0, int times = 1) {
    for (int i = 0; i < times; ++i) box.KeyDown(key, shift);
  }
  TBMPSoftP& Doc() { return box.Document(); }
  int ParagraphIndex() { return Doc().IndexOf(Doc().CurrentParagraph()); }
  int Caret() { return Doc().CurrentParagraph()->CurrentRun()->CaretOffset(); }

  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  std::unique_ptr<TBitmap> bitmap;
  int drawn = 0;
  TMultiLine box;
  std::vector<std::string> sent;
};
