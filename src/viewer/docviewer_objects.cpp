// TDOCViewer: the frame of the embedded-object factory - names for unnamed
// objects, moving the objects that a layout pass meets again, and where the
// layout placed them.
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "viewer/docviewer.h"
#include "viewer/objectfactory.h"
#include "viewer/objectkinds.h"

namespace {

constexpr int kZeroWidthBoard = 361;

std::string objectPrefix(std::uint8_t kind) {
  switch (kind) {
    case okGifImage: return "VCL_GIFIMAGE_";
    case okMemo: return "VCL_MEMO_";
    case okEdit:
    case okPasswordEdit: return "VCL_EDIT_";
    case okGrid: return "VCL_GRID_";
    default: return "VCL";
  }
}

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
      if (Name.empty()) Name = objectPrefix(Kind) + IntToStr(ObjectCounter++);
      if (Objects.HasItem(Name)) Objects.MoveItem(Name, X, Y, Width, Height);
      else ObjectFactory(*this).MakeObject(FormOrAttributes, Name, X, Y, Width, Height, Kind, Source);
    } else if (Kind >= okFirstField && Kind <= okLastField) {
      // A radio button's name is its group's; its control gets a fresh one.
      if (Kind == okRadio && Name.empty()) return;
      std::string field = Kind == okRadio || Name.empty() ? "VCL" + IntToStr(FieldCounter++) : Name;
      if (Kind != okRadio) Name = field;
      if (!MoveFormField(Kind, field, X, Y))
        ObjectFactory(*this).MakeField(FormOrAttributes, Name, field, X, Y, Width, Height, Kind, Source);
    }
  } catch (const std::exception&) {
    // An object whose attributes cannot be read is not made; what was made
    // of it is freed.
  }
}

void TDOCViewer::CreateSceneControl(int Kind, TComponent*& Control) {
  Control = ObjectFactory(*this).MakeSceneControl(Kind);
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

void TDOCViewer::ObjectMoved(std::string& Text) {
  try {
    std::string rest = Text;
    std::string name = CutItem(rest, ';');
    int x = StrToInt(CutItem(rest, ';'));
    int y = StrToInt(CutItem(rest, ';'));
    Objects.MoveItem(name, x, y, -1, -1);
    Forms.MoveField(name, x, y);
  } catch (const std::exception&) {
    // A place that cannot be read moves nothing.
  }
}
