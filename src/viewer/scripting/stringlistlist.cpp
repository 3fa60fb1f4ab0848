/*
 * Keeps scripts' named line lists as owned entries plus an index keyed by upper-cased name, and
 * accounts for every byte they hold. Each change to held text first asks Fits, which checks both
 * the registry's cap and the text budget, then applies Change, which moves heldBytes_ and the
 * lease together. So heldBytes_ tracks each entry's cost plus its lines' cost. LoadList reads its
 * lines through ReadSource, either from the loader hook or from a reader's file.
 */
#include "viewer/scripting/stringlistlist.h"

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/pagefiles.h"
#include "base/streams.h"
#include "platform/dialogs.h"
#include "script/values/workmeter.h"

namespace {

// A line holds its text and its string: a list of empty lines is not free.
std::size_t lineBytes(const std::string& line) { return sizeof(std::string) + line.size(); }

// Example: three empty lines cost three string objects and no text.
std::size_t bytesOf(const TStringList& lines) {
  std::size_t bytes = 0;
  for (int i = 0; i < lines.Count(); ++i) bytes += lineBytes(lines[i]);
  return bytes;
}

// A list's entry, with its name held twice: in the entry and in the index.
std::size_t entryBytes(const std::string& name) { return sizeof(TSingleStringList) + 2 * name.size(); }

}  // namespace

TSingleStringList* TStringListList::Find(const std::string& name) const {
  const auto it = byName_.find(gbk::upper(name));
  return it == byName_.end() ? nullptr : it->second;
}

// Example: holding 100 bytes, replacing 10 bytes by 30 gives 120, which is checked against the cap
// and the budget lease.
bool TStringListList::Fits(std::size_t removed, std::size_t added) const {
  const std::size_t after = heldBytes_ - removed + added;
  return after <= limits::kStringListBytes && held_.Fits(static_cast<std::int64_t>(after));
}

void TStringListList::Change(std::size_t removed, std::size_t added) {
  heldBytes_ = heldBytes_ - removed + added;
  held_.Resize(static_cast<std::int64_t>(heldBytes_));
}

void TStringListList::Add(std::unique_ptr<TSingleStringList> list) {
  // Add charges without checking; AddList and LoadList call Fits first.
  Change(0, entryBytes(list->Name) + bytesOf(list->Lines));
  byName_.emplace(gbk::upper(list->Name), list.get());
  lists_.push_back(std::move(list));
}

bool TStringListList::AddList(std::unique_ptr<TSingleStringList> List) {
  if (Find(List->Name) || Count() >= limits::kStringListsOfRegistry ||
      !Fits(0, entryBytes(List->Name) + bytesOf(List->Lines)))
    return false;
  Add(std::move(List));
  return true;
}

bool TStringListList::AddString(const std::string& Name, const std::string& Text) {
  TSingleStringList* list = Find(Name);
  if (!list || !Fits(0, lineBytes(Text))) return false;
  list->Lines.Add(Text);
  Change(0, lineBytes(Text));
  return true;
}

bool TStringListList::ClearList(const std::string& Name) {
  TSingleStringList* list = Find(Name);
  if (!list) return false;
  // The entry itself stays charged; only its lines are released.
  Change(bytesOf(list->Lines), 0);
  list->Lines.Clear();
  return true;
}

int TStringListList::GetListCount(const std::string& Name) const {
  TSingleStringList* list = Find(Name);
  // -1 tells a missing list apart from an empty one.
  return list ? list->Lines.Count() : -1;
}

std::string TStringListList::GetString(const std::string& Name, int Index) const {
  TSingleStringList* list = Find(Name);
  if (!list || Index < 0 || Index >= list->Lines.Count()) return {};
  return list->Lines[Index];
}

bool TStringListList::SetString(const std::string& Name, const std::string& Text, int Index) {
  TSingleStringList* list = Find(Name);
  if (!list || Index < 0 || Index >= list->Lines.Count()) return false;
  std::string& line = list->Lines[Index];
  // Only the text's length changes: replacing "ab" by "abcde" adds 3 bytes.
  if (!Fits(line.size(), Text.size())) return false;
  Change(line.size(), Text.size());
  line = Text;
  return true;
}

bool TStringListList::ReadSource(const std::string& source, TStringList& lines) {
  if (OnLoadScriptStream) {
    std::unique_ptr<TMemoryStream> stream = std::make_unique<TMemoryStream>();
    OnLoadScriptStream(source, stream, 0);
    lines.Clear();
    // The loader may leave the stream null; the list then loads empty and the call still succeeds.
    if (stream) {
      // The bytes are charged before parsing, and reading starts from the stream's start whatever
      // position the loader left.
      script::ChargeLines(stream->Bytes());
      stream->SetPosition(0);
      lines.LoadFromStream(*stream);
    }
    return true;
  }
  // Without a loader only the reader's own folders are read.
  std::error_code ec;
  std::optional<std::filesystem::path> file = pagefiles::InDataOrSystem(source, pagefiles::Use::Read);
  if (!file || !std::filesystem::is_regular_file(*file, ec)) {
    Current<DialogService>().ShowMessage("ERROR:The file not found!" + source);
    return false;
  }
  // A file whose text could never be held is not read.
  const std::uintmax_t size = std::filesystem::file_size(*file, ec);
  // The size is checked before reading, so an oversized file is never read into memory; these
  // refusals show no message.
  if (ec || size > limits::kStringListBytes || !held_.Fits(static_cast<std::int64_t>(size))) return false;
  const std::string bytes = ReadFileBytes(*file);
  script::ChargeLines(bytes);
  lines.SetText(bytes);
  return true;
}

bool TStringListList::LoadList(const std::string& Name, const std::string& Source) {
  std::string name = gbk::upper(Name);
  // An empty registry takes any name; otherwise only an existing list may be refilled.
  TSingleStringList* list = lists_.empty() ? nullptr : Find(name);
  if (!lists_.empty() && !list) return false;
  TStringList lines;
  if (!ReadSource(Source, lines)) return false;
  const std::size_t removed = list ? bytesOf(list->Lines) : 0;
  const std::size_t added = bytesOf(lines);
  // A new list also pays for its entry; an existing one is charged only the difference between its
  // old and new lines.
  if (!Fits(removed, added + (list ? 0 : entryBytes(name)))) return false;
  if (!list) {
    auto made = std::make_unique<TSingleStringList>();
    made->Name = name;
    made->Lines = std::move(lines);
    Add(std::move(made));
    return true;
  }
  // Lines are replaced only after Fits passed, so a refusal leaves the old list intact.
  list->Lines = std::move(lines);
  Change(removed, added);
  return true;
}
