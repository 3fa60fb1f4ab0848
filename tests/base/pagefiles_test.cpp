/*
 * Tests the rules that turn a name given by a page into a host path inside the install folder, or
 * refuse it. Each test builds a temporary install, writes files into it, resolves names through
 * InDataOrSystem, InFolder, FolderIn, RecordFile or Opened for reading or for writing, and
 * compares the result, made relative by Where, with an expected path. Reading is allowed more
 * widely than writing: store files, the reader's own files, packages the shelf lists and links
 * reaching any of them stay readable but are refused for writing. Names with control bytes, parent
 * steps or absolute paths outside the install are refused either way.
 */
#include "base/pagefiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/recordfiles.h"
#include "base/shelflinecodec.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using pagefiles::Use;

// What the rule gives for a name, relative to the install folder; "-" when
// refused.
std::string Where(const TempInstall& install, const std::optional<fs::path>& file) {
  if (!file) return "-";
  // Made relative to the install and printed with '/', so every expectation below is a short path
  // such as "data/notes.txt", whatever the host separator.
  return file->lexically_relative(install.path()).generic_string();
}

}  // namespace

// A backslash or '/' and any letter case are accepted, and an existing file comes back in its
// on-disk case ("data\\INDEXFILE.IDX" gives "data/indexFile.idx"). A numbered record name directly
// in data is refused for writing even when no such file exists, but the same name one folder
// deeper, in system or with a letter after the digits is an ordinary file.
TEST(PageFiles, ReadsInDataAndSystemAndWritesOnlyWhatIsNoOnesElse) {
  TempInstall install;
  install.write("data/indexFile.idx", "index");
  install.write("data/12.WVN", "record");
  install.write("system/open.zvk", "book");
  // The full name built from it is refused by InDataOrSystem, which takes only names relative to
  // the install.
  const std::string root = paths::AppDir();
  struct Case {
    std::string name;
    const char* read;   // InDataOrSystem for reading
    const char* write;  // and for writing
  } cases[] = {
      {"data\\notes.txt", "data/notes.txt", "data/notes.txt"},
      {"SYSTEM/mine.dat", "system/mine.dat", "system/mine.dat"},
      {"data\\indexFile.idx", "data/indexFile.idx", "-"},
      {"data\\INDEXFILE.IDX", "data/indexFile.idx", "-"},
      {"data\\12.wvn", "data/12.WVN", "-"},
      {"data\\99999999999.wvn", "data/99999999999.wvn", "-"},
      {"data\\sub\\12.WVN", "data/sub/12.WVN", "data/sub/12.WVN"},
      {"data\\12a.WVN", "data/12a.WVN", "data/12a.WVN"},
      {"system\\12.WVN", "system/12.WVN", "system/12.WVN"},
      {"system\\open.zvk", "system/open.zvk", "-"},
      {"data\\update.exe", "data/update.exe", "-"},
      {"data\\EXT_UNI01.dat", "data/EXT_UNI01.dat", "-"},
      {"cache\\page.txt", "-", "-"},
      {"books\\gobook.zvk", "-", "-"},
      {"notes.txt", "-", "-"},
      {"data\\..\\x", "-", "-"},
      {root + "data\\notes.txt", "-", "-"},
  };
  for (const Case& c : cases) {
    // Each name is resolved once per Use, so the read and write expectations of a case sit side by
    // side.
    EXPECT_EQ(Where(install, pagefiles::InDataOrSystem(c.name, Use::Read)), c.read) << c.name;
    EXPECT_EQ(Where(install, pagefiles::InDataOrSystem(c.name, Use::Write)), c.write) << c.name;
  }
  // InFolder takes the folder apart from the name: a bare "12.wvn" in data is record 12, found in
  // its on-disk case for reading and refused for writing.
  EXPECT_EQ(Where(install, pagefiles::InFolder(pagefiles::kData, "12.wvn", Use::Read)), "data/12.WVN");
  EXPECT_EQ(Where(install, pagefiles::InFolder(pagefiles::kData, "12.wvn", Use::Write)), "-");
  // A folder written into the name is not stripped: "data\\x" inside data lands in data/data/x.
  EXPECT_EQ(Where(install, pagefiles::InFolder(pagefiles::kData, "data\\x", Use::Write)), "data/data/x");
}

