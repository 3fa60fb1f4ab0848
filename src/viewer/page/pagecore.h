#pragma once
// The page core that every page host (the page view, a nested document)
// owns: the layers of its page - the scene, the mark-up content and the
// embedded objects -, the names it gives unnamed objects, the object
// factory limited to the kinds the host allows, and the focus rule of the
// self-drawn text boxes on the page. The page core wires its layers'
// events: what every host answers alike goes to the host's PageObjectHost
// side or to the core itself, and the host gives only what is its own
// (Events).
//
// Every layout pass meets the page's objects again: the names that unnamed
// objects get restart with each pass (RestartNames), so that a pass names
// the same objects alike, finds those it made before and only moves them.
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "base/weakref.h"
#include "markup/markupevents.h"
#include "viewer/objects/pagescene.h"
#include "viewer/objects/vclobject.h"
#include "viewer/page/doccontent.h"

class PageObjectHost;

class PageCore {
public:
  // The number that the first unnamed object of a layout pass is named
  // after; each further one takes the next.
  static constexpr int kFirstObjectNumber = 10000;

  // `Kinds`: the object kinds (101 to 109) that the host's page may place;
  // the layout's calls for other kinds are ignored. The scene comes from
  // the program's ViewerParts.
  PageCore(PageObjectHost& Host, std::initializer_list<std::uint8_t> Kinds);
  PageCore(const PageCore&) = delete;
  PageCore& operator=(const PageCore&) = delete;

  // Where the layout placed an object: "name;x;y".
  struct Placement {
    std::string Name;
    int X = 0;
    int Y = 0;
  };

  // The page's events that each host answers in its own way. The others
  // are wired by the core: pictures, resources and member streams go to
  // the host, the content's links to its ObjectMessage, a focus report to
  // its EditFocusChanged, the scene's window controls come from the object
  // factory (none for a host without an object parent).
  struct Events {
    // A script, style or frameset block of the mark-up, answered in place
    // by what the page shows for it.
    TSendMessage OnPageBlock;
    // The scene's event messages.
    TSendMessage OnSceneMessage;
    // The layout's object calls; PlaceObject when none is given.
    TCreateObjectEvent OnCreateObject = nullptr;
    // After an object the layout placed has moved there.
    std::function<void(const Placement&)> OnPlaced = nullptr;
  };
  // Wires the content's and the scene's events; called once, by the host's
  // constructor.
  void Wire(Events HostEvents);

  PageScene& Scene() { return *scene_; }
  const PageScene& Scene() const { return *scene_; }
  TDOCContent& Content() { return content_; }
  const TDOCContent& Content() const { return content_; }
  TVCLObject& Objects() { return objects_; }
  const TVCLObject& Objects() const { return objects_; }

  // The self-drawn control or drawing named `Focused` took the focus: every
  // other self-drawn text box of the objects and of the scene loses it, so
  // that one caret shows (names compared case-free).
  void KeepOneEditFocus(std::string_view Focused);

  // How scripts find the objects they name: the first page object, or the
  // first scene node, whose name equals `Name` without regard to case;
  // nullptr when there is none.
  TVCLBoard* FirstObject(std::string_view Name);
  // Every page object of that name, in the page's order.
  std::vector<TVCLBoard*> ObjectsNamed(std::string_view Name);
  SceneNode* FirstNode(std::string_view Name);

  // The pointer moved to a point of the host's view, whose page is
  // scrolled by `ScrollOffset`: a link left behind loses its hover look;
  // the scene there takes the move first, else the page's text gets it, at
  // the point of the page. True when the scene took it; the tip of a link
  // left for a node that took it goes down (an empty tip to the host's
  // ObjectMessage), as the text's own moves take it down.
  //
  // A shown board drawn over the text hides it and takes the pointer there,
  // so the text then gets no move and no release (no link under the board
  // runs). A move onto a board clears the hover look, sets the default
  // cursor and sends the host's ObjectMessage an empty tip ("HINT "), which
  // takes down the tip of a link left behind.
  bool MouseMove(TShiftState Shift, int X, int Y, int ScrollOffset);
  // The pointer left the host's view: the scene and the objects let it go
  // (their hover looks, the controls that had it inside) and no link keeps
  // its hover look. The tip of the link it left goes down (an empty tip to
  // the host's ObjectMessage), as a move off the link takes it down; true
  // when that was sent. With no tip of the page's own up nothing is sent, so
  // that a tip the page around a nested document has just put up stays.
  bool MouseLeave();
  // The release over the page's text, at a point of the page.
  void TextMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

  // A wheel turn at a point of the host's view, whose page is scrolled by
  // `ScrollOffset`: the scene node there that scrolls takes it, else the
  // self-drawn control there; false when none scrolled, and the host's
  // text may scroll.
  bool MouseWheel(int WheelDelta, int X, int Y, int ScrollOffset);

  bool Allows(std::uint8_t Kind) const { return allowed_.test(Kind); }
  // The number that the next unnamed object is named after.
  int ObjectCounter() const { return objectCounter_; }
  void RestartNames() { objectCounter_ = kFirstObjectNumber; }

  // The layout's object-creation call for an object kind: an unnamed object
  // is named after its kind and the counter (Name gets the name); an object
  // the page already holds by that name is moved to the box, any other is
  // made by the factory. An object whose attributes cannot be read is not
  // made; what was made of it is freed.
  void PlaceObject(const std::string& Attributes, std::string& Name, int X, int Y, int Width, int Height,
                   std::uint8_t Kind, const std::string& Source);

  // Moves the named object there, keeping its size; the placement read, or
  // nothing when the text cannot be read (nothing moves then).
  std::optional<Placement> ObjectPlaced(const std::string& Text);

private:
  // Whether a link of the page under the pointer has its tip up.
  bool LinkTipUp() const;
  // Takes a tip down: an empty tip to the host's ObjectMessage.
  void SendNoTip();

  PageObjectHost& host_;
  std::bitset<256> allowed_;
  int objectCounter_ = kFirstObjectNumber;
  // Freed in the reverse order: the content calls back into the objects,
  // the objects into the scene.
  std::unique_ptr<PageScene> scene_;
  // The control of each kind that the view lends its scenes.
  std::map<int, TWeakRef<TComponent>> lentControls_;
  TVCLObject objects_;
  TDOCContent content_;
};
