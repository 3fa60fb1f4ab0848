#pragma once
// The embedded-object factory of a page view: makes the object that a
// placeholder of the page's layout stands for, wires its events to the
// view, and enters it in the view's object list or forms. The view's
// CreatePageObject has named the object and found that it is not there yet.
//
// Attribute texts are ";KEY;value;" groups; a value runs to the next ";".
// Boards, caption boxes, self-drawn controls and drawings read them
// upper-cased, grids as written, the other kinds none. A key that is absent
// or has an empty value leaves the object's default. A number or colour
// that does not convert throws EConvertError before anything is made.
// Objects whose classes live above the view come from PageObjectMaker.
#include <cstdint>
#include <memory>
#include <string>

class TComponent;
class TDOCViewer;
class TMemoryStream;
struct PageObjectPlace;

class ObjectFactory {
public:
  explicit ObjectFactory(TDOCViewer& View) : view_(View) {}

  // A page object of kind 101 to 109.
  void MakeObject(const std::string& Attributes, const std::string& Name, int X, int Y, int Width, int Height,
                  std::uint8_t Kind, const std::string& Source);
  // A form field of kind 1 to 10. A radio button's Name is its group's and
  // ControlName its button's own; for other kinds the two are the same.
  void MakeField(const std::string& Form, const std::string& Name, const std::string& ControlName, int X, int Y,
                 int Width, int Height, std::uint8_t Kind, const std::string& Source);
  // What a scene asks for: 0 a memo (a hidden child of the view), 1 a popup
  // menu, 2 an edit without parent; the view owns it. None for other kinds.
  TComponent* MakeSceneControl(int Kind);

private:
  void MakeBoard(const std::string& attributes, const PageObjectPlace& place, const std::string& source,
                 bool formField);
  void MakeDefinedItem(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  void MakeSelfControl(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  void MakeShape(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  void MakeGif(const PageObjectPlace& place, const std::string& source);
  void MakeWindowObject(const PageObjectPlace& place, std::uint8_t kind, const std::string& source);
  void MakeGrid(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  // The named resource at position 0; empty when there is none.
  std::unique_ptr<TMemoryStream> LoadResource(const std::string& name);

  TDOCViewer& view_;
};
