/*
 * Stores numbered option texts and charges their memory to a text budget before the list changes.
 */
#include "shell/optionpool.h"

#include <algorithm>
#include <cstdint>

#include "base/settings.h"
#include "base/sysutils.h"

namespace {

constexpr int kDefaultMaxSlot = 10000;

}  // namespace

int TOptionPool::MaxSlot() { return settings::GetInt("options.max_slot", kDefaultMaxSlot); }

// For an empty pool and Slot 3, the list grows to 4 lines, and the budget grows by 4 string
// headers plus the text's bytes, minus nothing replaced. Resize runs before any line is added, so
// a refusal there leaves the list as it was.
void TOptionPool::SetOption(int Slot, const std::string& Text) {
  if (Slot == 0) return;
  if (Slot < 0 || Slot > MaxSlot()) throw EConvertError("Option slot " + std::to_string(Slot) + " out of range");
  // Every line holds its string, an empty one too.
  const std::int64_t lines = std::max(Options.Count(), Slot + 1);
  const std::int64_t old = Slot - 1 < Options.Count() ? HeldBytes(Options[Slot - 1]) : 0;
  held_.Resize(held_.Bytes() + (lines - Options.Count()) * static_cast<std::int64_t>(sizeof(std::string)) - old +
               HeldBytes(Text));
  while (Options.Count() <= Slot) Options.Add("");
  Options[Slot - 1] = Text;
}

void TOptionPool::ClearOptions() {
  Options.Clear();
  held_.Resize(0);
}

std::string TOptionPool::GetOption(int Slot) const {
  if (Slot <= 0 || Slot >= Options.Count()) return {};
  return Options[Slot - 1];
}
