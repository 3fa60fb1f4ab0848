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

void DeclareVariables(TProgramBody& Program, std::string text) {
  std::vector<std::string> pending;
  // The element type of the block's last array; 0 before the first.
  int arrayType = 0;
  auto declare = [&](int type, const std::string& dimensions) {
    for (auto name = pending.rbegin(); name != pending.rend(); ++name) Program.DeclareVar(*name + dimensions, type);
    pending.clear();
  };
  for (text = Trim(text); !text.empty(); text = Trim(text)) {
    std::string token = CutToken(text);
    std::string word = gbk::upper(token);
    if (word == "VAR" || word == ";") continue;
    if (int type = scalarType(word); type >= 0) {
      declare(type, "");
      continue;
    }
    if (word == "ARRAY") {
      text = Trim(text);
      std::size_t close = gbk::find(text, ']');
      std::string dimensions = close == std::string::npos ? std::string() : text.substr(0, close + 1);
      std::size_t end = gbk::find(text, ';');
      std::string declaration = gbk::upper(std::string_view(text).substr(0, end));
      if (gbk::contains(declaration, "INTEGER")) arrayType = kindIntegerArray;
      else if (gbk::contains(declaration, "STRING")) arrayType = kindStringArray;
      else if (gbk::contains(declaration, "REAL")) arrayType = kindRealArray;
      text = end == std::string::npos ? std::string() : text.substr(end);
      declare(arrayType, dimensions);
      continue;
    }
    if (!isIdentifier(token)) continue;
    text = TrimLeft(text);
    if (text.starts_with(',')) {
      pending.push_back(word);
    } else if (text.starts_with(':')) {
      text.erase(0, 1);
      pending.push_back(word);
    } else if (text.starts_with(';')) {
      // A type word that is none of the known ones: the names before it
      // wait for the next group's type.
      text.erase(0, 1);
    }
  }
}
