/*
 * Lays out a list of owned picture buttons in one of six modes, paints them into a private bitmap
 * and draws that bitmap onto a borrowed host canvas. Every setter that changes a value, every
 * added or enabled button, every change a button reports and every mouse event ends in Layout.
 * Layout makes and fills a new background only when the size differs from the bitmap's, then
 * places and paints each button. Nothing is laid out until OnImageRequest is set, a button exists
 * and both sides are positive. MouseMove picks the hot button, which MouseDown, MouseUp,
 * MouseLeave and Click then act on.
 */
#include "pageobjects/widgets/buttoncontainer.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/setifchanged.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/paint/gradients.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// The size the strip's bitmap has before the strip is sized.
constexpr int kInitialSide = 50;
// Sizes of a specified button until the text gives others.
constexpr int kDefaultWidth = 60;
constexpr int kDefaultHeight = 21;

// Values of layoutMode_. Any other value places nothing, but the strip is still drawn on the host
// canvas.
enum : std::uint8_t { LayoutFlow, LayoutDown, LayoutUp, LayoutRight, LayoutLeft, LayoutSplit };

// Picture names write ":" as "?", since ":" separates the pairs.
std::string PictureName(const std::string& value) { return gbk::replaceChar(value, '?', ':'); }

}  // namespace

// The bitmap exists from the start, so Bitmap() and the size check in Layout always have one; the
// first Layout at another size replaces it.
TButtonContainer::TButtonContainer() : bitmap_(std::make_unique<TBitmap>(kInitialSide, kInitialSide)) {}

TButtonContainer::~TButtonContainer() = default;

void TButtonContainer::SetLeft(int value) {
  if (SetIfChanged(left_, value)) Layout();
}

void TButtonContainer::SetTop(int value) {
  if (SetIfChanged(top_, value)) Layout();
}

void TButtonContainer::SetWidth(int value) {
  if (SetIfChanged(width_, value)) Layout();
}

void TButtonContainer::SetHeight(int value) {
  if (SetIfChanged(height_, value)) Layout();
}

void TButtonContainer::SetLayoutMode(std::uint8_t value) {
  if (SetIfChanged(layoutMode_, value)) Layout();
}

void TButtonContainer::SetGap(int value) {
  if (SetIfChanged(gap_, value)) Layout();
}

void TButtonContainer::SetSplitIndex(int value) {
  if (SetIfChanged(splitIndex_, value)) Layout();
}

void TButtonContainer::SetColor(TColor value) {
  if (SetIfChanged(color_, value)) Layout();
}

void TButtonContainer::SetFillDefs(const std::string& value) {
  if (SetIfChanged(fillDefs_, value)) Layout();
}

void TButtonContainer::SetOnSendOut(TSendOut handler) {
  onSendOut_ = std::move(handler);
  for (auto& button : buttons_) button->OnSendOut = onSendOut_;
}

TGraphButton& TButtonContainer::AddButton(int Width, int Height, const std::string& Name, const std::string& ClickText,
                                          const std::string& NormalImage, const std::string& MouseInImage,
                                          const std::string& MouseDownImage, const std::string& DisableImage) {
  auto made = std::make_unique<TGraphButton>();
  TGraphButton& button = *made;
  button.SetWidth(Width);
  button.SetHeight(Height);
  button.SetName(Name);
  button.SetClick(ClickText);
  button.NormalImage = NormalImage;
  button.MouseInImage = MouseInImage;
  button.MouseDownImage = MouseDownImage;
  button.DisableImage = DisableImage;
  // Any change that a button reports lays out the whole strip again.
  button.OnChange = [this] { Layout(); };
  button.OnSendOut = onSendOut_;
  // Copied when the button is added, so setting OnImageRequest later does not reach buttons that
  // were added before.
  button.OnImageRequest = OnImageRequest;
  buttons_.push_back(std::move(made));
  // Each added button lays out the strip, so loading n buttons lays out n times.
  Layout();
  return button;
}

