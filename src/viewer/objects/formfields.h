#pragma once
// The fields of a page's forms: small record types, one per kind of field,
// with no main class. Each keeps its name, its place on the page (X, Y,
// page coordinates) and the window control or board it owns; the form set
// keeps the records.
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/edit.h"
#include "platform/controls/radiobutton.h"
#include "script/values/textbudget.h"
#include "viewer/objects/pageboard.h"

class TOpenDialog;

// A text or password input.
struct TFormInput {
  std::string Name;
  // The text the page gave; Reset shows it again.
  std::string Value;
  std::unique_ptr<TEdit> Control;
  // Value and the edit's text, when a script sets them, in the scripts'
  // text budget.
  TextLease Held;
  int X = 0;
  int Y = 0;
  void Bind(std::string Name, std::string Value, std::unique_ptr<TEdit> Edit);
};

// A file to upload: the path in an edit and a browse button beside it.
struct TFileSelect {
  std::string Name;
  std::unique_ptr<TEdit> Edit;
  std::unique_ptr<TButton> Button;
  // The viewer's file dialog; not owned, may be none.
  TOpenDialog* OpenDialog = nullptr;
  int X = 0;
  int Y = 0;
  void Bind(std::string Name, std::unique_ptr<TEdit> Edit, TOpenDialog* OpenDialog, std::unique_ptr<TButton> Button);
  // Runs the dialog; a chosen file's path goes into the edit.
  void BrowseClick();
};

struct TFormSubmitButton {
  std::string Name;
  std::string Caption;
  std::string Value;
  std::unique_ptr<TButton> Button;
  int X = 0;
  int Y = 0;
  void Bind(std::string Name, std::string Caption, std::unique_ptr<TButton> Button, std::string Value);
};

struct TFormResetButton {
  std::string Name;
  std::string Caption;
  std::unique_ptr<TButton> Button;
  int X = 0;
  int Y = 0;
  void Bind(std::string Name, std::string Caption, std::unique_ptr<TButton> Button);
};

struct TFormTextArea {
  std::string Name;
  std::string Value;
  std::unique_ptr<TCustomMemo> Control;
  int X = 0;
  int Y = 0;
  void Bind(std::string Name, std::string Value, std::unique_ptr<TCustomMemo> Memo);
};

// A Go board whose record is posted with the form.
struct TFormBoardInput {
  std::string Name;
  // The book member the record comes from, or the file it was saved to.
  std::string ResourceName;
  std::string Source;
  std::unique_ptr<PageBoard> Board;
  int X = 0;
  int Y = 0;
  // As a board entry binds its source: "000" + member, or a record.
  void Bind(std::string Name, std::string Source, std::unique_ptr<PageBoard> Board);
};

struct TFormHiddenInput {
  std::string Name;
  std::string Value;
  void Bind(std::string Name, std::string Value);
};

// A radio button. Its Name is the group name the page wrote; the form set
// finds it by its button's component name, which is unique on the page.
struct TFormRadio {
  std::string Name;
  std::string Value;
  std::unique_ptr<TRadioButton> Control;
  int X = 0;
  int Y = 0;
  void Bind(std::string Name, std::string Value, std::unique_ptr<TRadioButton> RadioButton);
};

// A drop-down list of captions, each with the value it posts.
struct TFormSelect {
  std::string Name;
  std::unique_ptr<TComboBox> Control;
  std::vector<std::string> OptionValues;
  int X = 0;
  int Y = 0;
  // Options as pairs "value;caption;" (double quotes dropped); the first is
  // chosen.
  void Bind(std::string Name, std::string_view Options, std::unique_ptr<TComboBox> Control);
  // The value of the chosen caption; empty when there is none.
  std::string ChosenValue() const;
};
