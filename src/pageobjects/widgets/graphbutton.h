#pragma once
// One owner-drawn picture button of a button strip. It paints itself into a
// bitmap of its own: one of four pictures (normal, pointer over, pressed,
// disabled) that it asks its host for by name at every repaint, or, as a
// text button, its name centred. A click sends "B " and its click command.
#include <functional>
#include <memory>
#include <string>

#include "base/events.h"

class TBitmap;
class TCanvas;

class TGraphButton {
public:
  // Gives a new bitmap for a picture name, or none; the button frees it.
  using TImageRequest = std::function<std::unique_ptr<TBitmap>(const std::string& name)>;

  // The click command that makes a text button.
  static constexpr const char* kTextButton = "0";

  TGraphButton();
  ~TGraphButton();
  TGraphButton(const TGraphButton&) = delete;
  TGraphButton& operator=(const TGraphButton&) = delete;

  TImageRequest OnImageRequest;
  TSendOut OnSendOut;
  // The name changed (the strip lays out again).
  std::function<void()> OnChange;
  // Picture names of the four states.
  std::string NormalImage;
  std::string MouseInImage;
  std::string MouseDownImage;
  std::string DisableImage;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }
  bool Disabled() const { return disabled_; }
  const std::string& Name() const { return name_; }
  const std::string& ClickText() const { return clickText_; }
  const TBitmap& Bitmap() const { return *bitmap_; }

  // Each stores the value and repaints the bitmap when it differs.
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetHot(bool value);
  void SetPressed(bool value);
  void SetDisabled(bool value);
  // Also raises OnChange when it differs.
  void SetName(const std::string& value);
  void SetClick(const std::string& value) { clickText_ = value; }

  // Repaints, then draws the bitmap at (Left, Top).
  void PaintTo(TCanvas& canvas);
  // Sends "B " + ClickText unless the button is disabled.
  void Click();

private:
  void Repaint();
  std::unique_ptr<TBitmap> Picture(const std::string& name) const;
  std::unique_ptr<TBitmap> StatePicture() const;

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool hot_ = false;
  bool pressed_ = false;
  bool disabled_ = false;
  std::unique_ptr<TBitmap> bitmap_;
  std::string name_;
  std::string clickText_;
};
