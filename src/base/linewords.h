#pragma once
// The words that line breaking places, built character by character: which
// double-byte marks keep with their neighbours so that a line never begins
// with a closing mark nor ends with an opening one. The text run of pages
// and the rich-text box cut their texts with it.
#include <string>
#include <string_view>
#include <vector>

namespace gbk {

// Full-width marks that stay with the character before them: "，", "。",
// "：", "！", "？", and the closing marks "”", "’", "）", "》", "、", "；",
// "」", "』".
bool keepsWithPrevious(std::string_view character);
// Full-width opening marks that stay with the character after them: "“",
// "‘", "（", "《", "「", "『".
bool keepsWithNext(std::string_view character);
// Whether the text holds one or more opening marks and nothing else.
bool onlyOpeningMarks(std::string_view text);

}  // namespace gbk

// Collects the words: single bytes gather into the current word until it
// ends; every double-byte character is a word of its own unless it keeps
// with a neighbour.
class LineWords {
public:
  // A single byte joins the current word; a carriage return, blank, "!",
  // ",", ".", ":" or "?" then ends it.
  void AppendByte(char c);
  // Bytes that join the current word as they are (a mark the caller made).
  void AppendBytes(std::string_view bytes);
  // Ends the current word (nothing when it is empty).
  void EndWord();
  // A double-byte character: a word of its own, appended to the word before
  // it when it keeps with the previous character, and held for the next
  // character when it keeps with the next one.
  void AppendCharacter(std::string_view character);
  std::vector<std::string> Finish();

private:
  std::vector<std::string> words_;
  std::string current_;
  // current_ holds only opening marks, waiting for the character they keep
  // with.
  bool opening_ = false;
};
