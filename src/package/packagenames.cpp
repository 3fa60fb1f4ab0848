/*
 * Splits member names with gbk::findLastOf, so a separator byte inside a double-byte character is
 * not taken for a separator, and checks the last part before it is used as a host file name.
 */
#include "package/packagenames.h"

#include "base/gbk.h"

namespace {

std::string_view afterLastOf(std::string_view name, std::string_view separators) {
  std::size_t at = gbk::findLastOf(name, separators);
  return at == std::string_view::npos ? name : name.substr(at + 1);
}

}  // namespace

// "/" is not a separator here, unlike in PlainFileName. For example, "A\\B:C.TXT" yields "C.TXT".
std::string FileNamePart(std::string_view name) { return std::string(afterLastOf(name, "\\:")); }

std::optional<std::string> PlainFileName(std::string_view name) {
  std::string_view plain = afterLastOf(name, "\\/:");
  // For example, "data\\.." yields ".." and is refused.
  if (plain.empty() || plain == "." || plain == ".." || plain.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(plain);
}

std::optional<std::string> HostFileName(std::string_view name) {
  std::optional<std::string> plain = PlainFileName(name);
  if (!plain) return std::nullopt;
  std::string host = gbk::toUtf8(*plain);
  // The same checks run again on the converted bytes.
  if (host.empty() || host == "." || host == ".." ||
      host.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    return std::nullopt;
  return host;
}
