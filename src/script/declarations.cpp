#include "script/declarations.h"

#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "script/programbody.h"
#include "script/values/scripthooks.h"

namespace {

bool isIdentifier(std::string_view token) {
  if (token.empty() || (token[0] >= '0' && token[0] <= '9')) return false;
  for (char c : token)
    if (!gbk::isWordChar(c)) return false;
  return true;
}

// Type codes of the scalar type words.
int scalarType(std::string_view word) {
  if (word == "INTEGER") return kindInteger;
  if (word == "REAL") return kindReal;
  if (word == "STRING") return kindString;
  if (word == "BOOLEAN") return kindBoolean;
  return -1;
}

}  // namespace

void DeclareVariables(TProgramBody& Program, std::string source) {
  std::vector<std::string> pending;
  // The element type of the block's last array; 0 before the first.
  int arrayType = 0;
  auto declare = [&](int type, const std::string& dimensions) {
    for (auto name = pending.rbegin(); name != pending.rend(); ++name) Program.DeclareVar(*name + dimensions, type);
    pending.clear();
  };
  // The block is read through a view that moves along it, so that reading
  // takes time in proportion to its length.
  for (std::string_view text = TrimView(source); !text.empty(); text = TrimView(text)) {
    std::string token = CutTokenOfView(text);
    std::string word = gbk::upper(token);
    if (word == "VAR" || word == ";") continue;
    if (int type = scalarType(word); type >= 0) {
      declare(type, "");
      continue;
    }
    if (word == "ARRAY") {
      text = TrimView(text);
      std::size_t close = gbk::find(text, ']');
      std::string dimensions = close == std::string_view::npos ? std::string() : std::string(text.substr(0, close + 1));
      std::size_t end = gbk::find(text, ';');
      std::string declaration = gbk::upper(text.substr(0, end));
      if (gbk::contains(declaration, "INTEGER")) arrayType = kindIntegerArray;
      else if (gbk::contains(declaration, "STRING")) arrayType = kindStringArray;
      else if (gbk::contains(declaration, "REAL")) arrayType = kindRealArray;
      text = end == std::string_view::npos ? std::string_view() : text.substr(end);
      declare(arrayType, dimensions);
      continue;
    }
    if (!isIdentifier(token)) continue;
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    if (text.starts_with(',')) {
      pending.push_back(word);
    } else if (text.starts_with(':')) {
      text.remove_prefix(1);
      pending.push_back(word);
    } else if (text.starts_with(';')) {
      // A type word that is none of the known ones: the names before it
      // wait for the next group's type.
      text.remove_prefix(1);
    }
  }
}
