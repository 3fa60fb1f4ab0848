/*
 * Scans a comment for "&#" codes and reports, in order, its plain text and each code to a
 * CommentCodes handler, searching with the gbk helpers. CommentSounds keeps only the sound names,
 * through a handler that ignores text and marks. IsRelativeSoundName checks such a name piece by
 * piece.
 */
#include "pageobjects/board/commentcodes.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/sysutils.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

}  // namespace

void ReadCommentCodes(std::string_view comment, CommentCodes& codes) {
  std::size_t i = 0;
  while (i < comment.size()) {
    const std::size_t at = gbk::find(comment, "&#", i);
    if (at == npos) {
      codes.Text(comment.substr(i));
      break;
    }
    if (at > i) codes.Text(comment.substr(i, at - i));
    const std::size_t c = at + 2;
    // A "&#" at the very end stops the reading, and those two characters are not shown.
    if (c >= comment.size()) break;
    const char key = static_cast<char>(gbk::upper(comment.substr(c, 1))[0]);
    const std::size_t amp = gbk::find(comment, '&', c + 1);
    const std::size_t afterAmp = amp == npos ? comment.size() : amp + 1;
    if (key == 'L' || key == 'G') {
      const std::string_view escape = comment.substr(c, 2);
      if (escape == "LT") codes.Text("<");
      else if (escape == "GT") codes.Text(">");
      // The letter is matched ignoring case, but the pair is compared exactly. Anything other than
      // "LT" or "GT" drops only the "&#" and reads on from the letter, so "&#Lx" shows "Lx".
      i = escape == "LT" || escape == "GT" ? c + 2 : c;
    } else if (key == 'P') {
      codes.AutoPlay();
      // Everything up to and including the next "&" is skipped. Without an "&", the rest of the
      // comment goes.
      i = afterAmp;
    } else if (key == 'S') {
      const std::size_t end = amp == npos ? comment.size() : amp;
      // The name runs from after the letter to the next "&" or the end: "&#S beep &" gives "beep".
      codes.Sound(Trim(comment.substr(c + 1, end - c - 1)));
      i = afterAmp;
    } else {
      // The kind is one whole character, which may be more than one byte. Without an "&", the mark
      // has no point and reading goes on right after the kind.
      const std::size_t next = gbk::nextChar(comment, c);
      codes.Mark(comment.substr(c, next - c),
                 amp == npos ? std::nullopt : std::optional(comment.substr(next, amp - next)));
      i = amp == npos ? next : afterAmp;
    }
  }
}

std::vector<std::string> CommentSounds(std::string_view comment) {
  class Sounds : public CommentCodes {
  public:
    void Text(std::string_view) override {}
    void Sound(std::string name) override { names.push_back(std::move(name)); }
    void Mark(std::string_view, std::optional<std::string_view>) override {}
    std::vector<std::string> names;
  } sounds;
  ReadCommentCodes(comment, sounds);
  return sounds.names;
}

bool IsRelativeSoundName(std::string_view name) {
  // Empty names, names starting with a separator, and any name with ":" are refused.
  if (name.empty() || name.front() == '\\' || name.front() == '/' || gbk::find(name, ':') != npos) return false;
  while (!name.empty()) {
    // Each piece between "\" or "/" is checked, and a ".." piece anywhere, as in "a/../b", refuses
    // the name. Empty pieces from doubled separators pass.
    const std::size_t cut = std::min(gbk::find(name, '\\'), gbk::find(name, '/'));
    if (name.substr(0, cut) == "..") return false;
    name = cut == npos ? std::string_view() : name.substr(cut + 1);
  }
  return true;
}
