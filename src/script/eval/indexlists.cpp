#include "script/eval/indexlists.h"

#include "base/sysutils.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"

std::string ReplaceIndexLists(std::string text, const std::function<std::string(const std::string&)>& pieceValue) {
  if (script::FindOutsideQuotes(text, '[') == script::npos) return text;
  return FinishIndexLists(std::move(text), pieceValue);
}

std::string FinishIndexLists(std::string text, const std::function<std::string(const std::string&)>& pieceValue) {
  for (;;) {
    std::size_t close = script::FindOutsideQuotes(text, ']');
    std::size_t open =
        close == script::npos ? script::FindOutsideQuotes(text, '[') : script::FindLastOutsideQuotes(text, '[', close);
    if (close == script::npos) {
      if (open == script::npos) break;
      script::ScriptError("Missing ']' in '" + text + "'");
    }
    if (open == script::npos) script::ScriptError("Missing '[' in '" + text + "'");
    std::string list = text.substr(open + 1, close - open - 1);
    std::string values = "{";
    bool firstPiece = true;
    while (!list.empty()) {
      std::string piece = CutOutsideQuotes(list, ',');
      if (!firstPiece) values += ',';
      values += pieceValue(piece);
      firstPiece = false;
    }
    values += '}';
    text.replace(open, close + 1 - open, values);
  }
  bool inQuote = false;
  for (std::size_t i = 0; i < text.size(); i = gbk::nextChar(text, i)) {
    if (text[i] == '"') inQuote = !inQuote;
    if (inQuote) continue;
    if (gbk::isSingle(text, i, '{')) text[i] = '[';
    else if (gbk::isSingle(text, i, '}')) text[i] = ']';
  }
  return text;
}
