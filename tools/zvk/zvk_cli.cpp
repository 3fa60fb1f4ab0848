/*
 * Turns the tool's arguments (without the program name) into one call on ZvkCommands and gives its
 * exit status. The first word picks the command, and parse splits the rest into plain words and
 * option values. The command, the number of words and which options are set must match one form in
 * kUsage, or the usage text is printed and 2 returned. An exception from any command is printed as
 * one "zvk:" line, giving 1.
 */
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/sysutils.h"
#include "terminal_text.h"
#include "zvk_commands.h"

namespace {

constexpr const char* kUsage =
    "usage: zvk list FILE\n"
    "       zvk extract FILE [MEMBER] -o DIR\n"
    "       zvk pack DIR -o FILE [--version N] [--label TEXT]\n"
    "       zvk label FILE [TEXT]\n"
    "       zvk check BOOK.zvk|DIR\n"
    "a label is read only when it begins with \"VR:\" or \"IX:\" (at most 128 bytes)\n";

// The arguments of one command: plain words in order, and the values of
// the options it allows.
struct Arguments {
  std::vector<std::string> words;
  std::optional<std::string> output, version, label;
};

// Scanning starts at index 1 because args[0] is the command. A lone "-" counts as a word, while
// any other unknown dash argument rejects the whole line. For example,
// ["extract","a.zvk","-o","out"] gives words {"a.zvk"} and output "out".
std::optional<Arguments> parse(const std::vector<std::string>& args, bool allowPackOptions) {
  Arguments parsed;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::optional<std::string>* option = nullptr;
    if (a == "-o") option = &parsed.output;
    else if (allowPackOptions && a == "--version") option = &parsed.version;
    else if (allowPackOptions && a == "--label") option = &parsed.label;
    else if (a.size() > 1 && a[0] == '-') return std::nullopt;
    if (!option) {
      parsed.words.push_back(a);
      continue;
    }
    // An option given twice, or last with no value, rejects the line. The next argument is taken
    // as the value even when it begins with '-'.
    if (i + 1 >= args.size() || *option) return std::nullopt;
    *option = args[++i];
  }
  return parsed;
}

int usage(std::ostream& err) {
  err << kUsage;
  return 2;
}

}  // namespace

int RunZvk(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usage(err);
  const std::string& command = args[0];
  // "--version" and "--label" are accepted as options only for pack; for other commands they fall
  // to the dash rule and are refused.
  std::optional<Arguments> a = parse(args, command == "pack");
  if (!a) return usage(err);
  const std::size_t n = a->words.size();
  try {
    ZvkCommands zvk(out, err);
    if (command == "list" && n == 1 && !a->output) return zvk.List(a->words[0]);
    if (command == "extract" && (n == 1 || n == 2) && a->output)
      return zvk.Extract(a->words[0], n == 2 ? std::optional(a->words[1]) : std::nullopt, *a->output);
    if (command == "check" && n == 1 && !a->output) return zvk.Check(a->words[0]);
    if (command == "label" && (n == 1 || n == 2) && !a->output)
      return zvk.Label(a->words[0], n == 2 ? std::optional(a->words[1]) : std::nullopt);
    if (command == "pack" && n == 1 && a->output) {
      // The version stays 3 when "--version" is absent.
      int version = 3;
      if (a->version && !TryStrToInt(*a->version, version)) {
        err << "zvk: --version needs a whole number\n";
        return 2;
      }
      return zvk.Pack(a->words[0], *a->output, version, a->label.value_or(""));
    }
  } catch (const std::exception& e) {
    err << "zvk: " << TerminalMessage(e.what()) << "\n";
    return 1;
  }
  // Reached by an unknown command, or a known one with the wrong word count or a missing or extra
  // "-o".
  return usage(err);
}
