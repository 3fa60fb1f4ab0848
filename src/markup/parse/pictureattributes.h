#pragma once
// The attributes of a picture ("<IMG ...>"): what its layout and its
// painting read, read in one place so that both, and whatever tells an
// author what a picture passes over, agree.
#include <string>
#include <string_view>
#include <vector>

struct TPictureAttributes {
  // The last value of each, "" when not given.
  std::string Source, Width, Height, Name, UseMap, Transparent;
  // Attributes a picture reads nothing from, as written.
  std::vector<std::string> Unread;
};

// Reads the attribute text of a picture (the piece's text after its marker);
// names are matched in any case, values are kept as written.
TPictureAttributes ReadPictureAttributes(std::string_view text);
