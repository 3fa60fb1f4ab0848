// The form set: its lists of fields, finding and moving them, reset, and
// the pointer routing to board inputs.
#include "viewer/objects/formobject.h"

#include "viewer/objects/pagenames.h"
#include "viewer/objects/windowtext.h"

namespace {

template <class Field>
Field* findExact(const std::vector<std::unique_ptr<Field>>& list, std::string_view name) {
  return FindNamed(list, &Field::Name, name, NameMatch::Exact);
}

// A radio button answers to its control's name.
TFormRadio* findRadio(const std::vector<std::unique_ptr<TFormRadio>>& list, std::string_view name) {
  return FindNamed(
      list, [](const TFormRadio& field) { return field.Control->Name(); }, name, NameMatch::Exact);
}

template <class Field>
bool place(Field* field, int X, int Y) {
  if (!field) return false;
  field->X = X;
  field->Y = Y;
  return true;
}

void placeBoard(TFormBoardInput& field, int X, int Y) {
  field.X = X;
  field.Y = Y;
  field.Board->SetLeft(X);
  field.Board->SetTop(Y);
}

// Moves every field of the list out of it into `retired`.
template <class Field>
void retireAll(std::vector<std::unique_ptr<Field>>& list, DeferredFree& retired) {
  std::vector<std::unique_ptr<Field>> gone = std::move(list);
  list.clear();
  for (auto& field : gone) retired.Free(std::move(field));
}

}  // namespace

TFormObject::~TFormObject() = default;

void TFormObject::Clear() {
  ++generation_;
  if (retired_.Busy()) {
    // Out of sight at once, freed once the running event is over.
    for (auto& f : Inputs) f->Control->Hide();
    for (auto& f : Radios) f->Control->Hide();
    for (auto& f : Selects) f->Control->Hide();
    for (auto& f : ResetButtons) f->Button->Hide();
    for (auto& f : SubmitButtons) f->Button->Hide();
    for (auto& f : TextAreas) f->Control->Hide();
    for (auto& f : FileSelects) {
      f->Edit->Hide();
      f->Button->Hide();
    }
  }
  retireAll(Inputs, retired_);
  retireAll(Radios, retired_);
  retireAll(Selects, retired_);
  retireAll(Hiddens, retired_);
  retireAll(ResetButtons, retired_);
  retireAll(SubmitButtons, retired_);
  retireAll(FileSelects, retired_);
  retireAll(TextAreas, retired_);
  retireAll(BoardInputs, retired_);
}

void TFormObject::AddInput(std::unique_ptr<TFormInput> Field) { Inputs.push_back(std::move(Field)); }
void TFormObject::AddRadio(std::unique_ptr<TFormRadio> Field) { Radios.push_back(std::move(Field)); }
void TFormObject::AddSelect(std::unique_ptr<TFormSelect> Field) { Selects.push_back(std::move(Field)); }
void TFormObject::AddHidden(std::unique_ptr<TFormHiddenInput> Field) { Hiddens.push_back(std::move(Field)); }
void TFormObject::AddFileSelect(std::unique_ptr<TFileSelect> Field) { FileSelects.push_back(std::move(Field)); }
void TFormObject::AddTextArea(std::unique_ptr<TFormTextArea> Field) { TextAreas.push_back(std::move(Field)); }
void TFormObject::AddBoardInput(std::unique_ptr<TFormBoardInput> Field) { BoardInputs.push_back(std::move(Field)); }

void TFormObject::AddResetButton(std::unique_ptr<TFormResetButton> Field) {
  Field->Button->OnClick = [this] { ResetClick(); };
  ResetButtons.push_back(std::move(Field));
}

void TFormObject::AddSubmitButton(std::unique_ptr<TFormSubmitButton> Field) {
  Field->Button->OnClick = [this] { SubmitClick(); };
  SubmitButtons.push_back(std::move(Field));
}

