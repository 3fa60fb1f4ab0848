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
  // The bytes of the item `target`; throws EStreamError when it is missing.
  virtual std::string Read(std::string_view target) = 0;
};

class TFolderPayload : public TPayload {
public:
  explicit TFolderPayload(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::string Read(std::string_view target) override;

private:
  std::filesystem::path folder_;
};

class TPackagePayload : public TPayload {
public:
  // `file` is a system path; a package that cannot be read holds nothing.
  explicit TPackagePayload(std::string_view file);
  std::string Read(std::string_view target) override;
  // False when the package could not be read.
  bool Ready() const { return ready_; }

private:
  TZIPPackage package_{true};
  bool ready_ = false;
};
