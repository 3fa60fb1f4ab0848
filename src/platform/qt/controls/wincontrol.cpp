/*
 * Focus, alignment and keyboard events for windowed controls, through their Qt widget. Key and
 * focus events are only passed on to the matching handlers through Raise.
 */
#include "platform/controls/wincontrol.h"

#include "platform/qt/controls/controlimpl.h"

// The loop ends only because SetParent(nullptr) takes each child out of children_.
TWinControl::~TWinControl() {
  while (!children_.empty()) children_.back()->SetParent(nullptr);
}

void TWinControl::SetFocus() { Native().widget->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Native().widget->hasFocus(); }

void TWinControl::AlignControls() {
  QRect client = Native().ClientRect();
  // The loop walks a copy, so that children_ may change while children are resized; only children
  // aligned alClient are set, each to the whole client rectangle.
  for (TControl* child : std::vector<TControl*>(children_))
    if (child->Align() == alClient) child->SetBounds(client.x(), client.y(), client.width(), client.height());
}

void TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) { Raise(OnKeyDown, Key, Shift); }
void TWinControl::KeyUp(std::uint16_t& Key, TShiftState Shift) { Raise(OnKeyUp, Key, Shift); }
void TWinControl::KeyPress(char& Key) { Raise(OnKeyPress, Key); }
void TWinControl::DoEnter() { Raise(OnEnter); }
void TWinControl::DoExit() { Raise(OnExit); }
