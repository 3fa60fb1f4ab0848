// shelffile PLAIN -o SHELF: writes the shelf file SHELF from the text file
// PLAIN, one encoded line for each of its lines (GBK, as the shelves and
// books are written: "D" shelf lines, each followed by its "F" book lines).
// The file is read back as the reader reads it, every book kept whether its
// package is there yet or not; when the reader would not take every book
// line (a shelf line whose count is short, a book line before any shelf,
// a count or book id that is no number) the tool names the line, writes
// nothing and ends with status 1.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "base/stringlist.h"
#include "base/sysutils.h"
#include "pageobjects/shelf/shelffile.h"
#include "terminal_text.h"

namespace {

// A shelf line of the plain text and the book lines after it.
struct PlainShelf {
  int line = 0;
  int books = 0;
};

// The lines of the shelves that the reader does not read whole; empty when
// it reads every book line.
std::vector<std::string> LostBooks(const std::vector<std::string>& lines, std::string_view bytes) {
  std::vector<PlainShelf> planned;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (lines[i][0] == 'D') planned.push_back({static_cast<int>(i + 1), 0});
    else if (planned.empty()) return {"line " + IntToStr(static_cast<int>(i + 1)) + " comes before any shelf line"};
    else ++planned.back().books;
  }
  std::vector<std::unique_ptr<TBookShell>> shelves;
  ReadShelfBytes(
      bytes, [&](std::unique_ptr<TBookShell> shelf) { shelves.push_back(std::move(shelf)); },
      [](std::string_view) { return true; });
  std::vector<std::string> lost;
  for (std::size_t k = 0; k < planned.size() && k < shelves.size(); ++k)
    if (shelves[k]->Count() < planned[k].books)
      lost.push_back("line " + IntToStr(planned[k].line) + ": the shelf \"" + TerminalText(shelves[k]->Name) +
                     "\" has " + IntToStr(planned[k].books) + " book lines, but the reader reads " +
                     IntToStr(shelves[k]->Count()) + " of them: the count on its shelf line must be " +
                     IntToStr(planned[k].books));
  return lost;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::string_view(argv[2]) != "-o") {
    std::fprintf(stderr, "usage: shelffile PLAIN -o SHELF\n");
    return 2;
  }
  try {
    const std::string text = ReadFileBytes(argv[1]);
    if (const std::string warning = Utf8Warning(text, argv[1]); !warning.empty())
      std::fprintf(stderr, "shelffile: warning: %s\n", warning.c_str());
    TStringList plain;
    plain.SetText(text);
    std::string bytes;
    for (const std::string& line : plain.Lines())
      if (!line.empty()) bytes += EncodeShelfLine(line) + "\r\n";
    const std::vector<std::string> lost = LostBooks(plain.Lines(), bytes);
    for (const std::string& fault : lost) std::fprintf(stderr, "shelffile: %s\n", fault.c_str());
    if (!lost.empty()) return 1;
    TMemoryStream(bytes).SaveToFile(argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "shelffile: %s\n", TerminalMessage(error.what()).c_str());
    return 1;
  }
  return 0;
}
