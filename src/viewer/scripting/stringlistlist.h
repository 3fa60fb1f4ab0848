#pragma once
// The registry of named lists of text lines that scripts keep (the page's,
// and each self-drawn control's). Names compare without regard to case; a
// look-up finds the list of the name through an index and never creates
// one.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/stringlist.h"
#include "script/values/scripthooks.h"
#include "script/values/textbudget.h"

struct TSingleStringList {
  std::string Name;
  TStringList Lines;
};

class TStringListList {
public:
  // Reads a list's lines by member name; the owner wires it right after
  // creating the registry.
  TLoadStream OnLoadScriptStream;

  int Count() const { return static_cast<int>(lists_.size()); }
  // False, adding nothing, when a list of that name exists in any case or
  // the registry is full.
  bool AddList(std::unique_ptr<TSingleStringList> List);
  // False when there is no such list, or the text would pass
  // limits::kStringListBytes.
  bool AddString(const std::string& Name, const std::string& Text);
  bool ClearList(const std::string& Name);
  // The number of lines; -1 when there is no such list.
  int GetListCount(const std::string& Name) const;
  // Line Index (0-based); empty when there is no such list or line.
  std::string GetString(const std::string& Name, int Index) const;
  // False when there is no such list or line, or the text would pass
  // limits::kStringListBytes.
  bool SetString(const std::string& Name, const std::string& Text, int Index);
  // Fills the list of that name (upper-cased) with the lines of Source:
  // through OnLoadScriptStream, else from a file under "data\" or
  // "system\". A registry without lists makes the list; one with lists
  // fills only a list it has. False when nothing was loaded; lines that
  // would pass limits::kStringListBytes are not loaded, and the list stays as it was.
  bool LoadList(const std::string& Name, const std::string& Source);

private:
  TSingleStringList* Find(const std::string& name) const;
  // Reads Source into lines; false (after telling the user) when there is
  // no file to read.
  bool ReadSource(const std::string& source, TStringList& lines);

  // Adds a list, indexed by its upper-cased name.
  void Add(std::unique_ptr<TSingleStringList> list);
  // Whether the held text may change by `removed` bytes out and `added` in.
  bool Fits(std::size_t removed, std::size_t added) const;
  // Changes the held text by that much; Fits said it may.
  void Change(std::size_t removed, std::size_t added);

  std::vector<std::unique_ptr<TSingleStringList>> lists_;
  std::unordered_map<std::string, TSingleStringList*> byName_;
  std::size_t heldBytes_ = 0;
  TextLease held_;  // heldBytes_ in the text budget
};
