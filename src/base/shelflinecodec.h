#pragma once
// The line codec of the shelf file: before every byte of a plain line
// stands one random byte from 128 to 254, so an encoded line is twice as
// long; decoding takes every second byte. Line breaks are never encoded:
// the file's lines are the encoded lines. And the one rule for what a field
// of a plain line may hold.
#include <string>
#include <string_view>

#include "base/gbk.h"
#include "base/random.h"

// A field as the shelf writes it: a ";" would end the field early, so it
// becomes the full-width "；"; line breaks go. A book's package path is a
// field too, so a package that the shelf is to find must have this name on
// disk.
inline std::string ShelfField(std::string_view field) {
  constexpr char kWideSemicolon[] = "\xA3\xBB";  // ；
  std::string clean;
  for (std::size_t i = 0; i < field.size();) {
    const std::size_t next = gbk::nextChar(field, i);
    if (next == i + 1 && field[i] == ';') clean += kWideSemicolon;
    else if (next != i + 1 || (field[i] != '\r' && field[i] != '\n')) clean.append(field.substr(i, next - i));
    i = next;
  }
  return clean;
}

inline std::string EncodeShelfLine(std::string_view text) {
  static TRandom filler;  // a private generator, seeded once
  std::string line;
  line.reserve(text.size() * 2);
  for (char c : text) {
    line += static_cast<char>(128 + filler.Next(127));
    line += c;
  }
  return line;
}

// Appends the plain text of a line to `text`; an empty line or a line of
// odd length adds nothing.
inline void AppendDecodedShelfLine(std::string_view line, std::string& text) {
  if (line.size() % 2 != 0) return;
  for (std::size_t i = 1; i < line.size(); i += 2) text += line[i];
}

inline std::string DecodeShelfLine(std::string_view line) {
  std::string text;
  text.reserve(line.size() / 2);
  AppendDecodedShelfLine(line, text);
  return text;
}
