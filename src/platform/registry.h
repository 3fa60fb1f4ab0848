#pragma once
// The registry values that the installer writes and the uninstaller deletes,
// kept under the key and value names that those programs use, in an INI
// file of our own: one "[key]" section per key, "name=value" lines below it.
// Keys and names match without regard to ASCII case, and a key's trailing
// "\" does not count, as in the registry. Values are bytes; "\" and control
// bytes are written as escapes so that every value reads back as it was.
//
// The file is $GOREADER_REGISTRY, else $XDG_CONFIG_HOME/goreader/registry.ini
// (or ~/.config/goreader/registry.ini). Each call reads the file afresh,
// because the installer and the uninstaller are separate programs. A file
// that is a link of the user's own to a regular file of the user's own is
// written through to that file; any other link is replaced by a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/service.h"

class RegistryStore {
public:
  explicit RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

  // Nothing when the key or the value is missing.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
  // Makes the key when it is missing. Throws EStreamError when the file
  // cannot be written.
  void WriteString(std::string_view key, std::string_view name, std::string_view value);
  // Removes the key with its values; false when there was no such key.
  // Throws EStreamError when the file cannot be written.
  bool DeleteKey(std::string_view key);

  // Whether the store's file can be read and written: it is a regular
  // file, or missing. A folder in its place makes every write fail, and a
  // pipe would keep its reader waiting; reads and writes throw for them.
  bool Usable() const;

  const std::filesystem::path& File() const { return file_; }
  // The file that a write replaces: File(), or the file that it links to
  // where a write goes through the link.
  std::filesystem::path WrittenFile() const;

  // The store in the user's file.
  static RegistryStore& Fallback();

private:
  std::filesystem::path file_;
};
