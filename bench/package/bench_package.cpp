// Extracting every member of a large package (about 50 MB of mixed mark-up
// text and incompressible data) with TZIPPackage, against inflating the same
// zlib streams straight from memory in one call each. Prints the times and
// their ratio. A second peer inflates from memory in the same 4 KB pieces as
// the package does, which shows how much of the gap the piece size makes
// and how much the package's own work (file reads, lookups, checks) adds.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/streams.h"
#include "package/packagewriter.h"
#include "package/zippackage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTextMembers = 100;
constexpr std::size_t kTextSize = 250 * 1024;
constexpr int kDataMembers = 25;
constexpr std::size_t kDataSize = 1024 * 1024;
constexpr int kRounds = 7;

// Page-like GBK text: mark-up and words drawn from a small vocabulary.
std::string pageText(std::mt19937& random, std::size_t size) {
  static const char* const words[] = {"\xCE\xA7\xC6\xE5",
                                      "\xBA\xDA\xD7\xD3",
                                      "\xB0\xD7\xD7\xD3",
                                      "\xC6\xE5\xC5\xCC",
                                      "\xCC\xE1\xD7\xD3",
                                      "\xC6\xF8",
                                      "\xBD\xD9",
                                      "<B>",
                                      "</B>",
                                      "<BR>",
                                      "<A HREF=\"FILE://p.txt\">",
                                      "</A>",
                                      "\xA1\xA3",
                                      "\xA3\xAC",
                                      " move ",
                                      "<FONT COLOR=clNavy>",
                                      "</FONT>",
                                      "123",
                                      "\r\n",
                                      "\xB6\xA8\xCA\xBD"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
  std::string text;
  text.reserve(size + 32);
  while (text.size() < size) text += words[pick(random)];
  text.resize(size);
  return text;
}

std::string noise(std::mt19937& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

struct Fixture {
  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "bench-package-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    file = folder / "large.zvk";
    std::mt19937 random(2006);
    TMemoryStream out;
    TPackageWriter writer(out);
    for (int i = 0; i < kTextMembers + kDataMembers; ++i) {
      // Interleaved, so that both kinds lie all over the file.
      bool text = i % 5 != 4;
      writer.AddMember("member" + std::to_string(i) + (text ? ".txt" : ".bin"),
                       text ? pageText(random, kTextSize) : noise(random, kDataSize));
    }
    writer.Finish(3);
    bytes = out.Bytes();
    entries = writer.Entries();
    WriteFileBytes(file, bytes);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder, file;
  std::string bytes;
  std::vector<TPackageEntry> entries;
};

double extractAll(const Fixture& f) {
  auto start = std::chrono::steady_clock::now();
  TZIPPackage package(true);
  package.Open(paths::SystemPath(f.file));
  std::int64_t total = 0;
  for (const TPackageEntry& e : package.Entries()) {
    TMemoryStream stream;
    package.ExtractToStream(stream, e.Name);
    total += stream.Size();
    benchmark::DoNotOptimize(stream.Memory());
  }
  package.Close();
  if (total != static_cast<std::int64_t>(kTextMembers * kTextSize + kDataMembers * kDataSize)) std::abort();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double inflateFromMemory(const Fixture& f) {
  auto start = std::chrono::steady_clock::now();
  for (const TPackageEntry& e : f.entries) {
    std::string out(static_cast<std::size_t>(e.OrigSize), '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(f.bytes.data() + e.Offset), static_cast<uLong>(e.CompSize)) != Z_OK)
      std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double inflateFromMemoryInPieces(const Fixture& f) {
  auto start = std::chrono::steady_clock::now();
  for (const TPackageEntry& e : f.entries) {
    std::string out(static_cast<std::size_t>(e.OrigSize), '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) std::abort();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(f.bytes.data() + e.Offset));
    z.avail_in = static_cast<uInt>(e.CompSize);
    std::size_t done = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
      z.avail_out = static_cast<uInt>(std::min<std::size_t>(4096, out.size() - done));
      uInt asked = z.avail_out;
      rc = inflate(&z, Z_NO_FLUSH);
      done += asked - z.avail_out;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || done != out.size()) std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  Fixture fixture;
  std::printf("package: %d members, %.1f MB inflated, %.1f MB on disk\n", kTextMembers + kDataMembers,
              (kTextMembers * kTextSize + kDataMembers * kDataSize) / 1048576.0, fixture.bytes.size() / 1048576.0);
  extractAll(fixture);  // warm the page cache and the allocator
  inflateFromMemory(fixture);
  std::vector<double> ours, peer, pieces;
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(extractAll(fixture));
    peer.push_back(inflateFromMemory(fixture));
    pieces.push_back(inflateFromMemoryInPieces(fixture));
  }
  const double a = median(ours), b = median(peer), c = median(pieces);
  std::printf("extract every member (TZIPPackage, 4 KB pieces):  %8.1f ms\n", a);
  std::printf("inflate the same streams from memory, one call:   %8.1f ms\n", b);
  std::printf("inflate the same streams from memory, 4 KB pieces: %7.1f ms\n", c);
  std::printf("(medians of %d rounds)\n", kRounds);
  std::printf("ratio: %.3f\n", a / b);
  std::printf("ratio against 4 KB pieces from memory: %.3f\n", a / c);
  return 0;
}
