#pragma once
// How the script commands find the objects a call names: the first page
// object or scene node whose name equals the object name without regard to
// case, and the interface of the object it holds. An object that does not
// offer the interface (a placeholder) is left alone.
#include <string>
#include <string_view>

#include "viewer/objectrole.h"
#include "viewer/objects/pageboard.h"
#include "viewer/objects/scenenode.h"
#include "viewer/objects/vclboard.h"

namespace commands {

// The first page object with the name, or nullptr.
TVCLBoard* FirstEntry(ObjectRole& Objects, std::string_view Name);
// The first page object with the name when its type word is `Type`.
TVCLBoard* FirstEntryOf(ObjectRole& Objects, std::string_view Name, std::string_view Type);

// The entry's object as the interface I, or nullptr.
template <class I>
I* As(const TVCLBoard* Entry) {
  if (!Entry) return nullptr;
  if (auto* it = dynamic_cast<I*>(Entry->Board())) return it;
  if (auto* it = dynamic_cast<I*>(Entry->CaptionBox())) return it;
  if (auto* it = dynamic_cast<I*>(Entry->Control())) return it;
  if (auto* it = dynamic_cast<I*>(Entry->Shape())) return it;
  return dynamic_cast<I*>(Entry->Window());
}

}  // namespace commands
