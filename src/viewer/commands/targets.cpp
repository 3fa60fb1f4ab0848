#include "viewer/commands/targets.h"

#include <vector>

namespace commands {

TVCLBoard* FirstEntry(CommandHost& View, std::string_view Name) {
  std::vector<TVCLBoard*> entries = View.ObjectsNamed(Name);
  return entries.empty() ? nullptr : entries.front();
}

TVCLBoard* FirstEntryOf(CommandHost& View, std::string_view Name, std::string_view Type) {
  TVCLBoard* entry = FirstEntry(View, Name);
  return entry && entry->TypeName == Type ? entry : nullptr;
}

}  // namespace commands
