// TDOCViewer: the frame of the embedded-object factory - the page's own
// rules before the page core places an object, names for unnamed form
// fields and moving the fields that a layout pass meets again.
#include "base/sysutils.h"
#include "viewer/docviewer.h"
#include "viewer/objectfactory.h"
#include "viewer/objectkinds.h"

namespace {

constexpr int kZeroWidthBoard = 361;

}  // namespace

void TDOCViewer::CreatePageObject(const std::string& FormOrAttributes, std::string& Name, int X, int Y, int Width,
                                  int Height, std::uint8_t Kind, const std::string& Source) {
  try {
    // Inputs outside a form are edits of the page.
    if (FormOrAttributes.empty() && Kind == okTextInput) Kind = okEdit;
    else if (FormOrAttributes.empty() && Kind == okPasswordInput) Kind = okPasswordEdit;
    if (Kind >= okFirstObject && Kind <= okLastObject) {
      // A board object that the page makes 0 wide is made, and kept at
      // every later layout pass, this wide.
      if (Kind == okBoard && Width == 0) Width = kZeroWidthBoard;
      page_.PlaceObject(FormOrAttributes, Name, X, Y, Width, Height, Kind, Source);
    } else if (Kind >= okFirstField && Kind <= okLastField) {
      // A radio button's name is its group's; its control gets a fresh one.
      if (Kind == okRadio && Name.empty()) return;
      std::string field = Kind == okRadio || Name.empty() ? "VCL" + IntToStr(FieldCounter++) : Name;
      if (Kind != okRadio) Name = field;
      if (!MoveFormField(Kind, field, X, Y))
        ObjectFactory(*this, page_.Objects(), Forms, fileDialog_)
            .MakeField(FormOrAttributes, Name, field, X, Y, Width, Height, Kind, Source);
    }
  } catch (const std::exception&) {
    // An object whose attributes cannot be read is not made; what was made
    // of it is freed.
  }
}

bool TDOCViewer::MoveFormField(std::uint8_t Kind, const std::string& Name, int X, int Y) {
  switch (Kind) {
    case okTextInput:
    case okPasswordInput:
      if (!Forms.HasInput(Name)) return false;
      Forms.MoveInput(Name, X, Y);
      return true;
    case okFileInput:
      if (!Forms.HasFileSelect(Name)) return false;
      Forms.MoveFileSelect(Name, X, Y);
      return true;
    case okSubmitButton:
      if (!Forms.HasSubmitButton(Name)) return false;
      Forms.MoveSubmitButton(Name, X, Y);
      return true;
    case okResetButton:
      if (!Forms.HasResetButton(Name)) return false;
      Forms.MoveResetButton(Name, X, Y);
      return true;
    case okTextArea:
      if (!Forms.HasTextArea(Name)) return false;
      Forms.MoveTextArea(Name, X, Y);
      return true;
    case okBoardInput:
      if (!Forms.HasBoardInput(Name)) return false;
      Forms.MoveBoardInput(Name, X, Y);
      return true;
    // A hidden field is left as it is.
    case okHiddenInput: return Forms.HasHidden(Name);
    case okRadio:
      if (!Forms.HasRadio(Name)) return false;
      Forms.MoveRadio(Name, X, Y);
      return true;
    case okSelect:
      if (!Forms.HasSelect(Name)) return false;
      Forms.MoveSelect(Name, X, Y);
      return true;
    default: return true;
  }
}
