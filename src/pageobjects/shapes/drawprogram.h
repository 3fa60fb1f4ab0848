#pragma once
// The drawing programs of vector-shape items: one line per operation, an
// opcode and its arguments separated by blanks, run in order on the item's
// engine. Lines are counted from 0, blank and comment lines included; the
// messages name that number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"

class VectorEngine;

// What a pass needs of its item beside the engine.
struct DrawContext {
  // The size of the picture the item draws into ("*" values).
  int BitmapWidth = 0;
  int BitmapHeight = 0;
  // Fills a picture by name for the image opcodes; unset: they show "No
  // path to get image!".
  TGetImage ImageHook;
  // Set by the sound opcodes.
  std::string* MouseInSound = nullptr;
  std::string* MouseOutSound = nullptr;
};

// A program read once: its lines, their opcodes and what each argument
// converts to, so that the passes that draw it again and again do not read
// its text again. It keeps positions in the text, not the text itself: a
// pass runs it on the text it was prepared from.
class PreparedDrawProgram {
public:
  // One argument as a pass may read it: a number, an integer or a colour,
  // each when it converts.
  struct Word {
    double number = 0;
    std::int32_t integer = 0;  // also the colour when kColour is set
    std::uint8_t reads = 0;
  };
  // A line that runs: where its arguments stand in the text and its opcode.
  struct Line {
    std::uint32_t restBegin = 0;  // the text after the opcode, as cut
    std::uint32_t restEnd = 0;
    std::uint32_t firstWord = 0;
    std::int32_t op = 0;
  };

  // Reads `text`, lines separated by CR, LF or CR LF. Lines without an
  // opcode this program knows are left out; a line whose opcode does not
  // convert is kept, to fail where it stands.
  void Prepare(std::string_view text);
  void Clear();
  // Changes with every Prepare and Clear: the same version runs the same
  // lines.
  std::uint64_t Version() const { return version_; }
  // The lines of the text, blank, comment and unknown ones included.
  int LineCount() const { return lineCount_; }
  // What the prepared form holds in memory beyond this object.
  std::int64_t HeldBytes() const;
  // Runs the lines on `text`, the text given to Prepare. A missing argument
  // shows its message and ends the pass, keeping what was drawn; a number,
  // colour or opcode that does not convert ends it with EConvertError.
  // True when every line ran.
  bool Run(VectorEngine& engine, std::string_view text, DrawContext& context) const;

private:
  std::uint64_t version_ = 0;
  int lineCount_ = 0;
  std::vector<Line> lines_;
  std::vector<Word> words_;
};

// Prepares `text` and runs it once.
void RunDrawProgram(VectorEngine& engine, std::string_view text, DrawContext& context);
