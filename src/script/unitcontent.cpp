#include "script/unitcontent.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "platform/dialogs.h"
#include "script/programbody.h"
#include "script/values/scripthooks.h"
#include "script/values/scripttext.h"

void TPrgElmts::AddElement(std::string name, std::uint8_t kind, std::string params, std::string body) {
  elements_.push_back({std::move(name), kind, std::move(body), std::move(params)});
}

void TPrgElmts::DeleteElement(std::string_view name) {
  for (auto it = elements_.begin(); it != elements_.end(); ++it) {
    if (it->name == name) {
      elements_.erase(it);
      return;
    }
  }
}

TPrgElmt TPrgElmts::FindElement(std::string_view name) const {
  for (const TPrgElmt& e : elements_)
    if (e.name == name) return e;
  return {};
}

TPrgElmt TPrgElmts::GetElement(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return elements_[static_cast<std::size_t>(index)];
}

void TUnitContent::Clear() {
  uses_.Clear();
  variables_.ClearElements();
  procedures_.ClearElements();
  functions_.ClearElements();
}

std::string TUnitContent::JoinLines(const TStringList& lines, std::vector<std::pair<std::size_t, int>>* starts) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    if (Trim(line).empty()) continue;
    if (!text.empty()) text += ' ';
    if (starts) starts->emplace_back(text.size(), i);
    text += line;
  }
  return text;
}

void TUnitContent::LoadLines(const TStringList& lines) { Parse(JoinLines(lines)); }

void LoadUnitInto(const TUnitContent& unit, TProgramBody& program,
                  const std::function<void(std::string& routine)>& addRoutine) {
  const TPrgElmts& variables = unit.Variables();
  for (int i = 0; i < variables.GetCount(); ++i) {
    TPrgElmt element = variables.GetElement(i);
    program.DeclareVar(element.name, element.kind);
  }
  for (const TPrgElmts* routines : {&unit.Procedures(), &unit.Functions()}) {
    for (int i = 0; i < routines->GetCount(); ++i) {
      std::string text = routines->GetElement(i).body;
      if (!text.empty()) addRoutine(text);
    }
  }
}

void TUnitContent::LoadFromStream(TStream& stream) {
  try {
    stream.SetPosition(0);
    TStringList lines;
    lines.LoadFromStream(stream);
    LoadLines(lines);
  } catch (const std::exception&) {
    Current<DialogService>().ShowMessage("anaylsis script error!");
  }
}

