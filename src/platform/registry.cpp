/*
 * Keeps registry-style string values in a text file. The whole file is parsed on every call and
 * rewritten whole on every change. Load reads "[key]" sections and name=value lines into Keys, and
 * Unescape decodes each value. Save writes them back through Escape to the path FileWrittenFor
 * resolves. Key names match without regard to case or trailing backslashes.
 */
#include "platform/registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/stringlist.h"

namespace fs = std::filesystem;

namespace {

struct Value {
  std::string Name;
  std::string Text;
};

struct Key {
  std::string Name;
  std::vector<Value> Values;
};

std::string_view WithoutTrailingBackslash(std::string_view key) {
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  return key;
}

bool SameKey(std::string_view a, std::string_view b) {
  return gbk::equalsNoCase(WithoutTrailingBackslash(a), WithoutTrailingBackslash(b));
}

std::string Escape(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    // The backslash is doubled so that Unescape can tell it apart from an escape. Control bytes
    // become "\xHH", so a newline in a value stays on its line; 0x0A becomes "\x0A".
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      out.push_back(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The doubled backslash is tested first, so "\\\\x41" reads back as a backslash and "x41", not
    // as 'A'.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      // The high digit comes first: "\x1F" gives 31. A backslash not followed by two hex digits is
      // kept as it stands.
      out.push_back(static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3])));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<Key> Load(const fs::path& file) {
  std::vector<Key> keys;
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked, reads as a store with no keys.
  if (!fs::exists(file, ec)) return keys;
  TStringList lines;
  lines.SetText(ReadRegularFileBytes(file));
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    // A section line needs at least its two brackets, so "[]" is a key with an empty name.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      keys.push_back({line.substr(1, line.size() - 2), {}});
    } else if (std::size_t eq = line.find('='); eq != std::string::npos && !keys.empty()) {
      // The line is split at the first '=', so names cannot hold '=' but values can. Value lines
      // before any section, and lines of any other shape, are dropped.
      keys.back().Values.push_back({line.substr(0, eq), Unescape(std::string_view(line).substr(eq + 1))});
    }
  }
  return keys;
}

// The file that a save replaces: the store's own, or, where that is a link
// of this user's to a regular file of this user's (kept with the user's
// other settings, say), that file, so that the link stays. A link of
// anyone else's, or to anything else, is replaced by the store's own file.
fs::path FileWrittenFor(const fs::path& file) {
  struct stat link {};
  // The store's own path is used unless it is a symbolic link owned by the effective user.
  if (::lstat(file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid != ::geteuid()) return file;
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  struct stat info {};
  // The fully resolved target must be a regular file of the same user; otherwise the link itself
  // is replaced.
  if (ec || ::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return file;
  return target;
}

// A store without keys leaves no file behind, nor the folder made for it
// when nothing else is in it; a file written through a link is emptied
// instead. Scratch files of writers killed before they ended go too.
void Save(const fs::path& file, const std::vector<Key>& keys) {
  const fs::path written = FileWrittenFor(file);
  RemoveReplacingScratch(written);
  // Only a file that is not reached through a link is removed. A linked file falls through and is
  // written empty.
  if (keys.empty() && written == file) {
    ::unlink(file.c_str());
    ::rmdir(file.parent_path().c_str());
    return;
  }
  std::string text;
  for (const Key& key : keys) {
    text += "[" + key.Name + "]\n";
    // Names are written unescaped; only values are escaped.
    for (const Value& value : key.Values) text += value.Name + "=" + Escape(value.Text) + "\n";
  }
  std::error_code ec;
  // Errors are ignored here; ReplaceFileBytes reports a folder that could not be made.
  fs::create_directories(written.parent_path(), ec);
  ReplaceFileBytes(written, text);
}

fs::path UserFile() {
  // Empty variables count as unset. When none is set, the path is empty.
  if (const char* p = std::getenv("GOREADER_REGISTRY"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return fs::path(x) / "goreader/registry.ini";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".config/goreader/registry.ini";
  return {};
}

}  // namespace

std::optional<std::string> RegistryStore::ReadString(std::string_view key, std::string_view name) const {
  // Every section matching the key is searched in file order, and the first value with the name
  // wins.
  for (const Key& k : Load(file_)) {
    if (!SameKey(k.Name, key)) continue;
    for (const Value& v : k.Values)
      if (gbk::equalsNoCase(v.Name, name)) return v.Text;
  }
  return std::nullopt;
}

void RegistryStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  std::vector<Key> keys = Load(file_);
  Key* target = nullptr;
  for (Key& k : keys)
    if (SameKey(k.Name, key)) target = &k;
  // A new key is stored without its trailing backslashes.
  if (!target) target = &keys.emplace_back(Key{std::string(WithoutTrailingBackslash(key)), {}});
  for (Value& v : target->Values) {
    if (gbk::equalsNoCase(v.Name, name)) {
      v.Text = value;
      Save(file_, keys);
      return;
    }
  }
  target->Values.push_back({std::string(name), std::string(value)});
  Save(file_, keys);
}

bool RegistryStore::DeleteKey(std::string_view key) {
  std::vector<Key> keys = Load(file_);
  // erase_if returns the number removed, and every duplicate section of the key goes.
  auto end = std::erase_if(keys, [&](const Key& k) { return SameKey(k.Name, key); });
  if (end == 0) return false;
  Save(file_, keys);
  return true;
}

fs::path RegistryStore::WrittenFile() const { return FileWrittenFor(file_); }

bool RegistryStore::Usable() const {
  struct stat info {};
  // stat follows links. A missing file counts as usable; any other failure does not.
  if (::stat(file_.c_str(), &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode);
}

RegistryStore& RegistryStore::Fallback() {
  // Built once, on the first call, from the environment at that moment.
  static RegistryStore user(UserFile());
  return user;
}
