/*
 * Returns the first page object that ObjectRole::ObjectsNamed gives for a name, or that object
 * only when its TypeName equals a type word.
 */
#include "viewer/commands/targets.h"

#include <vector>

namespace commands {

TVCLBoard* FirstEntry(ObjectRole& Objects, std::string_view Name) {
  std::vector<TVCLBoard*> entries = Objects.ObjectsNamed(Name);
  return entries.empty() ? nullptr : entries.front();
}

TVCLBoard* FirstEntryOf(ObjectRole& Objects, std::string_view Name, std::string_view Type) {
  TVCLBoard* entry = FirstEntry(Objects, Name);
  return entry && entry->TypeName == Type ? entry : nullptr;
}

}  // namespace commands
