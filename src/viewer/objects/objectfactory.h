#pragma once
// The embedded-object factory of a page host: makes the object that a
// placeholder of the page's layout stands for, wires its events to the
// host (PageObjectHost), and enters it in the host's object list or, for a
// host with forms, its forms. The host's page core has named the object,
// found that it is not there yet and that the host allows its kind.
//
// Attribute texts are ";KEY;value;" groups; a value runs to the next ";".
// Boards, caption boxes, self-drawn controls and drawings read them
// upper-cased, grids as written, the other kinds none. A key that is absent
// or has an empty value leaves the object's default. A number or colour
// that does not convert throws EConvertError before anything is made.
// Objects whose classes live above the view come from PageObjectMaker.
// The window controls that pages make count together (TControl::Counted());
// an object, field or scene control that would pass limits::kWindowControls
// is refused and not made.
#include <cstdint>
#include <memory>
#include <string>

class PageObjectHost;
class PageRights;
class TComponent;
class TFormObject;
class TMemoryStream;
class TOpenDialog;
class TVCLObject;
struct PageObjectPlace;

class ObjectFactory {
public:
  ObjectFactory(PageObjectHost& Host, TVCLObject& Objects) : host_(Host), objects_(Objects) {}
  // A host with forms: fields and board inputs go to `Forms`, and the
  // browse buttons of file fields open `FileDialog`.
  ObjectFactory(PageObjectHost& Host, TVCLObject& Objects, TFormObject& Forms, TOpenDialog& FileDialog)
      : host_(Host), objects_(Objects), forms_(&Forms), fileDialog_(&FileDialog) {}

  // A page object of kind 101 to 109.
  void MakeObject(const std::string& Attributes, const std::string& Name, int X, int Y, int Width, int Height,
                  std::uint8_t Kind, const std::string& Source);
  // A form field of kind 1 to 10, for a host with forms. A radio button's
  // Name is its group's and ControlName its button's own; for other kinds
  // the two are the same.
  void MakeField(const std::string& Form, const std::string& Name, const std::string& ControlName, int X, int Y,
                 int Width, int Height, std::uint8_t Kind, const std::string& Source);
  // What a scene asks for: 0 a memo (a hidden child of the host's object
  // parent), 1 a popup menu, 2 an edit without parent; the object parent
  // owns it. None for other kinds, or for a host without object parent.
  TComponent* MakeSceneControl(int Kind);
  // A board costs the open work limits::kBoardSteps: false, paying
  // nothing, when the work cannot pay them, and the board is not made.
  static bool PayForBoard();

private:
  void MakeBoard(const std::string& attributes, const PageObjectPlace& place, const std::string& source,
                 bool formField);
  void MakeDefinedItem(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  void MakeSelfControl(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  void MakeShape(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  void MakeGif(const PageObjectPlace& place, const std::string& source);
  void MakeWindowObject(const PageObjectPlace& place, std::uint8_t kind, const std::string& source);
  void MakeGrid(const std::string& attributes, const PageObjectPlace& place, const std::string& source);
  // Whether pages may make `count` window controls more; refuses by the
  // one rule when they may not.
  static bool RoomForControls(int count);
  // The named resource at position 0; empty when there is none. `source`,
  // when given, takes the rights of where it was read.
  std::unique_ptr<TMemoryStream> LoadResource(const std::string& name, PageRights* source = nullptr);

  PageObjectHost& host_;
  TVCLObject& objects_;
  TFormObject* forms_ = nullptr;
  TOpenDialog* fileDialog_ = nullptr;
};
