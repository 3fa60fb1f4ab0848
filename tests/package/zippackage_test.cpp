/*
 * Tests TZIPPackage, the reader for a single-file package of zlib-compressed members, along with
 * the writer and name helpers that share its format. Helpers build package bytes through
 * TPackageWriter or from hand-made directories. They also read or patch the little-endian integers
 * of the 144-byte trailer to produce damaged files. Each TEST_P runs twice: with the constructor
 * flag true, extraction reopens the file each time; with false, members come from what Open read.
 * Dialogs are recorded rather than shown, so tests check exactly which message boxes each call
 * raises.
 */
#include "package/zippackage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/workcount.h"
#include "package/packagenames.h"
#include "package/packagewriter.h"
#include "package/zlibstreams.h"
#include "platform/fakes/fakedialogs.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// One member for buildPackage: name is the stored name as raw bytes, and bytes is its uncompressed
// content, which may be empty.
struct Member {
  std::string name;
  std::string bytes;
};

// Writes the members in order through TPackageWriter into memory, then lets Finish add the
// directory and trailer, with the label going into the trailer's label field. A reserved block is
// included for version 3 and left out for version 2. Returns the whole file as bytes.
std::string buildPackage(const std::vector<Member>& members, int version = 3, std::string_view label = {}) {
  TMemoryStream out;
  TPackageWriter writer(out);
  for (const Member& m : members) writer.AddMember(m.name, m.bytes);
  writer.Finish(version, label);
  return out.Bytes();
}

// A package whose member area is `area` and whose directory lists
// `entries` as given, for entries that lie about their members.
std::string packageWithEntries(const std::string& area, const std::vector<TPackageEntry>& entries, int version = 3) {
  // The stream starts out holding area, and WritePackageTail writes the directory and trailer
  // after it, so entry offsets point into area from the file's first byte.
  TMemoryStream out(area);
  TPackageTrailer trailer;
  trailer.Version = version;
  WritePackageTail(out, entries, trailer);
  return out.Bytes();
}

// Reads a little-endian 32-bit integer at byte offset at: byte 3 is shifted in first, so bytes 04
// 03 02 01 give 0x01020304. Going through uint32 lets FF FF FF FF come back as -1.
std::int32_t int32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

// Inverse of int32At: writes the four bytes lowest first, used to plant bad trailer fields such as
// a count of -1.
void setInt32At(std::string& bytes, std::size_t at, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Compresses bytes into a zlib stream at the given level. compressBound sizes the buffer for the
// worst case, compress2 replaces size with the bytes it wrote, and the resize trims to that. Level
// 0 yields a valid stream whose data is stored uncompressed.
std::string compressAt(std::string_view bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), level);
  out.resize(size);
  return out;
}

// Deterministic pseudo-random bytes: each byte takes bits from a linear congruential step of seed,
// so a given seed always gives the same bytes.
std::string noisyBytes(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  for (char& c : out) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return out;
}

// Extracts into a fresh memory stream, so a missing or damaged member comes back as an empty
// string.
std::string extract(TZIPPackage& package, std::string_view name) {
  TMemoryStream stream;
  package.ExtractToStream(stream, name);
  return stream.Bytes();
}

const std::string kDefault = "<HTML>\xC6\xE5</HTML>";  // 棋
const std::string kIcon(5000, 'B');

// The parameter is passed to every TZIPPackage. With true, the package file is opened again for
// each extraction; with false, members come from what Open read, as the open-count and
// removed-file tests show.
class PackageTest : public ::testing::TestWithParam<bool> {
protected:
  // Writes bytes to name in the temporary folder and returns the path in the form TZIPPackage
  // takes.
  std::string file(const std::string& name, const std::string& bytes) {
    return paths::SystemPath(folder.write(name, bytes));
  }
  // The standard two-member book: default.txt at index 0 and img\Bicon.bmp at index 1, version 3,
  // no label.
  std::string bookFile() {
    return file("book.zvk", buildPackage({{"default.txt", kDefault}, {"img\\Bicon.bmp", kIcon}}));
  }

  // Members are built in declaration order, so guard installs dialogs as the dialog service only
  // after dialogs exists, and is removed before dialogs is destroyed. Every message box a test
  // causes lands in dialogs.
  TempFolder folder;
  RecordingDialogs dialogs;
  ScopedService<DialogService> guard{dialogs};
};

}  // namespace

// Runs every PackageTest twice, once with GetParam() false and once with true.
INSTANTIATE_TEST_SUITE_P(DirectFile, PackageTest, ::testing::Bool());

