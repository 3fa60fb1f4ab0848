// scramble TEXT: prints TEXT (UTF-8, turned into GBK) scrambled as the
// reader takes its command-line argument, e.g.
//   TelvoReader.exe "$(scramble 'LOCALOPEN /install/books\gobook.zvk')"
// opens that book in place of the start book.
#include <cstdio>
#include <string>

#include "base/gbk.h"
#include "base/scrambler.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: scramble TEXT\n", stderr);
    return 2;
  }
  std::puts(ScrambleText(gbk::fromUtf8(argv[1])).c_str());
  return 0;
}
