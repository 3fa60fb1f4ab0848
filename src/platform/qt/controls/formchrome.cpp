/*
 * Changes a form's window flags to set stay-on-top, tool-window, title-bar buttons and the
 * tip-window look, and reads these back from the same flags. Every change goes through
 * SetWindowFlags, which does nothing when the flags are equal. For a window the desktop has
 * already created, it overrides the flags on the existing native window instead of recreating it.
 * Opacity is kept as Qt's window opacity and mapped to a 0–255 level.
 */
#include "platform/controls/formchrome.h"

#include <QPalette>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "platform/controls/form.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/qtgraphics.h"

void SetWindowFlags(QWidget& widget, Qt::WindowFlags flags) {
  // Equal flags return early, so repeated calls leave the window untouched.
  if (widget.windowFlags() == flags) return;
  QWindow* window = widget.windowHandle();
  // Before the native window exists, Qt's setter is enough. Used later, it reparents the widget,
  // which hides a shown window.
  if (!window || !widget.testAttribute(Qt::WA_WState_Created)) {
    widget.setWindowFlags(flags);
    return;
  }
  // The desktop's window stays: its frame and buttons change where it is.
  widget.overrideWindowFlags(flags);
  window->setFlags(flags);
}

namespace {

// The `on` bits are set before the `off` bits are cleared, so a bit named in both ends up cleared.
void ChangeFlags(const TForm& form, Qt::WindowFlags on, Qt::WindowFlags off) {
  QWidget* w = QtWidget(form);
  SetWindowFlags(*w, (w->windowFlags() | on) & ~off);
}

}  // namespace

void SetStayOnTop(TForm& Form, bool OnTop) {
  if (OnTop) ChangeFlags(Form, Qt::WindowStaysOnTopHint, {});
  else ChangeFlags(Form, {}, Qt::WindowStaysOnTopHint);
}

bool StayOnTop(const TForm& Form) { return QtWidget(Form)->windowFlags() & Qt::WindowStaysOnTopHint; }

void SetToolWindow(TForm& Form, bool Tool) {
  // The window type is a value, not a bit: a tool window is still a window.
  QWidget* w = QtWidget(Form);
  // The masked type bits are replaced rather than OR-ed, so no bits of an earlier type mix into
  // the new one.
  const Qt::WindowFlags type = Tool ? Qt::Tool : Qt::Window;
  SetWindowFlags(*w, (w->windowFlags() & ~Qt::WindowType_Mask) | type);
}

// The whole type is compared, so a tip window (Qt::ToolTip) does not count as a tool window.
bool ToolWindow(const TForm& Form) { return QtWidget(Form)->windowType() == Qt::Tool; }

void SetBorderIcons(TForm& Form, TBorderIcons Icons) {
  // The customised title bar shows only the buttons asked for.
  Qt::WindowFlags on = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // The system menu and the close button go together. Turning SystemMenu off removes the close
  // button too.
  if (Icons.SystemMenu) on |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (Icons.Minimize) on |= Qt::WindowMinimizeButtonHint;
  if (Icons.Maximize) on |= Qt::WindowMaximizeButtonHint;
  const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowMaximizeButtonHint;
  // Only the buttons not asked for are cleared. For example, Icons with only Minimize set gets the
  // minimize bit, and the system menu, close and maximize bits are cleared.
  ChangeFlags(Form, on, buttons & ~on);
}

TBorderIcons BorderIcons(const TForm& Form) {
  const Qt::WindowFlags flags = QtWidget(Form)->windowFlags();
  // The close-button bit is not read; SystemMenu reflects the system-menu hint alone.
  return {.SystemMenu = (flags & Qt::WindowSystemMenuHint) != 0,
          .Minimize = (flags & Qt::WindowMinimizeButtonHint) != 0,
          .Maximize = (flags & Qt::WindowMaximizeButtonHint) != 0};
}

void MakeTipWindow(TForm& Form) {
  QWidget* w = QtWidget(Form);
  // The frame: the form's own background around its client area.
  w->setContentsMargins(kTipFrameWidth, kTipFrameWidth, kTipFrameWidth, kTipFrameWidth);
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, ToQColor(kTipFrameColour));
  w->setPalette(palette);
  // Auto-fill paints the palette's window colour, which shows in the margins as the frame.
  w->setAutoFillBackground(true);
  // The tip neither takes activation nor catches clicks, so the window beneath it keeps both.
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  // This replaces all earlier flags rather than adding to them, so any title-bar buttons or tool
  // type set before are dropped.
  SetWindowFlags(*w, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput);
}

bool TipWindow(const TForm& Form) {
  const Qt::WindowFlags flags = QtWidget(Form)->windowFlags();
  // All four marks must be present. A Qt::ToolTip type without the other bits is not a tip window
  // here.
  return (flags & Qt::WindowType_Mask) == Qt::ToolTip && (flags & Qt::WindowDoesNotAcceptFocus) &&
         (flags & Qt::WindowTransparentForInput) && (flags & Qt::FramelessWindowHint);
}

// The level is clamped first: 300 gives 1.0, -5 gives 0.0, and 128 gives about 0.502.
void SetAlphaBlendValue(TForm& Form, int Level) { QtWidget(Form)->setWindowOpacity(std::clamp(Level, 0, 255) / 255.0); }

int AlphaBlendValue(const TForm& Form) {
  // Rounding to nearest turns a floating-point 127.9999… into 128 rather than 127.
  return static_cast<int>(std::lround(QtWidget(Form)->windowOpacity() * 255.0));
}
