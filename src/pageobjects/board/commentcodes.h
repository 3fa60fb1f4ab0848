#pragma once
// The codes of a move's comment, read as the board reads them when it
// shows the move: "&#LT" and "&#GT" stand for "<" and ">"; "&#P...&" asks
// for autoplay and "&#Sname&" for a sound; any other "&#" + c + point +
// "&" marks the point with c. For the board and for the tools that check
// what a record's comments do.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CommentCodes {
public:
  virtual ~CommentCodes() = default;
  // Text of the comment to show as it stands ("<" and ">" for their codes).
  virtual void Text(std::string_view text) = 0;
  virtual void AutoPlay() {}
  // The name of a sound, its blanks around it taken off.
  virtual void Sound(std::string name) = 0;
  // A mark of kind `kind` (one character); its point's text up to the
  // closing "&", none when the code has no "&".
  virtual void Mark(std::string_view kind, std::optional<std::string_view> point) = 0;
};

// Reads the comment from its start, telling `codes` of each piece in order.
void ReadCommentCodes(std::string_view comment, CommentCodes& codes);

// The names of the sounds that the comment plays, in order.
std::vector<std::string> CommentSounds(std::string_view comment);

// Sound names come from comments, which the game server can also write: a
// name leaves for the page's loader only when it is a relative name without
// a drive, scheme or parent part, so that the loader can keep it inside
// the book, "data\" and "system\".
bool IsRelativeSoundName(std::string_view name);