// RecordFile places a name under data, dropping a leading data folder in any case or the full data
// path, and refuses a numbered record or a target outside data. Opened resolves against the
// install folder itself, takes full names inside it and refuses a parent step or an outside
// absolute path.
TEST(PageFiles, RecordsLieInDataAndOpensAnywhereInTheInstallFolder) {
  TempInstall install;
  const std::string root = paths::AppDir();
  struct Case {
    std::string name;
    const char* record;  // RecordFile for writing
    const char* opened;  // Opened
  } cases[] = {
      {"game.wvn", "data/game.wvn", "game.wvn"},
      {"DATA\\game.wvn", "data/game.wvn", "data/game.wvn"},
      {root + "data\\game.wvn", "data/game.wvn", "data/game.wvn"},
      {root + "books\\b.zvk", "-", "books/b.zvk"},
      {"system\\c.wvn", "data/system/c.wvn", "system/c.wvn"},
      {"3.WVN", "-", "3.WVN"},
      {"..\\x", "-", "-"},
      {"/etc/passwd", "-", "-"},
  };
  for (const Case& c : cases) {
    // "system\\c.wvn" shows that RecordFile keeps a system folder as a subfolder of data rather
    // than sending it to system.
    EXPECT_EQ(Where(install, pagefiles::RecordFile(c.name, Use::Write)), c.record) << c.name;
    EXPECT_EQ(Where(install, pagefiles::Opened(c.name)), c.opened) << c.name;
  }
}

// A link is judged by its target: a link to the index file is refused for writing, and so is one
// to a program name that does not exist yet, while reading through the first link is allowed.
TEST(PageFiles, ALinkCountsAsWhatItLeadsTo) {
  TempInstall install;
  install.write("data/indexFile.idx", "index");
  // Link to an existing store file, made to look like a plain text file.
  fs::create_symlink(install.path() / "data" / "indexFile.idx", install.path() / "data" / "plain.txt");
  // Dangling link, so the refusal cannot depend on the target existing.
  fs::create_symlink(install.path() / "data" / "run.exe", install.path() / "data" / "other.txt");
  EXPECT_FALSE(pagefiles::InFolder(pagefiles::kData, "plain.txt", Use::Write));
  EXPECT_FALSE(pagefiles::InFolder(pagefiles::kData, "other.txt", Use::Write));
  EXPECT_TRUE(pagefiles::InFolder(pagefiles::kData, "plain.txt", Use::Read));
}

// The host ends a name at a zero byte: the name checked would not be the
// file reached, so no rule takes a name holding a control byte.
TEST(PageFiles, NoRuleTakesANameHoldingAControlByte) {
  using namespace std::string_literals;
  TempInstall install;
  install.write("data/notes.txt", "x");
  const std::string root = paths::AppDir();
  // Each rule as a function of the name alone, paired with a name it takes unchanged.
  const struct {
    const char* rule;
    std::function<std::optional<fs::path>(const std::string&)> resolve;
    std::string plain;  // taken as it is
  } rules[] = {
      {"InFolder", [](const std::string& n) { return pagefiles::InFolder(pagefiles::kData, n, Use::Write); }, "a.txt"},
      {"InFolder read", [](const std::string& n) { return pagefiles::InFolder(pagefiles::kData, n, Use::Read); },
       "notes.txt"},
      {"FolderIn", [](const std::string& n) { return pagefiles::FolderIn(pagefiles::kData, n, Use::Write); }, "d"},
      {"InDataOrSystem", [](const std::string& n) { return pagefiles::InDataOrSystem(n, Use::Write); }, "data\\a.txt"},
      {"RecordFile", [](const std::string& n) { return pagefiles::RecordFile(n, Use::Write); }, "game.wvn"},
      {"Opened", [](const std::string& n) { return pagefiles::Opened(n); }, root + "data\\notes.txt"},
  };
  for (const auto& r : rules) {
    // The plain name must resolve first, so a refusal below is caused by the ending alone.
    EXPECT_NE(Where(install, r.resolve(r.plain)), "-") << r.rule;
    // Endings: a zero byte alone or before an extension, byte 1, a newline and byte 127.
    for (const std::string& ending : {"\0"s, "\0.txt"s, "\x01"s, "\n"s, "\x7F"s})
      EXPECT_EQ(Where(install, r.resolve(r.plain + ending)), "-") << r.rule << " " << testing::PrintToString(ending);
  }
  // The names that the zero byte would have cut to a store's or a
  // program's name.
  for (const std::string& name : {"999999999.WVN\0"s, "TelvoDlCenter.exe\0"s, "1.wvn\0.txt"s})
    EXPECT_EQ(Where(install, pagefiles::InFolder(pagefiles::kData, name, Use::Write)), "-");
}

