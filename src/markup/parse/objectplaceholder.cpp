#include "markup/parse/objectplaceholder.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/markupcodes.h"
#include "markup/pagelengths.h"
#include "markup/parse/tagattributes.h"
#include "markup/parse/tagcutters.h"
#include "platform/canvas.h"

namespace {

constexpr auto npos = std::string_view::npos;

constexpr std::array<std::string_view, 12> kMarkers = {
    markup::kMarkFormInput,  markup::kMarkInput,        markup::kMarkSelect,     markup::kMarkBoardShow,
    markup::kMarkDefineItem, markup::kMarkSelfSvg,      markup::kMarkGridObject, markup::kMarkSelfControl,
    markup::kMarkBoardInput, markup::kMarkFormTextArea, markup::kMarkTextArea,   markup::kMarkPicture};

// "浏览..." in GBK: the caption of a file field's button.
constexpr std::string_view kBrowseCaption = "\xE4\xAF\xC0\xC0...";

// A recognised key and the name it is written under in P1.
struct Key {
  std::string_view name;
  std::string_view written;
};
using KeyList = std::initializer_list<Key>;

const KeyList kBoardKeys = {{"START", "START"},       {"COLOR", "COLOR"},       {"SHOWAXIS", "SHOWAXIS"},
                            {"XDIRECTION", "XDIR"},   {"YDIRECTION", "YDIR"},   {"XPERCENT", "XPERCENT"},
                            {"READONLY", "READONLY"}, {"YPERCENT", "YPERCENT"}, {"XTYPE", "XTYPE"}};
const KeyList kItemKeys = {{"LINE-COLOR", "LINE-COLOR"}, {"FONT-NAME", "FONT-NAME"}, {"FONT-COLOR", "FONT-COLOR"},
                           {"FONT-SIZE", "FONT-SIZE"},   {"BGCOLOR", "BGCOLOR"},     {"XTYPE", "XTYPE"}};
const KeyList kControlKeys = {
    {"LINE-COLOR", "LINE-COLOR"}, {"FONT-NAME", "FONT-NAME"},     {"FONT-COLOR", "FONT-COLOR"},
    {"FONT-SIZE", "FONT-SIZE"},   {"ONCLICK", "ONCLICK"},         {"ONMOUSEMOVE", "ONMOUSEMOVE"},
    {"ONMOUSEUP", "ONMOUSEUP"},   {"ONMOUSEDOWN", "ONMOUSEDOWN"}, {"ONKEYPRESS", "ONKEYPRESS"},
    {"ONKEYDOWN", "ONKEYDOWN"},   {"BGCOLOR", "BGCOLOR"},         {"XTYPE", "XTYPE"}};
const KeyList kGridKeys = {{"WIDTHSTRING", "WIDTHSTRING"},
                           {"HEADERSTRING", "HEADERSTRING"},
                           {"SHOWHEADER", "SHOWHEADER"},
                           {"HEADERHEIGHT", "HEADERHEIGHT"},
                           {"CELLHEIGHT", "CELLHEIGHT"},
                           {"ODDCOLOR", "ODDCOLOR"},
                           {"EVENCOLOR", "EVENCOLOR"},
                           {"FONT-SIZE", "FONT-SIZE"},
                           {"FONT-NAME", "FONT-NAME"},
                           {"FONT-COLOR", "FONT-COLOR"},
                           {"SELECTION-COLOR", "SELECTION-COLOR"},
                           {"MINROWS", "MINROWS"}};

// How P3 is made from the body and SRC.
enum class Source { Body, BodyOrMember, MemberThenBody };

// The page objects whose placeholders differ only in their keys and sizes.
struct ObjectRule {
  std::string_view marker;
  std::uint8_t kind;
  const KeyList* keys;
  int width;
  int height;
  bool percentWidth;
  Source source;
};

const std::array<ObjectRule, 6> kObjectRules = {{
    {markup::kMarkBoardInput, 6, &kBoardKeys, 700, 570, false, Source::BodyOrMember},
    {markup::kMarkBoardShow, 101, &kBoardKeys, 700, 570, true, Source::BodyOrMember},
    {markup::kMarkDefineItem, 102, &kItemKeys, 100, 30, false, Source::BodyOrMember},
    {markup::kMarkSelfControl, 103, &kControlKeys, 100, 30, true, Source::MemberThenBody},
    {markup::kMarkSelfSvg, 108, &kControlKeys, 100, 30, true, Source::MemberThenBody},
    {markup::kMarkGridObject, 109, &kGridKeys, 100, 30, true, Source::Body},
}};

// INPUT's own reading: a quoted value runs to the next quotation mark,
// otherwise to the next blank when another "=" follows, else to the end.
std::vector<TTagAttribute> readInputAttributes(std::string_view text) {
  std::vector<TTagAttribute> attributes;
  for (std::size_t eq = gbk::find(text, '='); eq != npos; eq = gbk::find(text, '=')) {
    TTagAttribute a;
    a.Name = Trim(text.substr(0, eq));
    text = TrimView(text.substr(eq + 1));
    if (!text.empty() && text[0] == '"') {
      std::size_t close = gbk::find(text, '"', 1);
      a.Value = std::string(text.substr(1, close == npos ? npos : close - 1));
      text = close == npos ? std::string_view{} : text.substr(close + 1);
    } else if (gbk::find(text, '=') != npos) {
      std::size_t blank = gbk::find(text, ' ');
      a.Value = std::string(text.substr(0, blank));
      text = blank == npos ? std::string_view{} : text.substr(blank + 1);
    } else {
      a.Value = Trim(text);
      text = {};
    }
    attributes.push_back(std::move(a));
  }
  return attributes;
}

std::uint8_t inputKind(std::string_view type) {
  static const std::array<std::pair<std::string_view, std::uint8_t>, 7> kTypes = {
      {{"TEXT", 1},
       {"FILE", 2},
       {"SUBMIT", 3},
       {"RESET", 4},
       {"HIDDEN", TObjectRequest::kHiddenInput},
       {"RADIO", 8},
       {"PASSWORD", 9}}};
  std::string upper = gbk::upper(type);
  for (const auto& [name, kind] : kTypes)
    if (upper == name) return kind;
  return 1;
}

TObjectRequest inputRequest(const TPlaceholder& p, const TCanvas& canvas, const markup::TValueMend& mend) {
  TObjectRequest r;
  std::string type, value, onClick;
  const std::string* size = nullptr;
  auto attributes = readInputAttributes(p.AttributeText);
  for (const TTagAttribute& a : attributes) {
    std::string name = gbk::upper(a.Name);
    if (name == "TYPE") type = a.Value;
    else if (name == "NAME") r.Name = a.Value;
    else if (name == "VALUE") value = a.Value;
    else if (name == "SIZE") size = &a.Value;
    else if (name == "ONCLICK") onClick = a.Value;
  }
  r.Kind = inputKind(type);
  bool inForm = p.Marker == markup::kMarkFormInput;
  r.P1 = inForm ? p.FormName + " " : "";
  r.P3 = onClick.empty() ? value : value + "?ONCLICK?" + onClick;
  int textHeight = canvas.TextHeight("H");
  r.Height = inForm ? textHeight + 2 : static_cast<int>(Round(textHeight * 1.2));
  // A SIZE that cannot be read counts as none.
  std::optional<int> chars = size ? markup::ReadPageNumber("SIZE", *size, mend) : std::nullopt;
  if (chars) r.Width = markup::ClampLength(std::int64_t{*chars} * canvas.TextWidth("W"));
  else if (!value.empty()) r.Width = canvas.TextWidth(value);
  else r.Width = canvas.TextHeight("WW");
  if (r.Kind == 2) r.Width += canvas.TextWidth(kBrowseCaption) + 7;
  if (r.Kind == 8) r.Width = canvas.TextWidth("W");
  if (r.Kind == TObjectRequest::kHiddenInput) r.Width = r.Height = 0;
  return r;
}

TObjectRequest selectRequest(const TPlaceholder& p, const TCanvas& canvas) {
  TObjectRequest r;
  for (const TTagAttribute& a : ReadAttributes(p.AttributeText))
    if (gbk::upper(a.Name) == "NAME") r.Name = a.Value;
  r.Kind = 10;
  r.P1 = p.FormName;
  r.P3 = p.Body;
  // The option list holds value;label pairs: the labels are every second
  // item.
  int widest = 0;
  std::string_view options = p.Body;
  for (bool label = false; !options.empty(); label = !label) {
    std::string item = CutItem(options, ';');
    if (label) widest = std::max(widest, canvas.TextWidth(item));
  }
  r.Width = widest + canvas.TextWidth("WW") + 8;
  r.Height = canvas.TextHeight("H") + 2;
  return r;
}

TObjectRequest textAreaRequest(const TPlaceholder& p, const TCanvas& canvas, const markup::TValueMend& mend) {
  TObjectRequest r;
  int cols = 10, rows = 1;
  for (const TTagAttribute& a : ReadAttributes(p.AttributeText)) {
    std::string name = gbk::upper(a.Name);
    if (name == "NAME") r.Name = a.Value;
    else if (name == "COLS") cols = markup::ReadLength(name, a.Value, cols, mend);
    else if (name == "ROWS") rows = markup::ReadLength(name, a.Value, rows, mend);
  }
  r.Kind = p.Marker == markup::kMarkFormTextArea ? 5 : 105;
  r.P1 = p.FormName;
  r.P3 = p.Body;
  r.Width = markup::ClampLength(std::int64_t{cols} * canvas.TextWidth("W") + 12);
  r.Height = markup::ClampLength(std::int64_t{rows} * canvas.TextHeight("H") + 3);
  return r;
}

TObjectRequest objectRequest(const ObjectRule& rule, const TPlaceholder& p, int freeWidth,
                             const markup::TValueMend& mend) {
  TObjectRequest r;
  r.Kind = rule.kind;
  r.Width = rule.width;
  r.Height = rule.height;
  std::string keys, source;
  for (const TTagAttribute& a : ReadAttributes(p.AttributeText)) {
    std::string name = gbk::upper(a.Name);
    if (name == "NAME") {
      r.Name = a.Value;
    } else if (name == "WIDTH") {
      r.Width = rule.percentWidth ? ReadObjectWidth(a.Value, freeWidth, r.Width, mend)
                                  : markup::ReadLength(name, a.Value, r.Width, mend);
    } else if (name == "HEIGHT") {
      r.Height = markup::ReadLength(name, a.Value, r.Height, mend);
    } else if (name == "SRC" && rule.source != Source::Body) {
      source = a.Value;
    } else {
      auto key = std::find_if(rule.keys->begin(), rule.keys->end(), [&](const Key& k) { return k.name == name; });
      if (key != rule.keys->end()) keys.append(";").append(key->written).append(";").append(a.Value).append(";");
      else r.Unread.push_back(a.Name);
    }
  }
  r.P1 = rule.kind == 6 ? p.FormName + ";" + keys : keys;
  if (source.empty()) r.P3 = p.Body;
  else if (rule.source == Source::BodyOrMember) r.P3 = "000" + source;
  else r.P3 = "000" + source + ";" + p.Body;
  return r;
}

}  // namespace

