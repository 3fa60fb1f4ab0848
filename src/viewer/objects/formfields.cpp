#include "viewer/objects/formfields.h"

#include <algorithm>

#include "base/gbk.h"
#include "platform/opendialog.h"
#include "viewer/objects/vclboard.h"

namespace {

// 浏览... ("Browse...")
constexpr const char* kBrowseCaption = "\xE4\xAF\xC0\xC0...";

std::string withoutQuotes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '"') out += c;  // a quote is never the second byte of a character
  return out;
}

}  // namespace

void TFormInput::Bind(std::string name, std::string value, std::unique_ptr<TEdit> edit) {
  Name = std::move(name);
  Value = std::move(value);
  Control = std::move(edit);
  Control->SetText(Value);
}

void TFileSelect::Bind(std::string name, std::unique_ptr<TEdit> edit, TOpenDialog* openDialog,
                       std::unique_ptr<TButton> button) {
  Name = std::move(name);
  Edit = std::move(edit);
  OpenDialog = openDialog;
  Button = std::move(button);
  Button->SetCaption(kBrowseCaption);
  Button->OnClick = [this] { BrowseClick(); };
}

void TFileSelect::BrowseClick() {
  if (OpenDialog && OpenDialog->Execute()) Edit->SetText(OpenDialog->FileName);
}

void TFormSubmitButton::Bind(std::string name, std::string caption, std::unique_ptr<TButton> button,
                             std::string value) {
  Name = std::move(name);
  Caption = std::move(caption);
  Value = std::move(value);
  Button = std::move(button);
  Button->SetCaption(Caption);
}

void TFormResetButton::Bind(std::string name, std::string caption, std::unique_ptr<TButton> button) {
  Name = std::move(name);
  Caption = std::move(caption);
  Button = std::move(button);
  Button->SetCaption(Caption);
}

void TFormTextArea::Bind(std::string name, std::string value, std::unique_ptr<TCustomMemo> memo) {
  Name = std::move(name);
  Value = std::move(value);
  Control = std::move(memo);
  Control->SetText(Value);
}

void TFormBoardInput::Bind(std::string name, std::string source, std::unique_ptr<PageBoard> board) {
  Name = std::move(name);
  Board = std::move(board);
  BindBoardSource(*Board, source, Source, ResourceName);
}

void TFormHiddenInput::Bind(std::string name, std::string value) {
  Name = std::move(name);
  Value = std::move(value);
}

void TFormRadio::Bind(std::string name, std::string value, std::unique_ptr<TRadioButton> radioButton) {
  Name = std::move(name);
  Value = std::move(value);
  Control = std::move(radioButton);
}

void TFormSelect::Bind(std::string name, std::string_view options, std::unique_ptr<TComboBox> control) {
  Name = std::move(name);
  Control = std::move(control);
  for (std::size_t end = gbk::find(options, ';'); end != std::string_view::npos; end = gbk::find(options, ';')) {
    std::string value = withoutQuotes(options.substr(0, end));
    options.remove_prefix(end + 1);
    std::size_t captionEnd = gbk::find(options, ';');
    // A value without a whole caption after it gets an empty one and ends
    // the list; a last element without its ";" is dropped.
    std::string caption = captionEnd == std::string_view::npos ? "" : withoutQuotes(options.substr(0, captionEnd));
    Control->AddItem(caption);
    OptionValues.push_back(std::move(value));
    if (captionEnd == std::string_view::npos) break;
    options.remove_prefix(captionEnd + 1);
  }
  if (Control->ItemCount() > 0) Control->SetItemIndex(0);
}

std::string TFormSelect::ChosenValue() const {
  std::string chosen = Control->Text();
  for (int i = 0; i < Control->ItemCount() && i < static_cast<int>(OptionValues.size()); ++i)
    if (Control->Item(i) == chosen) return OptionValues[static_cast<std::size_t>(i)];
  return "";
}
