// Writes one small picture of each readable format into the folder given.
#include <cstdint>
#include <filesystem>

#include "platform/bitmap.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  TBitmap picture(5, 3);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width() * 3; ++x) picture.ScanLine(y)[x] = static_cast<std::uint8_t>(x * 29 + y * 71);
  picture.SaveToFile(folder / "seed.bmp");
  picture.SaveToFile(folder / "seed.png");
  picture.SaveToFile(folder / "seed.jpg");
  return 0;
}
