/*
 * Keeps a registry of named line lists that scripts fill, read and load, found by a linear search
 * that ignores case. Every call goes through Find, so for a name the registry lacks the editing
 * calls return false, GetListCount gives -1 and GetString gives empty text. LoadList reads lines
 * through ReadSource, which uses the host's OnLoadScriptStream loader when one is set and
 * otherwise reads a file from the data or system folders.
 */
#include "viewer/stringlistlist.h"

#include "base/gbk.h"
#include "base/streams.h"
#include "platform/dialogs.h"
#include "script/values/scriptpaths.h"

TSingleStringList* TStringListList::Find(const std::string& name) const {
  for (const auto& list : lists_)
    if (gbk::equalsNoCase(list->Name, name)) return list.get();
  return nullptr;
}

// A name already present, in any case, is refused, and the list is freed along with its
// unique_ptr.
bool TStringListList::AddList(std::unique_ptr<TSingleStringList> List) {
  if (Find(List->Name)) return false;
  lists_.push_back(std::move(List));
  return true;
}

bool TStringListList::AddString(const std::string& Name, const std::string& Text) {
  TSingleStringList* list = Find(Name);
  if (list) list->Lines.Add(Text);
  return list != nullptr;
}

bool TStringListList::ClearList(const std::string& Name) {
  TSingleStringList* list = Find(Name);
  if (list) list->Lines.Clear();
  return list != nullptr;
}

int TStringListList::GetListCount(const std::string& Name) const {
  TSingleStringList* list = Find(Name);
  return list ? list->Lines.Count() : -1;
}

std::string TStringListList::GetString(const std::string& Name, int Index) const {
  TSingleStringList* list = Find(Name);
  // An index out of range, a negative one included, gives empty text and never throws.
  if (!list || Index < 0 || Index >= list->Lines.Count()) return {};
  return list->Lines[Index];
}

bool TStringListList::SetString(const std::string& Name, const std::string& Text, int Index) {
  TSingleStringList* list = Find(Name);
  if (!list || Index < 0 || Index >= list->Lines.Count()) return false;
  list->Lines[Index] = Text;
  return true;
}

bool TStringListList::ReadSource(const std::string& source, TStringList& lines) {
  if (OnLoadScriptStream) {
    std::unique_ptr<TMemoryStream> stream = std::make_unique<TMemoryStream>();
    // The loader takes the stream by reference and may replace or reset it, which is why the read
    // below checks for null.
    OnLoadScriptStream(source, stream, 0);
    lines.Clear();
    if (stream) {
      stream->SetPosition(0);
      lines.LoadFromStream(*stream);
    }
    // True even when the loader left no stream; the lines are then just empty.
    return true;
  }
  // Without a loader only the reader's own folders are read.
  std::error_code ec;
  std::optional<std::filesystem::path> file = script::FileInDataOrSystem(source);
  if (!file || !std::filesystem::is_regular_file(*file, ec)) {
    Current<DialogService>().ShowMessage("ERROR:The file not found!" + source);
    return false;
  }
  lines.LoadFromFile(*file);
  return true;
}

bool TStringListList::LoadList(const std::string& Name, const std::string& Source) {
  std::string name = gbk::upper(Name);
  // A new list is made only when the registry is empty; otherwise the upper-cased name must
  // already name a list, whose lines are replaced.
  if (lists_.empty()) {
    auto list = std::make_unique<TSingleStringList>();
    list->Name = name;
    // When the read fails, the new list is dropped and the registry stays empty.
    if (!ReadSource(Source, list->Lines)) return false;
    lists_.push_back(std::move(list));
    return true;
  }
  TSingleStringList* list = Find(name);
  return list && ReadSource(Source, list->Lines);
}
