/*
 * Turns ";KEY;value;" attribute texts into the settings of boards, caption boxes, self-drawn
 * controls, drawings and grids, and splits object sources into a resource name and a parameter
 * string. Every key lookup goes through ValueOf. GivenValue treats an empty value as absent, and
 * IntOf, FlagOf and ColorOf convert on top of it, so a bad number or colour throws EConvertError
 * from the conversion. ReadObjectAttributes runs a kind's reader while a thread-local list
 * collects every key asked, then reports the keys in the text that no reader asked for.
 */
#include "viewer/objects/objectsettings.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/controls/popupmenu.h"
#include "platform/timer.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/vclboard.h"

namespace objectsettings {

namespace {

// A board's autoplay timer starts disabled with this interval.
constexpr int kAutoPlayInterval = 500;
// The board's speed menu: "很快", "快", "慢", "很慢".
constexpr std::array<const char*, 4> kSpeedItems = {"\xBA\xDC\xBF\xEC", "\xBF\xEC", "\xC2\xFD", "\xBA\xDC\xC2\xFD"};
// "棋谱传送中，请等待。。。": shown while a board's record is fetched.
constexpr const char* kLoadingComment =
    "\xC6\xE5\xC6\xD7\xB4\xAB\xCB\xCD\xD6\xD0\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD\xA1\xA3\xA1\xA3\xA1\xA3";
// The "YES" of flag attributes.
constexpr std::string_view kYes = "YES";

// A grid's colour: trimmed, and only a leading "#" read as "$".
std::optional<TColor> gridColorOf(std::string_view attributes, std::string_view key) {
  // Unlike ColorOf, which replaces every '#', only a leading '#' becomes '$', after trimming: "
  // #FF " reads as "$FF".
  std::optional<std::string> value = GivenValue(attributes, key);
  if (!value) return std::nullopt;
  std::string text = Trim(*value);
  if (text.starts_with('#')) text[0] = '$';
  return StringToColor(text);
}

// Unlike GivenValue, an empty value is returned as an empty string, then passed through
// DecodeSemicolon.
std::optional<std::string> decodedOf(std::string_view attributes, std::string_view key) {
  std::optional<std::string> value = ValueOf(attributes, key);
  if (!value) return std::nullopt;
  return DecodeSemicolon(*value);
}

// The keys that the readings of attributes ask for while an object's
// reading is followed; none is kept otherwise.
thread_local std::vector<std::string>* keysAsked = nullptr;

// Points keysAsked at a caller's list for its lifetime and restores the previous pointer on exit,
// so readings can nest and the list is never used after the scope ends.
class KeysFollowed {
public:
  explicit KeysFollowed(std::vector<std::string>& asked) : previous_(std::exchange(keysAsked, &asked)) {}
  ~KeysFollowed() { keysAsked = previous_; }
  KeysFollowed(const KeysFollowed&) = delete;
  KeysFollowed& operator=(const KeysFollowed&) = delete;

private:
  std::vector<std::string>* previous_;
};

// The keys of an attribute text, in their order, as far as its groups
// stand ";KEY;value;" one after the other.
std::vector<std::string> keysOf(std::string_view attributes) {
  // Groups stand end to end, each with its own leading ';': ";START;3;;XDIR;1;" gives START then
  // XDIR. Reading stops at the first place without a leading ';', or at a key or value with no
  // closing ';', so ";A;1;B;2;" gives only A.
  std::vector<std::string> keys;
  while (attributes.starts_with(';')) {
    attributes.remove_prefix(1);
    const std::size_t keyEnd = gbk::find(attributes, ';');
    if (keyEnd == std::string_view::npos) break;
    keys.emplace_back(attributes.substr(0, keyEnd));
    attributes.remove_prefix(keyEnd + 1);
    const std::size_t valueEnd = gbk::find(attributes, ';');
    if (valueEnd == std::string_view::npos) break;
    attributes.remove_prefix(valueEnd + 1);
  }
  return keys;
}

}  // namespace

std::optional<std::string> ValueOf(std::string_view attributes, std::string_view key) {
  // The key is asked as ";KEY;".
  if (keysAsked && key.size() > 2) keysAsked->emplace_back(key.substr(1, key.size() - 2));
  std::size_t at = gbk::find(attributes, key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = attributes.substr(at + key.size());
  // The value is the text after the first match, up to the next ';' or to the end when none
  // follows.
  return std::string(rest.substr(0, gbk::find(rest, ';')));
}

std::optional<std::string> GivenValue(std::string_view attributes, std::string_view key) {
  std::optional<std::string> value = ValueOf(attributes, key);
  // An empty value counts as absent, so the object keeps its default.
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::optional<int> IntOf(std::string_view attributes, std::string_view key) {
  std::optional<std::string> value = GivenValue(attributes, key);
  if (!value) return std::nullopt;
  return StrToInt(*value);
}

std::optional<bool> FlagOf(std::string_view attributes, std::string_view key) {
  std::optional<std::string> value = GivenValue(attributes, key);
  if (!value) return std::nullopt;
  // Only an exact "YES" is true; any other given value, "yes" included, is false.
  return *value == kYes;
}

std::optional<TColor> ColorOf(std::string_view attributes, std::string_view key) {
  std::optional<std::string> value = GivenValue(attributes, key);
  if (!value) return std::nullopt;
  return StringToColor(gbk::replaceChar(*value, '#', '$'));
}

ObjectHandler HandlerOf(std::string_view attributes) {
  static constexpr std::array<std::pair<ObjectEvent, std::string_view>, 6> kEvents = {{
      {ObjectEvent::Click, ";ONCLICK;"},
      {ObjectEvent::MouseMove, ";ONMOUSEMOVE;"},
      {ObjectEvent::MouseDown, ";ONMOUSEDOWN;"},
      {ObjectEvent::MouseUp, ";ONMOUSEUP;"},
      {ObjectEvent::KeyPress, ";ONKEYPRESS;"},
      {ObjectEvent::KeyDown, ";ONKEYDOWN;"},
  }};
  // The first event in this table's order whose key appears wins, even with an empty value. Later
  // events are ignored, and when none is present the handler is empty.
  for (auto [event, key] : kEvents)
    if (std::optional<std::string> function = ValueOf(attributes, key)) return {event, *function};
  return {};
}

ScriptedSource SplitSource(std::string_view source) {
  // A source without the prefix is all parameters, trimmed. With the prefix, the text up to the
  // first ';' is the resource name and the trimmed rest is its parameters; with no ';' there are
  // no parameters.
  if (!source.starts_with(kResourcePrefix)) return {"", Trim(source)};
  std::string_view rest = source.substr(kResourcePrefix.size());
  std::size_t semicolon = gbk::find(rest, ';');
  if (semicolon == std::string_view::npos) return {std::string(rest), ""};
  return {std::string(rest.substr(0, semicolon)), Trim(rest.substr(semicolon + 1))};
}

BoardSettings ReadBoardSettings(std::string_view attributes, std::string_view source) {
  BoardSettings settings;
  // The timer starts disabled and the speed menu is filled before the attributes are read. A
  // resource source replaces the comment with the loading text.
  settings.AutoPlayTimer = std::make_unique<TTimer>();
  settings.AutoPlayTimer->SetEnabled(false);
  settings.AutoPlayTimer->SetInterval(kAutoPlayInterval);
  settings.SpeedMenu = std::make_unique<TPopupMenu>();
  for (const char* item : kSpeedItems) settings.SpeedMenu->Add(item);
  ReadBoardAttributes(settings, attributes);
  if (source.starts_with(kResourcePrefix)) settings.Comment = kLoadingComment;
  return settings;
}

void ReadBoardAttributes(BoardSettings& settings, std::string_view attributes) {
  // START defaults to 1; every other field stays absent when its key is.
  settings.Start = IntOf(attributes, ";START;").value_or(1);
  settings.XDir = IntOf(attributes, ";XDIR;");
  settings.YDir = IntOf(attributes, ";YDIR;");
  settings.XPercent = IntOf(attributes, ";XPERCENT;");
  settings.YPercent = IntOf(attributes, ";YPERCENT;");
  settings.ShowAxis = FlagOf(attributes, ";SHOWAXIS;");
  settings.ReadOnly = FlagOf(attributes, ";READONLY;");
  settings.Color = GivenValue(attributes, ";COLOR;");
  settings.XType = IntOf(attributes, ";XTYPE;");
}

ObjectLook ReadObjectLook(std::string_view attributes) {
  ObjectLook settings;
  settings.BackColor = ColorOf(attributes, ";BGCOLOR;");
  settings.LineColor = ColorOf(attributes, ";LINE-COLOR;");
  settings.FontColor = ColorOf(attributes, ";FONT-COLOR;");
  settings.FontName = GivenValue(attributes, ";FONT-NAME;");
  settings.FontSize = IntOf(attributes, ";FONT-SIZE;");
  return settings;
}

SelfControlSettings ReadSelfControlSettings(std::string_view attributes) {
  SelfControlSettings settings;
  // The look part is read as for a caption box, then the first event handler.
  static_cast<ObjectLook&>(settings) = ReadObjectLook(attributes);
  settings.Handler = HandlerOf(attributes);
  return settings;
}

GridSettings ReadGridSettings(std::string_view attributes) {
  GridSettings settings;
  settings.WidthString = decodedOf(attributes, ";WIDTHSTRING;");
  if (settings.WidthString) {
    try {
      // The widths are parsed here only to check them; the grid gets the decoded string.
      ReadColumnWidths(*settings.WidthString);
    } catch (const EConvertError&) {
      // A ";" written in a tag reads as a blank, so widths written with it
      // arrive as one item.
      throw EConvertError("its column widths \"" + *settings.WidthString +
                          "\" do not read: each is a whole number, and they are separated by \"&#59\" (a \";\" "
                          "written in a tag reads as a blank)");
    }
  }
  if (std::optional<std::string> show = decodedOf(attributes, ";SHOWHEADER;"))
    settings.ShowHeader = gbk::upper(*show) == kYes;
  settings.HeaderString = decodedOf(attributes, ";HEADERSTRING;");
  settings.HeaderHeight = IntOf(attributes, ";HEADERHEIGHT;");
  settings.CellHeight = IntOf(attributes, ";CELLHEIGHT;");
  settings.OddColor = gridColorOf(attributes, ";ODDCOLOR;");
  settings.EvenColor = gridColorOf(attributes, ";EVENCOLOR;");
  settings.FontColor = gridColorOf(attributes, ";FONT-COLOR;");
  settings.SelectionColor = gridColorOf(attributes, ";SELECTION-COLOR;");
  settings.FontSize = IntOf(attributes, ";FONT-SIZE;");
  settings.FontName = GivenValue(attributes, ";FONT-NAME;");
  settings.MinRows = IntOf(attributes, ";MINROWS;");
  return settings;
}

std::vector<int> ReadColumnWidths(std::string_view widthString) {
  std::vector<int> widths;
  std::string_view rest = TrimView(widthString);
  while (!rest.empty()) {
    const std::string item = Trim(CutItem(rest, ';'));
    // The first blank item ends the list, and any items after it are not read.
    if (item.empty()) break;
    widths.push_back(StrToInt(item));
  }
  return widths;
}

std::string AttributesAsRead(std::uint8_t kind, std::string_view attributes) {
  switch (kind) {
    case okBoard:
    case okDefinedItem:
    case okSelfControl:
    case okShape: return gbk::upper(attributes);
    case okBoardInput: {
      // The form name, ";" and the board's attributes.
      const std::size_t semicolon = gbk::find(attributes, ';');
      // "F1;;START;2;" gives ";START;2;", and a text without ';' gives nothing to read.
      return semicolon == std::string_view::npos ? std::string() : gbk::upper(attributes.substr(semicolon + 1));
    }
    default: return std::string(attributes);
  }
}

ShapeSettings ReadShapeSettings(std::string_view attributes) {
  ShapeSettings settings;
  settings.Handler = HandlerOf(attributes);
  // Visible is read only for a drawing without an event handler.
  if (settings.Handler.Event == ObjectEvent::None) settings.Visible = FlagOf(attributes, ";VISIBLE;");
  return settings;
}

// Runs the same reader that making uses, discarding its settings, only to learn which keys it
// asks. The board reader skips ReadBoardSettings, so no timer or menu is made. A kind without a
// reader returns an empty reading with no unread keys. A key in the text that was never asked,
// such as a misspelt one, lands in Unread.
ObjectReading ReadObjectAttributes(std::uint8_t kind, std::string_view attributes) {
  const std::string read = AttributesAsRead(kind, attributes);
  ObjectReading reading;
  std::vector<std::string> asked;
  {
    const KeysFollowed followed(asked);
    switch (kind) {
      case okBoard:
      case okBoardInput: {
        BoardSettings board;
        ReadBoardAttributes(board, read);
        break;
      }
      case okDefinedItem: reading.FontSize = ReadObjectLook(read).FontSize; break;
      case okSelfControl: reading.FontSize = ReadSelfControlSettings(read).FontSize; break;
      case okShape: ReadShapeSettings(read); break;
      case okGrid: reading.FontSize = ReadGridSettings(read).FontSize; break;
      default: return reading;
    }
  }
  for (const std::string& key : keysOf(read))
    if (std::find(asked.begin(), asked.end(), key) == asked.end()) reading.Unread.push_back(key);
  return reading;
}

// Only the position and type name are set; size, canvas and binding are left to the caller.
std::unique_ptr<TVCLBoard> NewObjectEntry(std::uint8_t kind, const char* typeName, const PageObjectPlace& place) {
  auto entry = std::make_unique<TVCLBoard>(kind);
  entry->X = place.X;
  entry->Y = place.Y;
  entry->TypeName = typeName;
  return entry;
}

}  // namespace objectsettings
