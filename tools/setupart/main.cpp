// setupart: draws the pictures of the installer and the uninstaller and
// writes them, as PNG bytes, into a C++ source that both programs are
// built with.
//   setupart OUT.cpp [-p DIR]
//     -p DIR: also writes each picture as DIR/NAME.png, to look at
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "artwork.h"
#include "base/streams.h"
#include "guitool.h"
#include "sourcetext.h"

namespace {

int Usage() {
  std::fputs("usage: setupart OUT.cpp [-p DIR]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() != 1 && !(args.size() == 3 && args[1] == "-p")) return Usage();
  try {
    PrepareGuiTool();
    QGuiApplication app(argc, argv);
    std::vector<TArtPicture> art = DrawSetupArt();
    std::vector<TEmbeddedFile> files;
    for (const TArtPicture& picture : art) {
      TMemoryStream png;
      picture.Picture->SaveToStream(png, TPictureFormat::Png);
      files.push_back({picture.Name, png.Bytes()});
    }
    WriteFileBytes(args[0], EmbeddedPicturesSource(files));
    if (args.size() == 3) {
      std::filesystem::create_directories(args[2]);
      for (const TEmbeddedFile& file : files)
        WriteFileBytes(std::filesystem::path(args[2]) / (file.Name + ".png"), file.Bytes);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "setupart: %s\n", e.what());
    return 1;
  }
}