TEST(PackageFormat, WriterLaysOutMembersDirectoryReservedBlockAndTrailer) {
  const std::string bytes = buildPackage({{"default.txt", "abc"}, {"x", ""}}, 3, "VR:1");
  // The last 144 bytes are the trailer: Count at 0, Version at 4, directory size at 8, directory
  // offset at 12, and the label from 16 on.
  const std::string trailer = bytes.substr(bytes.size() - 144);
  const std::int32_t count = int32At(trailer, 0), version = int32At(trailer, 4);
  const std::int32_t dirSize = int32At(trailer, 8), dirOffset = int32At(trailer, 12);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(version, 3);
  // For version 3 the file ends with the directory, a 512-byte reserved block and the trailer, so
  // with members at the front the size is dirOffset + dirSize + 512 + 144.
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(dirOffset + dirSize + 512 + 144));
  // The label is NUL-padded within its field.
  EXPECT_EQ(trailer.substr(16, 5), "VR:1\0"s);
  EXPECT_EQ(bytes.substr(0, 2), "\x78\x9C");  // default level
  // The reserved block is filled with 'E' bytes.
  EXPECT_EQ(bytes.substr(static_cast<std::size_t>(dirOffset + dirSize), 512), std::string(512, 'E'));

  // The directory inflates to one 528-byte record per entry, so two entries need exactly 1056
  // bytes, and the size check proves nothing else is in it.
  std::string directory(2 * 528, '\0');
  uLongf size = directory.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(directory.data()), &size,
                       reinterpret_cast<const Bytef*>(bytes.data() + dirOffset), static_cast<uLong>(dirSize)),
            Z_OK);
  ASSERT_EQ(size, directory.size());
  // The name is length-prefixed: 0x0B is the 11 bytes of default.txt.
  EXPECT_EQ(directory.substr(0, 12),
            "\x0B"
            "default.txt");
  EXPECT_EQ(directory[256], '\0');  // no source folder
  // Byte 512 holds the uncompressed size (3 for "abc") and byte 520 the offset, which is 0 for the
  // first member.
  EXPECT_EQ(int32At(directory, 512), 3);
  EXPECT_EQ(int32At(directory, 520), 0);
  EXPECT_EQ(directory[524], 2);
  const std::int32_t firstCompSize = int32At(directory, 516);
  // The second entry's offset equals the first entry's compressed size, so members are packed with
  // no gap; its size of 0 is the empty member x.
  EXPECT_EQ(int32At(directory, 528 + 520), firstCompSize);  // back to back
  EXPECT_EQ(int32At(directory, 528 + 512), 0);
}

TEST(PackageFormat, VersionTwoHasNoReservedBlock) {
  const std::string bytes = buildPackage({{"a", "1"}}, 2);
  const std::string trailer = bytes.substr(bytes.size() - 144);
  // Without the reserved block the directory runs straight into the trailer: size = dirOffset +
  // dirSize + 144.
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(int32At(trailer, 12) + int32At(trailer, 8) + 144));
}

TEST(PackageFormat, WriterRefusesNamesAndLabelsThatDoNotFit) {
  TMemoryStream out;
  TPackageWriter writer(out);
  // A 256-byte name cannot be described by the one-byte length prefix, so AddMember throws before
  // writing anything to the stream.
  EXPECT_THROW(writer.AddMember(std::string(256, 'n'), "x"), std::length_error);
  EXPECT_EQ(out.Size(), 0);
  // 255 bytes, the largest length the prefix holds, is accepted. A label of 129 bytes exceeds the
  // 128-byte label field, so Finish throws.
  writer.AddMember(std::string(255, 'n'), "x");
  EXPECT_THROW(writer.Finish(3, std::string(129, 'L')), std::length_error);
}

TEST_P(PackageTest, FindsMembersIgnoringCaseAndExtractsThem) {
  TZIPPackage package(GetParam());
  package.Open(bookFile());
  EXPECT_EQ(package.EntriesRead(), 2);
  EXPECT_EQ(package.Trailer.Version, 3);
  // Case is folded over the whole stored path, so the bare file name bicon.bmp is a miss while
  // NameOnly is off.
  EXPECT_EQ(package.IndexOf("DEFAULT.TXT"), 0);
  EXPECT_EQ(package.IndexOf("img\\bicon.BMP"), 1);
  EXPECT_EQ(package.IndexOf("bicon.bmp"), -1);
  EXPECT_EQ(extract(package, "Default.txt"), kDefault);
  EXPECT_EQ(extract(package, "IMG\\BICON.BMP"), kIcon);
  // A successful open and extraction raise no message box.
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_P(PackageTest, NameOnlyComparesTheStoredFileNamePart) {
  const std::string cheng = "\xD5\x5C.txt";  // 誠.txt, whose trail byte is "\"
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage({{"default.txt", "d"}, {"img\\Bicon.bmp", "b"}, {"d\\" + cheng, "c"}})));
  package.NameOnly = true;
  // With NameOnly set, the stored name is cut to its file-name part before comparing, so bicon.bmp
  // matches img\Bicon.bmp at index 1.
  EXPECT_EQ(package.IndexOf("bicon.bmp"), 1);
  EXPECT_EQ(package.IndexOf("img\\Bicon.bmp"), -1);  // the wanted name is never cut
  // The backslash byte inside the double-byte character must count as part of that character.
  // Cutting there would turn the stored name into .txt, which the next check shows does not match.
  EXPECT_EQ(package.IndexOf(cheng), 2);
  EXPECT_EQ(package.IndexOf(".txt"), -1);
  EXPECT_EQ(extract(package, cheng), "c");
}

TEST_P(PackageTest, ChineseNamesMatchByteForByte) {
  // Two characters that differ only in a trail byte that is a letter.
  const std::string lower = "\xB0\x61", upper = "\xB0\x41";
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage({{lower, "1"}, {upper, "2"}})));
  // Folding applies only to single-byte letters, never to trail bytes, so the two names stay
  // distinct and each finds its own member.
  EXPECT_EQ(package.IndexOf(lower), 0);
  EXPECT_EQ(package.IndexOf(upper), 1);
}

TEST_P(PackageTest, FirstOfTwoEqualNamesIsFound) {
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage({{"a.txt", "first"}, {"A.TXT", "second"}})));
  // Names that are equal under case folding resolve to the earlier directory entry, both for
  // IndexOf and for extraction.
  EXPECT_EQ(package.IndexOf("a.txt"), 0);
  EXPECT_EQ(extract(package, "A.txt"), "first");
}

