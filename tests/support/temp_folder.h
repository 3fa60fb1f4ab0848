#pragma once
// A scratch folder that tests use as the install folder; removed at the end.
#include <filesystem>
#include <string_view>

#include "base/paths.h"

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to a file below the folder (parents created).
  std::filesystem::path write(std::string_view relative, std::string_view bytes) const;

private:
  std::filesystem::path path_;
};

// A scratch install folder with data/, system/ and cache/ made, installed as
// ExeDir for its lifetime.
class TempInstall : public TempFolder {
public:
  TempInstall();

private:
  paths::ScopedExeDir exeDir_;
};
