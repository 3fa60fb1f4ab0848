// Writes one small picture of each readable format into the folder given,
// and BMPs of a few hundred bytes that claim 10,747,909 x 2 pixels (run-
// length coded, its runs ending early), one of them with its rows from the
// top, whose size Qt's reader does not report.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/streams.h"
#include "platform/bitmap.h"

namespace {

std::string WideBmp(std::int32_t height) {
  constexpr std::uint32_t kColours = 38, kDataAt = 14 + 40 + kColours * 4;
  const std::string runs("\xFF\x01\xFF\x02\xFF\x03\0\1", 8);
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes += "BM";
  for (std::uint32_t field : {kDataAt + 8, 0u, kDataAt, 40u, 10747909u, static_cast<std::uint32_t>(height)})
    put(field, 4);
  put(1, 2);  // planes
  put(8, 2);  // bits a pixel
  for (std::uint32_t field : {1u, 8u, 0u, 0u, kColours, 0u}) put(field, 4);
  for (std::uint32_t c = 0; c < kColours; ++c) put(c * 0x060606, 4);
  return bytes + runs;
}

}  // namespace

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
  WriteFileBytes(folder / "wide.bmp", WideBmp(2));
  WriteFileBytes(folder / "wide-top.bmp", WideBmp(-2));
  return 0;
}