bool TFormObject::HasInput(std::string_view Name) const { return findExact(Inputs, Name); }
bool TFormObject::HasRadio(std::string_view Name) const { return findRadio(Radios, Name); }
bool TFormObject::HasHidden(std::string_view Name) const { return findExact(Hiddens, Name); }
bool TFormObject::HasResetButton(std::string_view Name) const { return findExact(ResetButtons, Name); }
bool TFormObject::HasSubmitButton(std::string_view Name) const { return findExact(SubmitButtons, Name); }
bool TFormObject::HasFileSelect(std::string_view Name) const { return findExact(FileSelects, Name); }
bool TFormObject::HasSelect(std::string_view Name) const { return findExact(Selects, Name); }
bool TFormObject::HasTextArea(std::string_view Name) const { return findExact(TextAreas, Name); }
bool TFormObject::HasBoardInput(std::string_view Name) const { return findExact(BoardInputs, Name); }

void TFormObject::MoveInput(std::string_view Name, int X, int Y) { place(findExact(Inputs, Name), X, Y); }
void TFormObject::MoveRadio(std::string_view Name, int X, int Y) { place(findRadio(Radios, Name), X, Y); }
void TFormObject::MoveFileSelect(std::string_view Name, int X, int Y) { place(findExact(FileSelects, Name), X, Y); }
void TFormObject::MoveSelect(std::string_view Name, int X, int Y) { place(findExact(Selects, Name), X, Y); }
void TFormObject::MoveResetButton(std::string_view Name, int X, int Y) { place(findExact(ResetButtons, Name), X, Y); }
void TFormObject::MoveSubmitButton(std::string_view Name, int X, int Y) { place(findExact(SubmitButtons, Name), X, Y); }
void TFormObject::MoveTextArea(std::string_view Name, int X, int Y) { place(findExact(TextAreas, Name), X, Y); }

void TFormObject::MoveBoardInput(std::string_view Name, int X, int Y) {
  if (TFormBoardInput* field = findExact(BoardInputs, Name)) placeBoard(*field, X, Y);
}

void TFormObject::MoveField(std::string_view Name, int X, int Y) {
  if (place(findExact(Inputs, Name), X, Y) || place(findRadio(Radios, Name), X, Y) ||
      place(findExact(FileSelects, Name), X, Y) || place(findExact(ResetButtons, Name), X, Y) ||
      place(findExact(SubmitButtons, Name), X, Y) || place(findExact(TextAreas, Name), X, Y) ||
      place(findExact(Selects, Name), X, Y))
    return;
  VisitNamed(ListItemAt(BoardInputs), &TFormBoardInput::Name, Name, NameMatch::Exact, [&](TFormBoardInput& field) {
    placeBoard(field, X, Y);
    return true;
  });
}

void TFormObject::SetInputValue(std::string_view Name, const std::string& Value) {
  TFormInput* field = FindNamed(Inputs, &TFormInput::Name, Name, NameMatch::NoCase);
  if (!field) return;
  field->Held.Resize(HeldBytes(Value) + kEditBytesPerCharacter * static_cast<std::int64_t>(Value.size()));
  field->Value = Value;
  field->Control->SetText(Value);
}

void TFormObject::ResetClick() {
  for (auto& field : FileSelects) field->Edit->SetText("");
  for (auto& field : Inputs) field->Control->SetText(field->Value);
  for (auto& field : TextAreas) field->Control->SetText(field->Value);
}

template <class Visit>
void TFormObject::ForEachBoardUnder(int X, int Y, Visit&& visit) {
  auto hold = Hold();
  std::uint64_t generation = generation_;
  for (std::size_t i = 0; i < BoardInputs.size() && generation == generation_; ++i) {
    TFormBoardInput& field = *BoardInputs[i];
    if (BoxHolds(field.X, field.Y, field.Board->Width(), field.Board->Height(), X, Y)) visit(*field.Board);
  }
}

void TFormObject::MouseMove(TShiftState Shift, int X, int Y) {
  bool any = false;
  ForEachBoardUnder(X, Y, [&](PageBoard& board) {
    any = true;
    board.MouseMove(Shift, X, Y);
  });
  if (!any) return;
  LastX = X;
  LastY = Y;
}

void TFormObject::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  ForEachBoardUnder(X, Y, [&](PageBoard& board) { board.MouseDown(Button, Shift, X, Y); });
}

void TFormObject::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  ForEachBoardUnder(X, Y, [&](PageBoard& board) { board.MouseUp(Button, Shift, X, Y); });
}

void TFormObject::Click() {
  ForEachBoardUnder(LastX, LastY, [](PageBoard& board) { board.AfterMouseDown(); });
}
