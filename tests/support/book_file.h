#pragma once
// Book packages that tests write: a package of (member, bytes) pairs at a
// path, its folders made.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/streams.h"
#include "package/packagewriter.h"

inline void WriteBook(const std::filesystem::path& file,
                      const std::vector<std::pair<std::string, std::string>>& members, int version = 3,
                      std::string_view label = {}) {
  std::filesystem::create_directories(file.parent_path());
  TFileStream out(file, FileMode::Create);
  TPackageWriter writer(out);
  for (const auto& [name, bytes] : members) writer.AddMember(name, bytes);
  writer.Finish(version, label);
}
