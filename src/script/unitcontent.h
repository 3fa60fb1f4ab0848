#pragma once
// Script units of self-drawn page controls: a unit name, a uses list,
// variable declarations, routine headers in an interface part and
// routine bodies in an implementation part, read word by word.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stringlist.h"

class TProgramBody;
class TStream;

// The values a self-drawn control gives the code of its unit besides the
// unit's own variables and the page's parameters.
inline constexpr std::string_view kControlValueNames[] = {
    "TRANSPARENT", "TRANSPARENTCOLOR", "PEN_COLOR",      "FONT_COLOR", "BRUSH_COLOR",
    "PEN_WIDTH",   "FONT_SIZE",        "BRUSH_STYLE",    "FONT_NAME",  "FONT_BOLD",
    "FONT_ITALIC", "FONT_UNDERLINE",   "FONT_STRIKEOUT", "SELF",       "ONCLICK",
    "WIDTH",       "HEIGHT",           "MOUSE_X",        "MOUSE_Y",    "ARCHIVENAME"};

struct TPrgElmt {
  std::string name;
  std::uint8_t kind = 0;
  std::string body;
  std::string params;
};

class TPrgElmts {
public:
  void AddElement(std::string name, std::uint8_t kind, std::string params, std::string body);
  // Removes the first element whose name equals `name` exactly.
  void DeleteElement(std::string_view name);
  // The first exact match, or an empty element.
  TPrgElmt FindElement(std::string_view name) const;
  // The element at a 0-based index, or an empty element.
  TPrgElmt GetElement(int index) const;
  int GetCount() const { return static_cast<int>(elements_.size()); }
  void ClearElements() { elements_.clear(); }

private:
  std::vector<TPrgElmt> elements_;
};

class TUnitContent;

// Loads a parsed unit as a self-drawn control does: declares its interface
// variables in `program` and hands the text of each routine to
// `addRoutine`; the program is compiled afterwards.
void LoadUnitInto(const TUnitContent& unit, TProgramBody& program,
                  const std::function<void(std::string& routine)>& addRoutine);

class TUnitContent {
public:
  // Reads the stream's lines from its start, drops blank ones, joins the
  // rest with one blank and parses; a parse error is shown as a message.
  void LoadFromStream(TStream& stream);
  // The same from a file; nothing when it does not exist, and a parse
  // error reaches the caller.
  void LoadFromFile(std::string_view fileName);
  void Parse(std::string text);
  // The text Parse reads from a unit's lines: the lines that are not blank,
  // joined with one blank. `starts` gets where each of them begins in it,
  // with its 0-based line index.
  static std::string JoinLines(const TStringList& lines, std::vector<std::pair<std::size_t, int>>* starts = nullptr);
  // Empties the uses list and the element lists; the unit name stays.
  void Clear();

  const std::string& UnitName() const { return unitName_; }
  const TStringList& Uses() const { return uses_; }
  const TPrgElmts& Variables() const { return variables_; }
  const TPrgElmts& Procedures() const { return procedures_; }
  const TPrgElmts& Functions() const { return functions_; }

private:
  struct Reading;
  void ReadUses(std::string_view& text);
  void ReadVarSection(Reading& reading);
  void ReadRoutine(Reading& reading, bool function, bool implementation);
  void LoadLines(const TStringList& lines);

  std::string unitName_;
  TStringList uses_;
  TPrgElmts variables_;
  TPrgElmts procedures_;
  TPrgElmts functions_;
};
