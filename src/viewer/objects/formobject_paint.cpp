// TFormObject: painting and placing the fields' controls in the visible
// band of the page.
#include "viewer/objects/formobject.h"
#include "viewer/objects/pageband.h"

namespace {

// The control at (X, Y) of the page, shifted up by the scroll offset.
void moveTo(TWinControl& control, int X, int Y, const TPaintArea& area) {
  control.SetBounds(X, Y - area.ScrollTop, control.Width(), control.Height());
}

// A text field in the back buffer: its picture, the control itself hidden
// unless the user is typing in it.
void drawAsPicture(TWinControl& control, int X, int Y, const TPaintArea& area, TCanvas& canvas) {
  if (!MeetsBand(Y, control.Height(), area)) {
    control.Hide();
    return;
  }
  if (!control.Focused()) control.Hide();
  moveTo(control, X, Y, area);
  control.PaintTo(canvas, X, Y - area.ScrollTop);
}

// A control shown at its place; radios are hidden while they move unless
// focused, as they were.
void showPlaced(TWinControl& control, int X, int Y, const TPaintArea& area, bool hideWhileMoving) {
  if (!MeetsBand(Y, control.Height(), area)) {
    control.Hide();
    return;
  }
  if (hideWhileMoving && !control.Focused()) control.Hide();
  moveTo(control, X, Y, area);
  control.Show();
  control.Repaint();
}

// Each field of `list` in order; stops when the set was cleared meanwhile
// (`current` moved on from `generation`).
template <class List, class Visit>
void eachField(List& list, const std::uint64_t& current, std::uint64_t generation, Visit visit) {
  for (std::size_t i = 0; i < list.size() && current == generation; ++i) visit(*list[i]);
}

}  // namespace

void TFormObject::Paint(const TPaintArea& Area, TCanvas& Canvas) { Place(Area, Canvas, true); }

void TFormObject::PlaceControls(const TPaintArea& Area, TCanvas& Canvas) { Place(Area, Canvas, false); }

void TFormObject::Place(const TPaintArea& area, TCanvas& canvas, bool textFieldsAsPictures) {
  auto hold = Hold();
  auto textField = [&](TWinControl& control, int X, int Y) {
    if (textFieldsAsPictures) drawAsPicture(control, X, Y, area, canvas);
    else showPlaced(control, X, Y, area, true);
  };
  std::uint64_t g = generation_;
  eachField(Selects, generation_, g, [&](TFormSelect& f) { textField(*f.Control, f.X, f.Y); });
  eachField(Inputs, generation_, g, [&](TFormInput& f) { textField(*f.Control, f.X, f.Y); });
  eachField(Radios, generation_, g, [&](TFormRadio& f) { showPlaced(*f.Control, f.X, f.Y, area, true); });
  eachField(TextAreas, generation_, g, [&](TFormTextArea& f) { textField(*f.Control, f.X, f.Y); });
  eachField(BoardInputs, generation_, g, [&](TFormBoardInput& f) {
    if (MeetsBand(f.Y, f.Board->Height(), area)) f.Board->Paint(area, canvas);
  });
  eachField(FileSelects, generation_, g, [&](TFileSelect& f) {
    if (!MeetsBand(f.Y, f.Button->Height(), area)) {
      f.Edit->Hide();
      f.Button->Hide();
      return;
    }
    moveTo(*f.Edit, f.X, f.Y, area);
    // The button stands at the edit's right edge, on the same line.
    moveTo(*f.Button, f.X + f.Edit->Width(), f.Y, area);
    f.Edit->Show();
    f.Button->Show();
    f.Edit->Repaint();
    f.Button->Repaint();
  });
  eachField(ResetButtons, generation_, g, [&](TFormResetButton& f) { showPlaced(*f.Button, f.X, f.Y, area, false); });
  eachField(SubmitButtons, generation_, g, [&](TFormSubmitButton& f) { showPlaced(*f.Button, f.X, f.Y, area, false); });
}