void TButtonContainer::LoadButtons(std::string_view Spec) {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  std::string_view rest = Spec;
  // The loop stops once only whitespace is left in the text.
  while (!TrimView(rest).empty()) {
    const std::string group = CutItem(rest, '|');
    std::string_view pairs = group;
    std::string name, click, normal, mouseIn, mouseDown, disable;
    while (!TrimView(pairs).empty()) {
      // Keys are upper-cased, so "name" and "Name" both match NAME.
      const std::string key = gbk::upper(Trim(CutItem(pairs, ':')));
      // An unknown key's value is not taken: with the next key it makes
      // the following key, whose value is dropped, so the one pair after
      // an unknown key is lost.
      std::string* target = key == "NAME"        ? &name
                            : key == "CLICK"     ? &click
                            : key == "NORMAL"    ? &normal
                            : key == "MOUSEIN"   ? &mouseIn
                            : key == "MOUSEDOWN" ? &mouseDown
                            : key == "DISABLE"   ? &disable
                                                 : nullptr;
      // A value runs up to ";". For example "WIDTH:80;NAME:Ok|NAME:Cancel" gives two buttons, both
      // 80 wide, because width is declared outside the group loop.
      if (key == "WIDTH") width = StrToInt(Trim(CutItem(pairs, ';')));
      else if (key == "HEIGHT") height = StrToInt(Trim(CutItem(pairs, ';')));
      else if (target) *target = Trim(CutItem(pairs, ';'));
      else {
        CutItem(pairs, ':');
        CutItem(pairs, ';');
      }
    }
    // Names and pictures are reset for each group, while width and height carry over.
    AddButton(width, height, name, click, PictureName(normal), PictureName(mouseIn), PictureName(mouseDown),
              PictureName(disable));
  }
}

TGraphButton* TButtonContainer::GetButton(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return buttons_[static_cast<std::size_t>(Index)].get();
}

void TButtonContainer::SetButtonDisabled(std::string_view name, bool disabled) {
  for (auto& button : buttons_) {
    if (!gbk::equalsNoCase(button->Name(), name)) continue;
    button->SetDisabled(disabled);
    // Laid out again so that the button is repainted in its new state.
    Layout();
    return;
  }
}

void TButtonContainer::DisableButton(std::string_view Name) { SetButtonDisabled(Name, true); }

void TButtonContainer::EnableButton(std::string_view Name) { SetButtonDisabled(Name, false); }

void TButtonContainer::DrawTo(TCanvas& canvas) const { canvas.Draw(left_, top_, *bitmap_); }

void TButtonContainer::DrawAt(int X, int Y, TCanvas& canvas) const { canvas.Draw(X, Y, *bitmap_); }

void TButtonContainer::Place(TGraphButton& button, int left, int top) {
  button.SetLeft(left);
  button.SetTop(top);
  // Each button is painted into the bitmap as soon as it is placed.
  button.PaintTo(bitmap_->Canvas());
}

void TButtonContainer::PlaceFlow() {
  int x = 0, y = 0, rowHeight = 0;
  for (auto& button : buttons_) {
    // A button wraps only when it is not first on its row, so a button wider than the strip gets a
    // row of its own. For example, with width 100 and buttons 60 wide, the second one goes to (0,
    // 21) when the first is 21 high.
    if (x > 0 && x + button->Width() > width_) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    Place(*button, x, y);
    x += button->Width();
    rowHeight = std::max(rowHeight, button->Height());
  }
}

// Buttons from..to-1 top-down from y, centred; with sameLeft all at the
// left that centres the first button.
void TButtonContainer::PlaceDown(std::size_t from, std::size_t to, int y, bool sameLeft) {
  // The common left is taken from the first button of the whole list, not from buttons_[from]. For
  // example, width 100 and a first button 60 wide give 20. Layout ensures the list is not empty.
  const int commonLeft = (width_ - buttons_.front()->Width()) / 2;
  for (std::size_t i = from; i < to; ++i) {
    TGraphButton& button = *buttons_[i];
    Place(button, sameLeft ? commonLeft : (width_ - button.Width()) / 2, y);
    y += button.Height() + gap_;
  }
}

// Buttons from..to-1 stacked up from the bottom, centred: the first of
// them at the bottom, or with lastAtBottom the last.
void TButtonContainer::PlaceUp(std::size_t from, std::size_t to, bool lastAtBottom) {
  // The gap is subtracted with each button, so the bottom button sits Gap above the edge. For
  // example, height 100, buttons 21 high and gap 1 give tops 78, then 56.
  int top = height_;
  for (std::size_t n = from; n < to; ++n) {
    // With lastAtBottom the range is walked backwards: from 2 and to 5 give indices 4, 3, 2.
    TGraphButton& button = *buttons_[lastAtBottom ? to - 1 - (n - from) : n];
    top -= button.Height() + gap_;
    Place(button, (width_ - button.Width()) / 2, top);
  }
}

