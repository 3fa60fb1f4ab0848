// A fetched book copied into data\: a copy that fails or is killed midway
// leaves no book file there, and what a killed copy left goes at the next
// copy, which then takes the book's own name; a person's files stay.
#include "viewer/books/bookcopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>

#include "base/paths.h"
#include "base/shelflinecodec.h"
#include "base/streams.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t kBookSize = 256 * 1024;

class BookCopy : public ::testing::Test {
protected:
  void SetUp() override {
    std::string bytes(kBookSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    book = bytes;
    received = install.write("cache/received", book);
    for (const char* own : kOwnFiles) install.write(std::string("data/") + own, "kept");
  }

  std::set<std::string> DataFiles() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(install.path() / "data")) names.insert(entry.path().filename());
    return names;
  }

  // A person's files beside the books, which no copy touches.
  static constexpr const char* kOwnFiles[] = {"b.zvk.part", "fetched-book.backup", "notes.txt"};
  std::set<std::string> OwnFiles() const { return {std::begin(kOwnFiles), std::end(kOwnFiles)}; }

  TempInstall install;
  std::string book;
  fs::path received;
};

// The copy run in a child that the file size limit kills halfway through
// it, as a kill or a power cut at that moment would.
void CopyKilledMidway(const fs::path& received) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{kBookSize / 2, kBookSize / 2};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    CopyBookToData(received, "b.zvk");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

// The copy run in a child killed once the book stands under its name,
// before the shelf lists it, or (`recorded`) right after the shelf file
// came to list it.
void KilledAfterCopy(const fs::path& received, bool recorded) {
  const pid_t child = ::fork();
  if (child == 0) {
    const CopiedBook copied = CopyBookToData(received, "b.zvk");
    if (recorded && copied.Name) {
      const std::string path = paths::SystemPath(paths::HostPath(paths::AppDir() + "data\\" + *copied.Name));
      WriteFileBytes(paths::HostPath(paths::AppDir() + "system\\tryShell.shl"),
                     EncodeShelfLine("F" + *copied.Name + ";2006;today;A;K;" + path + ";0;") + "\r\n");
    }
    ::_exit(copied.Name ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A reader that deletes the shelved book data\b.zvk, killed before it
// wrote the shelf file that no longer lists the book, or (`written`) after
// that and before it deleted the package.
void KilledWhileDeleting(bool written) {
  const pid_t child = ::fork();
  if (child == 0) {
    LeavingBook leaving(paths::HostPath(paths::AppDir() + "data\\b.zvk"));
    if (written) WriteFileBytes(paths::HostPath(paths::AppDir() + "system\\tryShell.shl"), "");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace

// A reader killed between putting the book in place and the shelf's record
// of it: the next copy takes back the book that no shelf lists, and takes
// its name; a book that the shelf came to list stays.
TEST_F(BookCopy, ABookKilledBeforeItsRecordIsTakenBackAndOneRecordedStays) {
  struct Case {
    bool recorded;
    std::string nextName;
    std::set<std::string> books;
  };
  for (const Case& c : {Case{false, "b.zvk", {"b.zvk"}}, Case{true, "b(2).zvk", {"b.zvk", "b(2).zvk"}}}) {
    SCOPED_TRACE(c.recorded ? "recorded" : "not recorded");
    TempInstall fresh;
    for (const char* own : kOwnFiles) fresh.write(std::string("data/") + own, "kept");
    const fs::path copy = fresh.write("cache/received", book);
    KilledAfterCopy(copy, c.recorded);
    if (HasFatalFailure()) return;

    EXPECT_EQ(CopyBookToData(copy, "b.zvk").Name, c.nextName);
    std::set<std::string> expected = OwnFiles();
    expected.insert(c.books.begin(), c.books.end());
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(fresh.path() / "data")) files.insert(entry.path().filename());
    EXPECT_EQ(files, expected);
  }
}

TEST_F(BookCopy, ACopyKilledMidwayLeavesNoBookAndTheNextTakesItsName) {
  CopyKilledMidway(received);
  if (HasFatalFailure()) return;
  for (const std::string& name : DataFiles()) EXPECT_FALSE(name.ends_with(".zvk")) << name;

  EXPECT_EQ(CopyBookToData(received, "b.zvk").Name, "b.zvk");
  std::set<std::string> expected = OwnFiles();
  expected.insert("b.zvk");
  EXPECT_EQ(DataFiles(), expected);
  EXPECT_TRUE(ReadFileBytes(install.path() / "data" / "b.zvk") == book);
}

TEST_F(BookCopy, ACopyThatFailsLeavesNothing) {
  CopiedBook copied;
  {
    FullDisk full(kBookSize / 2);
    copied = CopyBookToData(received, "b.zvk");
  }
  EXPECT_EQ(copied.Name, std::nullopt);
  EXPECT_EQ(copied.Why, CopiedBook::NotSaved);
  EXPECT_EQ(DataFiles(), OwnFiles());
}

// A book the shelf let go of, whose package a reader killed before it
// deleted it left, goes at the next copy, which takes its name; one that
// the shelf still lists stays.
TEST_F(BookCopy, ABookTheShelfLetGoOfBeforeAKillIsTakenBackAndOneStillListedStays) {
  for (const bool written : {false, true}) {
    SCOPED_TRACE(written ? "written" : "not written");
    TempInstall fresh;
    for (const char* own : kOwnFiles) fresh.write(std::string("data/") + own, "kept");
    const fs::path shelved = fresh.write("data/b.zvk", "the old book");
    const std::string path = paths::SystemPath(shelved);
    fresh.write("system/tryShell.shl", EncodeShelfLine("Fb;2006;today;A;K;" + path + ";0;") + "\r\n");
    const fs::path copy = fresh.write("cache/received", book);
    KilledWhileDeleting(written);
    if (HasFatalFailure()) return;

    EXPECT_EQ(CopyBookToData(copy, "b.zvk").Name, written ? "b.zvk" : "b(2).zvk");
    std::set<std::string> expected = OwnFiles();
    expected.insert("b.zvk");
    if (!written) expected.insert("b(2).zvk");
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(fresh.path() / "data")) files.insert(entry.path().filename());
    EXPECT_EQ(files, expected);
    EXPECT_EQ(ReadFileBytes(shelved) == book, written);
  }
}
