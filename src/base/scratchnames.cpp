/*
 * Builds scratch names of the form stem, process id, "-" and six letters or digits, and reads them
 * back. ScratchTemplate gives mkstemp or mkdtemp their template. A sweep gets a found name's maker
 * from ScratchMaker, then passes it with the opened scratch to ScratchMakerEnded.
 */
#include "base/scratchnames.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>

#include "base/gbk.h"

namespace {

// mkstemp's and mkdtemp's template: its X's become letters and digits.
constexpr std::string_view kLetters = "XXXXXX";

bool IsLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string ScratchName(std::string_view stem, pid_t maker, std::string_view letters) {
  return std::string(stem) + std::to_string(maker) + "-" + std::string(letters);
}

std::string ScratchTemplate(std::string_view stem) { return ScratchName(stem, ::getpid(), kLetters); }

std::optional<pid_t> ScratchMaker(std::string_view name, std::string_view stem, bool caseless) {
  // The name must leave room for at least one digit of the id, after the stem, before "-" and the
  // six letters.
  if (name.size() <= stem.size() + 1 + kLetters.size()) return std::nullopt;
  const std::string_view head = name.substr(0, stem.size());
  if (caseless ? !gbk::equalsNoCase(head, stem) : head != stem) return std::nullopt;
  name.remove_prefix(stem.size());
  const std::string_view letters = name.substr(name.size() - kLetters.size());
  name.remove_suffix(kLetters.size());
  if (name.back() != '-' || !std::all_of(letters.begin(), letters.end(), IsLetterOrDigit)) return std::nullopt;
  name.remove_suffix(1);
  pid_t maker = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), maker);
  // For stem "a.s-" and name "a.s-1234-Ab12Cd", "1234" remains and parses whole to 1234. "0123",
  // "12x" and "0" give nothing.
  if (error != std::errc() || end != name.data() + name.size() || maker <= 0 || name[0] == '0') return std::nullopt;
  return maker;
}

bool ScratchMakerEnded(int fd, pid_t maker) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  // kill runs only once the lock is held. An EPERM from kill means the process lives, so the maker
  // has not ended.
  return locked == 0 && ::kill(maker, 0) != 0 && errno == ESRCH;
}
