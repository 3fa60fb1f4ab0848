#pragma once
// The parts of a form's look that pages may change beyond its border:
// staying above the other windows, the narrow title bar of a tool window,
// the minimise and maximise buttons, and the see-through level (255 is
// opaque, 0 invisible). A form that shows goes on showing after a change.
class TForm;

void SetStayOnTop(TForm& Form, bool OnTop);
bool StayOnTop(const TForm& Form);
void SetToolWindow(TForm& Form, bool Tool);
bool ToolWindow(const TForm& Form);
void SetMinMaxButtons(TForm& Form, bool Shown);
// Levels outside 0..255 are taken as the nearest end.
void SetAlphaBlendValue(TForm& Form, int Level);
int AlphaBlendValue(const TForm& Form);