// Lookups go through an index; its answers must be those of comparing every
// stored name in order, on names made of the pieces where the folding and
// the cutting rules differ: letters in either case (also as trail bytes),
// separators, and a character whose trail byte is "\".
TEST_P(PackageTest, IndexedLookupsGiveTheAnswersOfAScanInOrder) {
  // Names are random concatenations of 1 to 4 of these pieces, drawn from a fixed seed, so every
  // run checks the same 300 names.
  const std::string pieces[] = {"a", "B", "\\", ":", "\xD5\x5C", "\xB0\x61", "\xB0\x41", ".txt"};
  std::vector<Member> members;
  std::vector<std::string> wanted;
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 300; ++i) {
    std::string name;
    // 1 + next(4) gives a length of 1 to 4 pieces.
    for (unsigned k = 1 + next(4); k > 0; --k) name += pieces[next(std::size(pieces))];
    members.push_back({name, std::to_string(i)});
    // Each member gives four lookups: the name itself, its lower-case form, its file-name part (a
    // hit only with NameOnly unless the name has no folder), and a lengthened form that tests
    // misses.
    wanted.insert(wanted.end(), {name, gbk::lower(name), FileNamePart(name), name + "x"});
  }
  // The reference answer: fold both sides to upper case, cut only the stored name when nameOnly is
  // set, and return the first matching index, or -1.
  auto scan = [&members](std::string_view name, bool nameOnly) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::string key = gbk::upper(members[i].name);
      if ((nameOnly ? FileNamePart(key) : key) == gbk::upper(name)) return static_cast<int>(i);
    }
    return -1;
  };
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage(members)));
  int found = 0;
  // NameOnly is switched off, on and off again, so answers must follow the current setting rather
  // than whichever mode lookups first ran in.
  for (bool nameOnly : {false, true, false}) {
    package.NameOnly = nameOnly;
    for (const std::string& name : wanted) {
      ASSERT_EQ(package.IndexOf(name), scan(name, nameOnly)) << gbk::toUtf8(name) << " name only " << nameOnly;
      found += package.IndexOf(name) >= 0;
    }
  }
  // 300 members give 1200 lookups per pass and 3600 in all; requiring more than 1000 hits keeps
  // the comparison from passing with every lookup missing.
  EXPECT_GT(found, 1000);  // most names are there; the table is no list of misses
  package.Close();
  // After Close no name is found, not even one that was stored.
  EXPECT_EQ(package.IndexOf(members[0].name), -1);
}

TEST_P(PackageTest, LargeAndEmptyMembersRoundTrip) {
  const std::string big = noisyBytes(100000, 7) + std::string(50000, 'x');
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage({{"empty", ""}, {"big", big}})));
  EXPECT_EQ(extract(package, "big"), big);
  // The target starts with content, showing that extracting an empty member truncates it to size 0
  // rather than leaving it alone.
  TMemoryStream empty("old");
  package.ExtractToStream(empty, "empty");
  EXPECT_EQ(empty.Size(), 0);
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_P(PackageTest, ExtractSizesTheTargetAndLeavesItsPositionAfterTheBytes) {
  TZIPPackage package(GetParam());
  package.Open(bookFile());
  // A target longer than the member is cut to the member's size rather than overwritten only at
  // the front, and its position is left just past the written bytes.
  TMemoryStream target("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
  package.ExtractToStream(target, "default.txt");
  EXPECT_EQ(target.Bytes(), kDefault);
  EXPECT_EQ(target.Position(), static_cast<std::int64_t>(kDefault.size()));
  // A name that is not found leaves the target exactly as it was.
  TMemoryStream untouched("keep");
  package.ExtractToStream(untouched, "missing.txt");
  EXPECT_EQ(untouched.Bytes(), "keep");
}

TEST_P(PackageTest, AcceptsAnyValidZlibStream) {
  // A level-9 stream and a level-0 stream of the same 20000 bytes, placed back to back, must both
  // inflate to the text, so reading does not depend on the writer's level.
  const std::string text(20000, 't');
  std::string area = compressAt(text, 9);
  TPackageEntry entry;
  entry.Name = "stored";
  entry.OrigSize = static_cast<std::int32_t>(text.size());
  entry.CompSize = static_cast<std::int32_t>(area.size());
  // raw copies OrigSize from entry and starts at entry.CompSize, where entry's stream ends.
  TPackageEntry raw = entry;
  raw.Name = "raw";
  std::string stored = compressAt(text, 0);
  raw.Offset = entry.CompSize;
  raw.CompSize = static_cast<std::int32_t>(stored.size());
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", packageWithEntries(area + stored, {entry, raw})));
  EXPECT_EQ(extract(package, "stored"), text);
  EXPECT_EQ(extract(package, "raw"), text);
}

TEST_P(PackageTest, EmptyPackageOpensQuietlyAndBehavesAsUnopened) {
  TempFolder out;
  TZIPPackage package(GetParam());
  package.Open(file("empty.zvk", buildPackage({}, 3, "VR:empty")));
  EXPECT_TRUE(dialogs.calls.empty());
  // An empty directory is a valid package, not damage: no box and zero entries.
  EXPECT_EQ(package.EntriesRead(), 0);
  EXPECT_EQ(package.IndexOf(""), -1);
  package.ExtractAll(paths::SystemPath(out.path()));
  EXPECT_TRUE(fs::is_empty(out.path()));
  package.Modified = true;
  package.Close();  // Count 0: nothing happens
  // With Count 0, Close does not rewrite anything, so Modified stays set.
  EXPECT_TRUE(package.Modified);
  package.Modified = false;
  EXPECT_EQ(package.ReadLabel().substr(0, 8), "VR:empty");
}

TEST_P(PackageTest, MissingFileLeavesAnOpenPackageUsable) {
  TZIPPackage package(GetParam());
  const std::string book = bookFile();
  package.Open(book);
  package.Open(paths::SystemPath(folder.path() / "missing.zvk"));
  // A missing file raises one box and leaves the previously opened package intact, including its
  // name, its entries and extraction.
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"file not found!"});
  EXPECT_EQ(package.FileName(), book);
  EXPECT_EQ(package.EntriesRead(), 2);
  EXPECT_EQ(extract(package, "default.txt"), kDefault);
  package.Open(paths::SystemPath(folder.path()));  // a folder is no package file
  // A folder path is refused too, with a second box, and the package still holds two entries.
  EXPECT_EQ(dialogs.boxTexts().size(), 2u);
  EXPECT_EQ(package.EntriesRead(), 2);
}

