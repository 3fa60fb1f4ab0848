#pragma once
// The parts of a form's look that pages may change beyond its border:
// staying above the other windows, the narrow title bar of a tool window,
// the buttons of the title bar, and the see-through level (255 is opaque,
// 0 invisible). A form that shows goes on showing after a change.
#include "base/colors.h"

class TForm;

// The title bar's buttons, as the class library's border icons: the window
// menu with the close button, minimise and maximise.
struct TBorderIcons {
  bool SystemMenu = true;
  bool Minimize = true;
  bool Maximize = true;
  bool operator==(const TBorderIcons&) const = default;
};

void SetStayOnTop(TForm& Form, bool OnTop);
bool StayOnTop(const TForm& Form);
void SetToolWindow(TForm& Form, bool Tool);
bool ToolWindow(const TForm& Form);
void SetBorderIcons(TForm& Form, TBorderIcons Icons);
TBorderIcons BorderIcons(const TForm& Form);
// Makes the form a tip: no title bar or desktop frame but a line of
// kTipFrameWidth pixels in kTipFrameColour around its client area, above
// the other windows, never the active window, and the mouse goes through
// it to the window below. Page words that change the frame must not be
// applied to it.
inline constexpr int kTipFrameWidth = 1;
inline constexpr TColor kTipFrameColour = RGB(118, 118, 118);
void MakeTipWindow(TForm& Form);
bool TipWindow(const TForm& Form);
// Levels outside 0..255 are taken as the nearest end.
void SetAlphaBlendValue(TForm& Form, int Level);
int AlphaBlendValue(const TForm& Form);