// Number gives the record number of digits followed by ".WVN" in any case, and -1 for no digits, a
// non-digit or ten digits, yet a ten-digit name still counts as a store name and a record name.
// The index name is a store name in any case, but not with a further extension.
TEST(RecordFileNames, AreTheIndexAndNumberedRecordsInAnyCase) {
  EXPECT_EQ(recordfiles::Number("12.WVN"), 12);
  EXPECT_EQ(recordfiles::Number("12.wvn"), 12);
  EXPECT_EQ(recordfiles::Number("1234567890.WVN"), -1);
  EXPECT_EQ(recordfiles::Number(".WVN"), -1);
  EXPECT_EQ(recordfiles::Number("1x.WVN"), -1);
  EXPECT_TRUE(recordfiles::IsStoreName("1234567890.WVN"));
  EXPECT_TRUE(recordfiles::IsStoreName("IndexFile.IDX"));
  EXPECT_FALSE(recordfiles::IsStoreName("notes.WVN"));
  EXPECT_FALSE(recordfiles::IsStoreName("indexFile.idx.bak"));
  // A record set aside keeps its number and stays the store's.
  EXPECT_EQ(recordfiles::Number("12.WVN.unreadable"), 12);
  EXPECT_TRUE(recordfiles::IsStoreName("12.wvn.UNREADABLE"));
  EXPECT_FALSE(recordfiles::IsRecordName("12.WVN.unreadable"));
  EXPECT_FALSE(recordfiles::IsStoreName("notes.WVN.unreadable"));
  EXPECT_TRUE(recordfiles::IsRecordName("1234567890.WVN"));
}

// The reader's own file names in system are refused for writing in any case, under a subfolder of
// system, in data too, and through a link. Only the ones marked writable, such as "MDC.shl" or
// "strings.dat" in system and "notes.txt" in data, are given to a page.
TEST(PageFiles, PagesNeverWriteTheReadersOwnFiles) {
  TempInstall install;
  install.write("system/open.zvk", "start book");
  install.write("data/notes.txt", "x");
  // alias.txt leads to open.zvk, so it must be refused as that file is.
  fs::create_symlink(install.path() / "system/open.zvk", install.path() / "system/alias.txt");
  const struct {
    const char* name;
    const char* folder;
    bool writable;
  } cases[] = {
      {"open.zvk", "system", false},   {"OPEN.ZVK", "system", false},      {"tryshell.shl", "system", false},
      {"localM.zvk", "system", false}, {"help.zvk", "system", false},      {"sys01.dat", "system", false},
      {"sys02.dat", "system", false},  {"MAIN", "system", false},          {"pids.dat", "system", false},
      {"MDC.shl", "system", true},     {"EXT_PAC01.dat", "system", false}, {"ogg.dll", "system", false},
      {"update.exe", "system", false}, {"alias.txt", "system", false},     {"system\\open.zvk", "", false},
      {"TelvoReader.exe", "", false},  {"strings.dat", "system", true},    {"my.shl", "system", true},
      {"notes.txt", "data", true},     {"open.zvk", "data", false},        {"sub\\open.zvk", "system", false},
  };
  // The reader's own names are refused below data\ and system\ too. A name
  // with no folder is one that begins with its folder.
  auto resolve = [](const char* name, const char* folder, pagefiles::Use use) {
    return *folder ? pagefiles::InFolder(folder, name, use) : pagefiles::InDataOrSystem(name, use);
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve(c.name, c.folder, Use::Write).has_value(), c.writable) << c.folder << "\\" << c.name;
    // Only cases with a folder are checked for reading; a name at the top of the install, through
    // InDataOrSystem, is refused for reading as well.
    if (*c.folder) {
      EXPECT_TRUE(resolve(c.name, c.folder, Use::Read)) << "still readable: " << c.name;
    }
  }
}

