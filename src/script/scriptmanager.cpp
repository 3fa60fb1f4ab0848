/*
 * Registers routine texts, each parsed once on construction into an upper-case name and parameter
 * text. The manager keeps items in insertion order and finds them by trimmed, upper-cased name
 * with a linear search.
 */
#include "script/scriptmanager.h"

#include "base/sysutils.h"
#include "script/values/scripttext.h"

TScriptItem::TScriptItem(std::string text) : text_(std::move(text)) { ParseHeader(); }

void TScriptItem::ParseHeader() {
  // Parsing works on an upper-case copy, so name_ and params_ come out in upper case while text_
  // keeps its case.
  std::string t = gbk::upper(Trim(text_));
  // The FUNCTION test comes first, wherever the two words stand.
  std::size_t start = t.find("FUNCTION ");
  bool function = start != std::string::npos;
  if (!function) start = t.find("PROCEDURE ");
  if (start == std::string::npos) return;
  t.erase(0, start);
  // The header ends at " VAR ", or else at " BEGIN ", with a blank on each side. Without either,
  // the name stays empty.
  std::size_t end = t.find(" VAR ");
  if (end == std::string::npos) end = t.find(" BEGIN ");
  if (end == std::string::npos) return;
  std::string header = Trim(std::string_view(t).substr(0, end));
  std::size_t blank = header.find(' ');
  header = blank == std::string::npos ? std::string() : header.substr(blank + 1);
  // "FUNCTION Add(a, b: INTEGER): INTEGER; BEGIN" gives the name "ADD" and the params "A, B:
  // INTEGER".
  if (std::size_t open = header.find('('); open != std::string::npos) {
    name_ = Trim(std::string_view(header).substr(0, open));
    std::size_t close = header.find(')', open + 1);
    params_ = header.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    return;
  }
  std::size_t cut = header.find(';');
  // Without parentheses, "FUNCTION One: INTEGER; BEGIN" gives the name "ONE"; the cut falls at the
  // colon.
  if (function) cut = std::min(cut, header.find(':'));
  name_ = Trim(std::string_view(header).substr(0, cut));
}

TScriptItem* TScriptManager::AddRoutine(std::string text) {
  auto item = std::make_unique<TScriptItem>(std::move(text));
  // An unnamed or duplicate routine is discarded.
  if (item->Name().empty() || Find(item->Name())) return nullptr;
  items_.push_back(std::move(item));
  return items_.back().get();
}

const TScriptItem* TScriptManager::Find(std::string_view name) const {
  std::string key = gbk::upper(Trim(name));
  for (const auto& item : items_)
    if (item->Name() == key) return item.get();
  return nullptr;
}

bool TScriptManager::HasRoutine(std::string_view name) const { return Find(name) != nullptr; }

std::string TScriptManager::GetRoutineText(std::string_view name) const {
  const TScriptItem* item = Find(name);
  return item ? item->Text() : std::string();
}

std::string TScriptManager::GetRoutineParams(std::string_view name) const {
  const TScriptItem* item = Find(name);
  return item ? item->Parameters() : std::string();
}