TEST_P(PackageTest, OpensSystemPathsWithoutRegardToCase) {
  // The file is written as system/MAIN and opened as System\main, so opening ignores case in both
  // folder and file names; the member lookup "A" ignores case as well.
  TempInstall install;
  install.write("system/MAIN", buildPackage({{"a", "1"}}));
  TZIPPackage package(GetParam());
  package.Open(paths::AppDir() + "System\\main");
  EXPECT_EQ(extract(package, "A"), "1");
}

TEST_P(PackageTest, DamagedPackagesAreRefusedWithTheDamageMessage) {
  const std::string good = buildPackage({{"a.txt", "alpha"}, {"b.txt", "beta"}}, 3, "VR:x");
  // t is where the 144-byte trailer starts; dirSize and dirOffset are the values the good file
  // holds.
  const std::size_t t = good.size() - 144;
  const std::int32_t dirSize = int32At(good, t + 8), dirOffset = int32At(good, t + 12);
  // Each variant is a copy of good with one int or one byte changed, so every case differs from a
  // valid package in a single field.
  auto withInt = [&](std::size_t at, std::int32_t v) {
    std::string bad = good;
    setInt32At(bad, at, v);
    return bad;
  };
  auto withByte = [&](std::size_t at, char v) {
    std::string bad = good;
    bad[at] = v;
    return bad;
  };
  // Worked cases: growing dirSize by 600 runs the directory 88 bytes into the trailer. Growing it
  // by 500 still ends before the trailer but leaves 12 of the 512 reserved bytes. Count 3 or 1
  // disagrees with the 2 × 528 bytes the directory inflates to.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"shorter than a trailer", good.substr(good.size() - 100)},
      {"empty file", ""},
      {"cut at the front", good.substr(10)},
      {"negative count", withInt(t, -1)},
      {"count beyond what the directory can hold", withInt(t, INT_MAX)},
      {"more entries than the directory holds", withInt(t, 3)},
      {"fewer entries than the directory holds", withInt(t, 1)},
      {"negative directory size", withInt(t + 8, -5)},
      {"directory past the end", withInt(t + 8, dirSize + 600)},
      {"directory offset past the end", withInt(t + 12, INT_MAX)},
      {"negative directory offset", withInt(t + 12, -1)},
      {"version 3 without room for its reserved block", withInt(t + 8, dirSize + 500)},
      {"directory that does not inflate", withByte(static_cast<std::size_t>(dirOffset), 'Z')},
      {"directory with a bad check value", withByte(static_cast<std::size_t>(dirOffset + dirSize - 1), '\x55')},
      {"directory cut short", withInt(t + 8, dirSize - 3)},
      // Entries of zeros compress a thousandfold: a small file could claim
      // gigabytes of directory, but each member needs room in the area.
      {"more entries than the member area can hold",
       packageWithEntries(good.substr(0, static_cast<std::size_t>(dirOffset)), std::vector<TPackageEntry>(20000))},
  };
  for (const Case& c : cases) {
    // A fresh recorder per case, so each case must raise exactly one damage box of its own.
    RecordingDialogs boxes;
    ScopedService<DialogService> scoped(boxes);
    TZIPPackage package(GetParam());
    package.Open(file("bad.zvk", c.bytes));
    // Every kind of damage gives the same single message. After it nothing is loaded, Version is
    // reset to 0 and no label is reported.
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{std::string(packagemessages::Damaged)}) << c.what;
    EXPECT_EQ(package.EntriesRead(), 0) << c.what;
    EXPECT_EQ(package.IndexOf("a.txt"), -1) << c.what;
    EXPECT_EQ(package.Trailer.Version, 0) << c.what;
    EXPECT_EQ(package.ReadLabel(), "") << c.what;
    package.WriteLabel("VR:overwritten");
    // WriteLabel on a refused package must not touch the file: its bytes stay exactly as written.
    EXPECT_EQ(ReadFileBytes(paths::HostPath(package.FileName())), c.bytes) << c.what;
  }
}

TEST_P(PackageTest, QuietOpenReportsOnlyAMissingFile) {
  TZIPPackage package(GetParam());
  // A version of 9 opens normally.
  std::string good = buildPackage({{"a.txt", "alpha"}}, 9);
  EXPECT_TRUE(package.OpenQuiet(file("good.zvk", good)));
  EXPECT_EQ(package.Trailer.Version, 9);
  // A damaged file makes OpenQuiet return false and clears Version and the entries without any
  // box.
  EXPECT_FALSE(package.OpenQuiet(file("bad.zvk", good.substr(10))));
  EXPECT_EQ(package.Trailer.Version, 0);
  EXPECT_EQ(package.EntriesRead(), 0);
  EXPECT_TRUE(dialogs.boxTexts().empty());
  // A missing file is the one failure OpenQuiet still reports with a box.
  EXPECT_FALSE(package.OpenQuiet(paths::SystemPath(folder.path() / "missing.zvk")));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"file not found!"});
}

