#pragma once
// The drawing programs of vector-shape items: one line per operation, an
// opcode and its arguments separated by blanks, run in order on the item's
// engine. Lines are counted from 0, blank and comment lines included; the
// messages name that number.
#include <string>

#include "base/events.h"

class TStringList;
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

// Runs the lines. A missing argument shows its message and ends the pass,
// keeping what was drawn; a number, colour or opcode that does not convert
// ends it with EConvertError. Unknown opcodes are skipped.
void RunDrawProgram(VectorEngine& engine, const TStringList& lines, DrawContext& context);
