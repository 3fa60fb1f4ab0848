// TDOCViewer: the frame of the embedded-object factory - names for unnamed
// objects, moving the objects that a layout pass meets again, and where the
// layout placed them.
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "viewer/docviewer.h"

namespace {

// Kinds of the layout's object-creation call.
constexpr std::uint8_t kFirstFieldKind = 1;
constexpr std::uint8_t kLastFieldKind = 10;
constexpr std::uint8_t kTextInput = 1;
constexpr std::uint8_t kPasswordInput = 9;
constexpr std::uint8_t kFileInput = 2;
constexpr std::uint8_t kSubmitButton = 3;
constexpr std::uint8_t kResetButton = 4;
constexpr std::uint8_t kTextArea = 5;
constexpr std::uint8_t kBoardInput = 6;
constexpr std::uint8_t kHiddenInput = 7;
constexpr std::uint8_t kRadio = 8;
constexpr std::uint8_t kSelect = 10;
constexpr std::uint8_t kFirstObjectKind = 101;
constexpr std::uint8_t kLastObjectKind = 109;
constexpr std::uint8_t kGifImage = 104;
constexpr std::uint8_t kMemo = 105;
constexpr std::uint8_t kEdit = 106;
constexpr std::uint8_t kPasswordEdit = 107;
constexpr std::uint8_t kGrid = 109;

std::string objectPrefix(std::uint8_t kind) {
  switch (kind) {
    case kGifImage: return "VCL_GIFIMAGE_";
    case kMemo: return "VCL_MEMO_";
    case kEdit:
    case kPasswordEdit: return "VCL_EDIT_";
    case kGrid: return "VCL_GRID_";
    default: return "VCL";
  }
}

}  // namespace

void TDOCViewer::CreatePageObject(const std::string& FormOrAttributes, std::string& Name, int X, int Y, int Width,
                                  int Height, std::uint8_t Kind, const std::string& Source) {
  try {
    // Inputs outside a form are edits of the page.
    if (FormOrAttributes.empty() && Kind == kTextInput) Kind = kEdit;
    else if (FormOrAttributes.empty() && Kind == kPasswordInput) Kind = kPasswordEdit;
    if (Kind >= kFirstObjectKind && Kind <= kLastObjectKind) {
      if (Name.empty()) Name = objectPrefix(Kind) + IntToStr(ObjectCounter++);
      if (Objects.HasItem(Name)) Objects.MoveItem(Name, X, Y, Width, Height);
      else MakePageObject(FormOrAttributes, Name, X, Y, Width, Height, Kind, Source);
    } else if (Kind >= kFirstFieldKind && Kind <= kLastFieldKind) {
      // A radio button's name is its group's; its control gets a fresh one.
      if (Kind == kRadio && Name.empty()) return;
      std::string field = Kind == kRadio || Name.empty() ? "VCL" + IntToStr(FieldCounter++) : Name;
      if (Kind != kRadio) Name = field;
      if (!MoveFormField(Kind, field, X, Y)) MakePageObject(FormOrAttributes, field, X, Y, Width, Height, Kind, Source);
    }
  } catch (const std::exception&) {
    // An object whose attributes cannot be read is not made.
  }
}

bool TDOCViewer::MoveFormField(std::uint8_t Kind, const std::string& Name, int X, int Y) {
  switch (Kind) {
    case kTextInput:
    case kPasswordInput:
      if (!Forms.HasInput(Name)) return false;
      Forms.MoveInput(Name, X, Y);
      return true;
    case kFileInput:
      if (!Forms.HasFileSelect(Name)) return false;
      Forms.MoveFileSelect(Name, X, Y);
      return true;
    case kSubmitButton:
      if (!Forms.HasSubmitButton(Name)) return false;
      Forms.MoveSubmitButton(Name, X, Y);
      return true;
    case kResetButton:
      if (!Forms.HasResetButton(Name)) return false;
      Forms.MoveResetButton(Name, X, Y);
      return true;
    case kTextArea:
      if (!Forms.HasTextArea(Name)) return false;
      Forms.MoveTextArea(Name, X, Y);
      return true;
    case kBoardInput:
      if (!Forms.HasBoardInput(Name)) return false;
      Forms.MoveBoardInput(Name, X, Y);
      return true;
    // A hidden field is left as it is.
    case kHiddenInput: return Forms.HasHidden(Name);
    case kRadio:
      if (!Forms.HasRadio(Name)) return false;
      Forms.MoveRadio(Name, X, Y);
      return true;
    case kSelect:
      if (!Forms.HasSelect(Name)) return false;
      Forms.MoveSelect(Name, X, Y);
      return true;
    default: return true;
  }
}

void TDOCViewer::MakePageObject(const std::string&, const std::string&, int, int, int, int, std::uint8_t,
                                const std::string&) {
  // The object factory plugs in here; until it does, an object the page
  // names leaves empty room.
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