void TButtonContainer::PlaceAcross(bool rightToLeft) {
  // All buttons share the top that centres the first button.
  const int top = (height_ - buttons_.front()->Height()) / 2;
  // Left to right starts Gap in from the left edge. Right to left starts at the right edge and
  // subtracts width plus Gap, so the first button ends Gap from that edge.
  int x = rightToLeft ? width_ : gap_;
  for (auto& button : buttons_) {
    if (rightToLeft) {
      x -= button->Width() + gap_;
      Place(*button, x, top);
    } else {
      Place(*button, x, top);
      x += button->Width() + gap_;
    }
  }
}

void TButtonContainer::Layout() {
  if (!OnImageRequest || buttons_.empty() || width_ <= 0 || height_ <= 0) return;
  // The background is drawn only into a new bitmap; at the same size, buttons are painted over the
  // last frame.
  if (bitmap_->Width() != width_ || bitmap_->Height() != height_) {
    bitmap_ = std::make_unique<TBitmap>(width_, height_);
    // A gradient text takes precedence over the plain colour.
    if (!fillDefs_.empty()) {
      FillGradientBitmap(fillDefs_, *bitmap_);
    } else {
      bitmap_->Canvas().Brush() = {color_, bsSolid};
      bitmap_->Canvas().FillRect({0, 0, width_, height_});
    }
  }
  const std::size_t count = buttons_.size();
  switch (layoutMode_) {
    case LayoutFlow: PlaceFlow(); break;
    case LayoutDown: PlaceDown(0, count, gap_, false); break;
    case LayoutUp: PlaceUp(0, count, false); break;
    case LayoutRight: PlaceAcross(false); break;
    case LayoutLeft: PlaceAcross(true); break;
    case LayoutSplit: {
      // An index below -1 counts as -1: every button in the bottom group.
      const int split = std::max(splitIndex_, -1);
      // A split at or past the last index places all buttons top-down at the first button's left.
      if (split >= static_cast<int>(count)) {
        PlaceDown(0, count, gap_, true);
      } else {
        // For example, split 1 with 4 buttons: 0 and 1 go top-down, then 3 is placed at the bottom
        // with 2 above it. A split of -1 leaves the top group empty.
        const auto topGroup = static_cast<std::size_t>(split + 1);
        PlaceDown(0, topGroup, gap_, false);
        PlaceUp(topGroup, count, true);
      }
      break;
    }
    default: break;
  }
  // Only the flow layout leaves the drawing to the host.
  if (layoutMode_ == LayoutFlow) {
    Raise(OnChange);
  } else if (canvas_) {
    DrawTo(*canvas_);
  }
}

void TButtonContainer::MouseMove(int X, int Y) {
  if (buttons_.empty()) return;
  // The old hot button is cleared first, so a move onto empty space leaves no button hot.
  if (hotButton_) hotButton_->SetHot(false);
  hotButton_ = nullptr;
  for (auto& button : buttons_) {
    if (button->Left() < X && X < button->Left() + button->Width() && button->Top() < Y &&
        Y < button->Top() + button->Height()) {
      hotButton_ = button.get();
      break;
    }
  }
  if (hotButton_) hotButton_->SetHot(true);
  // Every move lays out, even when the hot button is unchanged.
  Layout();
}

void TButtonContainer::MouseDown() {
  if (!hotButton_) return;
  // The button and position are not used; the press goes to whatever button MouseMove last found.
  hotButton_->SetPressed(true);
  Layout();
}

void TButtonContainer::MouseUp() {
  if (!hotButton_) return;
  hotButton_->SetPressed(false);
  Layout();
}

void TButtonContainer::MouseLeave() {
  if (!hotButton_) return;
  hotButton_->SetHot(false);
  hotButton_->SetPressed(false);
  hotButton_ = nullptr;
  Layout();
}

void TButtonContainer::Click() {
  if (hotButton_) hotButton_->Click();
}
