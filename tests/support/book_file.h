#pragma once
// Book packages that tests make: the bytes of a package of (member, bytes)
// pairs, or that package written at a path, its folders made.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/streams.h"
#include "package/packagewriter.h"

inline std::string BookBytes(const std::vector<std::pair<std::string, std::string>>& members, int version = 3,
                             std::string_view label = {}) {
  TMemoryStream bytes;
  TPackageWriter writer(bytes);
  for (const auto& [name, data] : members) writer.AddMember(name, data);
  writer.Finish(version, label);
  return bytes.Bytes();
}

inline void WriteBook(const std::filesystem::path& file,
                      const std::vector<std::pair<std::string, std::string>>& members, int version = 3,
                      std::string_view label = {}) {
  std::filesystem::create_directories(file.parent_path());
  WriteFileBytes(file, BookBytes(members, version, label));
}
