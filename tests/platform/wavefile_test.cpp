#include "platform/wavefile.h"

#include <gtest/gtest.h>

#include "platform/wavesource.h"

namespace {

using namespace std::string_literals;

std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
          static_cast<char>(v >> 24)};
}

std::string Chunk(std::string_view id, std::string_view body) { return std::string(id) + Le32(body.size()) += body; }

// A "fmt " body: tag, channels, rate, bytes a second, block align, bits.
std::string FormatBody(int tag, int channels, std::uint32_t rate, std::uint32_t perSecond, int align, int bits) {
  return std::string{static_cast<char>(tag), 0, static_cast<char>(channels), 0} + Le32(rate) + Le32(perSecond) +
         std::string{static_cast<char>(align), 0, static_cast<char>(bits), 0};
}

std::string Riff(std::string_view chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + std::string(chunks); }

TEST(WaveFile, HeaderOfARecordingIsTheStandardFortyFourBytes) {
  const std::string header = WaveHeader(PcmFormat{8000, 1, 16}, 24000);
  EXPECT_EQ(header, "RIFF"s + Le32(24036) + "WAVEfmt " + Le32(16) + FormatBody(1, 1, 8000, 16000, 2, 16) + "data" +
                        Le32(24000));
  ASSERT_EQ(header.size(), kWaveHeaderSize);
}

TEST(WaveFile, ChunksAreWalkedToTheFormatAndTheData) {
  const std::string fmt = Chunk("fmt ", FormatBody(1, 2, 22050, 88200, 4, 16));
  const std::string data = Chunk("data", "abcd");
  const struct {
    const char* what;
    std::string bytes;
    std::size_t dataOffset;  // 0: not a wave file
  } cases[] = {
      {"plain", Riff(fmt + data), 44},
      {"odd chunk between, padded", Riff(fmt + Chunk("LIST", "xyz") + '\0' + data), 56},
      {"format block with extra bytes", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 88200, 4, 16) + "\0\0"s) + data),
       46},
      {"wrong RIFF size is no matter", "RIFF" + Le32(999999) + "WAVE" + fmt + data, 44},
      {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), 0},
      {"not WAVE", Riff(fmt + data).replace(8, 4, "AVI "), 0},
      {"format block too short", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 88200, 4, 16).substr(0, 14)) + data), 0},
      {"data before format", Riff(data + fmt), 0},
      {"no data", Riff(fmt), 0},
      {"chunk claiming 4 GB", Riff(fmt + "JUNK" + Le32(0xFFFFFFFFu) + data), 0},
      {"cut inside the format", Riff(fmt).substr(0, 30), 0},
  };
  for (const auto& c : cases) {
    const std::optional<WaveInfo> info = ReadWaveHeader(c.bytes);
    if (c.dataOffset == 0) {
      EXPECT_FALSE(info) << c.what;
      continue;
    }
    ASSERT_TRUE(info) << c.what;
    EXPECT_EQ(info->DataOffset, c.dataOffset) << c.what;
    EXPECT_EQ(info->DataSize, 4u) << c.what;
    EXPECT_EQ(info->Channels, 2) << c.what;
    EXPECT_EQ(info->SampleRate, 22050) << c.what;
    EXPECT_EQ(info->AvgBytesPerSec, 88200u) << c.what;
    EXPECT_EQ(info->BitsPerSample, 16) << c.what;
  }
}

TEST(WaveFile, LengthsAreComputedInSixtyFourBits) {
  const struct {
    std::uint32_t data, perSecond;
    std::int64_t cut, rounded;
  } cases[] = {
      {20000, 8000, 2500, 2500}, {3000000000u, 16000, 187500000, 187500000},  // overflows 32 bits when multiplied first
      {38500, 8000, 4812, 4812}, {1, 2000, 0, 0},                             // half a millisecond: halves go to even
      {3, 2000, 1, 2},           {5000, 0, 0, 0},
  };
  for (const auto& c : cases) {
    WaveInfo info;
    info.DataSize = c.data;
    info.AvgBytesPerSec = c.perSecond;
    EXPECT_EQ(WaveLengthMs(info), c.cut) << c.data << "/" << c.perSecond;
    EXPECT_EQ(WaveLengthMsRounded(info), c.rounded) << c.data << "/" << c.perSecond;
  }
}

TEST(WaveFile, OnlyEightAndSixteenBitPcmPlays) {
  const struct {
    int tag, bits;
    bool plays;
  } cases[] = {{1, 8, true}, {1, 16, true}, {1, 24, false}, {2, 4, false}, {0x11, 4, false}};
  for (const auto& c : cases) {
    const std::string wav =
        Riff(Chunk("fmt ", FormatBody(c.tag, 1, 8000, 8000 * c.bits / 8, c.bits / 8, c.bits)) + Chunk("data", "abcd"));
    EXPECT_EQ(WaveSource::Open(wav) != nullptr, c.plays) << c.tag << "/" << c.bits;
  }
}

TEST(WaveFile, SourcePlaysTheWholeFramesThatTheFileHolds) {
  // The data chunk claims 100 bytes; 7 are there, so 3 frames of 2 bytes play.
  std::string wav = Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16000, 2, 16))) + "data" + Le32(100) + "1234567";
  auto source = WaveSource::Open(wav);
  ASSERT_TRUE(source);
  wav.assign(wav.size(), 'x');  // the source keeps its own copy
  EXPECT_EQ(source->Format(), (PcmFormat{8000, 1, 16}));
  char buffer[16];
  ASSERT_EQ(source->ReadPcm(buffer, 4), 4);
  ASSERT_EQ(source->ReadPcm(buffer + 4, 16), 2);
  EXPECT_EQ(std::string(buffer, 6), "123456");
  EXPECT_EQ(source->ReadPcm(buffer, 16), 0);
}

}  // namespace
