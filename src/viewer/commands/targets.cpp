#include "viewer/commands/targets.h"

#include "base/gbk.h"
#include "viewer/formobject.h"
#include "viewer/pageboard.h"
#include "viewer/pagecore.h"
#include "viewer/scenenode.h"
#include "viewer/vclobject.h"

namespace commands {

TVCLBoard* FirstEntry(CommandHost& View, std::string_view Name) {
  for (int i = 0; i < View.Page().Objects().Count(); ++i)
    if (gbk::equalsNoCase(View.Page().Objects().Items(i).Name, Name)) return &View.Page().Objects().Items(i);
  return nullptr;
}

TVCLBoard* FirstEntryOf(CommandHost& View, std::string_view Name, std::string_view Type) {
  TVCLBoard* entry = FirstEntry(View, Name);
  return entry && entry->TypeName == Type ? entry : nullptr;
}

PageBoard* FirstFormBoard(CommandHost& View, std::string_view Name) {
  for (const auto& input : View.Forms().BoardInputs)
    if (gbk::equalsNoCase(input->Name, Name)) return input->Board.get();
  return nullptr;
}

SceneNode* FirstNode(CommandHost& View, std::string_view Name) {
  for (int i = 0; i < View.Page().Scene().NodeCount(); ++i)
    if (gbk::equalsNoCase(View.Page().Scene().Nodes(i).Name(), Name)) return &View.Page().Scene().Nodes(i);
  return nullptr;
}

}  // namespace commands