// The expected GBK bytes are produced from UTF-8 text with gbk::fromUtf8.
TEST(PackageMessages, DamageMessageIsTheSystemsText) {
  EXPECT_EQ(
      packagemessages::Damaged,
      gbk::fromUtf8("数据信息可能被损害，请关闭软件后重新运行，\r\n如果问题仍然存在，请重新安装软件或下载书籍！"));
}

TEST_P(PackageTest, DamagedMembersGiveAnEmptyStreamAndTheDamageMessage) {
  // The writer is never finished, so area holds only the two member streams, and Entries gives
  // their offsets and sizes for a hand-made directory.
  TMemoryStream area;
  TPackageWriter writer(area);
  writer.AddMember("good", "good bytes");
  writer.AddMember("bad", std::string(3000, 'q'));
  const TPackageEntry good = writer.Entries()[0];
  const TPackageEntry bad = writer.Entries()[1];
  auto variant = [&](auto change) {
    TPackageEntry e = bad;
    change(e);
    return e;
  };
  std::string flipped = area.Bytes();
  // Flipping a bit in the last four bytes of the bad member's zlib stream corrupts its Adler-32
  // check value without touching good's stream.
  flipped[static_cast<std::size_t>(bad.Offset + bad.CompSize - 2)] ^= 0x40;  // the check value
  struct Case {
    const char* what;
    std::string area;
    TPackageEntry entry;
  } cases[] = {
      {"bad check value", flipped, bad},
      {"inflates short", area.Bytes(), variant([](TPackageEntry& e) { e.OrigSize += 1; })},
      {"inflates long", area.Bytes(), variant([](TPackageEntry& e) { e.OrigSize -= 1; })},
      {"stream cut short", area.Bytes(), variant([](TPackageEntry& e) { e.CompSize -= 4; })},
      {"size beyond what the data can hold", area.Bytes(), variant([](TPackageEntry& e) { e.OrigSize = INT_MAX; })},
      {"negative size", area.Bytes(), variant([](TPackageEntry& e) { e.OrigSize = -1; })},
      {"negative compressed size", area.Bytes(), variant([](TPackageEntry& e) { e.CompSize = -1; })},
      {"offset into the directory", area.Bytes(), variant([](TPackageEntry& e) { e.Offset += 100; })},
      {"negative offset", area.Bytes(), variant([](TPackageEntry& e) { e.Offset = INT_MIN; })},
      {"offset of another member", area.Bytes(), variant([](TPackageEntry& e) { e.Offset = 0; })},
  };
  for (const Case& c : cases) {
    RecordingDialogs boxes;
    ScopedService<DialogService> scoped(boxes);
    TZIPPackage package(GetParam());
    package.Open(file("p.zvk", packageWithEntries(c.area, {good, c.entry})));
    // The directory itself is intact, so both entries load; damage only shows when the bad member
    // is extracted. With Offset 0, for example, the reader inflates good's 10 bytes where 3000 are
    // claimed.
    ASSERT_EQ(package.EntriesRead(), 2) << c.what;
    TMemoryStream target("old content");
    package.ExtractToStream(target, "bad");
    // A damaged member empties the target even though it held data, raises exactly one box, and
    // leaves the good member extractable afterwards.
    EXPECT_EQ(target.Size(), 0) << c.what;
    EXPECT_EQ(boxes.boxTexts(), std::vector<std::string>{std::string(packagemessages::Damaged)}) << c.what;
    EXPECT_EQ(extract(package, "good"), "good bytes") << c.what;
  }
}

TEST_P(PackageTest, ExtractAllWritesPlainFileNamesInsideTheFolder) {
  TempFolder root;
  const fs::path out = root.path() / "out";
  fs::create_directory(out);
  // INDEX.TXT exists beforehand in different case; afterwards only index.txt is listed, and it
  // holds the new content.
  root.write("out/INDEX.TXT", "old");
  const std::string cheng = "\xD5\x5C.txt";
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage({{"index.txt", "new"},
                                           {"img\\Bicon.bmp", "icon"},
                                           {"..\\..\\up.txt", "u"},
                                           {"../../slash.txt", "s"},
                                           {"c:drive.txt", "d"},
                                           {"..", "dots"},
                                           {".", "dot"},
                                           {"sub\\", "empty name"},
                                           {"nul\0x"s, "nul"},
                                           {"d\\" + cheng, "cheng"},
                                           {"same", "first"},
                                           {"SAME", "second"}})));
  package.ExtractAll(paths::SystemPath(out));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // Only file-name parts reach the folder: folders, .. and drive prefixes are dropped from up.txt,
  // slash.txt and drive.txt. Names that reduce to nothing, . or .., or that contain a NUL are not
  // written. same and SAME leave one file, whose content is "first", the member a lookup of either
  // spelling finds.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Bicon.bmp", "SAME", "drive.txt", "index.txt", "slash.txt", "up.txt", "誠.txt"}));
  EXPECT_EQ(ReadFileBytes(out / "index.txt"), "new");
  EXPECT_EQ(ReadFileBytes(out / "SAME"), "first");  // the later file replaces the earlier one
  EXPECT_EQ(ReadFileBytes(out / "誠.txt"), "cheng");
  // Nothing other than out may appear in root, so no member was written outside the output folder.
  std::size_t inRoot = 0;
  for (const auto& e : fs::directory_iterator(root.path())) inRoot += e.path().filename() != "out";
  EXPECT_EQ(inRoot, 0u);
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST(PackageNames, HiddenSlashesAreNoPartOfACharacter) {
  // A lead byte pairs only with a trail byte, and "/" is none: the name
  // ends at the slash.
  EXPECT_EQ(PlainFileName("\x81/evil.txt"), "evil.txt");
  // The slash also ends a name after a folder and a lead byte, so only b remains.
  EXPECT_EQ(PlainFileName("a\\\xFE/b"), "b");
  // A name that ends at its slash has no file name left, so none is returned.
  EXPECT_EQ(PlainFileName("\x81/"), std::nullopt);
  struct Case {
    std::string name;
    std::optional<std::string> host;
  } cases[] = {
      {"\xD5\x5C.txt", "誠.txt"}, {"\x81/x", "x"},
      {"\x81", "\xEF\xBF\xBD"},  // a lone lead byte, shown as the replacement character
      {"..", std::nullopt},       {"d\\", std::nullopt},
      {"nul\0x"s, std::nullopt},
  };
  // HostFileName turns the stored GBK name into the host file name, or nullopt for names that are
  // not written: dot names, empty file names and names with a NUL.
  for (const Case& c : cases) EXPECT_EQ(HostFileName(c.name), c.host) << c.name;
}

