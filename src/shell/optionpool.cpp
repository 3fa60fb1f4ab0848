#include "shell/optionpool.h"

#include "base/settings.h"
#include "base/sysutils.h"

namespace {

constexpr int kDefaultMaxSlot = 10000;

}  // namespace

int TOptionPool::MaxSlot() { return settings::GetInt("options.max_slot", kDefaultMaxSlot); }

void TOptionPool::SetOption(int Slot, const std::string& Text) {
  if (Slot == 0) return;
  if (Slot < 0 || Slot > MaxSlot()) throw EConvertError("Option slot " + std::to_string(Slot) + " out of range");
  while (Options.Count() <= Slot) Options.Add("");
  Options[Slot - 1] = Text;
}

std::string TOptionPool::GetOption(int Slot) const {
  if (Slot <= 0 || Slot >= Options.Count()) return {};
  return Options[Slot - 1];
}
