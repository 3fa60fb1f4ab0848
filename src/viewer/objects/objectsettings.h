#pragma once
// What the makers of page objects share, functions and one small record
// with no main class (the page view's object factory and the nested
// documents use them): reading an object's attribute text, pairs
// written ";KEY;value" with the keys upper-cased by the layout and each
// value running to the next ";", and the object list's new entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/colors.h"
#include "viewer/objects/pageobjectmaker.h"

namespace objectsettings {

// The value of `key` (";KEY;"); none when absent.
std::optional<std::string> ValueOf(std::string_view attributes, std::string_view key);
// A value that is there and not empty.
std::optional<std::string> GivenValue(std::string_view attributes, std::string_view key);
std::optional<int> IntOf(std::string_view attributes, std::string_view key);
// "YES" is true, any other value false.
std::optional<bool> FlagOf(std::string_view attributes, std::string_view key);
// "#" and six hexadecimal digits (the lowest byte red) or a colour name.
std::optional<TColor> ColorOf(std::string_view attributes, std::string_view key);
// The first event of ONCLICK, ONMOUSEMOVE, ONMOUSEDOWN, ONMOUSEUP,
// ONKEYPRESS, ONKEYDOWN that the attributes name; the others are not read.
ObjectHandler HandlerOf(std::string_view attributes);

// A source of a self-drawn control or drawing: "000", a resource name, ";"
// and the parameter text; or the parameter text alone.
struct ScriptedSource {
  std::string Resource;
  std::string ParamStr;
};
ScriptedSource SplitSource(std::string_view source);

// A board's settings: its autoplay timer and speed menu made, the
// attributes read, and the waiting comment when its record ("000" + a
// resource name) is still to be loaded.
BoardSettings ReadBoardSettings(std::string_view attributes, std::string_view source);
// The numbers, flags and colour that a board's attributes set, without its
// timer, menu and comment.
void ReadBoardAttributes(BoardSettings& settings, std::string_view attributes);
// The colours and font of a self-drawn control or a caption box.
ObjectLook ReadObjectLook(std::string_view attributes);
// A self-drawn control's colours, font and event handler; the caller adds
// the parameter text and the script unit.
SelfControlSettings ReadSelfControlSettings(std::string_view attributes);

// A record grid's settings, read from its attributes as written. Throws
// EConvertError where its column widths do not read.
GridSettings ReadGridSettings(std::string_view attributes);
// The column widths of a grid's width string, from the first column: its
// ";"-separated items, trimmed, up to the first empty one. Throws
// EConvertError for an item that is no whole number.
std::vector<int> ReadColumnWidths(std::string_view widthString);

// The attribute text that the maker of an object of `kind` reads: a
// board's, caption box's, self-drawn control's and drawing's upper-cased, a
// form's board input's after its form name and upper-cased, any other as
// written.
std::string AttributesAsRead(std::uint8_t kind, std::string_view attributes);
// A drawing's event handler and, where it names no event, whether it is
// shown; the caller adds the parameter text and the shape text.
ShapeSettings ReadShapeSettings(std::string_view attributes);

// What the maker of an object of `kind` takes from its attributes, read as
// it reads them: the font size they set (none for a kind without text and
// where they set none), and the keys that it never reads, which change
// nothing. Throws EConvertError where the maker does, and then the object
// is not made.
struct ObjectReading {
  std::optional<int> FontSize;
  std::vector<std::string> Unread;
};
ObjectReading ReadObjectAttributes(std::uint8_t kind, std::string_view attributes);

// A new entry of an object list, placed where the layout put the object.
std::unique_ptr<TVCLBoard> NewObjectEntry(std::uint8_t kind, const char* typeName, const PageObjectPlace& place);

}  // namespace objectsettings