TEST_P(PackageTest, ExtractAllFollowsNoPlantedLinkAndGoesOnAfterARefusedMember) {
  TempFolder root, outside;
  const fs::path out = root.path() / "out";
  // blocked/inside makes blocked a non-empty folder, so a member of that name cannot replace it.
  fs::create_directories(out / "blocked" / "inside");
  // What a name with a lead byte before its "/" would have been written
  // through, and a link standing where a member is written.
  fs::create_directory_symlink(outside.path(), out / "\xEF\xBF\xBD");
  // linked.txt is a symlink to a not-yet-existing file in outside.
  fs::create_symlink(outside.path() / "linked.txt", out / "linked.txt");
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage({{"\x81/evil.txt", "e"},
                                           {"\x81/", "refused"},
                                           {"blocked", "a folder of this name cannot be replaced"},
                                           {"linked.txt", "l"},
                                           {"after.txt", "a"}})));
  // The refused member makes ExtractAll throw, but only after the remaining members are written,
  // as the checks below show.
  EXPECT_THROW(package.ExtractAll(paths::SystemPath(out)), EStreamError);
  // Neither link was followed: outside stays empty, evil.txt lands in out itself, and linked.txt
  // becomes a plain file.
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_EQ(ReadFileBytes(out / "evil.txt"), "e");
  EXPECT_FALSE(fs::is_symlink(out / "linked.txt"));
  EXPECT_EQ(ReadFileBytes(out / "linked.txt"), "l");
  EXPECT_EQ(ReadFileBytes(out / "after.txt"), "a");
  EXPECT_TRUE(fs::is_directory(out / "blocked"));
}

TEST_P(PackageTest, MembersBeyondTheMemoryLimitGoOnlyToFiles) {
  // Sets a per-member memory limit of 1000 bytes, which the 5000-byte member exceeds and small.txt
  // does not.
  settings::Set("package.max_member_bytes", "1000");
  const std::string big(5000, 'x');
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", buildPackage({{"big.txt", big}, {"small.txt", "s"}})));
  EXPECT_EQ(extract(package, "small.txt"), "s");
  // Extracting to a stream refuses the oversized member, with the damage box and an empty result.
  EXPECT_EQ(extract(package, "big.txt"), "");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(packagemessages::Damaged)});
  TempFolder out;
  package.ExtractToFile("BIG.TXT", out.path() / "one.txt");
  package.ExtractAll(paths::SystemPath(out.path()));
  // Restores settings so later tests run with the default limit.
  settings::Reset();
  // Writing to files is not bound by the limit: ExtractToFile and ExtractAll both write all 5000
  // bytes, and no box is added.
  EXPECT_EQ(ReadFileBytes(out.path() / "one.txt"), big);
  EXPECT_EQ(ReadFileBytes(out.path() / "big.txt"), big);
  EXPECT_EQ(dialogs.boxTexts().size(), 1u);
}

TEST_P(PackageTest, ExtractAllSkipsDamagedMembersAndKeepsTheirFiles) {
  TempFolder out;
  out.write("bad", "keep me");
  TMemoryStream area;
  TPackageWriter writer(area);
  writer.AddMember("good", "g");
  writer.AddMember("bad", "b");
  writer.AddMember("after", "a");
  TPackageEntry bad = writer.Entries()[1];
  // The real member is 1 byte, so claiming 2 makes it inflate short.
  bad.OrigSize = 2;
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", packageWithEntries(area.Bytes(), {writer.Entries()[0], bad, writer.Entries()[2]})));
  package.ExtractAll(paths::SystemPath(out.path()));
  EXPECT_EQ(ReadFileBytes(out.path() / "good"), "g");
  // The damaged member's existing file is left untouched and after is still written, with one box
  // for the whole run.
  EXPECT_EQ(ReadFileBytes(out.path() / "bad"), "keep me");
  EXPECT_EQ(ReadFileBytes(out.path() / "after"), "a");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(packagemessages::Damaged)});
}

TEST_P(PackageTest, TheFileIsOpenedOnceForEachOpenAndEachExtraction) {
  const std::string path = file("p.zvk", buildPackage({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}));
  const bool direct = GetParam();
  // A per-thread counter of package file opens, read as a difference so earlier tests don't
  // matter.
  std::uint64_t& opened = ThreadWorkCount().PackageFilesOpened;
  const std::uint64_t before = opened;
  TZIPPackage package(direct);
  package.Open(path);
  EXPECT_EQ(opened - before, 1u);
  TempFolder out;
  package.ExtractAll(paths::SystemPath(out.path()));
  // Direct mode opens the file once for all of ExtractAll and once per single extraction: 1 + 1 +
  // 2 = 4. Copy mode never reopens after Open.
  EXPECT_EQ(opened - before, direct ? 2u : 1u);
  EXPECT_EQ(extract(package, "b.txt"), "b");
  EXPECT_EQ(extract(package, "c.txt"), "c");
  EXPECT_EQ(opened - before, direct ? 4u : 1u);
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    EXPECT_EQ(ReadFileBytes(out.path() / name), std::string(name, 1));
}

