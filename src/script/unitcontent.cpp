#include "script/unitcontent.h"

#include <filesystem>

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

}  // namespace

void TUnitContent::Parse(std::string source) {
  Clear();
  for (char& c : source)
    if (c == '\r' || c == '\n') c = ' ';
  // Every word, the last too, ends with a blank.
  source = Trim(source) + " ";
  std::string_view text = source;
  bool implementation = false;
  for (SkipBlanks(text); !text.empty(); SkipBlanks(text)) {
    std::string_view word = CutBefore(text, ' ');
    std::string upper = gbk::upper(word);
    if (upper == "UNIT") {
      unitName_ = Trim(CutBefore(text, ';'));
    } else if (upper == "USES") {
      ReadUses(text);
    } else if (upper == "VAR") {
      ReadVarSection(text);
    } else if (upper == "IMPLEMENTATION") {
      implementation = true;
    } else if (upper == "PROCEDURE" || upper == "FUNCTION") {
      ReadRoutine(text, upper == "FUNCTION", implementation);
    }
  }
}

void TUnitContent::ReadUses(std::string_view& text) {
  const std::string names = std::string(CutBefore(text, ';')) + ",";
  std::string_view list = names;
  while (!list.empty()) uses_.Add(Trim(CutBefore(list, ',')));
}

void TUnitContent::ReadVarSection(std::string_view& text) {
  for (;;) {
    std::size_t semicolon = text.find(';');
    if (semicolon == std::string::npos) return;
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
      if (!name.empty()) variables_.AddElement(name + sizeText, code, "", "");
    }
  }
}

void TUnitContent::ReadRoutine(std::string_view& text, bool function, bool implementation) {
  std::size_t semicolon = text.find(';');
  // The header runs to the first semicolon: a bracket or a colon past it
  // belongs to what follows.
  const std::string_view header = text.substr(0, semicolon);
  std::size_t open = header.find('(');
  std::string name, params;
  if (open != std::string::npos && open < semicolon) {
    name = Trim(text.substr(0, open));
    std::size_t close = text.find(')', open);
    params = Trim(text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
  } else {
    std::size_t end = semicolon;
    if (function) end = std::min(end, header.find(':'));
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
  }
  TPrgElmts& list = function ? functions_ : procedures_;
  list.DeleteElement(name);
  list.AddElement(name, 1, params, body);
}
