#include "platform/shelllink.h"

#include <sys/stat.h>

#include "base/gbk.h"
#include "base/streams.h"

namespace fs = std::filesystem;

namespace {

// The escapes of a string value; a leading blank would be dropped by
// readers, so it is written "\s".
std::string EscapeValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case ' ': out += i == 0 ? "\\s" : " "; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// One argument of an Exec line before the string escapes: in double quotes
// with '"', '`', '$' and '\' escaped by a backslash, and "%" doubled because
// a single one starts a field code.
std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out.push_back('\\');
    if (c == '%') out.push_back('%');
    out.push_back(c);
  }
  return out + "\"";
}

}  // namespace

fs::path ShellLinkFile(const fs::path& folder, std::string_view name) {
  return folder / (gbk::toUtf8(name) + ".desktop");
}

std::string DesktopEntryText(const TShellLink& link, std::string_view name) {
  std::string text = "[Desktop Entry]\n";
  text += "Version=1.0\n";
  text += "Name=" + EscapeValue(gbk::toUtf8(name)) + "\n";
  if (!link.Description.empty()) text += "Comment=" + EscapeValue(gbk::toUtf8(link.Description)) + "\n";
  if (!link.Url.empty()) {
    text += "Type=Link\n";
    text += "URL=" + EscapeValue(gbk::toUtf8(link.Url)) + "\n";
  } else {
    text += "Type=Application\n";
    text += "Exec=" + EscapeValue(QuoteExecArgument(link.Path.string())) + "\n";
    if (!link.WorkingDirectory.empty()) text += "Path=" + EscapeValue(link.WorkingDirectory.string()) + "\n";
  }
  if (!link.IconLocation.empty()) text += "Icon=" + EscapeValue(link.IconLocation.string()) + "\n";
  return text;
}

void SaveShellLink(const TShellLink& link, const fs::path& folder, std::string_view name) {
  fs::path file = ShellLinkFile(folder, name);
  ReplaceFileBytes(file, DesktopEntryText(link, name));
  // Desktops start an entry on the desktop only from a file marked as a
  // program.
  if (::chmod(file.c_str(), 0755) != 0) throw EStreamError("Cannot mark \"" + file.string() + "\" as a program.");
}
