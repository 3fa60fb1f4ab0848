#pragma once
// The C++ source that holds the setup programs' pictures: one string
// literal of PNG bytes per picture and the table of names that the art
// library's SetupArt() gives.
#include <string>
#include <vector>

struct TEmbeddedFile {
  std::string Name;
  std::string Bytes;
};

std::string EmbeddedPicturesSource(const std::vector<TEmbeddedFile>& files);

// `bytes` as the inside of a C++ string literal: printable characters as
// they are, "\"", "\\" and "?" and every other byte as a three-digit octal
// escape, which no following character can lengthen; a line break of the
// source every `lineLength` characters or so.
std::string LiteralText(const std::string& bytes, std::size_t lineLength = 100);
