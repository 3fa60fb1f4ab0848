// TDOCViewer: the frame of the embedded-object factory - the page's own
// rules before the page core places an object, names for unnamed form
// fields and moving the fields that a layout pass meets again.
#include "base/sysutils.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"
#include "viewer/objects/objectfactory.h"
#include "viewer/objects/objectkinds.h"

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
      parts_->Page.PlaceObject(FormOrAttributes, Name, X, Y, Width, Height, Kind, Source);
    } else if (Kind >= okFirstField && Kind <= okLastField) {
      // A radio button's name is its group's; its control gets a fresh one.
      if (Kind == okRadio && Name.empty()) return;
      std::string field = Kind == okRadio || Name.empty() ? "VCL" + IntToStr(fieldCounter_++) : Name;
      if (Kind != okRadio) Name = field;
      if (!MoveFormField(Kind, field, X, Y))
        ObjectFactory(*this, parts_->Page.Objects(), parts_->Forms, parts_->FileDialog)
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
      if (!parts_->Forms.HasInput(Name)) return false;
      parts_->Forms.MoveInput(Name, X, Y);
      return true;
    case okFileInput:
      if (!parts_->Forms.HasFileSelect(Name)) return false;
      parts_->Forms.MoveFileSelect(Name, X, Y);
      return true;
    case okSubmitButton:
      if (!parts_->Forms.HasSubmitButton(Name)) return false;
      parts_->Forms.MoveSubmitButton(Name, X, Y);
      return true;
    case okResetButton:
      if (!parts_->Forms.HasResetButton(Name)) return false;
      parts_->Forms.MoveResetButton(Name, X, Y);
      return true;
    case okTextArea:
      if (!parts_->Forms.HasTextArea(Name)) return false;
      parts_->Forms.MoveTextArea(Name, X, Y);
      return true;
    case okBoardInput:
      if (!parts_->Forms.HasBoardInput(Name)) return false;
      parts_->Forms.MoveBoardInput(Name, X, Y);
      return true;
    // A hidden field is left as it is.
    case okHiddenInput: return parts_->Forms.HasHidden(Name);
    case okRadio:
      if (!parts_->Forms.HasRadio(Name)) return false;
      parts_->Forms.MoveRadio(Name, X, Y);
      return true;
    case okSelect:
      if (!parts_->Forms.HasSelect(Name)) return false;
      parts_->Forms.MoveSelect(Name, X, Y);
      return true;
    default: return true;
  }
}
