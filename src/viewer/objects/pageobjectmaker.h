#pragma once
// Where the object factory of a page host (the page view, a nested
// document) gets the page objects whose classes live in the libraries above
// the view: Go boards (board objects and the board inputs of forms),
// self-drawn controls, vector drawings and record grids. A program installs
// its maker with ScopedService<PageObjectMaker>.
// The fallback makes placeholders: boxes of the object's size, framed and
// labelled with the object's type word, that lay out and paint but take no
// input, so that a page still shows whole in a program that installs no
// maker (the view's own tests, tools that draw pages).
//
// The factory has read the page's attributes (a value that does not convert
// ends the call before anything is made) and loaded a "000" resource; a
// maker makes the object, wires its events to the host (PageObjectHost),
// places it, and applies the settings given; an absent setting leaves the
// object's own default. The factory then enters the object in the host's
// lists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/colors.h"
#include "base/pagerights.h"
#include "base/service.h"
#include "viewer/objects/vclboard.h"

class PageObjectHost;
class TMemoryStream;
class TPopupMenu;
class TTimer;

// Where an object goes and its name; page coordinates.
struct PageObjectPlace {
  std::string Name;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// The one script event of a self-drawn control or drawing that the page
// names, with the page function it runs.
enum class ObjectEvent { None, Click, MouseMove, MouseDown, MouseUp, KeyPress, KeyDown };
struct ObjectHandler {
  ObjectEvent Event = ObjectEvent::None;
  std::string Function;
};

// A board object (BOARDSHOW) or a form's board input (BOARDINPUT). The
// maker makes it visible and read-only, gives it the host's image provider,
// canvas and scroll offset, and its messages go to the host's BoardMessage;
// then
// the settings below, in their order, with the start step last.
struct BoardSettings {
  // The page's autoplay timer (disabled, 500 ms) and speed menu (its four
  // items made); the maker hands them to the board.
  std::unique_ptr<TTimer> AutoPlayTimer;
  std::unique_ptr<TPopupMenu> SpeedMenu;
  int Start = 1;
  std::optional<int> XDir;
  std::optional<int> YDir;
  std::optional<int> XPercent;
  std::optional<int> YPercent;
  std::optional<bool> ShowAxis;
  std::optional<bool> ReadOnly;
  // A colour text as the page wrote it; the board reads it.
  std::optional<std::string> Color;
  std::optional<int> XType;
  // Shown in the comment pane while the record is fetched; empty: none.
  std::string Comment;
};

// The colours and font that a self-drawn control or a caption box
// (DEFINEITEM) takes from its page; what is not given keeps the object's
// own.
struct ObjectLook {
  std::optional<TColor> BackColor;
  std::optional<TColor> LineColor;
  std::optional<TColor> FontColor;
  std::optional<std::string> FontName;
  std::optional<int> FontSize;
};

// A self-drawn control (SELFCONTROL). The maker sets the archive name (the
// host's package), the host's shown flag, the stream
// loader (LoadScriptStream), image requests (ProvideImage), link messages
// (ObjectMessage), the focus report (EditFocusChanged), the canvas, place,
// scroll offset and name; then the settings.
struct SelfControlSettings : ObjectLook {
  ObjectHandler Handler;
  // Set when not empty.
  std::string ParamStr;
  // The control's script unit, at position 0; none when the page names
  // none or it has not arrived yet.
  TMemoryStream* ScriptUnit = nullptr;
  // The rights of where the unit was read.
  PageRights UnitSource = PageRights::None();
};

// A vector drawing (SELFSVG), wired as a self-drawn control is.
struct ShapeSettings {
  ObjectHandler Handler;
  // Only read when the page names no event.
  std::optional<bool> Visible;
  std::string ParamStr;
  // The drawing's shape text, at position 0; none as for ScriptUnit.
  TMemoryStream* ShapeText = nullptr;
  // The rights of where the text was read.
  PageRights TextSource = PageRights::None();
};

// A record grid (GRIDOBJECT), a window control of the host's object parent:
// image requests go to ProvideImage, its messages to ObjectMessage.
struct GridSettings {
  // With "&#59" decoded to ";".
  std::optional<std::string> WidthString;
  std::optional<bool> ShowHeader;
  std::optional<std::string> HeaderString;
  std::optional<int> HeaderHeight;
  std::optional<int> CellHeight;
  std::optional<TColor> OddColor;
  std::optional<TColor> EvenColor;
  std::optional<TColor> FontColor;
  std::optional<TColor> SelectionColor;
  std::optional<int> FontSize;
  std::optional<std::string> FontName;
  // The grid has at least this many rows.
  std::optional<int> MinRows;
};

class PageObjectMaker {
public:
  virtual ~PageObjectMaker() = default;

  virtual std::unique_ptr<PageBoard> MakeBoard(PageObjectHost& Host, const PageObjectPlace& Place,
                                               BoardSettings& Settings) = 0;
  virtual std::unique_ptr<SelfDrawnControl> MakeSelfControl(PageObjectHost& Host, const PageObjectPlace& Place,
                                                            const SelfControlSettings& Settings) = 0;
  virtual std::unique_ptr<VectorShape> MakeShape(PageObjectHost& Host, const PageObjectPlace& Place,
                                                 const ShapeSettings& Settings) = 0;
  // A window control with the host's object parent, or a windowless object.
  virtual TVCLBoard::Object MakeGrid(PageObjectHost& Host, const PageObjectPlace& Place,
                                     const GridSettings& Settings) = 0;

  static PageObjectMaker& Fallback();
};
