/*
 * Reads "key = value" settings from a file found through environment variables. Lookups try
 * overrides first, then file values, then the caller's default. The parsed file is cached in one
 * process-wide store until Reset, which drops the overrides too.
 */
#include "base/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "base/sysutils.h"

namespace settings {
namespace {

struct Store {
  // Empty until the first lookup. An engaged but empty map means the file was read and gave
  // nothing, or could not be opened.
  std::optional<std::map<std::string, std::string, std::less<>>> file;
  std::map<std::string, std::string, std::less<>> overrides;
};

Store& store() {
  static Store s;
  return s;
}

std::filesystem::path settingsFile() {
  if (const char* p = std::getenv("GOREADER_SETTINGS"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::filesystem::path(x) / "goreader/settings.ini";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config/goreader/settings.ini";
  // An empty path opens no file, so every lookup falls through to its default.
  return {};
}

const std::map<std::string, std::string, std::less<>>& fileValues() {
  Store& s = store();
  if (!s.file) {
    s.file.emplace();
    std::ifstream in(settingsFile());
    std::string line;
    while (std::getline(in, line)) {
      std::string_view t = TrimView(line);
      // Section headers are skipped, so keys from every section share one map.
      if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') continue;
      std::size_t eq = t.find('=');
      // The line "  width = 40 " stores key "width" with value "40". A later line with the same
      // key replaces the earlier one.
      if (eq == std::string_view::npos) continue;
      (*s.file)[Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
    }
  }
  return *s.file;
}

}  // namespace

std::string Get(std::string_view key, std::string_view fallback) {
  const Store& s = store();
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  const auto& values = fileValues();
  if (auto it = values.find(key); it != values.end()) return it->second;
  return std::string(fallback);
}

// The default goes in as text, so a missing key parses back to the same number.
int GetInt(std::string_view key, int fallback) { return StrToIntDef(Get(key, IntToStr(fallback)), fallback); }

void Set(std::string_view key, std::string_view value) { store().overrides[std::string(key)] = std::string(value); }

void Reset() {
  store().overrides.clear();
  store().file.reset();
}

}  // namespace settings
