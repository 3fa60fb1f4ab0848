#pragma once
// Whether the package files of a shelf file's books exist, for a whole
// load: each folder that books name is read once, so a shelf of many
// books costs one listing per folder instead of a walk down the path for
// every book. Answers as BookPackageExists does at the time the folder is
// read: names match without regard to ASCII case, and a link counts only
// when its target exists.
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/nameindex.h"

class PackageFolders {
public:
  bool Exists(std::string_view packagePath);

private:
  // Upper-cased host names of the entries of each folder, by the folder's
  // system path as books write it.
  std::unordered_map<std::string, NameIndex> folders_;
};
