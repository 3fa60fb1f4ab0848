#include "platform/shelllink.h"

#include <sys/stat.h>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/stringlist.h"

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

// The string escapes undone.
std::string UnescapeValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    switch (text[++i]) {
      case 's': out.push_back(' '); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      default: out.push_back(text[i]);
    }
  }
  return out;
}

// The first argument of an Exec line whose string escapes are undone: in
// double quotes with its escapes, or up to the first blank; "%%" is "%".
std::string FirstExecArgument(std::string_view exec) {
  std::string out;
  std::size_t i = 0;
  if (!exec.empty() && exec[0] == '"') {
    for (i = 1; i < exec.size() && exec[i] != '"'; ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
      else if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%') ++i;
      out.push_back(exec[i]);
    }
    return out;
  }
  for (; i < exec.size() && exec[i] != ' '; ++i) {
    if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%') ++i;
    out.push_back(exec[i]);
  }
  return out;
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
  // A writer killed before it ended left its scratch file beside the entry.
  RemoveReplacingScratch(file);
  ReplaceFileBytes(file, DesktopEntryText(link, name));
  // Desktops start an entry on the desktop only from a file marked as a
  // program.
  if (::chmod(file.c_str(), 0755) != 0) throw EStreamError("Cannot mark \"" + file.string() + "\" as a program.");
}

std::optional<TShellLink> LoadShellLink(const fs::path& file) {
  std::string text;
  try {
    text = ReadRegularFileBytes(file);
  } catch (const EStreamError&) {
    return std::nullopt;
  }
  TStringList lines;
  lines.SetText(text);
  if (lines.Count() == 0 || lines[0] != "[Desktop Entry]") return std::nullopt;
  TShellLink link;
  for (int i = 1; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("[")) break;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, eq);
    const std::string value = UnescapeValue(std::string_view(line).substr(eq + 1));
    if (key == "Exec") link.Path = FirstExecArgument(value);
    else if (key == "Path") link.WorkingDirectory = value;
    else if (key == "URL") link.Url = gbk::fromUtf8(value);
  }
  return link;
}
