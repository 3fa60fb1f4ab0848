// ObjectFactory: the fields of forms and the controls that scenes ask for.
#include "base/gbk.h"
#include "base/sysutils.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/radiobutton.h"
#include "viewer/objects/formobject.h"
#include "viewer/objects/memo.h"
#include "viewer/objects/objectfactory.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/objectsettings.h"
#include "viewer/objects/pageobjecthost.h"
#include "viewer/objects/pageobjectmaker.h"
#include "viewer/objects/pagescene.h"

namespace {

// The face and size of the text areas of forms: "仿宋", 11.
constexpr const char* kTextAreaFace = "\xB7\xC2\xCB\xCE";
constexpr int kTextAreaSize = 11;
// A radio button's value carries this word when the button starts on.
constexpr std::string_view kChecked = "CHECKED";
// Pixels between a file field's edit and its browse button.
constexpr int kBrowseGap = 2;

// The window controls that a field of kind `kind` is made with.
int controlsOf(std::uint8_t kind) {
  // A file field needs an edit and a browse button, while board inputs and hidden fields need
  // none, so those pass the room check whenever the total is within the limit. Every other kind,
  // unknown ones included, asks for one.
  switch (kind) {
    case okBoardInput:
    case okHiddenInput: return 0;
    case okFileInput: return 2;
    default: return 1;
  }
}

// The parent is set before the bounds, and the caller takes ownership of the returned control.
template <class Control>
std::unique_ptr<Control> childOf(TWinControl* parent, int x, int y, int width, int height) {
  auto control = std::make_unique<Control>();
  control->SetParent(parent);
  control->SetBounds(x, y, width, height);
  return control;
}

template <class Field>
std::unique_ptr<Field> fieldAt(int x, int y) {
  auto field = std::make_unique<Field>();
  field->X = x;
  field->Y = y;
  return field;
}

}  // namespace

// Without forms nothing is made. The room check uses the kind's control count before the counting
// scope opens, and kinds outside 1 to 10 make nothing.
void ObjectFactory::MakeField(const std::string& Form, const std::string& Name, const std::string& ControlName, int X,
                              int Y, int Width, int Height, std::uint8_t Kind, const std::string& Source) {
  if (!forms_) return;
  if (!RoomForControls(controlsOf(Kind))) return;
  TControl::CountScope counting;
  TFormObject& forms = *forms_;
  switch (Kind) {
    case okTextInput:
    case okPasswordInput: {
      // Fields of forms keep the platform's frame, so that an empty one
      // shows where to type.
      auto edit = childOf<TEdit>(host_.ObjectParent(), X, Y, Width, Height);
      if (Kind == okPasswordInput) edit->SetPasswordChar('*');
      auto field = fieldAt<TFormInput>(X, Y);
      field->Bind(Name, Source, std::move(edit));
      forms.AddInput(std::move(field));
      break;
    }
    case okFileInput: {
      // The edit takes three quarters of the width and the button the rest after the gap: a field
      // 100 wide gives an edit of 75 and a button 23 wide at X + 77.
      int editWidth = 3 * Width / 4;
      auto edit = childOf<TEdit>(host_.ObjectParent(), X, Y, editWidth, Height);
      auto button =
          childOf<TButton>(host_.ObjectParent(), X + editWidth + kBrowseGap, Y, Width - editWidth - kBrowseGap, Height);
      auto field = fieldAt<TFileSelect>(X, Y);
      field->Bind(Name, std::move(edit), fileDialog_, std::move(button));
      forms.AddFileSelect(std::move(field));
      break;
    }
    case okSubmitButton: {
      auto field = fieldAt<TFormSubmitButton>(X, Y);
      field->Bind(Name, Source, childOf<TButton>(host_.ObjectParent(), X, Y, Width, Height), Source);
      forms.AddSubmitButton(std::move(field));
      break;
    }
    case okResetButton: {
      auto field = fieldAt<TFormResetButton>(X, Y);
      field->Bind(Name, Source, childOf<TButton>(host_.ObjectParent(), X, Y, Width, Height));
      forms.AddResetButton(std::move(field));
      break;
    }
    case okTextArea: {
      // Unlike a page memo, a text area keeps its frame and uses its own face and size rather than
      // the canvas's.
      auto memo = childOf<TMemo>(host_.ObjectParent(), X, Y, Width, Height);
      memo->SetFont(TFont{kTextAreaFace, kTextAreaSize});
      memo->SetScrollBars(ssVertical);
      memo->SetWordWrap(true);
      memo->OnWordCount = [&host = host_](std::string& msg) { host.WordCount(msg); };
      memo->MemoName = Name;
      auto field = fieldAt<TFormTextArea>(X, Y);
      field->Bind(Name, Source, std::move(memo));
      forms.AddTextArea(std::move(field));
      break;
    }
    case okBoardInput: {
      // Form holds the form name, ";" and the board's attributes. The board is bound by
      // MakeBoard's own limit on living boards and its step payment, and it is entered as a board
      // input.
      MakeBoard(objectsettings::AttributesAsRead(okBoardInput, Form), {Name, X, Y, Width, Height}, Source, true);
      break;
    }
    case okHiddenInput: {
      // A hidden field has only a name and a value, and no control.
      auto field = std::make_unique<TFormHiddenInput>();
      field->Bind(Name, Source);
      forms.AddHidden(std::move(field));
      break;
    }
    case okRadio: {
      auto radio = std::make_unique<TRadioButton>();
      radio->SetParent(host_.ObjectParent());
      radio->SetName(ControlName);
      radio->SetCaption("");
      // The button keeps its own default height; only the width comes from the layout.
      radio->SetBounds(X, Y, Width, radio->Height());
      std::string value = Source;
      // The search ignores case. The value is the trimmed text before the word, and anything after
      // it is dropped: "male checked" gives the value "male" and a button that starts on.
      std::size_t checked = gbk::findNoCase(Source, kChecked);
      if (checked != std::string::npos) {
        value = Trim(std::string_view(Source).substr(0, checked));
        radio->SetChecked(true);
      }
      auto field = fieldAt<TFormRadio>(X, Y);
      field->Bind(Name, value, std::move(radio));
      forms.AddRadio(std::move(field));
      break;
    }
    case okSelect: {
      auto field = fieldAt<TFormSelect>(X, Y);
      field->Bind(Name, Source, childOf<TComboBox>(host_.ObjectParent(), X, Y, Width, Height));
      forms.AddSelect(std::move(field));
      break;
    }
    default: break;
  }
}

// Without an object parent nothing is made. A popup menu skips the room check, while a memo or an
// edit needs room for one control. The returned pointer does not own the control; the parent does.
TComponent* ObjectFactory::MakeSceneControl(int Kind) {
  TWinControl* parent = host_.ObjectParent();
  if (!parent) return nullptr;
  if (Kind != PageScene::ControlPopupMenu && !RoomForControls(1)) return nullptr;
  TControl::CountScope counting;
  switch (Kind) {
    case PageScene::ControlMemo: {
      // A scene memo is hidden and gets no name and no word-count callback.
      TMemo& memo = TComponent::Make<TMemo>(*parent);
      memo.SetParent(parent);
      memo.Hide();
      return &memo;
    }
    case PageScene::ControlPopupMenu: return &TComponent::Make<TPopupMenu>(*parent);
    case PageScene::ControlEdit: {
      TEdit& edit = TComponent::Make<TEdit>(*parent);
      edit.SetParent(parent);
      edit.Hide();
      return &edit;
    }
    default: return nullptr;
  }
}
