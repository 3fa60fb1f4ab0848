#pragma once
// The events through which a mark-up flow reaches beyond its text: pictures,
// image maps, link styles, embedded objects, page blocks and messages. The
// owner wires them right after creating the flow; an unassigned event is
// simply not called. Tables and cells pass them on to their own flows, and
// the runs of a flow use their flow's.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/events.h"

class TSingleMap;
struct TLinkStyle;

// Answers the image map of that name, or leaves nullptr.
using TFindMapEvent = std::function<void(const std::string& name, TSingleMap*& map)>;
// Answers the link style of that class name, or leaves nullptr.
using TFindStyleEvent = std::function<void(const std::string& name, TLinkStyle*& style)>;
// Creates (or, for a name that exists, moves) an embedded object. P1 is the
// form name or the attribute text, P3 the value, body or source; the owner
// may give an unnamed object a name by writing it into Name.
using TCreateObjectEvent = std::function<void(const std::string& P1, std::string& Name, int Left, int Top, int Width,
                                              int Height, std::uint8_t Kind, const std::string& P3)>;
// What the parser drops or mends in the text: a tag without its ">", an
// element left open at the end, an attribute that nothing reads, a picture
// that cannot be had. `at` is where in the flow's text the tag begins.
using TMarkupProblemEvent = std::function<void(std::size_t at, const std::string& what)>;
// Asked of an embedded object before it is created, with its kind, NAME as
// written and P1: what the object would not take of its attributes, each
// told as a problem at the object's tag. Only a check of the page asks it.
using TObjectProblemsEvent =
    std::function<std::vector<std::string>(std::uint8_t Kind, const std::string& Name, const std::string& P1)>;
// Map commands: create the map, set its width or its height, add an area
// from the text.
namespace mapcommand {
enum : int {
  Create = 0,
  Width = 1,
  Height = 2,
  WidthToo = 3,  // read as Width; nothing sends it
  AddArea = 4,
};
}  // namespace mapcommand
using TDefineMapEvent = std::function<void(const std::string& name, int command, const std::string& text)>;
// Bytes that a flow's layout is about to hold (its text, runs, pieces,
// tables, rows and cells), or, negative, bytes it lets go. The owner keeps
// them within its budget: it refuses by throwing, which ends the layout
// with what was made before; letting go never throws.
using THoldEvent = std::function<void(std::int64_t bytes)>;

struct TMarkupEvents {
  TGetImage OnImageRequest;
  TFindMapEvent OnFindMap;
  TFindStyleEvent OnFindStyle;
  TCreateObjectEvent OnCreateObject;
  // "name;x;y": where an embedded object now lies, in page coordinates.
  TSendMessage OnObjectPlaced;
  TDefineMapEvent OnDefineMap;
  // SCRIPT, STYLE and FRAMESET blocks; for SCRIPT the text left in the
  // variable is parsed in place of the script.
  TSendMessage OnPageBlock;
  // Directives, FORM, unknown tags, hover hints and clicked links.
  TSendMessage OnMessage;
  TMarkupProblemEvent OnMarkupProblem;
  TObjectProblemsEvent OnObjectProblems;
  THoldEvent OnHold;
};