bool IsPlaceholderMarker(std::string_view marker) {
  return std::find(kMarkers.begin(), kMarkers.end(), marker) != kMarkers.end();
}

TPlaceholder ReadPlaceholder(std::string_view text) {
  TPlaceholder p;
  p.Marker = std::string(text.substr(0, 3));
  std::string_view rest = text.substr(std::min<std::size_t>(3, text.size()));
  std::size_t blank = gbk::find(rest, ' ');
  p.FormName = std::string(rest.substr(0, blank));
  rest = blank == npos ? std::string_view{} : rest.substr(blank + 1);
  rest = AfterFirstBlank(rest);  // the tag word
  std::size_t second = gbk::find(rest, p.Marker);
  p.AttributeText = std::string(rest.substr(0, second));
  if (second != npos) p.Body = Trim(rest.substr(second + 3));
  return p;
}

int ReadObjectWidth(std::string_view value, int freeWidth, int fallback, const markup::TValueMend& mend) {
  std::optional<markup::TPageLength> width = markup::ReadPageLength("WIDTH", value, mend);
  if (!width) return fallback;
  if (!width->Percent) return markup::ClampLength(width->Number);
  return markup::ClampLength(Round(static_cast<double>(width->Number) * freeWidth / 100.0));
}

TObjectRequest MakeObjectRequest(const TPlaceholder& placeholder, const TCanvas& canvas, int freeWidth,
                                 const markup::TValueMend& mend) {
  const std::string& m = placeholder.Marker;
  if (m == markup::kMarkFormInput || m == markup::kMarkInput) return inputRequest(placeholder, canvas, mend);
  if (m == markup::kMarkSelect) return selectRequest(placeholder, canvas);
  if (m == markup::kMarkFormTextArea || m == markup::kMarkTextArea) return textAreaRequest(placeholder, canvas, mend);
  for (const ObjectRule& rule : kObjectRules)
    if (rule.marker == m) return objectRequest(rule, placeholder, freeWidth, mend);
  return {};
}
