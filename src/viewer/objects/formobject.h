#pragma once
// The form fields of one page and what submitting them does. Every submit
// button submits the whole set: GET and SEARCH build a query link, BOOK a
// book link, POST a multipart request; any other method saves a record
// file into the data folder from a template.
//
// How the page view uses it: its object factory adds the fields (Add...,
// or Move... when Has... finds the name) with controls parented to the
// view; its form-link parsing sets the attributes; it wires OnSubmit; it
// calls Paint for its back buffer and PlaceControls for its own canvas
// with the band it gives the object list, routes pointer events in page
// coordinates (Click right after MouseDown), calls MoveField when the
// layout places an object, and Clear when the page is replaced. The
// attributes survive Clear.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse.h"
#include "platform/paintedbox.h"
#include "viewer/objects/deferredfree.h"
#include "viewer/objects/formfields.h"

class TCanvas;
class TMemoryStream;
class TStringList;

class TFormObject {
public:
  ~TFormObject();

  // GET, SEARCH and BOOK: Target is "***" and the link, Body none. POST:
  // Target is the host and path, Body the whole request at position 0.
  std::function<void(const std::string& Target, TMemoryStream* Body)> OnSubmit;
  // The last pointer position over a board input, in page coordinates.
  int LastX = 0;
  int LastY = 0;

  std::string FormName;
  // Compared without regard to case.
  std::string Method;
  // A host name without scheme.
  std::string Host;
  // A path, or for a local save the template file.
  std::string Action;
  std::string UserName;
  std::string Password;

  std::vector<std::unique_ptr<TFormInput>> Inputs;
  std::vector<std::unique_ptr<TFormRadio>> Radios;
  std::vector<std::unique_ptr<TFormSelect>> Selects;
  std::vector<std::unique_ptr<TFormHiddenInput>> Hiddens;
  std::vector<std::unique_ptr<TFormResetButton>> ResetButtons;
  std::vector<std::unique_ptr<TFormSubmitButton>> SubmitButtons;
  std::vector<std::unique_ptr<TFileSelect>> FileSelects;
  std::vector<std::unique_ptr<TFormTextArea>> TextAreas;
  std::vector<std::unique_ptr<TFormBoardInput>> BoardInputs;

  // Frees every field; while the set is busy, once it is no longer.
  void Clear();

  void AddInput(std::unique_ptr<TFormInput> Field);
  void AddRadio(std::unique_ptr<TFormRadio> Field);
  void AddSelect(std::unique_ptr<TFormSelect> Field);
  void AddHidden(std::unique_ptr<TFormHiddenInput> Field);
  void AddFileSelect(std::unique_ptr<TFileSelect> Field);
  void AddTextArea(std::unique_ptr<TFormTextArea> Field);
  void AddBoardInput(std::unique_ptr<TFormBoardInput> Field);
  // Hooks the button's click to ResetClick.
  void AddResetButton(std::unique_ptr<TFormResetButton> Field);
  // Hooks the button's click to SubmitClick.
  void AddSubmitButton(std::unique_ptr<TFormSubmitButton> Field);

  // Exact names; a radio by its button's component name.
  bool HasInput(std::string_view Name) const;
  bool HasRadio(std::string_view Name) const;
  bool HasHidden(std::string_view Name) const;
  bool HasResetButton(std::string_view Name) const;
  bool HasSubmitButton(std::string_view Name) const;
  bool HasFileSelect(std::string_view Name) const;
  bool HasSelect(std::string_view Name) const;
  bool HasTextArea(std::string_view Name) const;
  bool HasBoardInput(std::string_view Name) const;

  // The field's place; controls follow at the next paint. A board input's
  // board moves at once.
  void MoveInput(std::string_view Name, int X, int Y);
  void MoveRadio(std::string_view Name, int X, int Y);
  void MoveFileSelect(std::string_view Name, int X, int Y);
  void MoveSelect(std::string_view Name, int X, int Y);
  void MoveResetButton(std::string_view Name, int X, int Y);
  void MoveSubmitButton(std::string_view Name, int X, int Y);
  void MoveTextArea(std::string_view Name, int X, int Y);
  void MoveBoardInput(std::string_view Name, int X, int Y);
  // The first field of that name in the order inputs, radios, file
  // selects, reset and submit buttons, text areas, selects; else every
  // board input of that name.
  void MoveField(std::string_view Name, int X, int Y);
  // The first text input of that name (case ignored) shows Value and keeps
  // it as its initial text.
  void SetInputValue(std::string_view Name, const std::string& Value);

  // Into the back buffer: text fields are drawn as pictures and stay hidden
  // unless focused; buttons and radios are placed and shown.
  void Paint(const TPaintArea& Area, TCanvas& Canvas);
  // Onto the view's canvas: every control in the band is placed and shown.
  void PlaceControls(const TPaintArea& Area, TCanvas& Canvas);

  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void Click();

  // Takes the method, host and action of a form link as the mark-up sends
  // it ("FORM " name "$" method "$" action); the name the page gives, empty
  // when none.
  std::string ReadLink(const std::string& Text);
  // Whether a submit saves the set locally from the template that Action
  // names: any method but GET, SEARCH, BOOK and POST.
  bool SavesLocally() const;

  void ResetClick();
  void SubmitClick();

  // The local save of the set into the data folder (see formobject_save.cpp).
  void SaveLocally(std::string_view TemplateFile);
  // A field's value in the saved record; a board's is its game record's
  // file, written first: one that cannot be written throws EStreamError.
  std::string FieldValue(std::string_view Name);
  void ExpandTemplate(TStringList& Lines, std::string_view Title);

  [[nodiscard]] DeferredFree::Hold Hold() { return DeferredFree::Hold(retired_); }

private:
  void Place(const TPaintArea& area, TCanvas& canvas, bool textFieldsAsPictures);
  void SubmitQuery(bool withSelects, std::string_view scheme);
  void SubmitPost();
  template <class Visit>
  void ForEachBoardUnder(int X, int Y, Visit&& visit);

  std::uint64_t generation_ = 0;
  DeferredFree retired_;
};
