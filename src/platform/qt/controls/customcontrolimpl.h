#pragma once
// Inside the platform layer only: the widget side of controls that draw
// themselves.
#include <array>

#include "platform/qt/controls/controlimpl.h"

class QScrollBar;

struct CustomImpl : TControl::Impl {
  CustomImpl();

  QRect ClientRect() const override;
  void Layout() override;
  void ChildAdded() override;
  void MarkDirty() override;
  void RepaintNow() override;
  // Runs the control's Paint unless it is painting already.
  void RunPaint();

  // Paint must run before the next paint event shows the buffer.
  bool dirty = true;
  // Paint is drawing: its drawing shows when it is done, not at each call.
  bool painting = false;
  // The running Paint has drawn on the buffer. A change that asks for a
  // Paint (a new size, say) before it draws is met by its drawing.
  bool drawn = false;
  std::array<QScrollBar*, 2> bars{};
};
