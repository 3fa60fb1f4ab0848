/*
 * Makes a uniquely named scratch folder under the system temporary folder and removes it, with its
 * contents, on destruction. TempInstall adds the install subfolders.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "base/streams.h"

namespace fs = std::filesystem;

namespace {
fs::path makeTemp() {
  std::string pattern = (fs::temp_directory_path() / "goreader-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in pattern itself, so pattern then names the folder it
  // created.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  return pattern;
}
}  // namespace

TempFolder::TempFolder() : path_(makeTemp()) {}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

fs::path TempFolder::write(std::string_view relative, std::string_view bytes) const {
  fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  WriteFileBytes(file, bytes);
  return file;
}

// The TempFolder base is built first, so path() already names the created folder here.
TempInstall::TempInstall() : exeDir_(path()) {
  for (const char* sub : {"data", "system", "cache"}) fs::create_directories(path() / sub);
}
