#include "viewer/commands/targets.h"

#include "base/gbk.h"
#include "viewer/formobject.h"
#include "viewer/pageboard.h"
#include "viewer/pagecore.h"

namespace commands {

TVCLBoard* FirstEntry(CommandHost& View, std::string_view Name) { return View.Page().FirstObject(Name); }

TVCLBoard* FirstEntryOf(CommandHost& View, std::string_view Name, std::string_view Type) {
  TVCLBoard* entry = FirstEntry(View, Name);
  return entry && entry->TypeName == Type ? entry : nullptr;
}

PageBoard* FirstFormBoard(CommandHost& View, std::string_view Name) {
  for (const auto& input : View.Forms().BoardInputs)
    if (gbk::equalsNoCase(input->Name, Name)) return input->Board.get();
  return nullptr;
}

SceneNode* FirstNode(CommandHost& View, std::string_view Name) { return View.Page().FirstNode(Name); }

}  // namespace commands