void TUnitContent::LoadFromFile(std::string_view fileName) {
  std::filesystem::path file = paths::HostPath(fileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  TStringList lines;
  lines.LoadFromFile(file);
  LoadLines(lines);
}

namespace {

// Cuts the text before the first `c` (all of it when there is none) and
// the `c` itself off the text. The text is a view that moves along the
// unit, so that reading a unit takes time in proportion to its length.
std::string_view CutBefore(std::string_view& text, char c) {
  std::size_t p = text.find(c);
  std::string_view part = text.substr(0, p);
  text.remove_prefix(p == std::string_view::npos ? text.size() : p + 1);
  return part;
}

// Drops the blanks and control bytes that begin the text.
void SkipBlanks(std::string_view& text) {
  std::size_t b = 0;
  while (b < text.size() && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  text.remove_prefix(b);
}

// The first place of one character at or after a place in the unit. The
// places asked for move forward only, so the place found last is kept while
// it lies ahead: each character is looked for once along the unit, however
// many headers ask (a header does not move the text on).
class NextOf {
public:
  NextOf(std::string_view unit, char c) : unit_(unit), c_(c) {}
  std::size_t From(std::size_t pos) {
    if (pos < from_ || (found_ != std::string_view::npos && found_ < pos)) {
      found_ = unit_.find(c_, pos);
      from_ = pos;
    }
    return found_;
  }

private:
  std::string_view unit_;
  char c_;
  // found_ is the first c_ at or after from_; nothing is looked for yet.
  std::size_t from_ = std::string_view::npos;
  std::size_t found_ = std::string_view::npos;
};

// The routines of one list read so far, each name once: a routine takes the
// place of an earlier one of its name, which is left empty, and stands after
// the others.
class RoutinesRead {
public:
  void Replace(TPrgElmt element) {
    auto [at, fresh] = places_.try_emplace(element.name, elements_.size());
    if (!fresh) {
      elements_[at->second].reset();
      at->second = elements_.size();
    }
    elements_.push_back(std::move(element));
  }
  void MoveTo(TPrgElmts& list) {
    for (std::optional<TPrgElmt>& e : elements_)
      if (e) list.AddElement(std::move(e->name), e->kind, std::move(e->params), std::move(e->body));
    elements_.clear();
    places_.clear();
  }

private:
  std::vector<std::optional<TPrgElmt>> elements_;
  std::unordered_map<std::string, std::size_t> places_;
};

}  // namespace

// One reading of a unit's text: where it has got to, the next places of
// the characters that end headers and declarations, the bytes it may still
// copy for its elements, and the routines read.
struct TUnitContent::Reading {
  explicit Reading(std::string_view unit)
      : unit(unit), text(unit), budget(static_cast<std::int64_t>(unit.size()) * limits::kUnitCopiedBytesPerByte) {}

  // The first `next` character at or after `offset` in the text, counted
  // from the start of the text, or npos.
  std::size_t Find(NextOf& next, std::size_t offset = 0) const {
    const std::size_t here = unit.size() - text.size();
    std::size_t p = next.From(here + offset);
    return p == std::string_view::npos ? p : p - here;
  }
  // Takes `bytes` about to be copied; a reading that would pass its bytes
  // stops with the unit's error.
  void Copy(std::size_t bytes) {
    budget -= static_cast<std::int64_t>(bytes);
    if (budget < 0) throw std::runtime_error("the unit's headers and declarations copy too much of it");
  }

  const std::string_view unit;
  std::string_view text;
  std::int64_t budget;
  NextOf semicolon{unit, ';'}, open{unit, '('}, close{unit, ')'}, colon{unit, ':'};
  RoutinesRead procedures, functions;
};

void TUnitContent::Parse(std::string source) {
  Clear();
  for (char& c : source)
    if (c == '\r' || c == '\n') c = ' ';
  // Every word, the last too, ends with a blank.
  source = Trim(source) + " ";
  Reading reading(source);
  std::string_view& text = reading.text;
  // The routines read stay when the reading stops with an error.
  auto keepRoutines = [&] {
    reading.procedures.MoveTo(procedures_);
    reading.functions.MoveTo(functions_);
  };
  try {
    bool implementation = false;
    for (SkipBlanks(text); !text.empty(); SkipBlanks(text)) {
      std::string_view word = CutBefore(text, ' ');
      std::string upper = gbk::upper(word);
      if (upper == "UNIT") {
        unitName_ = Trim(CutBefore(text, ';'));
      } else if (upper == "USES") {
        ReadUses(text);
      } else if (upper == "VAR") {
        ReadVarSection(reading);
      } else if (upper == "IMPLEMENTATION") {
        implementation = true;
      } else if (upper == "PROCEDURE" || upper == "FUNCTION") {
        ReadRoutine(reading, upper == "FUNCTION", implementation);
      }
    }
  } catch (...) {
    keepRoutines();
    throw;
  }
  keepRoutines();
}

void TUnitContent::ReadUses(std::string_view& text) {
  const std::string names = std::string(CutBefore(text, ';')) + ",";
  std::string_view list = names;
  while (!list.empty()) uses_.Add(Trim(CutBefore(list, ',')));
}

void TUnitContent::ReadVarSection(Reading& reading) {
  std::string_view& text = reading.text;
  for (;;) {
    std::size_t semicolon = reading.Find(reading.semicolon);
    if (semicolon == std::string::npos) return;
    // A declaration that ends the section stays in the text, to be read
    // again as what follows: it is counted each time.
    reading.Copy(semicolon);
    std::string declaration = Trim(text.substr(0, semicolon));
    std::string first = gbk::upper(declaration.substr(0, declaration.find(' ')));
    if (declaration.empty() || first == "FUNCTION" || first == "PROCEDURE" || first == "BEGIN" ||
        first == "IMPLEMENTATION" || first == "VAR")
      return;
    text.remove_prefix(semicolon + 1);
    std::size_t colon = declaration.find(':');
    std::string names = declaration.substr(0, colon);
    std::string type =
        colon == std::string::npos ? std::string() : Trim(std::string_view(declaration).substr(colon + 1));
    std::string sizeText;
    std::uint8_t code;
    if (gbk::upper(type.substr(0, 5)) != "ARRAY") {
      std::string t = gbk::upper(type);
      code = t == "BOOLEAN" ? kindBoolean : t == "INTEGER" ? kindInteger : t == "REAL" ? kindReal : kindString;
    } else {
      std::size_t open = type.find('['), close = type.find(']');
      if (open != std::string::npos && close != std::string::npos && close > open)
        sizeText = type.substr(open, close - open + 1);
      std::string element = close == std::string::npos ? std::string() : Trim(std::string_view(type).substr(close + 1));
      element = gbk::upper(Trim(element.size() > 2 ? std::string_view(element).substr(2) : std::string_view()));
      code = element == "INTEGER" ? kindIntegerArray : element == "REAL" ? kindRealArray : kindStringArray;
    }
    names += ",";
    std::string_view rest = names;
    while (!rest.empty()) {
      std::string name = Trim(CutBefore(rest, ','));
      if (name.empty()) continue;
      reading.Copy(name.size() + sizeText.size());
      variables_.AddElement(name + sizeText, code, "", "");
    }
  }
}

void TUnitContent::ReadRoutine(Reading& reading, bool function, bool implementation) {
  std::string_view& text = reading.text;
  // The header runs to the first semicolon: a bracket or a colon past it
  // belongs to what follows. The text stays where it is.
  const std::size_t semicolon = reading.Find(reading.semicolon);
  const std::size_t open = reading.Find(reading.open);
  std::string name, params;
  if (open != std::string::npos && open < semicolon) {
    std::size_t close = reading.Find(reading.close, open);
    reading.Copy(std::min(close, text.size()));
    name = Trim(text.substr(0, open));
    params = Trim(text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
  } else {
    std::size_t end = semicolon;
    if (function) end = std::min(end, reading.Find(reading.colon));
    reading.Copy(std::min(end, text.size()));
    name = Trim(text.substr(0, end));
  }
  std::string body;
  if (implementation) {
    body = function ? "FUNCTION " : "PROCEDURE ";
    // Pieces run to and include the next blank: up to the first BEGIN, then
    // until the END that closes it.
    auto nextPiece = [&text] {
      std::size_t blank = text.find(' ');
      std::string_view piece = text.substr(0, blank == std::string_view::npos ? text.size() : blank + 1);
      text.remove_prefix(piece.size());
      return piece;
    };
    while (!text.empty()) {
      std::string_view piece = nextPiece();
      body += piece;
      if (gbk::upper(Trim(piece)) == "BEGIN") break;
    }
    for (int depth = 1; depth != 0 && !text.empty();) {
      std::string_view piece = nextPiece();
      body += piece;
      std::string p = gbk::upper(Trim(piece));
      if (p == "BEGIN") ++depth;
      else if (p == "END" || p == "END;" || p == "END.") --depth;
    }
    reading.Copy(body.size());
  }
  (function ? reading.functions : reading.procedures).Replace({std::move(name), 1, std::move(body), std::move(params)});
}