TEST_P(PackageTest, APackageFileGoneSinceOpenGivesItsMembersOnlyFromTheCopy) {
  const std::string path = file("p.zvk", buildPackage({{"a.txt", "a"}, {"b.txt", "b"}}));
  TZIPPackage package(GetParam());
  package.Open(path);
  // Removing the file after Open separates the modes: direct mode can no longer read members,
  // while copy mode still has them.
  fs::remove(paths::HostPath(path));
  TempFolder out;
  package.ExtractAll(paths::SystemPath(out.path()));
  package.ExtractToFile("b.txt", out.path() / "one.txt");
  if (GetParam()) {
    EXPECT_TRUE(fs::is_empty(out.path()));
    // One damage box comes from ExtractAll and one from ExtractToFile, and no files are written.
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>(2, std::string(packagemessages::Damaged)));
  } else {
    EXPECT_EQ(ReadFileBytes(out.path() / "a.txt"), "a");
    EXPECT_EQ(ReadFileBytes(out.path() / "one.txt"), "b");
    EXPECT_TRUE(dialogs.calls.empty());
  }
}

TEST_P(PackageTest, ExtractAllNeedsAnExistingFolder) {
  TZIPPackage package(GetParam());
  package.Open(bookFile());
  package.ExtractAll(paths::SystemPath(folder.path() / "nowhere"));
  // ExtractAll does not create a missing output folder.
  EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));
}

TEST_P(PackageTest, ReadLabelNeedsAKnownPrefix) {
  struct Case {
    std::string label;
    bool shown;
  } cases[] = {{"VR:2.1", true}, {"IX:abc", true}, {"vr:2.1", false}, {"", false}, {"XVR:", false}};
  for (const Case& c : cases) {
    TZIPPackage package(GetParam());
    // Before any Open, no label is reported.
    EXPECT_EQ(package.ReadLabel(), "");
    package.Open(file("l.zvk", buildPackage({{"a", "1"}}, 3, c.label)));
    // A shown label comes back as the whole 128-byte field, NUL-padded: VR:2.1 is 6 bytes plus 122
    // zeros. A lower-case prefix, an empty label or a prefix not at the start give an empty
    // string.
    std::string expected = c.shown ? c.label + std::string(128 - c.label.size(), '\0') : "";
    EXPECT_EQ(package.ReadLabel(), expected) << c.label;
  }
}

TEST_P(PackageTest, WriteLabelOverwritesOnlyTheStartOfTheLabel) {
  const std::string path = file("l.zvk", buildPackage({{"a", "1"}}, 3, "VR:0123456789abcdefg"));
  const std::string before = ReadFileBytes(paths::HostPath(path));
  {
    TZIPPackage package(GetParam());
    package.Open(path);
    package.WriteLabel("VR:ab");
    // Only the 5 given bytes are written, with no terminator: VR:0123456789abcdefg becomes
    // VR:ab23456789abcdefg, with 0 and 1 replaced by a and b.
    EXPECT_EQ(package.ReadLabel().substr(0, 21), "VR:ab23456789abcdefg\0"s);
    package.Close();
  }
  TZIPPackage reread(GetParam());
  reread.Open(path);
  EXPECT_EQ(reread.ReadLabel().substr(0, 21), "VR:ab23456789abcdefg\0"s);
  EXPECT_EQ(extract(reread, "a"), "1");
  const std::string after = ReadFileBytes(paths::HostPath(path));
  // Everything but the last 128 bytes is unchanged, so the label field is the only part written.
  EXPECT_EQ(after.substr(0, after.size() - 128), before.substr(0, before.size() - 128));

  const std::string longLabel = "IX:" + std::string(197, 'z');
  // A 200-byte label is cut to the 128-byte field, and the file does not grow.
  reread.WriteLabel(longLabel);
  TZIPPackage third(GetParam());
  third.Open(path);
  EXPECT_EQ(third.ReadLabel(), longLabel.substr(0, 128));
  EXPECT_EQ(ReadFileBytes(paths::HostPath(path)).size(), before.size());
}

// A label that the disk does not take (the file may grow no further) is a
// failed write, not a label kept.
TEST_P(PackageTest, ALabelTheDiskDoesNotTakeIsAFailedWrite) {
  const std::string path = file("l.zvk", buildPackage({{"a", "1"}}, 3, "VR:0"));
  TZIPPackage package(GetParam());
  package.Open(path);
  // The space is capped one byte under the file's current size; WriteLabel must then throw
  // EStreamError.
  FullDisk full(fs::file_size(paths::HostPath(path)) - 1);
  EXPECT_THROW(package.WriteLabel("VR:1"), EStreamError);
}

TEST_P(PackageTest, CloseForgetsEntriesButKeepsNameAndTrailer) {
  TZIPPackage package(GetParam());
  const std::string book = bookFile();
  package.Open(book);
  package.Close();
  // Close drops the entries but keeps FileName and the trailer read at Open (Count 2), so the same
  // package can be opened again.
  EXPECT_EQ(package.EntriesRead(), 0);
  EXPECT_EQ(package.IndexOf("default.txt"), -1);
  EXPECT_EQ(package.FileName(), book);
  EXPECT_EQ(package.Trailer.Count, 2);
  package.Open(book);
  EXPECT_EQ(extract(package, "default.txt"), kDefault);
}

