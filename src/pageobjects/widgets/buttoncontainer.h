#pragma once
// A strip of picture buttons. It is no window: it paints its buttons into a
// bitmap of its own and draws that bitmap on a canvas its host lends; the
// host forwards the mouse in strip coordinates. Buttons are placed by one of
// six layouts:
//   0 flow: rows left to right from (0, 0), no gap; a new row starts below
//     the tallest button of the row before;
//   1 top-down and 2 bottom-up (the first button at the bottom): centred
//     across, Gap between and at the end;
//   3 left-to-right and 4 right-to-left: at the middle top (that of the
//     first button), Gap between and at the end;
//   5 split: buttons 0..SplitIndex top-down, the rest stacked up from the
//     bottom (all top-down when SplitIndex is at or past the last button).
// In layouts 1 to 5 every layout draws the strip on the host canvas; in
// layout 0 it raises OnChange and the host draws it (DrawTo, DrawAt).
//
// A button specification text (LoadButtons) lists buttons separated by
// "|", each as KEY:value; pairs with the keys NAME, WIDTH, HEIGHT, CLICK,
// NORMAL, MOUSEIN, MOUSEDOWN and DISABLE; a width or height holds for the
// later buttons too (60 by 21 at first); "?" in a picture name stands for
// ":".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "base/events.h"
#include "pageobjects/widgets/graphbutton.h"

class TBitmap;
class TCanvas;

class TButtonContainer {
public:
  TButtonContainer();
  ~TButtonContainer();
  TButtonContainer(const TButtonContainer&) = delete;
  TButtonContainer& operator=(const TButtonContainer&) = delete;

  // Handed to each button when it is added; without it nothing is laid out.
  TGraphButton::TImageRequest OnImageRequest;
  // Raised after a layout in layout 0.
  std::function<void()> OnChange;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t LayoutMode() const { return layoutMode_; }
  int Gap() const { return gap_; }
  int SplitIndex() const { return splitIndex_; }
  TColor Color() const { return color_; }
  const std::string& FillDefs() const { return fillDefs_; }
  const TBitmap& Bitmap() const { return *bitmap_; }
  TGraphButton* HotButton() const { return hotButton_; }
  int Count() const { return static_cast<int>(buttons_.size()); }

  // Each stores the value and lays out again, only when it differs.
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetLayoutMode(std::uint8_t value);
  void SetGap(int value);
  void SetSplitIndex(int value);
  void SetColor(TColor value);
  // A gradient text for the background (see FillGradientBitmap).
  void SetFillDefs(const std::string& value);
  // The host canvas, not owned; nothing is repainted.
  void SetCanvas(TCanvas* canvas) { canvas_ = canvas; }
  // Given to every button present and to those added later.
  void SetOnSendOut(TSendOut handler);

  TGraphButton& AddButton(int Width, int Height, const std::string& Name, const std::string& ClickText,
                          const std::string& NormalImage, const std::string& MouseInImage,
                          const std::string& MouseDownImage, const std::string& DisableImage);
  // Adds the buttons of a specification text. A width or height that is no
  // integer throws EConvertError; the buttons added before stay.
  void LoadButtons(std::string_view Spec);
  // The button at a 0-based index; null outside the list.
  TGraphButton* GetButton(int Index) const;
  // The first button of that name (case ignored); no match does nothing.
  void DisableButton(std::string_view Name);
  void EnableButton(std::string_view Name);

  void DrawTo(TCanvas& canvas) const;
  void DrawAt(int X, int Y, TCanvas& canvas) const;
  void Layout();

  // Strip coordinates. A button is under the pointer only strictly inside
  // its edges.
  void MouseMove(int X, int Y);
  void MouseDown();
  void MouseUp();
  void MouseLeave();
  // A click on the button under the pointer.
  void Click();

private:
  void SetButtonDisabled(std::string_view name, bool disabled);
  void PlaceFlow();
  void PlaceDown(std::size_t from, std::size_t to, int y, bool sameLeft);
  void PlaceUp(std::size_t from, std::size_t to, bool lastAtBottom);
  void PlaceAcross(bool rightToLeft);
  void Place(TGraphButton& button, int left, int top);

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<TBitmap> bitmap_;
  std::vector<std::unique_ptr<TGraphButton>> buttons_;
  TCanvas* canvas_ = nullptr;
  TSendOut onSendOut_;
  TColor color_ = clWhite;
  std::string fillDefs_;
  int splitIndex_ = 0;
  int gap_ = 1;
  std::uint8_t layoutMode_ = 0;
  TGraphButton* hotButton_ = nullptr;
};
