/*
 * Reads routine parameter texts into lists and keeps each list by its text.
 */
#include "script/parameter_list.h"

#include "base/sysutils.h"
#include "script/script_text.h"

ParameterList ReadParameters(std::string text) {
  ParameterList list;
  while (!text.empty()) {
    RoutineParameter parameter;
    // Each parameter takes two ';' cuts from the front of text, mode then name, with quotes
    // shielding ';'. The loop ends when text is used up.
    parameter.mode = CutOutsideQuotes(text, ';');
    parameter.name = Trim(CutOutsideQuotes(text, ';'));
    list.push_back(std::move(parameter));
  }
  return list;
}

std::shared_ptr<const ParameterList> ParameterLists::Of(const std::string& text) {
  auto it = lists_.find(text);
  if (it != lists_.end()) return it->second;
  // At 512 texts the whole map is emptied; lists already handed out stay alive through their
  // shared pointers.
  if (lists_.size() >= kMaxTexts) lists_.clear();
  auto list = std::make_shared<const ParameterList>(ReadParameters(text));
  lists_.emplace(text, list);
  return list;
}
