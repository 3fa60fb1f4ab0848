#pragma once
// What the installer writes: its payload items, named by their place in the
// install folder ("TelvoReader.exe", "system\MAIN", ...), read from a folder
// laid out like the install folder or from a package whose members carry
// those names.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "package/zippackage.h"

class TPayload {
public:
  virtual ~TPayload() = default;
  // Writes the item `target` to `file`, which it replaces whole only when
  // the item came whole; throws EStreamError when the item is missing or
  // damaged, and the file's own errors. Items are streamed, never held in
  // memory whole: the reader program is large.
  virtual void Write(std::string_view target, const std::filesystem::path& file) = 0;
};

class TFolderPayload : public TPayload {
public:
  explicit TFolderPayload(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void Write(std::string_view target, const std::filesystem::path& file) override;

private:
  std::filesystem::path folder_;
};

class TPackagePayload : public TPayload {
public:
  // `file` is a system path; a package that cannot be read holds nothing.
  // With `inMemory` the package's members are read into memory at once and
  // the file is no longer needed.
  explicit TPackagePayload(std::string_view file, bool inMemory = false);
  void Write(std::string_view target, const std::filesystem::path& file) override;
  // False when the package could not be read.
  bool Ready() const { return ready_; }

private:
  TZIPPackage package_;
  bool ready_ = false;
};
