// Extracting every member of a large package (about 50 MB of mixed mark-up
// text and incompressible data) with TZIPPackage, against plain zlib doing
// the same work: for each member, open the package file, read the member's
// compressed bytes, inflate them in one call and check the size and the
// check value. Prints the times and their ratio. A second peer inflates in
// the same 4 KB pieces as the package does, which shows how much of the
// gap the piece size makes.
//
// Then ExtractAll over packages of many small members (5,000, 10,000 and
// 50,000 pages of a few KB): the cost of a member should not depend on how
// many the package holds, so the cost per member at the two smaller sizes
// is printed as a ratio against the cost at 50,000.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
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
constexpr std::array kSmallMemberCounts = {5000, 10000, 50000};
constexpr int kSmallRounds = 3;
// glibc's first threshold for mapping and for giving memory back.
constexpr int kFreshAllocatorThreshold = 128 * 1024;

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

// A package of `count` pages of 1 to 4 KB, written once; ExtractAllOnce
// extracts it into a new folder and gives the time a member.
class SmallMembers {
public:
  explicit SmallMembers(int count) : count_(count) {
    std::string pattern = (fs::temp_directory_path() / "bench-package-small-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    file_ = folder_ / "small.zvk";
    std::mt19937 random(static_cast<unsigned>(count));
    std::uniform_int_distribution<std::size_t> size(1024, 4096);
    TMemoryStream out;
    TPackageWriter writer(out);
    for (int i = 0; i < count; ++i)
      writer.AddMember("page" + std::to_string(i) + ".txt", pageText(random, size(random)));
    writer.Finish(3);
    WriteFileBytes(file_, out.Bytes());
  }
  ~SmallMembers() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  double ExtractAllOnce() {
    const fs::path target = folder_ / "out";
    fs::create_directory(target);
    auto start = std::chrono::steady_clock::now();
    TZIPPackage package(true);
    package.Open(paths::SystemPath(file_));
    package.ExtractAll(paths::SystemPath(target));
    package.Close();
    const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (std::distance(fs::directory_iterator(target), fs::directory_iterator()) != count_) std::abort();
    fs::remove_all(target);
    return millis / count_;
  }

private:
  int count_;
  fs::path folder_, file_;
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

// The member's compressed bytes, read from the package file opened for it.
const std::string& readMember(const Fixture& f, const TPackageEntry& e, std::string& buffer) {
  std::FILE* file = std::fopen(f.file.c_str(), "rb");
  if (!file) std::abort();
  buffer.resize(static_cast<std::size_t>(e.CompSize));
  if (std::fseek(file, e.Offset, SEEK_SET) != 0 || std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
    std::abort();
  std::fclose(file);
  return buffer;
}

double inflateFromFile(const Fixture& f) {
  auto start = std::chrono::steady_clock::now();
  std::string compressed;
  for (const TPackageEntry& e : f.entries) {
    readMember(f, e, compressed);
    std::string out(static_cast<std::size_t>(e.OrigSize), '\0');
    uLongf size = out.size();
    // uncompress gives Z_OK only for a whole stream with a good check value.
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        size != out.size())
      std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double inflateFromFileInPieces(const Fixture& f) {
  auto start = std::chrono::steady_clock::now();
  std::string compressed;
  for (const TPackageEntry& e : f.entries) {
    readMember(f, e, compressed);
    std::string out(static_cast<std::size_t>(e.OrigSize), '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) std::abort();
    z.next_in = reinterpret_cast<Bytef*>(compressed.data());
    z.avail_in = static_cast<uInt>(compressed.size());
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
  {
    Fixture fixture;
    std::printf("package: %d members, %.1f MB inflated, %.1f MB on disk\n", kTextMembers + kDataMembers,
                (kTextMembers * kTextSize + kDataMembers * kDataSize) / 1048576.0, fixture.bytes.size() / 1048576.0);
    extractAll(fixture);  // warm the page cache and the allocator
    inflateFromFile(fixture);
    std::vector<double> ours, peer, pieces;
    for (int round = 0; round < kRounds; ++round) {
      ours.push_back(extractAll(fixture));
      peer.push_back(inflateFromFile(fixture));
      pieces.push_back(inflateFromFileInPieces(fixture));
    }
    const double a = median(ours), b = median(peer), c = median(pieces);
    std::printf("extract every member (TZIPPackage):                %8.1f ms\n", a);
    std::printf("inflate the same streams read from the file, one call:   %8.1f ms\n", b);
    std::printf("inflate the same streams read from the file, 4 KB pieces: %7.1f ms\n", c);
    std::printf("(medians of %d rounds)\n", kRounds);
    std::printf("ratio: %.3f\n", a / b);
    std::printf("ratio against 4 KB pieces from the file: %.3f\n", a / c);
  }

  // Many small members: the sizes take turns within each round, so that a
  // busy machine weighs on all of them alike.
  std::vector<std::unique_ptr<SmallMembers>> packages;
  for (int count : kSmallMemberCounts) packages.push_back(std::make_unique<SmallMembers>(count));
  // The allocator as a program that has just started has it: the large
  // buffers freed above have raised the sizes at which it maps memory of
  // its own and gives memory back, which would hide the cost of taking
  // and returning memory for every member.
  mallopt(M_MMAP_THRESHOLD, kFreshAllocatorThreshold);
  mallopt(M_TRIM_THRESHOLD, kFreshAllocatorThreshold);
  std::vector<std::vector<double>> perMember(packages.size());
  for (int round = 0; round < kSmallRounds; ++round)
    for (std::size_t k = 0; k < packages.size(); ++k) perMember[k].push_back(packages[k]->ExtractAllOnce());
  const double base = median(perMember.back());
  for (std::size_t k = 0; k < packages.size(); ++k)
    std::printf("ExtractAll of %6d small members: %7.3f ms a member   ratio against %d: %.2f\n", kSmallMemberCounts[k],
                median(perMember[k]), kSmallMemberCounts.back(), median(perMember[k]) / base);
  std::printf("(medians of %d rounds)\n", kSmallRounds);
  return 0;
}
