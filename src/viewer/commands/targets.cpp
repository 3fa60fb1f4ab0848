#include "viewer/commands/targets.h"

#include <system_error>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/streams.h"
#include "package/zippackage.h"
#include "script/values/scriptpaths.h"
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

void ReadBookMember(const std::string& Archive, const std::string& Member, TMemoryStream& Stream) {
  Stream.Clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(paths::HostPath(Archive), ec)) return;
  TZIPPackage book(true);
  book.Open(Archive);
  book.ExtractToStream(Stream, Member);
  book.Close();
  Stream.SetPosition(0);
}

bool ScriptFileAllowed(std::string_view Name) { return script::FileIn(script::kDataFolder, Name).has_value(); }

}  // namespace commands
