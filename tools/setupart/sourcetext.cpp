/*
 * Writes the pictures' bytes as a C++ source: one char array per picture, then a table pairing
 * each escaped name with a view of its array, which SetupArt() returns.
 */
#include "sourcetext.h"

#include <cstdio>

std::string LiteralText(const std::string& bytes, std::size_t lineLength) {
  std::string text;
  std::size_t line = 0;
  for (unsigned char c : bytes) {
    if (line >= lineLength) {
      text += "\"\n    \"";
      line = 0;
    }
    // Question marks are escaped too, so no two of them can form a trigraph.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      text += static_cast<char>(c);
      line += 1;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      text += escape;
      // An escape takes four source characters, for example byte 10 as \012.
      line += 4;
    }
  }
  return text;
}

std::string EmbeddedPicturesSource(const std::vector<TEmbeddedFile>& files) {
  std::string source =
      "// Made by the setupart tool from its drawings of the setup programs' pictures.\n"
      "#include \"setupart.h\"\n\n"
      "namespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    source += "const char kPicture" + std::to_string(i) + "[] =\n    \"" + LiteralText(files[i].Bytes) + "\";\n";
  source += "\nconst TSetupPicture kPictures[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string array = "kPicture" + std::to_string(i);
    // Subtracting one from sizeof drops the literal's closing zero, so the view covers exactly the
    // PNG bytes, zero bytes within them included.
    source +=
        "    {\"" + LiteralText(files[i].Name) + "\", std::string_view(" + array + ", sizeof " + array + " - 1)},\n";
  }
  source += "};\n\n}  // namespace\n\nstd::span<const TSetupPicture> SetupArt() { return kPictures; }\n";
  return source;
}
