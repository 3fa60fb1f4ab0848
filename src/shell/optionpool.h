#pragma once
// The option pool: numbered texts that pages keep for the life of the
// process. Slot n (n >= 1) is line n - 1, so the line count is one more
// than the highest slot set, or 0 when nothing is set. The lines come out
// of the scripts' text budget: a text that would pass it is refused, and
// the pool stays as it was.
#include <string>

#include "base/stringlist.h"
#include "script/values/textbudget.h"

class TOptionPool {
public:
  // Slots above this are refused: a page-given number would otherwise make
  // the list grow until memory runs out. The setting "options.max_slot".
  static int MaxSlot();

  // Slot 0 does nothing. A slot above MaxSlot, or a negative one, throws
  // EConvertError, and so does a text past the budget.
  void SetOption(int Slot, const std::string& Text);
  // "" unless 0 < Slot < GetCount().
  std::string GetOption(int Slot) const;
  void ClearOptions();
  int GetCount() const { return Options.Count(); }

  TStringList Options;

private:
  TextLease held_;
};
