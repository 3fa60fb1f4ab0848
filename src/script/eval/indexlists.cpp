#include "script/eval/indexlists.h"

#include <vector>

#include "base/sysutils.h"
#include "base/workcount.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"
#include "script/values/workmeter.h"

std::string ReplaceIndexLists(std::string text, const std::function<std::string(const std::string&)>& pieceValue) {
  if (script::FindOutsideQuotes(text, '[') == script::npos) return text;
  return FinishIndexLists(std::move(text), pieceValue);
}

// The lists are replaced innermost first, each time the first list that
// closes, and what stands after a replacement is read again with the values
// put in (their quotes and brackets count). The text before the list
// replaced reads as before, so the reading goes on from where that list
// opened instead of from the start: the text is read once, with its values,
// and the replacements happen at the end of the text read so far.
std::string FinishIndexLists(std::string text, const std::function<std::string(const std::string&)>& pieceValue) {
  const std::string source = std::move(text);
  std::size_t taken = 0;  // the bytes of `source` read into `text`
  // Where every "[" outside quotes stands in `text`, the last one on top.
  std::vector<std::size_t> opens;
  bool inQuote = false;
  std::size_t i = 0;
  // The character at `i` is known once the byte after it is read in too.
  auto readTo = [&](std::size_t end) {
    if (text.size() >= end || taken >= source.size()) return;
    const std::size_t count = std::min(end - text.size(), source.size() - taken);
    text.append(source, taken, count);
    taken += count;
  };
  for (;;) {
    readTo(i + 2);
    if (i >= text.size()) break;
    const std::size_t next = gbk::nextChar(text, i);
    ThreadWorkCount().BytesSearched += next - i;
    const bool single = next == i + 1;
    if (text[i] == '"') {
      inQuote = !inQuote;
    } else if (!inQuote && single && text[i] == '[') {
      opens.push_back(i);
    } else if (!inQuote && single && text[i] == ']') {
      if (opens.empty()) script::ScriptError("Missing '[' in '" + text + source.substr(taken) + "'");
      const std::size_t open = opens.back();
      opens.pop_back();
      const std::string list = text.substr(open + 1, i - open - 1);
      const std::string after = text.substr(i + 1);
      std::string values = "{";
      bool firstPiece = true;
      for (QuoteCutter cut(list, ','); !cut.Done();) {
        std::string piece = cut.Next();
        if (!firstPiece) values += ',';
        const std::string value = pieceValue(piece);
        script::ChargeBytes(value.size());
        values += value;
        firstPiece = false;
      }
      values += '}';
      text.resize(open);
      text += values;
      text += after;
      // The "[" stood outside quotes: the reading goes on there as it was.
      i = open;
      continue;
    }
    i = next;
  }
  if (!opens.empty()) script::ScriptError("Missing ']' in '" + text + "'");
  inQuote = false;
  for (std::size_t k = 0; k < text.size(); k = gbk::nextChar(text, k)) {
    if (text[k] == '"') inQuote = !inQuote;
    if (inQuote) continue;
    if (gbk::isSingle(text, k, '{')) text[k] = '[';
    else if (gbk::isSingle(text, k, '}')) text[k] = ']';
  }
  return text;
}
