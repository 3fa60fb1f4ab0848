// shelffile PLAIN -o SHELF: writes the shelf file SHELF from the text file
// PLAIN, one encoded line for each of its lines (GBK, as the shelves and
// books are written: "D" shelf lines, each followed by its "F" book lines).
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/stringlist.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::string_view(argv[2]) != "-o") {
    std::fprintf(stderr, "usage: shelffile PLAIN -o SHELF\n");
    return 2;
  }
  try {
    TStringList plain;
    plain.SetText(ReadFileBytes(argv[1]));
    std::string bytes;
    for (const std::string& line : plain.Lines())
      if (!line.empty()) bytes += EncodeShelfLine(line) + "\r\n";
    TMemoryStream(bytes).SaveToFile(argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "shelffile: %s\n", error.what());
    return 1;
  }
  return 0;
}