// A package that the shelf lists changes only through the shelf: no page
// writes or deletes it, by any name or link that reaches it, until the
// shelf lets it go.
TEST(PageFiles, PagesNeverWriteAPackageTheShelfLists) {
  // The shelf file names packages three ways: by full path, by a path relative to the install, and
  // by a path whose file does not exist.
  TempInstall install;
  install.write("data/5071234.zvk", "book");
  install.write("data/other.zvk", "another");
  install.write("books/kept.zvk", "book");
  // A symbolic link to a listed package under an unrelated name.
  fs::create_symlink(install.path() / "data" / "5071234.zvk", install.path() / "data" / "alias.txt");
  // A hard link: twin.zvk and books/kept.zvk are one file, so the refusal has to compare the file
  // reached, not its name.
  fs::create_hard_link(install.path() / "books" / "kept.zvk", install.path() / "data" / "twin.zvk");
  // Rewrites system/tryShell.shl whole on each call, so the latest call sets the full list: a
  // header line, then one line per package with its path in the sixth field, each line encoded and
  // ended with CR LF.
  auto shelve = [&](const std::vector<std::string>& packages) {
    std::string file = EncodeShelfLine("D\xD0\xC2\xCF\xC2\xD4\xD8\xB5\xC4\xCA\xE9\xBC\xAE;2026;1;") + "\r\n";
    for (const std::string& package : packages) file += EncodeShelfLine("FT;2026;2026;A;K;" + package + ";5;") + "\r\n";
    install.write("system/tryShell.shl", file);
  };
  // A record whose file is gone still holds its name, in any case: the
  // path rule takes names that differ only in case for the same file.
  shelve({paths::AppDir() + "data\\5071234.zvk", "books\\kept.zvk", "data\\Gone.zvk"});
  const struct {
    const char* name;
    bool writable;
  } cases[] = {
      {"5071234.zvk", false}, {"5071234.ZVK", false}, {"alias.txt", false}, {"twin.zvk", false},
      {"Gone.zvk", false},    {"gone.ZVK", false},    {"other.zvk", true},  {"new.zvk", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pagefiles::InFolder(pagefiles::kData, c.name, Use::Write).has_value(), c.writable) << c.name;
    // Listing a package takes writing away, never reading.
    EXPECT_TRUE(pagefiles::InFolder(pagefiles::kData, c.name, Use::Read)) << "still readable: " << c.name;
  }
  // The same refusal holds through InDataOrSystem with the folder in upper case.
  EXPECT_FALSE(pagefiles::InDataOrSystem("DATA\\5071234.zvk", Use::Write));
  // Taken off the shelf, the package is the page's again.
  shelve({"books\\kept.zvk"});
  // With only kept.zvk listed, 5071234.zvk is writable again, while twin.zvk still reaches the
  // listed file.
  EXPECT_TRUE(pagefiles::InFolder(pagefiles::kData, "5071234.zvk", Use::Write));
  fs::remove(install.path() / "system" / "tryShell.shl");
  // With the shelf file gone nothing is listed, so the hard link to kept.zvk may be written.
  EXPECT_TRUE(pagefiles::InFolder(pagefiles::kData, "twin.zvk", Use::Write));
}