TEST_P(PackageTest, ModifiedPackageIsRewrittenOnClose) {
  // A directory stored without compression and an odd label; the rewrite
  // compresses the directory at the default level and keeps the rest.
  TMemoryStream area;
  TPackageWriter writer(area);
  writer.AddMember("a.txt", "alpha");
  writer.AddMember("b.txt", std::string(10000, 'b'));
  std::string directory;
  // Concatenating the Encode records by hand gives the directory the writer would compress; here
  // it is stored at level 0 instead.
  for (const TPackageEntry& e : writer.Entries()) directory += e.Encode();
  TPackageTrailer trailer;
  trailer.Count = 2;
  trailer.Version = 4;
  trailer.DirOffset = static_cast<std::int32_t>(area.Size());
  std::string stored = compressAt(directory, 0);
  trailer.DirSize = static_cast<std::int32_t>(stored.size());
  std::memcpy(trailer.Label.data(), "VR:7", 4);
  // Laid out by hand: members, stored directory, 512 'E' bytes, then a trailer with version 4 and
  // label VR:7.
  const std::string path = file("m.zvk", area.Bytes() + stored + std::string(512, 'E') + trailer.Encode());
  const std::size_t sizeBefore = ReadFileBytes(paths::HostPath(path)).size();

  TZIPPackage package(GetParam());
  package.Open(path);
  package.Modified = true;
  package.Close();
  // A modified Close rewrites the file and clears Modified; unlike a plain Close, it leaves Count
  // at 0.
  EXPECT_FALSE(package.Modified);
  EXPECT_EQ(package.Trailer.Count, 0);
  EXPECT_EQ(package.EntriesRead(), 0);

  const std::string after = ReadFileBytes(paths::HostPath(path));
  // Recompressing the stored directory makes the file smaller, while the member area stays the
  // same byte for byte.
  EXPECT_LT(after.size(), sizeBefore);
  EXPECT_EQ(after.substr(0, static_cast<std::size_t>(area.Size())), area.Bytes());
  TZIPPackage reread(GetParam());
  reread.Open(path);
  // Version and label survive the rewrite.
  EXPECT_EQ(reread.Trailer.Version, 4);
  EXPECT_EQ(reread.ReadLabel().substr(0, 5), "VR:7\0"s);
  EXPECT_EQ(extract(reread, "a.txt"), "alpha");
  EXPECT_EQ(extract(reread, "b.txt"), std::string(10000, 'b'));
}

TEST_P(PackageTest, DestroyingAModifiedPackageRewritesIt) {
  const std::string path = bookFile();
  std::string bytes = ReadFileBytes(paths::HostPath(path));
  // Inserts 4 junk bytes between the directory and the reserved block, 144 + 512 bytes from the
  // end.
  bytes.insert(bytes.size() - 144 - 512, "junk");  // between directory and reserved block
  WriteFileBytes(paths::HostPath(path), bytes);
  {
    TZIPPackage package(GetParam());
    package.Open(path);
    ASSERT_EQ(package.EntriesRead(), 2);
    package.Modified = true;
  }
  // Leaving the scope with Modified set rewrites the file without the junk: it is exactly 4 bytes
  // shorter and still extracts.
  EXPECT_EQ(ReadFileBytes(paths::HostPath(path)).size(), bytes.size() - 4);
  TZIPPackage reread(GetParam());
  reread.Open(path);
  EXPECT_EQ(extract(reread, "img\\Bicon.bmp"), kIcon);
}

TEST(PackageFormat, EntryIgnoresTheBytesAfterItsNames) {
  TPackageEntry entry;
  entry.Name = "\xCE\xA7\xC6\xE5.txt";
  entry.SourceFolder = "C:\\book\\";
  entry.OrigSize = 70000;
  entry.CompSize = -2;
  entry.Offset = 0x01020304;
  std::string bytes = entry.Encode();
  ASSERT_EQ(bytes.size(), 528u);
  // Overwrites everything after each 8-byte name (length bytes at 0 and 256) up to the end of its
  // field, plus byte 525. Decode must read only the length-prefixed bytes and the integers.
  std::fill(bytes.begin() + 1 + 8, bytes.begin() + 256, 'x');
  std::fill(bytes.begin() + 256 + 1 + 8, bytes.begin() + 512, 'y');
  bytes[525] = 'z';
  TPackageEntry back = TPackageEntry::Decode(bytes);
  EXPECT_EQ(back.Name, entry.Name);
  EXPECT_EQ(back.SourceFolder, entry.SourceFolder);
  // Sizes and offset round-trip even when negative, as with CompSize -2.
  EXPECT_EQ(back.OrigSize, 70000);
  EXPECT_EQ(back.CompSize, -2);
  EXPECT_EQ(back.Offset, 0x01020304);
  // The offset is stored little-endian at 520, and byte 524 keeps the 2 that Encode puts there, as
  // in a written package.
  EXPECT_EQ(bytes.substr(520, 5), "\x04\x03\x02\x01\x02");
}

TEST_P(PackageTest, MembersAreFoundByOffsetWhateverTheirOrder) {
  TMemoryStream area;
  TPackageWriter writer(area);
  writer.AddMember("first", "1111");
  writer.AddMember("second", "22");
  // The directory lists second before first, although first lies first in the area.
  std::vector<TPackageEntry> reversed(writer.Entries().rbegin(), writer.Entries().rend());
  TZIPPackage package(GetParam());
  package.Open(file("p.zvk", packageWithEntries(area.Bytes(), reversed, 2)));
  // IndexOf follows directory order, while extraction reads at each entry's offset.
  EXPECT_EQ(package.IndexOf("second"), 0);
  EXPECT_EQ(extract(package, "first"), "1111");
  EXPECT_EQ(extract(package, "second"), "22");
}
